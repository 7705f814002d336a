/*
 * Checks the conversions between Unix seconds and file-time ticks, the local-date and file-name
 * forms, and the replaceable time source, using one known moment.
 */
#include "engine/platform/WallClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/core/StaticReset.h"

namespace engine {
namespace {

TEST(WallClock, FileTimesCountFrom1601AndTheSourceIsReplaceable) {
    // Local dates depend on the time zone; with UTC set and reread by tzset, the expected values
    // hold on any machine.
    setenv("TZ", "UTC", 1);
    tzset();
    StaticReset::ResetAll();
    // 2026-12-26 15:04:05 UTC
    const int64_t moment = WallClock::FromUnixSeconds(1798297445);
    WallClock::SetSource([moment] { return moment; });
    EXPECT_EQ(WallClock::NowFileTime(), moment);
    EXPECT_EQ(WallClock::ToUnixSeconds(WallClock::kUnixEpochTicks), 0);
    EXPECT_EQ(WallClock::LocalDate(moment), (WallClock::Date{2026, 12, 26}));
    EXPECT_EQ(WallClock::TodayLocalMidnight(), WallClock::FromUnixSeconds(1798243200));
    EXPECT_EQ(WallClock::FormatForFileName(moment), "261226-030405") << "12-hour clock";
    // Midnight is hour 12 on this clock, not 00.
    EXPECT_EQ(WallClock::FormatForFileName(WallClock::FromUnixSeconds(1798243200)), "261226-120000");
    StaticReset::ResetAll();
    EXPECT_NE(WallClock::NowFileTime(), moment);
}

}  // namespace
}  // namespace engine
