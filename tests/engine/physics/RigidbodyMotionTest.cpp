// Relative forces, MoveRotation, and sleeping and waking of rigidbodies.
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/core/Quaternion.h"
#include "tests/support/VectorNear.h"

namespace engine::physics::test {
namespace {

// The expected velocities are the local pushes turned by the same quaternion the body was given,
// so the check does not depend on how Euler orders its angles. VelocityChange leaves out mass and
// inertia, which lets the push be read back directly as a velocity.
TEST(Rigidbody, RelativeForcesAndTorquesActAlongTheBodysOwnAxes) {
    PhysicsScene scene;
    const Ref<Rigidbody> body = PhysicsScene::FloatingBox("Body", {0, 10, 0});
    const Quaternion turned = Quaternion::Euler(0, 90, 30);
    body->transform().SetRotation(turned);
    scene.engine.Step();
    body->AddRelativeForce({0, 0, 2}, ForceMode::VelocityChange);
    body->AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);
    scene.engine.Step();
    EXPECT_TRUE(test_support::Near(body->velocity(), turned * Vector3(0, 0, 2), 1e-4f));
    EXPECT_TRUE(test_support::Near(body->angularVelocity(), turned * Vector3(1, 0, 0), 1e-4f));
    // The same push along the world's axes, for contrast.
    const Vector3 before = body->velocity();
    // The first push is still in the velocity, so only the difference from before shows what this
    // one added. The body is turned, so a force wrongly taken in its own frame would miss (0, 0,
    // 2).
    body->AddForce({0, 0, 2}, ForceMode::VelocityChange);
    scene.engine.Step();
    EXPECT_TRUE(test_support::Near(body->velocity() - before, Vector3(0, 0, 2), 1e-4f));
}

TEST(Rigidbody, MoveRotationTurnsTheBodyAtTheNextStepKinematicOrNot) {
    for (const bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        PhysicsScene scene;
        const Ref<Rigidbody> body = PhysicsScene::FloatingBox("Body", {0, 10, 0});
        body->isKinematic = kinematic;
        scene.engine.Step();
        const Quaternion target = Quaternion::Euler(0, 45, 0);
        body->MoveRotation(target);
        // The body starts unturned, 45 degrees from the target, so an angle above 40 shows that
        // the call only stored the request.
        EXPECT_GT(Quaternion::Angle(body->rotation(), target), 40.0f) << "not before the step";
        scene.engine.Step();
        EXPECT_LT(Quaternion::Angle(body->rotation(), target), 0.1f);
        EXPECT_LT(Quaternion::Angle(body->transform().rotation(), target), 0.1f);
        EXPECT_TRUE(test_support::Near(body->position(), Vector3(0, 10, 0), 1e-4f));
    }
}

TEST(Rigidbody, ARestingBodyFallsAsleepAndWakesWhenPushedOrWoken) {
    PhysicsScene scene;
    PhysicsScene::Ground();
    const Ref<Rigidbody> body = PhysicsScene::Box("Box", {0, 0.5f, 0});
    // The unit box starts with its underside on the ground at y = 0, so the time goes into
    // settling and falling asleep, not into a drop.
    scene.engine.RunFor(3.0f);
    EXPECT_TRUE(body->IsSleeping());

    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    scene.engine.RunFor(3.0f);
    EXPECT_TRUE(body->IsSleeping()) << "still at rest, it sleeps again";

    body->AddForce({0, 0, 5}, ForceMode::VelocityChange);
    scene.engine.RunFor(0.2f);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_GT(body->position().z, 0.3f);
}

TEST(Rigidbody, ABodyPutToSleepInTheAirHangsThereUntilWoken) {
    PhysicsScene scene;
    const Ref<Rigidbody> body = PhysicsScene::Box("Box", {0, 5, 0});
    scene.engine.Step();
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    scene.engine.RunFor(0.5f);
    // The one step before Sleep already let the body fall by about 9.81 * 0.02 * 0.02 = 0.004,
    // which the tolerance of 0.01 allows for.
    EXPECT_NEAR(body->position().y, 5.0f, 0.01f);
    body->WakeUp();
    scene.engine.RunFor(0.5f);
    // Half a second of free fall covers about 1.2 m, which takes the body from 5 to roughly 3.8.
    EXPECT_LT(body->position().y, 4.0f);
}

}  // namespace
}  // namespace engine::physics::test
