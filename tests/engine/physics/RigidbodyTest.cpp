/*
 * Runs small physics scenes for a known number of steps and compares the velocities and poses that
 * come out with values worked out by hand. A typical test makes its bodies with the PhysicsScene
 * helpers, sets properties or queues a push, steps the engine and only then reads the body,
 * because a push shows in the velocity after a step and not at the call. The expected numbers rest
 * on a step of 0.02 s, so they change if that step does. The last test instead compares two runs
 * of DropPile with each other, each in an engine of its own.
 */
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/core/Behaviour.h"

namespace engine::physics::test {
namespace {

TEST(Rigidbody, BoxDroppedOnGroundRestsAtItsHalfHeight) {
    PhysicsScene scene;
    Engine& engine = scene.engine;
    PhysicsScene::Ground();
    const Ref<Rigidbody> box = PhysicsScene::Box("Box", {0, 3, 0}, {1, 2, 1});
    engine.RunFor(4.0f);
    // The box is 2 high, so its centre comes to rest 1 above the ground's top at y = 0. The fall
    // of 2 m takes well under a second, which leaves the rest of the 4 seconds for settling.
    EXPECT_NEAR(box->position().y, 1.0f, 0.02f);
    EXPECT_NEAR(box->position().x, 0.0f, 1e-3f);
    EXPECT_LT(box->velocity().magnitude(), 0.05f);
}

TEST(Rigidbody, EachForceModeGivesItsVelocityAfterOneStep) {
    PhysicsScene scene;
    Engine& engine = scene.engine;
    struct Case {
        ForceMode mode;
        Vector3 expected;
    };
    // A push of (4, 0, 0) on a 2 kg body over one 0.02 s step.
    const Case cases[] = {
        {ForceMode::Force, {4.0f / 2.0f * 0.02f, 0, 0}},
        {ForceMode::Acceleration, {4.0f * 0.02f, 0, 0}},
        {ForceMode::Impulse, {4.0f / 2.0f, 0, 0}},
        {ForceMode::VelocityChange, {4.0f, 0, 0}},
    };
    for (const Case& c : cases) {
        const Ref<Rigidbody> body = PhysicsScene::FloatingBox("Body", {0, 10, 0}, 2.0f);
        engine.Step();
        body->AddForce({4, 0, 0}, c.mode);
        engine.Step();
        EXPECT_NEAR(body->velocity().x, c.expected.x, 1e-5f) << static_cast<int>(c.mode);
        engine.Step();
        // A force that stayed queued would add its share again: the Force case would go from 0.04
        // to 0.08. With no drag or gravity at work the velocity has to hold still.
        EXPECT_NEAR(body->velocity().x, c.expected.x, 1e-5f) << "acts in one step only";
        // The cases share one scene and the same spawn point, so the body must be gone at once or
        // the next one would start inside it.
        Object::DestroyImmediate(Ref<Object>(&body->gameObject()));
    }
}

TEST(Rigidbody, TorqueModesUseTheInertiaOfTheShapes) {
    PhysicsScene scene;
    Engine& engine = scene.engine;
    // A 2 kg unit cube has 2/6 kg·m² about every axis.
    const float inertia = 2.0f / 6.0f;
    struct Case {
        ForceMode mode;
        float expected;
    };
    // With an inertia of 1/3 a torque of 1 gives 3 * 0.02 = 0.06 as a Force and 3 as an Impulse.
    // The other two modes ignore inertia and give 0.02 and 1.
    const Case cases[] = {
        {ForceMode::Force, 1.0f / inertia * 0.02f},
        {ForceMode::Acceleration, 0.02f},
        {ForceMode::Impulse, 1.0f / inertia},
        {ForceMode::VelocityChange, 1.0f},
    };
    for (const Case& c : cases) {
        const Ref<Rigidbody> body = PhysicsScene::FloatingBox("Body", {0, 10, 0}, 2.0f);
        engine.Step();
        // Checked before the torque, so that a wrong inertia is reported as such and not only as a
        // wrong spin in the modes that divide by it.
        EXPECT_NEAR(body->inertiaTensor().y, inertia, 1e-4f);
        body->AddTorque({0, 1, 0}, c.mode);
        engine.Step();
        EXPECT_NEAR(body->angularVelocity().y, c.expected, 1e-4f) << static_cast<int>(c.mode);
        Object::DestroyImmediate(Ref<Object>(&body->gameObject()));
    }
}

TEST(Rigidbody, DragScalesTheVelocityEachStep) {
    PhysicsScene scene;
    Engine& engine = scene.engine;
    const Ref<Rigidbody> body = PhysicsScene::FloatingBox("Body", {0, 10, 0});
    body->drag = 2.0f;
    body->angularDrag = 1.0f;
    body->SetVelocity({10, 0, 0});
    body->SetAngularVelocity({0, 5, 0});
    engine.Step();
    // Drag takes off a linear share per step: 10 * 0.96 = 9.6, and 5 * 0.98 = 4.9 for the spin.
    // The tolerance is tight enough to tell this from exponential decay, which would leave about
    // 9.608.
    EXPECT_NEAR(body->velocity().x, 10.0f * (1.0f - 2.0f * 0.02f), 1e-4f);
    EXPECT_NEAR(body->angularVelocity().y, 5.0f * (1.0f - 1.0f * 0.02f), 1e-4f);
}

// Pushes once, in the frame update of its first frame.
class PushOnce final : public Behaviour {
    ENGINE_COMPONENT(PushOnce)
public:
    bool pushed = false;
    void Update() override {
        // Update runs every frame, so without the flag the push would be repeated and the test
        // could not tell one step's worth of force from several.
        if (!pushed) {
            GetComponent<Rigidbody>()->AddForce({100, 0, 0});
            pushed = true;
        }
    }
};

TEST(Rigidbody, AForceAddedInAFrameUpdateActsInTheNextStepOnly) {
    // Frames of 1/60 s: some frames have no physics step.
    Engine engine{EngineSettings{}};
    const Ref<Rigidbody> body = PhysicsScene::FloatingBox("Body", {0, 10, 0});
    body->gameObject().AddComponent<PushOnce>();
    engine.RunFrames(30);
    // One step of the push gives 100 * 0.02 = 2. A force dropped in a frame without a step would
    // leave 0, and one applied in two steps would give 4.
    EXPECT_NEAR(body->velocity().x, 100.0f * 0.02f, 1e-4f);
}

TEST(Rigidbody, WritingThePoseKeepsTheVelocity) {
    PhysicsScene scene;
    Engine& engine = scene.engine;
    const Ref<Rigidbody> body = PhysicsScene::FloatingBox("Body", {0, 10, 0});
    body->SetVelocity({0, 0, 5});
    engine.Step();
    body->SetPosition({20, 10, 0});
    body->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    engine.Step();
    EXPECT_NEAR(body->velocity().z, 5.0f, 1e-4f);
    EXPECT_NEAR(body->position().x, 20.0f, 1e-4f);
    // SetPosition put z back to 0 after the first step, so only the second step's 5 * 0.02 = 0.1
    // remains. The velocity still points along the world's z although the body was turned by 90
    // degrees.
    EXPECT_NEAR(body->position().z, 0.1f, 1e-4f);
    EXPECT_NEAR(body->transform().eulerAngles().y, 90.0f, 1e-3f);
}

TEST(Rigidbody, GravityKinematicAndFreezesSwitchAtRunTime) {
    PhysicsScene scene;
    Engine& engine = scene.engine;
    const Ref<Rigidbody> body = PhysicsScene::Box("Body", {0, 10, 0});
    body->isKinematic = true;
    engine.RunFor(0.5f);
    EXPECT_NEAR(body->position().y, 10.0f, 1e-5f);

    // The body comes out of its kinematic phase with gravity off and must stay put, which also
    // shows that it built up no hidden fall speed in the meantime.
    body->isKinematic = false;
    body->useGravity = false;
    engine.RunFor(0.5f);
    EXPECT_NEAR(body->position().y, 10.0f, 1e-5f);

    body->useGravity = true;
    body->constraints = RigidbodyConstraints::FreezePositionY;
    // Only y is frozen, so this push must still carry the body along z: 1 m/s for 0.5 s is 0.5,
    // above the 0.4 asked for below.
    body->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    engine.RunFor(0.5f);
    EXPECT_NEAR(body->position().y, 10.0f, 1e-4f);
    EXPECT_GT(body->position().z, 0.4f);

    body->constraints = RigidbodyConstraints::None;
    engine.RunFor(0.5f);
    // With the freeze lifted, half a second of gravity drops the body about 1.2 m, from 10 to
    // below 9.
    EXPECT_LT(body->position().y, 9.0f);
}

TEST(Rigidbody, AKinematicBodyMovedByCodePushesDynamicBodies) {
    PhysicsScene scene;
    Engine& engine = scene.engine;
    PhysicsScene::Ground();
    const Ref<Rigidbody> pusher = PhysicsScene::Box("Pusher", {-2, 0.5f, 0}, {1, 1, 1}, 10.0f);
    pusher->isKinematic = true;
    const Ref<Rigidbody> box = PhysicsScene::Box("Box", {0, 0.5f, 0});
    engine.RunFor(0.2f);
    for (int i = 0; i < 100; ++i) {
        // Each target is measured from where the last step left the pusher, so any shortfall would
        // add up. A hundred moves of 0.03 must take it from -2 to 1.
        pusher->MovePosition(pusher->position() + Vector3(0.03f, 0, 0));
        engine.Step();
    }
    EXPECT_NEAR(pusher->position().x, 1.0f, 1e-3f);
    // Its velocity comes from its motion.
    EXPECT_NEAR(pusher->velocity().x, 0.03f / 0.02f, 1e-3f);
    // The pusher's front face ends at x = 1.5, so a box still near its start at 0 would mean that
    // the pusher went through it.
    EXPECT_GT(box->position().x, 1.4f);
}

TEST(Rigidbody, CentreOfMassMovesWithoutMovingTheObject) {
    PhysicsScene scene;
    Engine& engine = scene.engine;
    const Ref<Rigidbody> body = PhysicsScene::FloatingBox("Body", {0, 10, 0});
    body->transform().SetLocalScale({2, 2, 2});
    engine.Step();
    EXPECT_NEAR(body->centerOfMass().magnitude(), 0.0f, 1e-5f);
    // The offset is in the body's local space, so the scale of 2 doubles it: -0.5 becomes 1 m
    // below the object, at y = 9, while the object itself stays at 10.
    body->SetCenterOfMass({0, -0.5f, 0});
    engine.Step();
    EXPECT_NEAR(body->position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(body->worldCenterOfMass().y, 9.0f, 1e-5f);
    // A push at the centre of mass turns nothing.
    body->AddForceAtPosition({10, 0, 0}, body->worldCenterOfMass(), ForceMode::Impulse);
    engine.Step();
    EXPECT_NEAR(body->angularVelocity().magnitude(), 0.0f, 1e-4f);
    // Above it, the same push turns the body about -z (x to the right, y up, z forward).
    body->AddForceAtPosition({10, 0, 0}, body->worldCenterOfMass() + Vector3(0, 1, 0), ForceMode::Impulse);
    engine.Step();
    // The arm (0, 1, 0) crossed with the push (10, 0, 0) gives (0, 0, -10), hence the negative
    // sign.
    EXPECT_LT(body->angularVelocity().z, -0.1f);
}

TEST(Rigidbody, ExplosionPushesAwayAndFadesWithDistance) {
    PhysicsScene scene;
    Engine& engine = scene.engine;
    const Ref<Rigidbody> near = PhysicsScene::FloatingBox("Near", {2, 0, 0});
    const Ref<Rigidbody> far = PhysicsScene::FloatingBox("Far", {0, 0, 6});
    const Ref<Rigidbody> out = PhysicsScene::FloatingBox("Out", {-20, 0, 0});
    for (const auto& body : {near, far, out}) {
        // All three bodies get the same blast at the origin with a radius of 10. Those at
        // distances 2 and 6 lie inside it, the one at 20 outside.
        body->AddExplosionForce(500, Vector3::zero(), 10, 0, ForceMode::Impulse);
    }
    engine.Step();
    EXPECT_GT(near->velocity().x, 0.0f);
    EXPECT_GT(far->velocity().z, 0.0f);
    EXPECT_GT(near->velocity().magnitude(), far->velocity().magnitude());
    // Compared exactly, since a body out of range should get no push at all rather than a tiny
    // one.
    EXPECT_EQ(out->velocity().magnitude(), 0.0f);
}

TEST(Rigidbody, AngularVelocityIsCappedAtItsMaximum) {
    PhysicsScene scene;
    Engine& engine = scene.engine;
    const Ref<Rigidbody> body = PhysicsScene::FloatingBox("Body", {0, 10, 0});
    body->maxAngularVelocity = 3.0f;
    body->AddTorque({0, 100, 0}, ForceMode::VelocityChange);
    engine.Step();
    EXPECT_NEAR(body->angularVelocity().magnitude(), 3.0f, 1e-4f);
}

TEST(Rigidbody, BodiesNestedInEachOthersObjectsMoveOnTheirOwn) {
    PhysicsScene scene;
    PhysicsScene::Ground();
    // A ragdoll's bones: each bone's body sits on a child of the bone above it.
    const Ref<Rigidbody> upper = PhysicsScene::Box("Upper", {0, 4, 0});
    const Ref<GameObject> lowerObject = GameObject::Create("Lower", Ref<Transform>(&upper->transform()));
    // Added to the parent's (0, 4, 0), this starts the lower body at (3, 6, 0), so the two fall
    // from different heights and land apart.
    lowerObject->transform().SetLocalPosition({3, 2, 0});
    lowerObject->AddComponent<BoxCollider>();
    const Ref<Rigidbody> lower = lowerObject->AddComponent<Rigidbody>();
    // Only the child gets a sideways speed. The parent must stay at z = 0 while the child slides
    // off, and the child must land at its own half height instead of being carried down by the
    // parent's fall.
    lower->SetVelocity({0, 0, 2});
    scene.engine.RunFor(3.0f);
    EXPECT_NEAR(upper->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(upper->position().z, 0.0f, 0.01f);
    EXPECT_NEAR(lower->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(lower->position().x, 3.0f, 0.01f);
    EXPECT_GT(lower->position().z, 0.5f);
}

TEST(Rigidbody, ACopyIsABodyOfItsOwn) {
    PhysicsScene scene;
    PhysicsScene::Ground();
    const Ref<Rigidbody> original = PhysicsScene::Box("Crate", {0, 5, 0}, {1, 1, 1}, 3.0f);
    original->drag = 0.5f;
    scene.engine.RunFor(0.5f);
    // The original is copied in mid-fall, after steps have run, so the copy is made from a body
    // already in the simulation. Placing it 4 m to the side keeps the two from touching, so each x
    // checked below is its own.
    const Ref<GameObject> copy =
        Object::Instantiate(Ref<GameObject>(&original->gameObject()), {4, 5, 0}, Quaternion::identity());
    const Ref<Rigidbody> body = copy->GetComponent<Rigidbody>();
    EXPECT_EQ(body->mass, 3.0f);
    EXPECT_EQ(body->drag, 0.5f);
    scene.engine.RunFor(3.0f);
    EXPECT_NEAR(body->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(body->position().x, 4.0f, 0.01f);
    EXPECT_NEAR(original->position().x, 0.0f, 0.01f);
}

// Drops 20 bodies in a fresh engine and returns two vectors per body: its position, then x, y and
// z of its rotation. The values are copied out before the engine goes away at the return.
std::vector<Vector3> DropPile(int frames) {
    EngineSettings settings;
    settings.frameTime = 0.02f;
    Engine engine(settings);
    PhysicsScene::Ground({50, 1, 50});
    std::vector<Ref<Rigidbody>> bodies;
    for (int i = 0; i < 20; ++i) {
        Ref<GameObject> object = GameObject::Create("Box");
        // The columns are closer together than the bodies are wide, so they land on one another
        // and make many contacts. Body 7, for example, starts at (0.4, 8.7, 0.6).
        object->transform().SetPosition({(i % 3) * 0.4f, 1.0f + i * 1.1f, (i % 5) * 0.3f});
        object->transform().SetRotation(Quaternion::Euler(i * 7.0f, i * 13.0f, 0));
        if (i % 2 == 0) {
            object->AddComponent<BoxCollider>();
        } else {
            object->AddComponent<SphereCollider>();
        }
        bodies.push_back(object->AddComponent<Rigidbody>());
    }
    engine.RunFrames(frames);
    std::vector<Vector3> poses;
    for (const auto& body : bodies) {
        poses.push_back(body->position());
        const Quaternion q = body->rotation();
        poses.emplace_back(q.x, q.y, q.z);
    }
    return poses;
}

TEST(Rigidbody, IdenticalRunsGiveIdenticalPoses) {
    const std::vector<Vector3> first = DropPile(150);
    const std::vector<Vector3> second = DropPile(150);
    // The loop indexes both lists by the first one's size, so a mismatch has to stop the test
    // here.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Exact equality is intended: in a pile of colliding bodies the slightest difference in
        // order or rounding grows with each contact, and a tolerance would hide where it began.
        EXPECT_EQ(first[i].x, second[i].x);
        EXPECT_EQ(first[i].y, second[i].y);
        EXPECT_EQ(first[i].z, second[i].z);
    }
}

}  // namespace
}  // namespace engine::physics::test
