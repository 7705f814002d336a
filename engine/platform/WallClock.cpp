/*
 * Reads the time from one process-wide, replaceable source and converts it between file-time
 * ticks, Unix seconds and the local calendar. The calendar methods go through whole Unix seconds
 * first, so fractions of a second are dropped before a date, midnight or name is made.
 */
#include "engine/platform/WallClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/StaticReset.h"

namespace engine {
namespace {

int64_t SystemNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100 + WallClock::kUnixEpochTicks;
}

std::function<int64_t()>& Source() {
    static std::function<int64_t()> source = SystemNow;
    return source;
}

StaticResetRegistrar resetClock{&WallClock::Reset};

std::tm LocalTime(int64_t fileTime) {
    const std::time_t seconds = static_cast<std::time_t>(WallClock::ToUnixSeconds(fileTime));
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

}  // namespace

int64_t WallClock::NowFileTime() { return Source()(); }

// An empty function selects the system clock, so NowFileTime can call the source without a check.
void WallClock::SetSource(std::function<int64_t()> source) { Source() = source ? std::move(source) : SystemNow; }

void WallClock::Reset() { Source() = SystemNow; }

int64_t WallClock::ToUnixSeconds(int64_t fileTime) {
    // Floor division, so times before 1970 land in the right second.
    const int64_t ticks = fileTime - kUnixEpochTicks;
    // One tick before 1970 gives -((1 + 9,999,999) / 10,000,000) = -1, where plain division would
    // give 0.
    return ticks >= 0 ? ticks / kTicksPerSecond : -((-ticks + kTicksPerSecond - 1) / kTicksPerSecond);
}

WallClock::Date WallClock::LocalDate(int64_t fileTime) {
    const std::tm local = LocalTime(fileTime);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int64_t WallClock::LocalMidnight(int64_t fileTime) {
    std::tm local = LocalTime(fileTime);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // -1 makes mktime work out whether summer time holds at midnight, which on a changeover day
    // can differ from the time passed in.
    local.tm_isdst = -1;
    return FromUnixSeconds(static_cast<int64_t>(std::mktime(&local)));
}

std::string WallClock::FormatForFileName(int64_t fileTime) {
    const std::tm local = LocalTime(fileTime);
    // Hours 0 and 12 both print as 12, and 15 prints as 03.
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d%02d-%02d%02d%02d", local.tm_year % 100, local.tm_mon + 1, local.tm_mday,
                  hour12, local.tm_min, local.tm_sec);
    return text;
}

}  // namespace engine
