/*
 * Checks how log entries are filtered on their way to a memory sink and to the console, which has
 * a minimum level of its own. Each test resets the shared static logging state before it starts
 * and again towards its end, so that sinks and levels do not leak from one test into the next.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/StaticReset.h"

namespace engine {
namespace {

TEST(Log, MemorySinkSeesEntriesAtOrAboveTheMinimumLevel) {
    StaticReset::ResetAll();
    auto sink = std::make_shared<MemoryLogSink>();
    Log::SetConsoleEnabled(false);
    Log::AddSink(sink);
    Log::SetMinimumLevel(LogLevel::Info);

    Log::Debug("hidden");
    Log::Info("shown");
    Log::Error("broken");

    EXPECT_FALSE(sink->Contains("hidden"));
    EXPECT_TRUE(sink->Contains(LogLevel::Info, "shown"));
    EXPECT_EQ(sink->Count(LogLevel::Error), 1u);

    // After the reset the sink must receive nothing more. The test's own shared_ptr keeps it alive
    // so that it can still be asked.
    StaticReset::ResetAll();
    Log::Info("after reset");
    EXPECT_FALSE(sink->Contains("after reset"));
}

TEST(Log, TheConsoleLeavesOutEntriesBelowItsOwnFloorThatSinksStillSee) {
    StaticReset::ResetAll();
    auto sink = std::make_shared<MemoryLogSink>();
    Log::AddSink(sink);
    Log::SetConsoleMinimumLevel(LogLevel::Info);

    testing::internal::CaptureStdout();
    Log::Debug("Current panel: Character");
    Log::Info("Loaded");
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(printed.find("Current panel"), std::string::npos);
    EXPECT_NE(printed.find("[info] Loaded"), std::string::npos);
    EXPECT_TRUE(sink->Contains(LogLevel::Debug, "Current panel: Character"));
    StaticReset::ResetAll();
}

}  // namespace
}  // namespace engine
