/*
 * Checks small components that tie particles and a screen filter to the time their objects are
 * switched on: a delayed switch-off, an emitter that follows its object, a fade-out and a
 * crosshatch filter. Each test makes its own engine, builds the object, and then moves time or
 * switches the object. The delay and the fade are run through twice, because a component that kept
 * state from its first use would pass only once.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderTexture.h"
#include "game/weapons/ambient/PostEffectDrawingCrosshatch.h"
#include "game/weapons/particles/DelayedDisableObject.h"
#include "game/weapons/particles/EmitOnEnable.h"
#include "game/weapons/particles/FadeOutParticles.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::render::ParticleEmitter;

// The emitter starts silent, so any emission comes from the component under test. The lowest rate
// is half the highest: 40 gives 20 to 40.
Ref<ParticleEmitter> Emitter(const Ref<GameObject>& object, float rate) {
    const auto emitter = object->AddComponent<ParticleEmitter>();
    emitter->emit = false;
    emitter->minEmission = rate * 0.5f;
    emitter->maxEmission = rate;
    return emitter;
}

TEST(DelayedDisableObject, SwitchesItsObjectOffItsDelayAfterEachTimeItIsSwitchedOn) {
    engine::Engine engine;
    const Ref<GameObject> flash = GameObject::Create("Flash");
    flash->AddComponent<Game::Particles::DelayedDisableObject>()->Delay = 0.5f;
    // Switched off first, so that the loop's first pass is a real switch-on like the second.
    flash->SetActive(false);
    for (int use = 0; use < 2; ++use) {
        flash->SetActive(true);
        // At 0.45 seconds the delay of 0.5 is not yet over; the next run brings the total to 0.55,
        // just past it.
        engine.RunFor(0.45f);
        EXPECT_TRUE(flash->activeSelf()) << use;
        engine.RunFor(0.1f);
        EXPECT_FALSE(flash->activeSelf()) << use;
    }
}

TEST(EmitOnEnable, TheEmitterStreamsExactlyWhileItsObjectIsOn) {
    engine::Engine engine;
    const Ref<GameObject> embers = GameObject::Create("Embers");
    const auto emitter = Emitter(embers, 100.0f);
    embers->AddComponent<Game::Particles::EmitOnEnable>();
    engine.Step();
    EXPECT_TRUE(emitter->emit);
    embers->SetActive(false);
    // No step lies between the switch and the check, so the emitter must follow at once and not at
    // the next update.
    EXPECT_FALSE(emitter->emit);
    embers->SetActive(true);
    EXPECT_TRUE(emitter->emit);
}

TEST(FadeOutParticles, FullRateForTheDelayThenALinearFallOverASecondAndOff) {
    engine::Engine engine;
    const Ref<GameObject> smoke = GameObject::Create("Smoke");
    const auto emitter = Emitter(smoke, 40.0f);
    const auto fade = smoke->AddComponent<Game::Particles::FadeOutParticles>();
    fade->DelayBeforeFade = 2.0f;
    // Off and on again after the delay is set, so the fade begins with 2 seconds and not with its
    // default.
    smoke->SetActive(false);
    smoke->SetActive(true);
    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        engine.RunFor(1.9f);
        EXPECT_TRUE(emitter->emit);
        EXPECT_FLOAT_EQ(emitter->maxEmission, 40.0f);
        // Now 2.5 seconds have passed, halfway through the one-second fall, so both rates are near
        // half. The tolerances allow for where the last frame lands.
        engine.RunFor(0.6f);
        EXPECT_NEAR(emitter->maxEmission, 40.0f * 0.5f, 2.0f);
        EXPECT_NEAR(emitter->minEmission, 20.0f * 0.5f, 1.0f);
        // At 3.1 seconds the fall is over. The rate must stop at zero and not run on below it.
        engine.RunFor(0.6f);
        EXPECT_FALSE(emitter->emit);
        EXPECT_GE(emitter->minEmission, 0.0f);
        // Switched on again, it starts over from the rates it was made with.
        smoke->SetActive(false);
        smoke->SetActive(true);
        EXPECT_TRUE(emitter->emit);
        EXPECT_FLOAT_EQ(emitter->maxEmission, 40.0f);
    }
}

TEST(PostEffectDrawingCrosshatch, ItsTimeWrapsPastAHundredSecondsAndTheSharedWidthReachesEveryFilter) {
    engine::Engine engine;
    using Filter = Game::PostEffect::PostEffectDrawingCrosshatch;
    const Ref<Filter> first = GameObject::Create("Camera")->AddComponent<Filter>();
    const Ref<Filter> second = GameObject::Create("Other")->AddComponent<Filter>();
    engine.Step();
    ASSERT_TRUE(first->ScShader) << "the shader is found by its name";
    const auto source = std::make_shared<engine::render::RenderTexture>(64, 32);
    const auto destination = std::make_shared<engine::render::RenderTexture>(64, 32);
    float lastTime = first->timeX;
    bool wrapped = false;
    // The bound only keeps the loop from running forever if the time never wraps. At 60 steps a
    // second, 6100 frames would be about 101.7 seconds.
    for (int frame = 0; frame < 6100 && !wrapped; ++frame) {
        engine.Step();
        first->OnRenderImage(source, destination);
        // The time otherwise grows from frame to frame, so a smaller value than the last can only
        // be the wrap.
        wrapped = first->timeX < lastTime;
        lastTime = first->timeX;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_LT(first->timeX, 0.1f) << "back near zero";
    EXPECT_FLOAT_EQ(first->Material()->GetFloat("_Distortion"), 2.0f);

    // The width is set on the class, not on one filter, and each filter takes it over during the
    // next step. The material gets it only when an image is rendered.
    Filter::ChangeWidth = 5.0f;
    engine.Step();
    EXPECT_FLOAT_EQ(second->Width, 5.0f);
    first->OnRenderImage(source, destination);
    EXPECT_FLOAT_EQ(first->Material()->GetFloat("_Distortion"), 5.0f);

    // Holding the old material keeps its memory in use, so a new one cannot appear at the same
    // address and make the comparison fail by chance.
    const std::shared_ptr<engine::render::Material> kept = first->Material();
    first->SetEnabled(false);
    EXPECT_NE(first->Material(), kept) << "gone with the switch-off, made again on the next use";
}

}  // namespace
