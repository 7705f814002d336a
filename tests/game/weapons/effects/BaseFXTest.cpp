// The timed effects: how long a start lasts, alone and stacked, and what each kind switches.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/weapons/effects/BaseGameObjectsVFX.h"
#include "game/weapons/effects/TrailedComboVFX.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Holds only the engine, which must exist before the tests create objects. Inside these tests the
// plain name BaseFX means this fixture, so the effect itself is written with a leading ::.
class BaseFX : public ::testing::Test {
protected:
    engine::Engine engine;
};

TEST_F(BaseFX, AStartLastsItsDurationFromTheLastStartOrExtendsTheRunningTimeWhenStackable) {
    struct Case {
        bool stackable;
        // Seconds after the first of two starts 2 s apart.
        float endsAfter;
    };
    // The starts come at 0 and 2 seconds. A plain duration counts from the last start, 2 + 5 = 7;
    // a stackable one is added to the running time, 5 + 5 = 10.
    for (const Case c : {Case{false, 7.0f}, Case{true, 10.0f}}) {
        SCOPED_TRACE(c.stackable);
        const Ref<GameObject> shown = GameObject::Create("Shown");
        // The object is off beforehand, so finding it on proves that the start switched it.
        shown->SetActive(false);
        const auto fx = GameObject::Create("FX")->AddComponent<BaseGameObjectsVFX>();
        fx->GameObjects = {shown};
        fx->EffectDuration = 5.0f;
        fx->StackableDuration = c.stackable;
        const float start = engine::Time::time();
        fx->StartEffect();
        EXPECT_TRUE(shown->activeSelf());
        engine.RunFor(2.0f);
        fx->StartEffect();
        // Two seconds have already run, so this stops 0.1 before the expected end. The 0.2 below
        // then crosses it, which pins the end from both sides.
        engine.RunFor(c.endsAfter - 2.0f - 0.1f);
        EXPECT_TRUE(fx->IsActive());
        EXPECT_TRUE(shown->activeSelf());
        engine.RunFor(0.2f);
        EXPECT_FALSE(fx->IsActive()) << engine::Time::time() - start;
        EXPECT_FALSE(shown->activeSelf());
        EXPECT_EQ(fx->TimeToStop(), 0.0f);
    }
}

TEST_F(BaseFX, ADurationOfZeroRunsUntilStopped) {
    const auto fx = GameObject::Create("FX")->AddComponent<::BaseFX>();
    // Zero means no time limit, not an immediate end. Such an effect needs an explicit stop.
    fx->EffectDuration = 0.0f;
    fx->StartEffect();
    engine.RunFor(30.0f);
    EXPECT_TRUE(fx->IsActive());
    fx->StopEffect();
    EXPECT_FALSE(fx->IsActive());
}

TEST_F(BaseFX, ATrailedComboEffectPlaysItsParticlesAndShowsItsTrailsWhileItRuns) {
    const auto fx = GameObject::Create("FX")->AddComponent<TrailedComboVFX>();
    const auto loop = GameObject::Create("Loop")->AddComponent<engine::render::ParticleSystem>();
    const auto trail = GameObject::Create("Trail")->AddComponent<engine::render::TrailRenderer>();
    // The trail is off at first, so both its showing at the start and its hiding at the end come
    // from the effect.
    trail->gameObject().SetActive(false);
    fx->ParticleEffects = {loop};
    fx->Trails = {trail};
    fx->EffectDuration = 1.0f;
    fx->StartEffect();
    EXPECT_TRUE(loop->isEmitting());
    EXPECT_TRUE(trail->gameObject().activeSelf());
    // The 1.1 seconds pass the duration of 1, and the end alone must halt the particles and hide
    // the trail, with no call to stop.
    engine.RunFor(1.1f);
    EXPECT_FALSE(loop->isEmitting());
    EXPECT_FALSE(trail->gameObject().activeSelf());
}

}  // namespace
