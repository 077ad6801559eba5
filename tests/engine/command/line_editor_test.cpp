#include "engine/command/line_editor.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace loxa::engine {
namespace {

/**
 * @brief A pseudo-terminal on which a typist thread types each key sequence once the prompt
 * of its line is shown, as a user at the keyboard would: only then is the terminal in the
 * editor's own mode.
 */
class Terminal {
public:
    Terminal() {
        setenv("TERM", "xterm", 1);
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return;
        in = fdopen(slave, "r");
        out = fdopen(dup(slave), "w");
    }
    ~Terminal() {
        if (typist.joinable()) typist.join();
        if (in) std::fclose(in);
        if (out) std::fclose(out);
        if (master >= 0) close(master);
    }

    /**
     * @brief Types @p keys[i] after the prompt "<i+1>> " has appeared, one key at a time (an
     * escape sequence is one key). A prompt that does not come within seconds ends the
     * terminal, so that the editor reads the end instead of waiting for ever.
     */
    void Type(std::vector<std::vector<std::string>> keys) {
        typist = std::thread([this, keys = std::move(keys)] {
            std::string shown;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                const std::string prompt = std::to_string(i + 1) + "> ";
                while (shown.find(prompt) == std::string::npos) {
                    pollfd p{master, POLLIN, 0};
                    char buf[256];
                    const ssize_t n = poll(&p, 1, 5000) == 1 ? read(master, buf, sizeof buf) : -1;
                    if (n <= 0) {
                        ADD_FAILURE() << "no prompt " << prompt << " after:\n" << shown;
                        // The editor then reads the end of its input.
                        close(master);
                        master = -1;
                        return;
                    }
                    shown.append(buf, static_cast<std::size_t>(n));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                for (const std::string& key : keys[i]) {
                    ASSERT_EQ(write(master, key.data(), key.size()),
                              static_cast<ssize_t>(key.size()));
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
        });
    }

    /// Reads lines with @p editor, with the prompts "1> ", "2> ", ... until the end.
    std::vector<std::string> Lines(LineEditor& editor) {
        std::vector<std::string> lines;
        for (int i = 1;; ++i) {
            std::string line;
            const std::string prompt = std::to_string(i) + "> ";
            if (editor.ReadLine(prompt.c_str(), line, 100) == LineEnd::eof) break;
            lines.push_back(line);
        }
        typist.join();
        return lines;
    }

    /// Whether the system gave a pseudo-terminal.
    bool Open() const { return in && out; }

    std::FILE* in = nullptr;
    std::FILE* out = nullptr;

private:
    int master = -1;
    int slave = -1;
    std::thread typist;
};

const char* const UP = "\x1b[A";
const char* const LEFT = "\x1b[D";

TEST(LineEditor, KeysEditTheLineAndTheHistorySurvives) {
    const std::string history =
        testing::TempDir() + "loxa_line_editor_history." + std::to_string(getpid());
    std::remove(history.c_str());
    {
        Terminal t;
        if (!t.Open()) GTEST_SKIP() << "no pseudo-terminal";
        LineEditor editor(t.in, t.out, history);
        t.Type({{"l", "o", "g", "\r"},
                {UP, "\r"},
                {"e", "x", "e", " ", "a", "\r"},
                {"\x12", "l", "o", "\r"},
                {"a", "b", "c", LEFT, "\x7f", "X", "\r"},
                {"\x04"}});
        // Up recalls the line before; Ctrl-R finds "log" by "lo"; Left and Backspace edit.
        EXPECT_EQ(t.Lines(editor), (std::vector<std::string>{"log", "log", "exe a", "log", "aXc"}));
    }
    {
        Terminal t;
        LineEditor editor(t.in, t.out, history);
        t.Type({{UP, UP, "\r"}, {"\x04"}});
        EXPECT_EQ(t.Lines(editor), (std::vector<std::string>{"log"}))
            << "the history of the last session, kept in its file";
    }
    std::remove(history.c_str());
}

TEST(LineEditor, ALineTooLongIsCutAsFromAPipe) {
    Terminal t;
    if (!t.Open()) GTEST_SKIP() << "no pseudo-terminal";
    LineEditor editor(t.in, t.out, "");
    t.Type({{std::string(150, 'a'), "\r"}, {}, {"\x04"}});
    // 100 characters, one dropped, the other 49 as the next line.
    EXPECT_EQ(t.Lines(editor),
              (std::vector<std::string>{std::string(100, 'a'), std::string(49, 'a')}));
}

} // namespace
} // namespace loxa::engine
