/*
 * Runs an engine with a sky material and checks that its _Rotation follows the fixed game clock at
 * 0.35 degrees a second, slows with the time scale, and that running without a skybox sets none.
 * The render settings are static and would outlive a test, so SkyScene resets them when it goes
 * out of scope.
 */
#include "game/weapons/ambient/SkyboxRotate.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace {

using engine::render::RenderSettings;

// An engine whose sky settings go back to the defaults afterwards.
struct SkyScene {
    ~SkyScene() { RenderSettings::Reset(); }

    engine::Engine engine;
};

TEST(SkyboxRotate, TheSkyTurnsWithTheGameTimeAtAThirdOfADegreeASecond) {
    SkyScene scene;
    engine::Engine& engine = scene.engine;
    const auto sky = std::make_shared<engine::render::Material>("Skybox/Panoramic");
    RenderSettings::SetSkybox(sky);
    engine::GameObject::Create("Sky")->AddComponent<SkyboxRotate>();
    engine.RunFor(10.0f);
    EXPECT_NEAR(sky->GetFloat("_Rotation"), engine::Time::fixedTime() * 0.35f, 1e-4f);
    // Ten seconds give about 10 * 0.35 = 3.5; the wider tolerance leaves room for where the last
    // fixed step falls.
    EXPECT_NEAR(sky->GetFloat("_Rotation"), 3.5f, 0.05f);

    // Slowed game time turns it slower: it follows the game's clock, not the frames.
    engine::Time::SetTimeScale(0.5f);
    engine.RunFor(10.0f);
    // Ten more seconds at half speed add 5 * 0.35 = 1.75, and 3.5 + 1.75 = 5.25.
    EXPECT_NEAR(sky->GetFloat("_Rotation"), 5.25f, 0.05f);
    engine::Time::SetTimeScale(1.0f);
}

TEST(SkyboxRotate, WithoutASkyMaterialNothingHappens) {
    SkyScene scene;
    engine::Engine& engine = scene.engine;
    engine::GameObject::Create("Sky")->AddComponent<SkyboxRotate>();
    engine.RunFor(1.0f);
    EXPECT_FALSE(RenderSettings::skybox());
}

}  // namespace
