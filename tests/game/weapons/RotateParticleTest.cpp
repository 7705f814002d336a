/*
 * Checks that a beam of particle streams turns towards its target and that a stream's lifetime is
 * set so its particles end there. The beam stays at the origin, so a target's position is also its
 * offset from the beam, and lifetime is distance divided by start speed. The component does its
 * work while the engine steps, so a test moves or removes the target first and steps before it
 * reads the results.
 */
#include "game/weapons/ambient/RotateParticle.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using engine::render::ParticleSystem;

struct Beam {
    Beam() {
        const Ref<GameObject> object = GameObject::Create("Beam");
        rotate = object->AddComponent<RotateParticle>();
        core = Stream(object, "Core", 10.0f);
        slow = Stream(object, "Slow", 2.5f);
        still = Stream(object, "Still", 0.0f);
        // The empty reference among the streams has to be skipped without keeping the later ones
        // from being updated.
        rotate->Particles = {core, Ref<ParticleSystem>(), slow, still};
        target = GameObject::Create("Target");
    }

    static Ref<ParticleSystem> Stream(const Ref<GameObject>& root, const char* name, float speed) {
        const auto particles =
            GameObject::Create(name, engine::MakeRef(root->transform()))->AddComponent<ParticleSystem>();
        particles->startSpeed = speed;
        // A lifetime of 7 matches none of the computed ones, so finding it unchanged shows that
        // the component left the stream alone. The zero angle keeps particles on the beam's axis.
        particles->startLifetime = 7.0f;
        particles->shapeAngle = 0.0f;
        particles->emissionRate = 50.0f;
        return particles;
    }

    engine::Engine engine;
    Ref<RotateParticle> rotate;
    Ref<ParticleSystem> core;
    Ref<ParticleSystem> slow;
    Ref<ParticleSystem> still;
    Ref<GameObject> target;
};

TEST(RotateParticle, TheBeamFacesItsTargetAndEachStreamLivesUntilItGetsThere) {
    Beam beam;
    beam.rotate->Target = engine::MakeRef(beam.target->transform());
    const struct {
        Vector3 at;
        float distance;
    } cases[] = {{{3.0f, 0.0f, 4.0f}, 5.0f}, {{0.0f, 6.0f, -8.0f}, 10.0f}, {{-2.0f, 0.0f, 0.0f}, 2.0f}};
    for (const auto& c : cases) {
        beam.target->transform().SetPosition(c.at);
        beam.engine.Step();
        SCOPED_TRACE(c.distance);
        // Dividing the position by its length gives the unit direction, for example (3, 0, 4) / 5
        // = (0.6, 0, 0.8).
        EXPECT_LT(Vector3::Distance(beam.rotate->transform().forward(), c.at / c.distance), 1e-4f);
        // At distance 5 the fast stream lives 5 / 10 = 0.5 s and the slow one 5 / 2.5 = 2 s.
        EXPECT_NEAR(beam.core->startLifetime, c.distance / 10.0f, 1e-5f);
        EXPECT_NEAR(beam.slow->startLifetime, c.distance / 2.5f, 1e-5f);
        EXPECT_FLOAT_EQ(beam.still->startLifetime, 7.0f) << "standing particles would never arrive";
    }
}

TEST(RotateParticle, TheParticlesEndAtTheTarget) {
    Beam beam;
    beam.rotate->Target = engine::MakeRef(beam.target->transform());
    beam.target->transform().SetPosition({0.0f, 0.0f, 6.0f});
    // Particles live 6 / 10 = 0.6 s, so after 3 s the stream is filled along its whole length.
    beam.engine.RunFor(3.0f);
    float farthest = 0.0f;
    for (const auto& particle : beam.core->particles())
        farthest = std::max(farthest, particle.position.magnitude());
    // At 50 particles a second and speed 10 they are about 0.2 apart, so one should be close to
    // the end at 6.
    EXPECT_GT(farthest, 5.5f) << "they reach it";
    EXPECT_LT(farthest, 6.3f) << "and go no further";
}

TEST(RotateParticle, WithoutATargetTheBeamHoldsStill) {
    Beam beam;
    beam.target->transform().SetPosition({3.0f, 0.0f, 4.0f});
    beam.engine.RunFor(0.2f);
    EXPECT_LT(Vector3::Distance(beam.rotate->transform().forward(), Vector3::forward()), 1e-5f);
    EXPECT_FLOAT_EQ(beam.core->startLifetime, 7.0f);

    // A target that is destroyed leaves it where it last pointed.
    beam.rotate->Target = engine::MakeRef(beam.target->transform());
    beam.engine.Step();
    engine::Object::DestroyImmediate(beam.target);
    beam.engine.RunFor(0.2f);
    EXPECT_LT(Vector3::Distance(beam.rotate->transform().forward(), Vector3(0.6f, 0.0f, 0.8f)), 1e-4f);
    // The lifetime from the last step with a target, 5 / 10 s, is kept and does not go back to 7.
    EXPECT_NEAR(beam.core->startLifetime, 0.5f, 1e-5f);
}

}  // namespace
