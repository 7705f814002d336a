/*
 * Reads the camera tuning as the engine delivers it: the fixture boots an engine on the source
 * tree's data path, and each lookup adds a config component to a new object and takes one preset's
 * vertical look-at offset. A log sink listens during those lookups, so a complaint about a value
 * shows up in the counts at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/camera/config/ThirdPersonConfig.h"
#include "game/camera/config/ThirdPersonConfigBIG.h"
#include "game/camera/config/ThirdPersonConfigGIANT.h"
#include "game/camera/config/ThirdPersonConfigTANK.h"

namespace {

using engine::GameObject;
using namespace Game::Character::Config;

// The camera tuning that ships in assets/Config/ overlays the built-in tables: every third-person form
// looks at the body's chest rather than its feet, and no shipped value is refused.
class ShippedAssets : public testing::Test {
protected:
    // The engine is already built when the sink is added, so the counts cover what the test body
    // causes to be logged, not the engine's construction.
    ShippedAssets() : engine(Settings()) { engine::Log::AddSink(sink); }
    ~ShippedAssets() override { engine::Log::RemoveSink(sink); }

    static engine::EngineSettings Settings() {
        engine::EngineSettings settings;
        settings.dataPath = ROBO_SOURCE_DIR;
        return settings;
    }

    template <class C>
    float LookAtHeight(const char* preset) {
        const auto config = GameObject::Create("Mode")->AddComponent<C>();
        return config->GetVector3(preset, "TargetOffset").y;
    }

    // Declared before the engine, so the sink is built first and destroyed last.
    std::shared_ptr<engine::MemoryLogSink> sink = std::make_shared<engine::MemoryLogSink>();
    engine::Engine engine;
};

TEST_F(ShippedAssets, TheThirdPersonTuningLiftsTheLookAtPointForEveryForm) {
    EXPECT_FLOAT_EQ(LookAtHeight<ThirdPersonConfig>("Default"), 1.4f);
    EXPECT_FLOAT_EQ(LookAtHeight<ThirdPersonConfig>("Crouch"), 1.0f);
    EXPECT_FLOAT_EQ(LookAtHeight<ThirdPersonConfig>("Aim"), 1.4f);
    EXPECT_FLOAT_EQ(LookAtHeight<ThirdPersonConfigBIG>("Default"), 2.1f);
    EXPECT_FLOAT_EQ(LookAtHeight<ThirdPersonConfigGIANT>("Default"), 3.5f);
    EXPECT_FLOAT_EQ(LookAtHeight<ThirdPersonConfigTANK>("Default"), 2.8f);
    EXPECT_EQ(sink->Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(sink->Count(engine::LogLevel::Error), 0u);
}

}  // namespace
