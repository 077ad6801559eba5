/*
 * Checks how stored creation times become clock, date and elapsed-time strings. The fixture pins
 * the process's time zone to UTC around each test, and a small helper wraps a bare count of
 * seconds in the usage record that the formatting functions take. Expected strings can therefore
 * be written out literally, whatever zone the machine is set to.
 */
#include "engine/util/time_and_resource_usage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace loxa::engine {
namespace {

/// Reads every time in UTC for the life of one test, so that the strings are known.
class TimeStringTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) {
            // The value is copied because setenv may invalidate the pointer from getenv; the flag
            // keeps an unset TZ apart from an empty one for TearDown.
            old_ = tz;
            hadTz_ = true;
        }
        setenv("TZ", "UTC", 1);
        // Changing the variable alone is not enough: tzset makes the C library take up the new
        // zone.
        tzset();
    }
    void TearDown() override {
        if (hadTz_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    static TimeAndResourceUsage at(std::time_t t) {
        TimeAndResourceUsage tru;
        tru.creation_time = t;
        return tru;
    }

    std::string old_;
    bool hadTz_ = false;
};

TEST_F(TimeStringTest, TimeAndDateStrings) {
    const TimeAndResourceUsage t = at(1325772189); // Thu Jan 5 2012, 14:03:09
    EXPECT_EQ(TimeAndResourceUsage_TimeString(t), "14:03:09");
    EXPECT_EQ(TimeAndResourceUsage_TimeDateString(t), "on Thu, Jan 05 2012 at 14:03:09");
    EXPECT_EQ(t.getTime_weekday(), std::string("Thu"));
    // Months count from 1 and years are full, unlike tm_mon and tm_year, which would hold 0 and
    // 112 here.
    EXPECT_EQ(t.getTime_month(), 1);
    EXPECT_EQ(t.getTime_year(), 2012);

    EXPECT_EQ(TimeAndResourceUsage_TimeDateString(at(946684799)),
              "on Fri, Dec 31 1999 at 23:59:59");
    EXPECT_EQ(TimeAndResourceUsage_TimeDateString(at(0)), "on Thu, Jan 01 1970 at 00:00:00");
}

TEST_F(TimeStringTest, TimeDifferences) {
    const struct {
        std::time_t seconds;
        unsigned h, m, s;
        const char* text;
    } cases[] = {
        {0, 0, 0, 0, "00:00:00"},
        {59, 0, 0, 59, "00:00:59"},
        {3661, 1, 1, 1, "01:01:01"},
        {86399, 23, 59, 59, "23:59:59"},
        // More than a day: the hours go on counting.
        {100 * 3600 + 7, 100, 0, 7, "100:00:07"},
    };
    const TimeAndResourceUsage from = at(1325772189);
    for (const auto& c : cases) {
        // Starting at 9 shows that each output is really assigned, even where zero is expected.
        unsigned h = 9, m = 9, s = 9;
        getTimeDiff(from, at(from.creation_time + c.seconds), h, m, s);
        EXPECT_EQ(h, c.h) << c.text;
        EXPECT_EQ(m, c.m) << c.text;
        EXPECT_EQ(s, c.s) << c.text;
        EXPECT_EQ(getTimeDiff_asString(from, at(from.creation_time + c.seconds)), c.text);
    }
    // A clock set back in between gives no negative time.
    EXPECT_EQ(getTimeDiff_asString(from, at(from.creation_time - 5)), "00:00:00");
}

} // namespace
} // namespace loxa::engine
