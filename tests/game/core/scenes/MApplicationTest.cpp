/*
 * Checks that the application-wide menu state is set up lazily by the first call made under an
 * engine, and that a new engine brings the defaults back.
 */
#include "game/core/scenes/MApplication.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

TEST(MApplication, TheFirstUseStartsAtLevelOneAndKeepsTheScreenAwake) {
    engine::Engine engine;
    const auto log = std::make_shared<engine::MemoryLogSink>();
    engine::Log::AddSink(log);
    EXPECT_FALSE(engine::Application::keepScreenAwake());

    // This read triggers the set-up, which is why the keep-awake flag is checked to be false
    // before it and true after it.
    EXPECT_EQ(MApplication::MenuState(), Constants::MenuState::None);
    EXPECT_TRUE(engine::Application::keepScreenAwake());
    EXPECT_EQ(MApplication::CurrentLevel(), 1);
    MApplication::SetCurrentLevel(4);
    EXPECT_EQ(MApplication::CurrentLevel(), 4);
    // Four calls have reached MApplication by now, but the set-up logs its message once.
    EXPECT_EQ(log->Count(engine::LogLevel::Info), 1u);
    EXPECT_TRUE(log->Contains("MApplication initialization performed."));
    engine::Log::RemoveSink(log);
}

TEST(MApplication, AFreshEngineStartsItOver) {
    {
        // The inner scope destroys this engine before the next one is built, so level 7 has to be
        // forgotten with it.
        engine::Engine engine;
        MApplication::SetCurrentLevel(7);
        MApplication::SetMenuState(Constants::MenuState::Levels);
    }
    engine::Engine engine;
    EXPECT_EQ(MApplication::CurrentLevel(), 1);
    EXPECT_EQ(MApplication::MenuState(), Constants::MenuState::None);
}

}  // namespace
