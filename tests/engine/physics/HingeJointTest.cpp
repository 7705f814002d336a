/*
 * Runs hinge and character joints through the real engine and checks where the joined bodies end
 * up. The swing tests hang a bar from the origin, step the world and read the bar's angle, first
 * under limits, then without them, and then with a motor working against a limit. The character
 * joint test knocks an arm sideways and measures how far it swings from its socket. The last test
 * adds and destroys components between steps, and compares the body the joint's internal state
 * points at with the one its object really holds.
 */
#include "engine/physics/HingeJoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "PhysicsScene.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/State.h"

namespace engine::physics::test {
namespace {

// A 2 m bar lying along +x from a hinge at the origin, free to swing down about z.
Ref<HingeJoint> Pendulum() {
    // The bar is centred at x = 1 and is 2 long, so it spans x = 0 to 2. The local anchor at x =
    // -1 therefore falls on the world origin.
    const Ref<Rigidbody> bar = PhysicsScene::Box("Bar", {1, 0, 0}, {2, 0.2f, 0.2f});
    bar->angularDrag = 0.0f;
    const Ref<HingeJoint> hinge = bar->gameObject().AddComponent<HingeJoint>();
    hinge->anchor = {-1, 0, 0};
    hinge->axis = {0, 0, 1};
    return hinge;
}

// Steps the engine for the given time and returns the lowest angle seen, in degrees, with 0 for a
// bar along +x and negative values below it. The minimum over all steps catches an overshoot that
// the final pose would hide. It starts at 0, so the result is never positive.
float LowestAngle(Engine& engine, const Ref<HingeJoint>& hinge, float seconds) {
    float lowest = 0.0f;
    for (float t = 0; t < seconds; t += 0.02f) {
        engine.Step();
        const Vector3 along = hinge->transform().right();
        lowest = std::min(lowest, std::atan2(along.y, along.x) * 180.0f / 3.14159265f);
    }
    return lowest;
}

TEST(HingeJoint, LimitsHoldTheSwing) {
    PhysicsScene scene;
    const Ref<HingeJoint> hinge = Pendulum();
    hinge->useLimits = true;
    hinge->limits = {-30.0f, 30.0f};
    const float lowest = LowestAngle(scene.engine, hinge, 3.0f);
    // The upper bound proves the bar really fell to its limit, and the lower one allows 3 degrees
    // of give past it.
    EXPECT_GT(lowest, -33.0f);
    EXPECT_LT(lowest, -25.0f);
    EXPECT_NEAR(hinge->angle(), -30.0f, 3.0f);
    // The hinge's anchor stays where it was.
    EXPECT_NEAR(hinge->transform().TransformPoint(hinge->anchor).magnitude(), 0.0f, 0.02f);

    // The limit is lifted on a joint already in use. The bar must then swing on from about -30 and
    // come within 5 degrees of hanging straight down, or pass it.
    hinge->useLimits = false;
    EXPECT_LT(LowestAngle(scene.engine, hinge, 2.0f), -85.0f);
}

TEST(HingeJoint, WideLimitsAndTheMotorTurnTheBody) {
    PhysicsScene scene;
    // Without gravity only the motor and the limit act on the bar.
    Physics::SetGravity(Vector3::zero());
    const Ref<HingeJoint> hinge = Pendulum();
    hinge->useLimits = true;
    hinge->limits = {-160.0f, 160.0f};
    hinge->useMotor = true;
    hinge->motor = {90.0f, 50.0f};
    scene.engine.RunFor(1.0f);
    // 90 degrees per second is pi / 2 radians per second. After one second the bar is near 90
    // degrees, still short of the limit, so the motor's speed shows undisturbed.
    EXPECT_NEAR(hinge->GetComponent<Rigidbody>()->angularVelocity().z, 3.14159265f / 2.0f, 0.05f);
    scene.engine.RunFor(2.0f);
    // Three seconds at 90 degrees per second would make 270, so only the limit can leave the bar
    // at 160.
    EXPECT_NEAR(hinge->angle(), 160.0f, 3.0f);
}

TEST(HingeJoint, CharacterJointKeepsALimbOnItsSocketWithinItsSwing) {
    PhysicsScene scene;
    const Ref<Rigidbody> torso = PhysicsScene::Box("Torso", {0, 5, 0});
    torso->isKinematic = true;
    const Ref<Rigidbody> arm = PhysicsScene::Box("Arm", {0, 3.5f, 0}, {0.2f, 2, 0.2f});
    const Ref<CharacterJoint> joint = arm->gameObject().AddComponent<CharacterJoint>();
    joint->connectedBody = torso;
    joint->anchor = {0, 1, 0};
    joint->axis = {0, -1, 0};
    joint->swingAxis = {1, 0, 0};
    joint->swing1Limit.limit = 30.0f;
    joint->swing2Limit.limit = 30.0f;
    scene.engine.Step();
    // The arm spans y = 2.5 to 4.5, so the impulse strikes its lower end, the farthest point from
    // the socket at y = 4.5.
    arm->AddForceAtPosition({200, 0, 0}, {0, 2.5f, 0}, ForceMode::Impulse);
    float widest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        scene.engine.Step();
        widest = std::max(widest, Vector3::Angle(-arm->transform().up(), Vector3::down()));
    }
    // The limit of 30 may give by up to 6 degrees. The check for more than 20 keeps an arm that
    // hardly moved from passing.
    EXPECT_LT(widest, 36.0f);
    EXPECT_GT(widest, 20.0f);
    EXPECT_NEAR((arm->transform().TransformPoint(joint->anchor) - Vector3(0, 4.5f, 0)).magnitude(), 0.0f,
                0.05f);
}

// The body a joint constrains is the one its object holds at the step, whatever came and went before.
TEST(HingeJoint, ConstrainsTheBodyItsObjectHoldsThroughEveryChangeOfItsComponents) {
    PhysicsScene scene;
    const Ref<GameObject> bar = GameObject::Create("Bar");
    bar->transform().SetPosition({1, 0, 0});
    bar->AddComponent<BoxCollider>()->size = {2, 0.2f, 0.2f};
    const Ref<HingeJoint> hinge = bar->AddComponent<HingeJoint>();
    hinge->anchor = {-1, 0, 0};
    hinge->axis = {0, 0, 1};
    const Ref<GameObject> other = GameObject::Create("Other");
    const internal::JointState& state = PhysicsWorld::StateOf(*hinge);
    auto constrained = [&]() -> const btRigidBody* { return state.constraint ? state.bodyA : nullptr; };
    // Looked up afresh, as the step must have found it.
    auto held = [&]() -> const btRigidBody* {
        const Ref<Rigidbody> body = bar->GetComponent<Rigidbody>();
        return body && PhysicsWorld::StateOf(*body).inWorld ? PhysicsWorld::StateOf(*body).body.get() : nullptr;
    };
    // The order matters, as each change acts on what the ones before it left behind. The empty
    // entries check that a further step with nothing changed keeps the answer right.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"no body yet", [] {}},
        {"a body added", [&] { bar->AddComponent<Rigidbody>(); }},
        {"another object changed", [&] { other->AddComponent<BoxCollider>(); }},
        {"the body destroyed at once", [&] { Object::DestroyImmediate(bar->GetComponent<Rigidbody>()); }},
        {"nothing", [] {}},
        {"a new body", [&] { bar->AddComponent<Rigidbody>(); }},
        {"the body destroyed at the frame's end", [&] { Object::Destroy(bar->GetComponent<Rigidbody>()); }},
        {"after its end", [] {}},
        {"a body again", [&] { bar->AddComponent<Rigidbody>(); }},
        {"its collider destroyed", [&] { Object::DestroyImmediate(bar->GetComponent<BoxCollider>()); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        scene.engine.Step();
        EXPECT_EQ(constrained(), held());
    }
    // Losing the collider must leave the body in the world, so the last comparison was not merely
    // null against null.
    EXPECT_NE(held(), nullptr);
}

}  // namespace
}  // namespace engine::physics::test
