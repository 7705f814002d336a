#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// The calendar clock, as file times: 100-nanosecond ticks since 1601-01-01 UTC. Every writer and
// reader of stored points in time uses this one base; the local calendar is derived from it only
// where a day or a name is needed. Tests replace the source.
class WallClock {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    // Ticks from 1601-01-01 to 1970-01-01.
    static constexpr int64_t kUnixEpochTicks = 116'444'736'000'000'000;

    struct Date {
        int year;
        int month;  // 1-12
        int day;    // 1-31
        friend bool operator==(const Date&, const Date&) = default;
    };

    static int64_t NowFileTime();
    static void SetSource(std::function<int64_t()> source);
    static void Reset();

    // The local calendar date that a file time falls on.
    static Date LocalDate(int64_t fileTime);
    // The file time of local midnight starting the day that `fileTime` falls on.
    static int64_t LocalMidnight(int64_t fileTime);
    static int64_t TodayLocalMidnight() { return LocalMidnight(NowFileTime()); }
    // "yyMMdd-hhmmss" in local time with a 12-hour hour, for screenshot names.
    static std::string FormatForFileName(int64_t fileTime);

    static int64_t FromUnixSeconds(int64_t seconds) { return seconds * kTicksPerSecond + kUnixEpochTicks; }
    static int64_t ToUnixSeconds(int64_t fileTime);
};

}  // namespace engine
