// The hinge's spring: pulls the body round to its target angle, and the damper settles it there.
#include "engine/physics/HingeJoint.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsScene.h"
#include "engine/physics/Physics.h"

namespace engine::physics::test {
namespace {

// A 2 m bar along +x from a hinge at the origin that turns about z, without gravity.
Ref<HingeJoint> SprungBar(const JointSpring& spring) {
    Physics::SetGravity(Vector3::zero());
    const Ref<Rigidbody> bar = PhysicsScene::Box("Bar", {1, 0, 0}, {2, 0.2f, 0.2f});
    bar->angularDrag = 0.0f;
    const Ref<HingeJoint> hinge = bar->gameObject().AddComponent<HingeJoint>();
    hinge->anchor = {-1, 0, 0};
    hinge->axis = {0, 0, 1};
    hinge->useSpring = true;
    hinge->spring = spring;
    return hinge;
}

TEST(HingeJoint, TheSpringTurnsTheBodyToItsTargetAndTheDamperSettlesIt) {
    PhysicsScene scene;
    const Ref<HingeJoint> hinge = SprungBar({20.0f, 4.0f, 45.0f});
    float highest = 0.0f;
    for (int step = 0; step < 250; ++step) {
        scene.engine.Step();
        highest = std::max(highest, hinge->angle());
    }
    EXPECT_GT(highest, 40.0f) << "the spring turned the bar";
    EXPECT_NEAR(hinge->angle(), 45.0f, 2.0f);
    EXPECT_NEAR(hinge->GetComponent<Rigidbody>()->angularVelocity().magnitude(), 0.0f, 0.05f);

    // Without the spring the bar stays where it is.
    hinge->useSpring = false;
    hinge->spring.targetPosition = -45.0f;
    scene.engine.RunFor(1.0f);
    EXPECT_NEAR(hinge->angle(), 45.0f, 2.0f);
}

TEST(HingeJoint, AnUndampedSpringSwingsPastItsTarget) {
    PhysicsScene scene;
    const Ref<HingeJoint> hinge = SprungBar({20.0f, 0.0f, 30.0f});
    float highest = 0.0f;
    for (int step = 0; step < 150; ++step) {
        scene.engine.Step();
        highest = std::max(highest, hinge->angle());
    }
    EXPECT_GT(highest, 50.0f);
}

}  // namespace
}  // namespace engine::physics::test
