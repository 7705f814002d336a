#include "game/weapons/ambient/UnderwaterEffect.h"

#include <gtest/gtest.h>

#include "content/camera/GameCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"
#include "game/camera/modes/CameraManager.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::render::CameraClearFlags;
using engine::render::RenderSettings;
using Effect = Game::GlobalComponent::UnderwaterEffect;

// The game camera without a mode, so it stays where the test puts it, and the effect; the scene clears to
// a solid sky colour and has light grey fog far off.
class UnderwaterEffect : public testing::Test {
protected:
    UnderwaterEffect() {
        RenderSettings::SetFog(true);
        RenderSettings::SetFogColor(Color(0.8f, 0.8f, 0.8f, 1.0f));
        RenderSettings::SetFogStartDistance(50.0f);
        RenderSettings::SetFogEndDistance(200.0f);
        content::BuildGameCamera(engine::MakeRef(GameObject::Create("Player")->transform()));
        camera = Game::Character::CameraManager::Instance().SceneCamera;
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0.5f, 0.7f, 0.9f, 1.0f);
        effect = GameObject::Create("Underwater")->AddComponent<Effect>();
        effect->FogColor = Color(0.1f, 0.3f, 0.5f, 1.0f);
        effect->FogStartDistance = 8.0f;
        engine.Step();
    }
    ~UnderwaterEffect() override { RenderSettings::Reset(); }

    // One frame with the camera at that height and the surface reported at -0.2.
    void Frame(float cameraHeight) {
        camera->transform().SetPosition(engine::Vector3(0.0f, cameraHeight, 0.0f));
        effect->SetDepth(-0.2f);
        effect->Update();
    }

    engine::Engine engine;
    engine::Ref<engine::render::Camera> camera;
    engine::Ref<Effect> effect;
};

TEST_F(UnderwaterEffect, TheViewGoesUnderATenthBelowTheSurfaceAndComesBackAsItWas) {
    struct Case {
        float cameraHeight;
        bool under;
    };
    for (const Case& c : {Case{0.5f, false}, Case{-0.25f, false}, Case{-0.35f, true}, Case{-2.0f, true},
                          Case{-0.25f, false}, Case{-1.0f, true}}) {
        SCOPED_TRACE(c.cameraHeight);
        Frame(c.cameraHeight);
        EXPECT_EQ(effect->EffectEnabled(), c.under);
        EXPECT_EQ(RenderSettings::fogColor(), c.under ? effect->FogColor : Color(0.8f, 0.8f, 0.8f, 1.0f));
        EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), c.under ? 8.0f : 200.0f);
        EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), c.under ? 2.0f : 50.0f);
        EXPECT_EQ(camera->backgroundColor, c.under ? effect->FogColor : Color(0.5f, 0.7f, 0.9f, 1.0f));
        EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
        EXPECT_TRUE(RenderSettings::fog());
    }
    // Under water with nobody reporting the surface any more (the player left the water): the view stays
    // as long as the camera is below the last surface seen, and comes up with the camera.
    effect->Update();
    EXPECT_TRUE(effect->EffectEnabled());
    camera->transform().SetPosition(engine::Vector3(0.0f, 1.0f, 0.0f));
    effect->Update();
    EXPECT_FALSE(effect->EffectEnabled());
    camera->transform().SetPosition(engine::Vector3(0.0f, -1.0f, 0.0f));
    effect->Update();
    EXPECT_FALSE(effect->EffectEnabled()) << "the surface must be reported again";
}

TEST_F(UnderwaterEffect, ASceneWithoutFogGetsItBackWithoutFog) {
    RenderSettings::SetFog(false);
    Frame(-1.0f);
    EXPECT_TRUE(RenderSettings::fog()) << "the murk is fog";
    Frame(1.0f);
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(Effect::Instance(), effect.Get());
}

}  // namespace
