#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/EngineModule.h"

namespace engine {
namespace {

class Audio : public EngineModule {
public:
    std::string_view name() const override { return "Audio"; }
};

class Drawing final : public EngineModule {
public:
    std::string_view name() const override { return "Drawing"; }
};

// Asks for the audio module as it goes, as a module that still uses another at its end does.
class Recorder final : public EngineModule {
public:
    explicit Recorder(bool& audioAtEnd) : m_audioAtEnd(audioAtEnd) {}
    ~Recorder() override { m_audioAtEnd = Engine::Instance().GetModule<Audio>() != nullptr; }
    std::string_view name() const override { return "Recorder"; }

private:
    bool& m_audioAtEnd;
};

TEST(EngineModules, ALookupFindsTheFirstModuleOfItsTypeAgainAndAModuleAddedLater) {
    Engine engine;
    EXPECT_EQ(engine.GetModule<Drawing>(), nullptr);
    Audio& audio = engine.AddModule<Audio>();
    EXPECT_EQ(engine.GetModule<Audio>(), &audio);
    EXPECT_EQ(engine.GetModule<EngineModule>(), &audio);
    Drawing& drawing = engine.GetOrAddModule<Drawing>();
    EXPECT_EQ(engine.GetModule<Drawing>(), &drawing);
    EXPECT_EQ(&engine.GetOrAddModule<Drawing>(), &drawing);
    EXPECT_EQ(engine.GetModule<Audio>(), &audio);
}

// Modules go in reverse order of addition: one that goes later finds those still there, and not one
// that has gone, though it was found before.
TEST(EngineModules, AModuleGoingAtTheEndFindsOnlyTheModulesStillThere) {
    bool audioBefore = false;
    bool audioAfter = true;
    {
        Engine engine;
        engine.AddModule<Recorder>(audioAfter);
        engine.AddModule<Audio>();
        engine.AddModule<Recorder>(audioBefore);
        ASSERT_NE(engine.GetModule<Audio>(), nullptr);
    }
    EXPECT_TRUE(audioBefore);
    EXPECT_FALSE(audioAfter);
}

}  // namespace
}  // namespace engine
