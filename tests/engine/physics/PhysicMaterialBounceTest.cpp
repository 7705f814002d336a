// Bounciness: how high a ball dropped on the ground comes back up.
#include "engine/physics/PhysicMaterial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "PhysicsScene.h"

namespace engine::physics::test {
namespace {

// The highest the ball's centre rises after its first impact, when dropped with its centre at `height`.
float ReboundHeight(float bounciness, PhysicMaterial::Combine combine, float height) {
    PhysicsScene scene;
    PhysicsScene::Ground();
    const Ref<GameObject> ball = GameObject::Create("Ball");
    ball->transform().SetPosition({0, height, 0});
    const Ref<SphereCollider> sphere = ball->AddComponent<SphereCollider>();
    sphere->radius = 0.5f;
    auto material = std::make_shared<PhysicMaterial>("Rubber");
    material->bounciness = bounciness;
    material->bounceCombine = combine;
    sphere->sharedMaterial = material;
    const Ref<Rigidbody> body = ball->AddComponent<Rigidbody>();
    body->angularDrag = 0.0f;

    bool bounced = false;
    float peak = 0.0f;
    for (int step = 0; step < 150; ++step) {
        const float falling = body->velocity().y;
        scene.engine.Step();
        bounced = bounced || (falling < -1.0f && body->velocity().y > 0.0f);
        if (bounced) {
            peak = std::max(peak, body->position().y);
        }
    }
    return bounced ? peak : 0.5f;
}

TEST(PhysicMaterial, ABouncyBallComesBackUpAsItsCombinedBouncinessSays) {
    using Combine = PhysicMaterial::Combine;
    struct Case {
        float bounciness;
        Combine combine;
        float lowest;
        float highest;
    };
    // Dropped from 5 m (4.5 m above its resting height 0.5) on ground of bounciness 0: a rebound of e
    // keeps e² of the drop.
    const Case cases[] = {
        {1.0f, Combine::Maximum, 4.0f, 5.1f},   // e = 1: nearly the whole drop
        {1.0f, Combine::Average, 1.2f, 2.2f},   // e = 0.5: a quarter of it
        {1.0f, Combine::Multiply, 0.0f, 0.6f},  // e = 0: no rebound
        {0.0f, Combine::Maximum, 0.0f, 0.6f},
    };
    for (const Case& c : cases) {
        const float rebound = ReboundHeight(c.bounciness, c.combine, 5.0f);
        EXPECT_GE(rebound, c.lowest) << c.bounciness << " combined by " << static_cast<int>(c.combine);
        EXPECT_LE(rebound, c.highest) << c.bounciness << " combined by " << static_cast<int>(c.combine);
    }
}

}  // namespace
}  // namespace engine::physics::test
