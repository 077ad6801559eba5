/*
 * Checks when progress lines appear and what they leave behind, with a clock moved by hand so that
 * no test waits. At a terminal one line is rewritten in place, starting after about two seconds,
 * and cleared at the end; elsewhere a plain line is added every ten seconds. Progress and messages
 * share the console, so a message clears the progress line first, and text left open on a line is
 * put back after it.
 */
#include "engine/util/progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/util/message_sink.h"
#include "tests/engine/util/string_sink.h"

namespace loxa::engine {
namespace {

using namespace std::chrono_literals;

/// A sink whose clock the test moves.
struct ClockedSink : StringSink {
    explicit ClockedSink(bool terminal) {
        sink.SetConsoleIsTerminal(terminal);
        // The lambda keeps the address of this object, which must therefore stay in place and
        // outlive any Progress that reads the time.
        sink.SetClock([this] { return time; });
    }
    void Advance(MessageSink::Clock::duration d) { time += d; }

    MessageSink::Clock::time_point time{};
};

TEST(ProgressLine, ShareTimeLeftAndDetail) {
    // The time left scales the time so far by the remaining work: 50 of 200 in 30 s gives 30 * 150
    // / 50 = 90 s. Percentages round down, so 199 of 200 is 99%, and hours run past two digits.
    const struct {
        std::uint64_t done, total;
        double seconds;
        const char* detail;
        const char* line;
    } cases[] = {
        {0, 200, 3, "", "Work: 0% done"},
        {50, 200, 30, "", "Work: 25% done, about 00:01:30 left"},
        {199, 200, 7200, "", "Work: 99% done, about 00:00:36 left"},
        {1, 2, 4000 * 3600.0, "", "Work: 50% done, about 4000:00:00 left"},
        // More done than the total (a total that was too small) is all done.
        {300, 200, 10, "best 12", "Work: 100% done; best 12"},
        // An unknown total shows the count and the time so far.
        {1234, 0, 65, "", "Work: 1234 done, 00:01:05 so far"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressLine("Work", c.done, c.total, c.seconds, c.detail), c.line);
}

TEST(Progress, AtATerminalTheLineIsRewrittenInPlaceAndCleared) {
    ClockedSink out(true);
    {
        Progress p = out.sink.StartProgress("Reading", 100);
        out.Advance(1900ms);
        p.Update(10);
        EXPECT_EQ(out.Messages(), "") << "short work shows nothing";
        out.Advance(200ms);
        p.Update(50);
        EXPECT_EQ(out.Messages(), "\rReading: 50% done, about 00:00:02 left");
        // Only 0.5 s have passed since the line at 2.1 s, so this update draws nothing; the next
        // comes 1.1 s after that line and is drawn.
        out.Advance(500ms);
        p.Update(60);
        EXPECT_EQ(out.Messages(), "\rReading: 50% done, about 00:00:02 left") << "once a second";
        out.messages.str("");
        out.Advance(600ms);
        p.SetDetail([] { return std::string("x"); });
        p.Update(100);
        // The shorter line is padded over the longer one before it.
        EXPECT_EQ(out.Messages(),
                  "\rReading: 100% done; x" + std::string(17, ' ') + "\rReading: 100% done; x");
        out.messages.str("");
        // A message first clears the line.
        out.sink.Line("note");
        EXPECT_EQ(out.Messages(), "\r" + std::string(21, ' ') + "\rnote\n");
        out.messages.str("");
        out.Advance(2s);
        p.Update(100);
    }
    // The carriage return takes no column, so 21 spaces cover this line of 22 characters.
    const std::string line = "\rReading: 100% done; x";
    EXPECT_EQ(out.Messages(), line + "\r" + std::string(line.size() - 1, ' ') + "\r")
        << "the end clears the line";
}

TEST(Progress, ElsewherePlainLinesEveryTenSecondsAndNeverInTheLog) {
    const std::string path =
        testing::TempDir() + "progress_test." + std::to_string(getpid()) + ".log";
    ClockedSink out(false);
    out.sink.OpenLog(std::make_unique<OutputFile>(path, OutputFile::Mode::replace));
    {
        Progress p = out.sink.StartProgress("Searching", 0);
        // Lines fall due at 10 s and 20 s; at 25 s only five have passed since the last, and the
        // end adds none.
        for (int i = 1; i <= 25; ++i) {
            out.Advance(1s);
            p.Update(static_cast<std::uint64_t>(i));
        }
    }
    out.sink.CloseLog();
    EXPECT_EQ(out.Messages(), "Searching: 10 done, 00:00:10 so far\n"
                              "Searching: 20 done, 00:00:20 so far\n");
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "");
    std::remove(path.c_str());
}

TEST(Progress, ALineLeftOpenComesBackAfterTheProgressLine) {
    // Marks that grow along a line, as the bootstrap draws them.
    for (const bool terminal : {true, false}) {
        ClockedSink out(terminal);
        out.sink.Message("head\n  **");
        Progress p = out.sink.StartProgress("Work", 4);
        out.Advance(11s);
        p.Update(1);
        // At a terminal the mark clears the progress line, 4 + 2 + 35 = 41 columns wide, and joins
        // the restored open text, so Finish() has nothing left to clear.
        out.sink.Message("*");
        p.Finish();
        out.sink.Message(" done.\n");
        if (terminal)
            // Shown after the open line, then cleared, and the open line written again.
            EXPECT_EQ(out.Messages(), "head\n  **\r  **  Work: 25% done, about 00:00:33 left\r" +
                                          std::string(41, ' ') + "\r  *** done.\n");
        else
            EXPECT_EQ(out.Messages(),
                      "head\n  **\nWork: 25% done, about 00:00:33 left\n  *** done.\n");
    }
}

TEST(Progress, ALineLeftOpenTooLongForBothIsShownOver) {
    ClockedSink out(true);
    // 50 columns of text, two of space and 35 of progress do not share a line here, so the
    // progress is drawn over the marks and padded by 50 - 35 = 15.
    const std::string open(50, '*');
    out.sink.Message(open);
    Progress p = out.sink.StartProgress("Work", 4);
    out.Advance(3s);
    p.Update(1);
    const std::string line = "Work: 25% done, about 00:00:09 left";
    EXPECT_EQ(out.Messages(), open + "\r" + line + std::string(15, ' ') + "\r" + line);
    p.Finish();
    EXPECT_EQ(out.Messages().substr(out.Messages().size() - 51), "\r" + open);
}

TEST(Progress, QuietAndDefaultProgressShowNothing) {
    ClockedSink out(true);
    out.sink.SetQuiet(true);
    Progress quiet = out.sink.StartProgress("Work", 10);
    Progress none;
    // An hour is long past the delays seen above, so the silence cannot come from the timing.
    out.Advance(1h);
    quiet.Update(5);
    none.Update(5);
    quiet.Finish();
    EXPECT_EQ(out.Messages(), "");
}

TEST(Progress, ThreadsThatUpdateTogetherWriteOneLinePerTurn) {
    ClockedSink out(false);
    Progress p = out.sink.StartProgress("Work", 1000);
    out.Advance(10s);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&p] {
            // The clock stands at 10 s throughout, so of 80000 updates one is due, and the other
            // threads must see that it was taken.
            for (int i = 0; i < 10000; ++i) p.Update(500);
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(out.Messages(), "Work: 50% done, about 00:00:10 left\n");
}

} // namespace
} // namespace loxa::engine
