#include "engine/core/Log.h"

#include <gtest/gtest.h>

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

    StaticReset::ResetAll();
    Log::Info("after reset");
    EXPECT_FALSE(sink->Contains("after reset"));
}

}  // namespace
}  // namespace engine
