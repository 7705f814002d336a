// An area's look follows its radius: the trigger's when it has one, else its own growth.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/weapons/effects/AreaVFX.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// Builds an area effect over one particle object and leaves it switched off, so each test can
// choose a sample collider or growth values before it starts.
class AreaVFX : public ::testing::Test {
protected:
    AreaVFX() {
        flames = GameObject::Create("Flames");
        flames->AddComponent<engine::render::ParticleSystem>();
        // Inactive while it is set up: its start reads the objects and the sample.
        holder = GameObject::Create("Area");
        holder->SetActive(false);
        fx = holder->AddComponent<::AreaVFX>();
        fx->GameObjects = {flames};
        // The zero on the Y axis does not flatten the particles: that axis keeps a scale of one,
        // while X and Z become twice the radius.
        fx->ScaleMultiplier = Vector3(2.0f, 0.0f, 2.0f);
    }

    Vector3 Scale() const { return flames->transform().localScale(); }

    engine::Engine engine;
    Ref<GameObject> flames;
    Ref<GameObject> holder;
    Ref<::AreaVFX> fx;
};

TEST_F(AreaVFX, ItsParticlesFollowTheSampleColliderEachStepAndAnAxisWithoutMultiplierStaysAtOne) {
    const auto sample = holder->AddComponent<engine::physics::SphereCollider>();
    sample->isTrigger = true;
    sample->radius = 1.0f;
    fx->SampleCollider = sample;
    holder->SetActive(true);
    engine.Step();
    EXPECT_EQ(Scale(), Vector3(2.0f, 1.0f, 2.0f));
    for (const float radius : {1.5f, 2.25f, 3.0f}) {
        sample->radius = radius;
        // A single fixed step must be enough for the new radius to show, for example 1.5 giving a
        // scale of 3.
        engine.Step(engine::Time::fixedDeltaTime());
        EXPECT_EQ(Scale(), Vector3(2.0f * radius, 1.0f, 2.0f * radius)) << radius;
    }
}

TEST_F(AreaVFX, WithoutASampleItGrowsOnItsOwnUntilItPassesItsLargestRadius) {
    fx->MinRadius = 1.0f;
    fx->MaxRadius = 3.0f;
    // Growing from 1 to 3 at 2 a second takes about one second, so the 3 seconds run below go well
    // past the end of the growth.
    fx->GrowPerSecond = 2.0f;
    holder->SetActive(true);
    engine.RunFor(0.1f);
    EXPECT_GT(fx->CurrentRadius(), 1.0f);
    engine.RunFor(3.0f);
    EXPECT_GT(fx->CurrentRadius(), 3.0f);
    // Growth ends only once the radius has passed the largest, so it may overshoot by up to one
    // fixed step's growth. The last term allows for rounding.
    EXPECT_LE(fx->CurrentRadius(), 3.0f + 2.0f * engine::Time::fixedDeltaTime() + 1e-4f);
    EXPECT_FLOAT_EQ(Scale().x, 2.0f * fx->CurrentRadius());
    fx->ActivateFX();
    EXPECT_FLOAT_EQ(fx->CurrentRadius(), 1.0f) << "activating puts it back at its default radius";
}

}  // namespace
