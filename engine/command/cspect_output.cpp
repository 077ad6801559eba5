// Where the output of a command goes: the result or message channel, the log, or a file.

#include <sstream>
#include <streambuf>
#include <string_view>
#include <vector>

#include "engine/command/command_options.h"
#include "engine/command/cspect.h"
#include "engine/command/output_destination.h"

namespace loxa::engine {

using nexus::NxsString;

namespace {

/**
 * @brief A stream buffer that hands what is written to the log a block at a time, so that a
 * long result (a split support table of millions of rows) reaches the log without being
 * held whole in memory.
 */
class LogStreamBuf : public std::streambuf {
public:
    explicit LogStreamBuf(MessageSink& param_sink) : sink(param_sink), block(BLOCK) {
        setp(block.data(), block.data() + block.size());
    }
    ~LogStreamBuf() override { sync(); }
    LogStreamBuf(const LogStreamBuf&) = delete;
    LogStreamBuf& operator=(const LogStreamBuf&) = delete;

protected:
    int_type overflow(int_type c) override {
        sync();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        if (pptr() > pbase()) sink.ToLog(std::string_view(pbase(), pptr() - pbase()));
        setp(block.data(), block.data() + block.size());
        return 0;
    }

private:
    static constexpr std::size_t BLOCK = std::size_t{1} << 20;
    MessageSink& sink;
    std::vector<char> block;
};

} // namespace

void CSpect::WriteOutput(const OutputFileOptions& options, Channel channel, const char* savedWhat,
                         const char* commandInAbort,
                         const std::function<void(std::ostream&, bool)>& write) {
    if (!options.given) {
        if (channel == Channel::results) {
            write(sink.Results(), false);
        } else {
            std::ostringstream text;
            write(text, false);
            sink.Console(text.str());
        }
        if (sink.IsLogOpen()) {
            LogStreamBuf buffer(sink);
            std::ostream copy(&buffer);
            write(copy, true);
            copy.flush();
        }
        return;
    }
    OutputDestination out(options.name, OutputDestination::ModeFor(options.append, options.replace,
                                                                   options.genfilename));
    const OutputDestination::Opened opened = out.Open(sink, "File specified already exists");
    if (opened != OutputDestination::Opened::yes) {
        if (opened == OutputDestination::Opened::declined)
            sink.Line("\nSaving to file aborted");
        else
            sink.Error("\nError: Could not open the file \"" + out.Name() + "\" for writing.\n");
        sink.Line(NxsString("\nThe ") + commandInAbort +
                  " command has been aborted, since the data could not be saved to the specified "
                  "file.");
        return;
    }
    write(out.Stream(), false);
    out.Stream() << '\n';
    if (!out.Close()) {
        sink.Error("\nError: Could not write to the file \"" + out.Name() +
                   "\"; the file is incomplete.\n");
        return;
    }
    sink.Line(NxsString(savedWhat) + " saved to\nfile: \"" + out.Name() + "\".\n");
}

} // namespace loxa::engine
