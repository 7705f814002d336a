/*
 * Checks a prop that stands without physics until a hard hit or a direct call makes it dynamic,
 * and that is put back when switched off. One test hands a made-up collision straight to the prop,
 * without running physics; the other throws the prop and lets the engine run. Being dynamic goes
 * together with having a rigidbody, so the tests look at both.
 */
#include "game/world/props/PseudoDynamicObject.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

class PseudoDynamicObject : public testing::Test {
protected:
    // The prop gets a collider but no rigidbody, so one found later was added by the prop itself.
    Ref<Game::GlobalComponent::PseudoDynamicObject> AddProp(const Vector3& position) {
        const auto prop = GameObject::Create("Bench");
        prop->transform().SetPosition(position);
        prop->AddComponent<engine::physics::BoxCollider>();
        return prop->AddComponent<Game::GlobalComponent::PseudoDynamicObject>();
    }

    engine::Engine engine;
};

TEST_F(PseudoDynamicObject, AHardEnoughCollisionKnocksThePropOverAndTheHitterKeepsGoing) {
    struct Case {
        float impulse;
        bool knocked;
    };
    // The two impulses lie on either side of the limit and show that exactly 1000 already knocks
    // the prop over.
    const Case cases[] = {{999.0f, false}, {1000.0f, true}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.impulse);
        // Moving x inside the position puts the props at 5 and 10, so the two cases do not
        // overlap.
        const auto prop = AddProp({x += 5.0f, 0.5f, 0.0f});
        const auto car = GameObject::Create("Car");
        const auto carBody = car->AddComponent<engine::physics::Rigidbody>();
        engine::physics::Collision hit;
        hit.rigidbody = carBody;
        hit.impulse = {c.impulse, 0.0f, 0.0f};
        hit.relativeVelocity = {12.0f, 0.0f, 0.0f};
        prop->OnCollisionEnter(hit);
        EXPECT_EQ(prop->AlreadyDynamic(), c.knocked);
        EXPECT_EQ(static_cast<bool>(prop->OwnRigidbody()), c.knocked);
        if (c.knocked) {
            EXPECT_FLOAT_EQ(prop->OwnRigidbody()->mass, 100.0f);
            // The car's body was never given a speed, so these 12 come from the hit's relative
            // velocity, handed back so the car is not stopped by the prop.
            EXPECT_EQ(carBody->velocity(), Vector3(12.0f, 0.0f, 0.0f));
        }
    }
}

TEST_F(PseudoDynamicObject, AThrownPropIsHeldToItsSpeedLimitForFiveSecondsAndStandsAgainWhenSwitchedOff) {
    const auto prop = AddProp({0.0f, 50.0f, 0.0f});
    // The strong push along Z would drive the prop past its limit, so the check half a second
    // later shows that the speed is held down.
    prop->ReplaceOnDynamic({0.0f, 0.0f, 20000.0f}, Vector3::zero());
    engine.RunFor(0.5f);
    EXPECT_LE(prop->OwnRigidbody()->velocity().magnitude(), prop->MaxVelocity + 1e-3f);
    // Without gravity, the speed measured later is the one set by hand and not one gained by
    // falling.
    prop->OwnRigidbody()->useGravity = false;
    // With the first half second this makes 5.5 since the throw, past the five seconds of the
    // limit.
    engine.RunFor(5.0f);
    prop->OwnRigidbody()->SetVelocity({0.0f, 0.0f, 150.0f});
    // A few frames give a limit that was still active the chance to cut the 150 down.
    engine.RunFrames(3);
    EXPECT_GT(prop->OwnRigidbody()->velocity().magnitude(), prop->MaxVelocity) << "the limit is over";

    // Switching off undoes the throw: the prop is no longer dynamic and stands exactly where it
    // was placed, 50 up.
    prop->gameObject().SetActive(false);
    EXPECT_FALSE(prop->AlreadyDynamic());
    EXPECT_EQ(prop->transform().position(), Vector3(0.0f, 50.0f, 0.0f));
}

}  // namespace
