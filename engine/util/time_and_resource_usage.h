#ifndef LOXA_ENGINE_UTIL_TIME_AND_RESOURCE_USAGE_H
#define LOXA_ENGINE_UTIL_TIME_AND_RESOURCE_USAGE_H

/**
 * @file
 * @brief Calendar time stamps and the time and date strings of banner, log and reports.
 */

#include <ctime>

#include "nexus/nxsstring.h"

namespace loxa::engine {

/**
 * @brief A moment in calendar time, read back as local time.
 */
class TimeAndResourceUsage {
public:
    TimeAndResourceUsage() { reset(); }
    /// Sets the moment to now.
    void reset() { creation_time = std::time(nullptr); }

    int getTime_sec() const { return local().tm_sec; }
    int getTime_min() const { return local().tm_min; }
    int getTime_hour() const { return local().tm_hour; }
    /// Day of the month.
    int getTime_day() const { return local().tm_mday; }
    /// 1 to 12.
    int getTime_month() const { return local().tm_mon + 1; }
    int getTime_year() const { return local().tm_year + 1900; }
    /// "Sun" to "Sat".
    const char* getTime_weekday() const;

    std::time_t creation_time = 0;

private:
    std::tm local() const;
};

/// The program-start time, taken when the program starts.
extern const TimeAndResourceUsage tru_global;

/// "on Thu, Jan 05 2012 at 14:03:09".
nexus::NxsString TimeAndResourceUsage_TimeDateString(const TimeAndResourceUsage& t);
/// "14:03:09".
nexus::NxsString TimeAndResourceUsage_TimeString(const TimeAndResourceUsage& t);

nexus::NxsString ProgramStartedAt_TimeDateString();
nexus::NxsString Current_TimeDateString();
nexus::NxsString ProgramStartedAt_TimeString();
nexus::NxsString Current_TimeString();

/// Whole hours, minutes and seconds from @p from to @p to.
void getTimeDiff(const TimeAndResourceUsage& from, const TimeAndResourceUsage& to, unsigned& hours,
                 unsigned& minutes, unsigned& seconds);
/// The difference as HH:MM:SS; the hours may have more than two digits.
nexus::NxsString getTimeDiff_asString(const TimeAndResourceUsage& from,
                                      const TimeAndResourceUsage& to);

} // namespace loxa::engine

#endif
