/*
 * Presses the kick button with various things in front of the robot and checks stamina, target
 * choice, the push, the damage and the kick state. A kick has two moments: the press spends
 * stamina and raises the static isInKickState, and the blow lands TimeOffsetForAnimation later.
 * Tests therefore run frames before pressing, so that LastTarget is found, and wait out the delay
 * before looking at results. One fixture covers boxes, humanoids and ragdolls, and a second one
 * seats a rider on a motorbike. Whatever happens in between, the static flag has to be down again
 * afterwards.
 */
#include "game/character/abilities/SuperKick.h"

#include <gtest/gtest.h>

#include "engine/anim/Ragdoll.h"
#include "engine/core/GameObject.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "content/templates/Drivers.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "game/vehicles/drivers/DummyDriver.h"
#include "game/vehicles/drivers/VehicleDriverSpawner.h"
#include "tests/game/character/player/PlayerFixture.h"
#include "tests/game/vehicles/TwoWheelerFixture.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using engine::input::VirtualInput;
using Game::Character::SuperKick;

// The robot on flat ground facing +Z with its kick equipped and a button to show, and things to kick.
class SuperKickTest : public PlayerFixture {
protected:
    // The kick is switched on explicitly and then given ten frames, so each test begins with the
    // ability running and nothing in reach.
    SuperKickTest() {
        AddGround(0.0f);
        MakeFactions();
        body = AddPlayer(content::kPlayerRobotTemplate, Vector3::zero());
        kick = body->GetComponentInChildren<SuperKick>(true);
        button = GameObject::Create("KickButton");
        kick->SuperKickButton = button;
        kick->SetEnabled(true);
        Frames(10);
    }

    // A cube 0.8 m wide, so a centre at height 0.4 rests it on the ground. Tests that measure
    // speed or position turn its gravity off afterwards.
    Ref<engine::physics::Rigidbody> AddBox(const Vector3& at, float mass = 20.0f) {
        const auto box = GameObject::Create("Box");
        box->SetLayer(content::layers::SmallDynamic);
        box->transform().SetPosition(at);
        box->AddComponent<engine::physics::BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
        const auto rigidbody = box->AddComponent<engine::physics::Rigidbody>();
        rigidbody->mass = mass;
        return rigidbody;
    }

    // The button is held for one frame and released for another. Without the release, a later call
    // would not count as a new press.
    void Press() {
        VirtualInput::SetButtonDown(SuperKick::SuperKickAxisName);
        Frames(1);
        VirtualInput::SetButtonUp(SuperKick::SuperKickAxisName);
        Frames(1);
    }

    Ref<Player> body;
    Ref<SuperKick> kick;
    Ref<GameObject> button;
};

TEST_F(SuperKickTest, TheButtonShowsWithATargetInReachAndEnoughStaminaFromFifty) {
    EXPECT_FALSE(button->activeSelf()) << "nothing to kick";
    AddBox({0.0f, 0.4f, 1.2f});
    struct Case {
        float stamina;
        bool shown;
    };
    // Exactly 50 is enough and 49 is not. Regeneration is set to zero inside the loop, or the 49
    // could climb to 50 during the three frames.
    for (const Case c : {Case{49.0f, false}, Case{50.0f, true}}) {
        SCOPED_TRACE(c.stamina);
        body->stats.stamina.Current = c.stamina;
        body->stats.stamina.RegenPerSecond = 0.0f;
        Frames(3);
        EXPECT_EQ(button->activeSelf(), c.shown);
    }
    // The last case left 50 stamina, so the kick must take it down to about 0.
    Press();
    EXPECT_TRUE(SuperKick::isInKickState);
    EXPECT_NEAR(body->stats.stamina.Current, 0.0f, 0.5f) << "the kick spends its 50";
}

TEST_F(SuperKickTest, ALooseBodyGetsTheSameAccelerationWhateverItsMassAndTheFlagClears) {
    // Both masses must end at the same speed, about 70 forward and 25 up. A force that ignored
    // mass would give the 80 kg box a quarter of the 20 kg box's speed.
    for (const float mass : {20.0f, 80.0f}) {
        SCOPED_TRACE(mass);
        const auto box = AddBox({0.0f, 0.4f, 1.2f}, mass);
        // With gravity on, the box would lose upward speed before it is measured.
        box->useGravity = false;
        Frames(3);
        ASSERT_EQ(kick->LastTarget(), Ref<GameObject>(box->gameObject()));
        Press();
        Seconds(kick->TimeOffsetForAnimation);
        // (700 forward + 250 up) x 5 as one 0.02 s step's force on each kilogram.
        EXPECT_NEAR(box->velocity().z, 70.0f, 3.0f);
        EXPECT_NEAR(box->velocity().y, 25.0f, 3.0f);
        EXPECT_FALSE(SuperKick::isInKickState);
        engine::Object::Destroy(Ref<GameObject>(box->gameObject()));
        // Waits out the cooldown, so that the press of the next round is not ignored.
        Seconds(3.0f);
    }
}

TEST_F(SuperKickTest, ASecondPressWithinTheCooldownDoesNothing) {
    const auto first = AddBox({0.0f, 0.4f, 1.2f});
    first->useGravity = false;
    Frames(3);
    Press();
    // Taken after the first kick has been paid for, so any further drop could only come from the
    // second press.
    const float after = body->stats.stamina.Current;
    Frames(3);
    Press();
    EXPECT_FALSE(button->activeSelf());
    EXPECT_NEAR(body->stats.stamina.Current, after, 0.5f) << "no second spending";
    // The second press comes a few frames after the first, and the timer shows that the cooldown
    // is still running, so the refusal is not down to a missing target alone.
    EXPECT_GT(kick->KickTimer(), 2.5f);
}

TEST_F(SuperKickTest, TheZoneTakesNeitherTheGroundNorTheBodyNorTriggerVolumes) {
    // The trigger sphere sits where a box would be kicked, 1.2 m ahead, so only its being a
    // trigger can keep it from becoming the target.
    const auto sensor = GameObject::Create("Sensor");
    sensor->transform().SetPosition({0.0f, 1.0f, 1.2f});
    sensor->AddComponent<engine::physics::SphereCollider>()->isTrigger = true;
    Frames(5);
    EXPECT_FALSE(kick->LastTarget()) << "the ground under the zone, the robot's own capsule, a trigger volume";
}

TEST_F(SuperKickTest, EveryWayOutOfAKickClearsTheKickState) {
    {
        SCOPED_TRACE("the target left before the kick: nothing to kick");
        const auto box = AddBox({0.0f, 0.4f, 1.2f});
        box->useGravity = false;
        Frames(3);
        Press();
        // The box is moved after the press and before the blow lands. The kick is already under
        // way with its flag up and has to finish with no target.
        box->SetPosition({0.0f, 0.4f, 20.0f});
        Frames(5);
        EXPECT_FALSE(kick->LastTarget()) << "dropped beyond 5 m";
        Seconds(kick->TimeOffsetForAnimation);
        EXPECT_FALSE(SuperKick::isInKickState);
        engine::Object::Destroy(Ref<GameObject>(box->gameObject()));
        Seconds(3.0f);
    }
    {
        // This block comes last because it leaves the ability disabled. The flag must drop in the
        // disabling call itself, with no frame run in between.
        SCOPED_TRACE("the ability taken away during the kick");
        const auto box = AddBox({0.0f, 0.4f, 1.2f});
        box->useGravity = false;
        Frames(3);
        Press();
        ASSERT_TRUE(SuperKick::isInKickState);
        kick->SetEnabled(false);
        EXPECT_FALSE(SuperKick::isInKickState);
    }
}

TEST_F(SuperKickTest, AKickedHumanFallsHurtAndOneItKillsIsCreditedToTheKick) {
    // Damage is 100 x (1 - defence). So 150 health without defence leaves 50, 100 without defence
    // leaves 0 and dies, and 100 with a defence of 0.5 leaves 50.
    struct Case {
        float health;
        float meleeDefence;
        bool dies;
    };
    // Each round is played 6 m further along, at x = -6, 0 and 6, so the ragdoll of an earlier
    // round is not in front of the robot.
    float x = -6.0f;
    // The kick's 100 after the melee defence decides: a body its defence saves falls and can get up.
    for (const Case c : {Case{150.0f, 0.0f, false}, Case{100.0f, 0.0f, true}, Case{100.0f, 0.5f, false}}) {
        SCOPED_TRACE(c.health);
        SCOPED_TRACE(c.meleeDefence);
        body->transform().SetPosition({x, 0.0f, 0.0f});
        const auto human = AddHumanoid("Target", {x, 0.0f, 1.3f}, Faction::Gang);
        human->Health.Max = human->Health.Current = c.health;
        human->Defence.SetValue(DamageType::MeleeHit, c.meleeDefence);
        // Refilled each round, since every kick costs 50.
        body->stats.stamina.Current = 100.0f;
        Frames(5);
        ASSERT_TRUE(kick->LastTarget());
        Press();
        Seconds(kick->TimeOffsetForAnimation + 0.05f);
        EXPECT_FALSE(human->gameObject().activeSelf()) << "replaced by its ragdoll";
        // Health stops at 0, hence the max in the expected value.
        EXPECT_NEAR(human->Health.Current, std::max(c.health - 100.0f * (1.0f - c.meleeDefence), 0.0f), 0.01f);
        EXPECT_EQ(human->IsDead(), c.dies);
        // The credit goes with the kill: a target that survives must still carry None.
        EXPECT_EQ(human->KilledByAbillity, c.dies ? WeaponNameList::SuperKick : WeaponNameList::None);
        EXPECT_FALSE(SuperKick::isInKickState);
        Seconds(3.0f);
        x += 6.0f;
    }
}

// A body that fell asleep as its ragdoll away from the robot, kicked once the robot stands before it, is
// kicked away.
TEST_F(SuperKickTest, ASleepingRagdollInReachIsKickedAway) {
    body->transform().SetPosition({10.0f, 0.0f, 0.0f});
    const auto human = AddHumanoid("Target", {0.0f, 0.0f, 1.3f}, Faction::Gang);
    // Far more health than the kick takes, so the target stays alive and the test is about
    // movement only.
    human->Health.Max = human->Health.Current = 1000.0f;
    human->ReplaceOnRagdoll(false, false);
    const auto ragdoll = human->CurrentRagdoll()->GetComponent<engine::anim::Ragdoll>();
    ASSERT_TRUE(ragdoll);
    // Runs until the ragdoll sleeps, for 400 frames at most. The assertion after the loop tells a
    // real sleep from running out of frames.
    for (int i = 0; i < 400 && !ragdoll->isAsleep(); ++i)
        Frames(1);
    ASSERT_TRUE(ragdoll->isAsleep());
    body->transform().SetPosition(Vector3::zero());
    body->stats.stamina.Current = 100.0f;
    Frames(3);
    ASSERT_TRUE(kick->LastTarget());
    // The resting place is recorded just before the press, after the robot has been moved up, so
    // the distance measured later comes from the kick.
    const Vector3 lying = ragdoll->parts.front().body->position();
    Press();
    Seconds(kick->TimeOffsetForAnimation + 0.3f);
    EXPECT_FALSE(ragdoll->isAsleep());
    EXPECT_GT(Vector3::Distance(ragdoll->parts.front().body->position(), lying), 0.3f);
}

// The game scene's motorbike with an NPC rider seated as the traffic seats one, and the player on foot
// beside it, facing it, its kick equipped.
class SuperKickRider : public TwoWheelerFixture {
protected:
    // Sets up the bike, optionally its rider, then performs one whole kick. It returns void
    // because gtest's ASSERT macros require that, and a failing one leaves only this helper, not
    // the calling test.
    void Kick(bool seatRider) {
        bike = Motorbike();
        ASSERT_TRUE(bike);
        if (seatRider) {
            rider = Game::Vehicle::VehicleDriverSpawner::SeatDriver(engine::Templates::Get(content::kCarDriverTemplate),
                                                                    bike.As<Game::Vehicle::DrivableVehicle>());
            ASSERT_TRUE(rider && rider->DriverOnVehicle());
            // Applied only with a rider. It is part of what the kick has to undo, since the test
            // expects no constraints and no frozen roll afterwards.
            bike->ConstraintsSetup(true);
        }
        const Ref<Game::Character::CharacterController::Player> player = Body();
        // The player stands 1.4 m out along the bike's right-hand side and looks back along it, so
        // the bike is straight ahead.
        const Vector3 side = bike->transform().right();
        player->transform().SetPositionAndRotation(bike->transform().position() + side * 1.4f,
                                                   engine::Quaternion::LookRotation(-side));
        kick = player->GetComponentInChildren<SuperKick>(true);
        ASSERT_TRUE(kick);
        kick->SetEnabled(true);
        player->stats.stamina.Current = 100.0f;
        engine.RunFor(0.5f);
        ASSERT_TRUE(kick->LastTarget());
        // The target may be a part of the bike instead of its root, so the motorcycle is looked
        // for upwards through the parents.
        ASSERT_TRUE(kick->LastTarget()->GetComponentInParent<Game::Vehicle::DrivableMotorcycle>(true))
            << kick->LastTarget()->name();
        VirtualInput::SetButtonDown(SuperKick::SuperKickAxisName);
        engine.RunFor(0.05f);
        VirtualInput::SetButtonUp(SuperKick::SuperKickAxisName);
        engine.RunFor(kick->TimeOffsetForAnimation + 0.1f);
    }

    Ref<Game::Vehicle::DrivableMotorcycle> bike;
    // Stays null when Kick(false) is used.
    Ref<Game::Vehicle::DummyDriver> rider;
    Ref<SuperKick> kick;
};

TEST_F(SuperKickRider, AKickKnocksTheRiderOffForGoodAndLetsTheMotorbikeGo) {
    Kick(true);
    // Passes both when the rider object is gone and when it still exists but is off the vehicle.
    EXPECT_FALSE(rider && rider->DriverOnVehicle()) << "the rider fell off";
    EXPECT_FALSE(bike->DummyDriver) << "its seat went back to its pool";
    EXPECT_FALSE(bike->RollFrozen());
    EXPECT_EQ(bike->MainRigidbody()->constraints, engine::physics::RigidbodyConstraints::None);
    EXPECT_GT(bike->MainRigidbody()->velocity().magnitude(), 1.0f) << "shoved with the motorbike's factor";
    EXPECT_FALSE(SuperKick::isInKickState);
}

// The same kick without a rider: the seat was empty from the start, so the shove and the cleared
// flag are what is left to check.
TEST_F(SuperKickRider, ARiderlessMotorbikeIsOnlyShoved) {
    Kick(false);
    EXPECT_FALSE(bike->DummyDriver);
    EXPECT_GT(bike->MainRigidbody()->velocity().magnitude(), 1.0f);
    EXPECT_FALSE(SuperKick::isInKickState);
}

}  // namespace
}  // namespace game_test
