/*
 * Flings a humanoid body at 100 m/s towards a thin box at z = 5 and checks where it ends up, with
 * and without the component that guards against tunnelling. The scene is built per test: the
 * constructor lays the ground, AddThinWall places a solid wall or a trigger gate, and Launch adds
 * the body at height 10 and sets its velocity. The engine then runs for a fraction of a second,
 * and the expectations read the transform, the velocity or what the gate's probe heard.
 */
#include "game/character/animation/DontGoThroughThings.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "tests/game/character/animation/AnimationFixture.h"

namespace {

using engine::Vector3;

// Counts the trigger entries its object hears, and from whom.
class TriggerProbe : public engine::Behaviour {
    ENGINE_COMPONENT(TriggerProbe)

public:
    int entries = 0;
    engine::Ref<engine::physics::Collider> last;
    void OnTriggerEnter(engine::physics::Collider& other) override {
        ++entries;
        last = engine::Ref<engine::physics::Collider>(other);
    }
};

class DontGoThroughThingsTest : public game_test::AnimationFixture {
protected:
    static constexpr float kWallZ = 5.0f;
    static constexpr float kLaunchSpeed = 100.0f;

    DontGoThroughThingsTest() { AddGround(0.0f, 0.0f, 0.0f, {80.0f, 1.0f, 80.0f}); }

    static engine::Ref<engine::GameObject> AddThinWall(float z, bool trigger = false) {
        const auto wall = engine::GameObject::Create(trigger ? "Gate" : "Wall");
        wall->SetLayer(content::layers::SimpleStaticObject);
        wall->transform().SetPosition({0.0f, 10.0f, z});
        const auto box = wall->AddComponent<engine::physics::BoxCollider>();
        // The capsule is 0.6 m across and the box 0.05 m thick, so at 100 m/s they overlap for
        // about 0.65 m, or 6.5 ms. A longer physics step can carry the body past without any
        // overlap.
        box->size = {8.0f, 8.0f, 0.05f};
        box->isTrigger = trigger;
        return wall;
    }

    // A body high in the air, flung at the wall.
    Body Launch(bool guard) {
        Body body = AddBody({0.0f, 10.0f, 0.0f}, guard ? "Guarded" : "Unguarded");
        if (guard) {
            body.object->AddComponent<DontGoThroughThings>();
        }
        // The body is simulated briefly before the fling. The velocity is set afterwards, so it
        // replaces whatever the body gained while falling.
        engine.RunFor(0.05f);
        body.rigidbody->SetVelocity({0.0f, 0.0f, kLaunchSpeed});
        return body;
    }
};

TEST_F(DontGoThroughThingsTest, AFastAirborneBodyStopsInFrontOfAThinWallOnlyWithTheGuard) {
    AddThinWall(kWallZ);
    struct Case {
        const char* name;
        bool guard;
    };
    for (const Case c : {Case{"with the guard", true}, Case{"without it", false}}) {
        SCOPED_TRACE(c.name);
        const Body body = Launch(c.guard);
        engine.RunFor(0.3f);
        const float z = body.object->transform().position().z;
        if (c.guard) {
            EXPECT_LT(z, kWallZ);
            // 5 m/s at the correction, and gravity since.
            EXPECT_LE(body.rigidbody->velocity().magnitude(), 6.0f);
            // Put back at the height it hit the wall, not lifted by the sampled point's height.
            EXPECT_LT(body.object->transform().position().y, 10.0f);
        } else {
            // At 100 m/s the body could cover about 30 m in 0.3 s, so a full metre past the wall
            // shows that it went through and did not merely touch it.
            EXPECT_GT(z, kWallZ + 1.0f);
        }
        // Both cases share one wall and one launch point, so the first body must leave the scene
        // before the second is launched.
        body.object->SetActive(false);
    }
}

TEST_F(DontGoThroughThingsTest, AThinTriggerCrossedInOneStepHearsTheBodyEnter) {
    const auto gate = AddThinWall(kWallZ, true)->AddComponent<TriggerProbe>();
    const Body body = Launch(true);
    engine.RunFor(0.2f);
    EXPECT_GT(body.object->transform().position().z, kWallZ + 1.0f);
    EXPECT_GE(gate->entries, 1);
    // Identity matters here: the gate must be told of the body's own capsule, not of some other
    // collider.
    EXPECT_EQ(gate->last, engine::Ref<engine::physics::Collider>(body.capsule));
}

TEST_F(DontGoThroughThingsTest, AfterBeingOffForAWhileTheFirstStepOnlyResamples) {
    AddThinWall(kWallZ);
    const Body body = Launch(true);
    body.rigidbody->SetVelocity(Vector3::zero());
    const auto guard = body.object->GetComponent<DontGoThroughThings>();
    guard->SetEnabled(false);
    // Kinematic, so that gravity and contacts leave the body alone and a change in z could only
    // come from the guard.
    body.rigidbody->isKinematic = true;
    // The body jumps from z = 0 to z = 8, across the wall at 5, while the guard is off. A guard
    // that compared its old sample with the new position would find the wall between them and pull
    // the body back.
    body.rigidbody->SetPosition({0.0f, 10.0f, kWallZ + 3.0f});
    // The pause must outlast minDeltaTime, since that is what makes the old sample too stale to
    // sweep from.
    engine.RunFor(DontGoThroughThings::minDeltaTime + 0.1f);
    guard->SetEnabled(true);
    engine.RunFor(0.1f);
    EXPECT_NEAR(body.object->transform().position().z, kWallZ + 3.0f, 1e-3f);
}

TEST_F(DontGoThroughThingsTest, AFastBodyInOpenAirIsNotHeldBackByItsOwnCapsule) {
    const Body body = Launch(true);
    engine.RunFor(0.2f);
    // The way ends inside the body's own capsule: only other colliders are obstacles.
    EXPECT_GT(body.rigidbody->velocity().z, kLaunchSpeed * 0.5f);
    // Ten metres in 0.2 s is half of the 20 m that the launch speed allows, which leaves room for
    // some braking but not for a stop.
    EXPECT_GT(body.object->transform().position().z, 10.0f);
}

}  // namespace
