#include "tests/fuzz/interpreter_run.h"

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string_view>

#include "engine/command/cspect.h"

namespace loxa::fuzz {

namespace {

/// A stream buffer that takes every character and keeps none.
class DiscardingBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

/// Points a standard stream at another buffer while it lives.
class Redirect {
public:
    Redirect(std::ios& stream, std::streambuf* buffer)
        : stream(stream), old(stream.rdbuf(buffer)) {}
    ~Redirect() {
        stream.rdbuf(old);
        stream.clear();
    }
    Redirect(const Redirect&) = delete;
    Redirect& operator=(const Redirect&) = delete;

private:
    std::ios& stream;
    std::streambuf* old;
};

bool Echo() {
    const char* echo = std::getenv("LOXA_FUZZ_ECHO");
    return echo && std::string_view(echo) == "1";
}

} // namespace

void RunInterpreter(const std::string& typed, Questions questions) {
    static const bool echo = Echo();
    DiscardingBuffer discard;
    std::istringstream in(typed + "\nquit\n");
    Redirect input(std::cin, in.rdbuf());
    Redirect messages(std::cerr, echo ? std::cerr.rdbuf() : &discard);
    Redirect results(std::cout, echo ? std::cout.rdbuf() : &discard);

    engine::CSpect spect;
    spect.Sink().SetQuiet(true);
    spect.Sink().SetBatch(questions == Questions::notAsked);
    // One worker keeps a run repeatable and cheap; the threads have tests of their own.
    spect.SetNumThreads(1);
    spect.Run(nullptr);
}

} // namespace loxa::fuzz
