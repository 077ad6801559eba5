/*
 * Takes calendar time stamps and turns them into date and time text and elapsed times. A stamp
 * holds only a time_t, and each getter converts it to local time when asked. The ProgramStartedAt
 * functions read the one shared stamp tru_global, while the Current functions build a new stamp on
 * each call.
 */
#include "engine/util/time_and_resource_usage.h"

namespace loxa::engine {

using nexus::NxsString;

// The constructor calls reset, so the moment is set when this file's globals are initialized;
// another global's initializer that reads it earlier would see time zero.
const TimeAndResourceUsage tru_global;

namespace {

const char* monthName(int month) {
    static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return month >= 1 && month <= 12 ? names[month - 1] : "Undefined";
}

NxsString twoDigitTime(unsigned h, unsigned m, unsigned s) {
    NxsString r;
    // The 2 before each number is the minimum width taken by %0*u, so 9 prints as 09 and 125 hours
    // stay 125.
    r.PrintF("%0*u:%0*u:%0*u", 2, h, 2, m, 2, s);
    return r;
}

} // namespace

std::tm TimeAndResourceUsage::local() const {
    std::tm tm{};
    localtime_r(&creation_time, &tm);
    return tm;
}

const char* TimeAndResourceUsage::getTime_weekday() const {
    static const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const int d = local().tm_wday;
    return d >= 0 && d < 7 ? names[d] : "Undefined";
}

NxsString TimeAndResourceUsage_TimeString(const TimeAndResourceUsage& t) {
    return twoDigitTime(t.getTime_hour(), t.getTime_min(), t.getTime_sec());
}

NxsString TimeAndResourceUsage_TimeDateString(const TimeAndResourceUsage& t) {
    NxsString r("on ");
    r += t.getTime_weekday();
    r += ", ";
    r += monthName(t.getTime_month());
    r.PrintF(" %02d %04d", t.getTime_day(), t.getTime_year());
    r += " at ";
    r += TimeAndResourceUsage_TimeString(t);
    return r;
}

NxsString ProgramStartedAt_TimeDateString() {
    return TimeAndResourceUsage_TimeDateString(tru_global);
}

NxsString Current_TimeDateString() {
    return TimeAndResourceUsage_TimeDateString(TimeAndResourceUsage());
}

NxsString ProgramStartedAt_TimeString() {
    return TimeAndResourceUsage_TimeString(tru_global);
}

NxsString Current_TimeString() {
    return TimeAndResourceUsage_TimeString(TimeAndResourceUsage());
}

void getTimeDiff(const TimeAndResourceUsage& from, const TimeAndResourceUsage& to, unsigned& hours,
                 unsigned& minutes, unsigned& seconds) {
    const double d = std::difftime(to.creation_time, from.creation_time);
    // A negative difference, as after a clock was set back, becomes zero instead of wrapping in
    // the unsigned type. 90061 seconds give 25, 1 and 1: the hours run on past a day.
    const unsigned long s = d > 0 ? static_cast<unsigned long>(d) : 0;
    hours = static_cast<unsigned>(s / 3600);
    minutes = static_cast<unsigned>((s / 60) % 60);
    seconds = static_cast<unsigned>(s % 60);
}

NxsString getTimeDiff_asString(const TimeAndResourceUsage& from, const TimeAndResourceUsage& to) {
    unsigned h = 0, m = 0, s = 0;
    getTimeDiff(from, to, h, m, s);
    return twoDigitTime(h, m, s);
}

} // namespace loxa::engine
