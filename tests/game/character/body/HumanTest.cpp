/*
 * Checks how a humanoid body takes collisions, gives way to its ragdoll, counts its
 * invulnerabilities, swims and drowns. Each test gets its body from AddHumanoid, then either calls
 * a handler directly with a made-up contact or moves the body and steps the engine. Results are
 * read back from the body's health, its record of the last hit and its switch to a ragdoll. A
 * knocked-down body stays readable, because the swap deactivates its object and does not destroy
 * it.
 */
#include "game/character/body/Human.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/HumanoidRig.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "game/character/body/CharacterWaterSensor.h"
#include "game/character/body/SurfaceSensor.h"
#include "game/character/ragdoll/RagdollDamageReciever.h"
#include "game/character/ragdoll/RagdollStatus.h"
#include "game/character/ragdoll/RagdollWakeUper.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/melee/MeleeWeapon.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "tests/game/character/body/BodyFixture.h"
#include "tests/support/Contacts.h"
#include "tests/support/RagdollPose.h"
#include "tests/support/VectorNear.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using test_support::Contact;
using Game::Character::CharacterController::Human;

class HumanBody : public game_test::BodyFixture {
protected:
    // Both signs are needed: an inactive object alone could be a body that was merely switched
    // off, and a ragdoll beside an active body would mean the swap was left half done.
    static bool KnockedDown(const Ref<Human>& human) {
        return !human->gameObject().activeSelf() && static_cast<bool>(human->CurrentRagdoll());
    }
};

// Damage is the size of the relative velocity's component along the first contact normal, times a
// factor for the direction or the other object's layer. Below the threshold neither health nor
// activity changes; above it the body is hurt and falls in the same call.
TEST_F(HumanBody, ACollisionHurtsByItsImpactAlongTheNormalAndKnocksTheBodyDown) {
    struct Case {
        const char* name;
        Vector3 relativeVelocity;
        std::vector<Vector3> normals;
        int otherLayer;
        float expectedDamage;
    };
    const Vector3 side = Vector3::right();
    // Worked rows: 6 from behind gives 6 x 2 = 12, and 5 from a BigDynamic object gives 5 x 3 =
    // 15. A plain 9 stays under the threshold, so the factor must be applied before the
    // comparison, or neither of those two would hurt. In the last row the velocity (0, 20, 0) has
    // no part along the first normal; reading the second one would give 20.
    const Case cases[] = {
        {"6 from the front is below the threshold",
         {0, 0, -6},
         {Vector3::back()},
         content::layers::Character,
         0},
        {"6 from behind counts double", {0, 0, 6}, {Vector3::forward()}, content::layers::Character, 12},
        {"a big moving object triples it", {5, 0, 0}, {side}, content::layers::BigDynamic, 15},
        {"9 from the side is below the threshold", {9, 0, 0}, {side}, content::layers::Character, 0},
        {"an impact against the normal hurts as much", {-15, 0, 0}, {side}, content::layers::Character, 15},
        {"only the first contact counts", {0, 20, 0}, {side, Vector3::up()}, content::layers::Character, 0},
    };
    float x = 0.0f;
    // Health is compared with a full 100, so every row needs a body of its own; the 4 m steps keep
    // it clear of the ragdolls that earlier rows left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto human = AddHumanoid("Walker", {x += 4.0f, 0.0f, 0.0f});
        const auto other = GameObject::Create("Other");
        other->SetLayer(c.otherLayer);
        human->OnCollisionEnter(Contact(c.relativeVelocity, c.normals, other));
        EXPECT_FLOAT_EQ(human->Health.Current, 100.0f - c.expectedDamage);
        EXPECT_EQ(KnockedDown(human), c.expectedDamage > 0.0f);
        if (c.expectedDamage > 0.0f) {
            EXPECT_EQ(human->LastDamageType, DamageType::Collision);
        }
    }
}

// Collision invulnerability holds back the ragdoll and not the damage: 15 from the side still
// takes health from 100 to 85.
TEST_F(HumanBody, WhileCollisionInvulnerableAContactHurtsButNeverKnocksTheBodyDown) {
    const auto human = AddHumanoid("Guarded", {0, 0, 0});
    human->SetRDCollInvul(true);
    const auto other = GameObject::Create("Other");
    human->OnCollisionEnter(Contact({-15, 0, 0}, {Vector3::right()}, other));
    EXPECT_FLOAT_EQ(human->Health.Current, 85.0f);
    EXPECT_FALSE(KnockedDown(human));
}

// The hit is 30 from behind, far above the threshold, so only the missing template or the water
// flag can explain an untouched body. Each body meets just one of the two conditions, which shows
// that either is enough.
TEST_F(HumanBody, WithoutAWakeUpTemplateOrInWaterAContactDoesNothing) {
    const auto other = GameObject::Create("Other");
    const auto noWakeUp = AddHumanoid("Stiff", {0, 0, 0});
    noWakeUp->RagdollWakeUper = nullptr;
    noWakeUp->OnCollisionEnter(Contact({0, 0, 30}, {Vector3::forward()}, other));
    const auto swimmer = AddHumanoid("Swimmer", {4, 0, 0});
    swimmer->IsInWater = true;
    swimmer->OnCollisionEnter(Contact({0, 0, 30}, {Vector3::forward()}, other));
    for (const auto& human : {noWakeUp, swimmer}) {
        EXPECT_FLOAT_EQ(human->Health.Current, 100.0f);
        EXPECT_FALSE(KnockedDown(human));
    }
}

// The swap has to carry over everything that lived on the body: the pose, the momentum of the last
// hit, the remaining health and the side.
TEST_F(HumanBody, TheRagdollTakesThePoseBoneByBoneTheThrowAndTheBodysHealthAndSide) {
    const auto human = AddHumanoid("Posed", {2.0f, 0.0f, 3.0f}, Faction::Gang);
    human->transform().SetRotation(Quaternion::Euler(0.0f, 30.0f, 0.0f));
    const Ref<Transform> model(human->rootModel->transform());
    // These bones are moved away from their rest pose, and the whole body is turned and displaced,
    // so a ragdoll left in its template's pose or at the origin would not match.
    model->Find("metarig/hips")->SetLocalPosition({0.0f, 0.6f, 0.1f});
    model->Find("metarig/hips/spine/chest/shoulder.L/upper_arm.L")
        ->SetLocalRotation(Quaternion::Euler(0, 0, 40));
    model->Find("metarig/hips/thigh.R")->SetLocalRotation(Quaternion::Euler(-50, 0, 0));
    // A health below the maximum tells a copied value from a fresh one: the ragdoll must show 60
    // of 100.
    human->Health.Current = 60.0f;
    human->LastHitVector = Vector3::right();
    human->LastDamage = 80.0f;

    human->ReplaceOnRagdoll(true, false);

    const Ref<GameObject> ragdoll = human->CurrentRagdoll();
    ASSERT_TRUE(ragdoll);
    EXPECT_FALSE(human->gameObject().activeSelf());
    ASSERT_NO_FATAL_FAILURE(test_support::ExpectLyingAsPosed(model, ragdoll, human->LayerNumber));
    // 80 is capped at 35 for the throw: 35 / 5 along the hit. The body keeps its own record of the hit.
    for (const auto& body : ragdoll->GetComponentsInChildren<engine::physics::Rigidbody>())
        EXPECT_LT(Vector3::Distance(body->velocity(), Vector3::right() * 7.0f), 1e-4f)
            << body->gameObject().name();
    EXPECT_FLOAT_EQ(human->LastDamage, 80.0f);

    const auto status = ragdoll->GetComponentInChildren<Game::Enemy::RagdollStatus>();
    ASSERT_TRUE(status);
    EXPECT_FLOAT_EQ(status->Health.Current, 60.0f);
    EXPECT_FLOAT_EQ(status->Health.Max, 100.0f);
    EXPECT_EQ(status->Faction, Faction::Gang);
    // The count is asserted first, since the loop below would pass on an empty list. Every sourced
    // bone needs a receiver, and the head's takes five times the damage.
    ASSERT_EQ(status->DamageRecievers().size(), Game::Enemy::RagdollStatus::SourcedBonesNames.size());
    for (const auto& reciever : status->DamageRecievers()) {
        EXPECT_FLOAT_EQ(reciever->DamageMultiplier, reciever->gameObject().name() == "head" ? 5.0f : 1.0f);
        EXPECT_EQ(reciever->Faction, Faction::Gang);
    }
}

// The fling is a jump of 25 m in position and not a velocity set on the rigidbody. All rows make
// the same jump, so only the time since initialisation or the collision invulnerability can change
// the outcome.
TEST_F(HumanBody, TheSpeedCheckKnocksDownABodyFlungTooFastAfterItsGraceTime) {
    struct Case {
        const char* name;
        float settle;
        bool invulnerable;
        bool knocked;
    };
    const Case cases[] = {
        {"after the grace time", 3.0f, false, true},
        {"within the grace time", 0.0f, false, false},
        {"while collisions are suspended", 3.0f, true, false},
    };
    // Wide enough to hold every row's body both before and after its jump, so none of them falls
    // off and gains speed that way.
    AddGround(0.0f, 0.0f, 0.0f, {300.0f, 1.0f, 300.0f});
    float z = -100.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto human = AddHumanoid("Flung", {0.0f, 0.0f, z += 20.0f});
        human->SetRDCollInvul(c.invulnerable);
        engine.RunFor(c.settle);
        // Read after the settling time, so the jump starts from where the body came to rest and is
        // purely horizontal.
        const Vector3 at = human->transform().position();
        human->transform().SetPosition(at + Vector3(25.0f, 0.0f, 0.0f));
        engine.RunFor(1.05f);
        EXPECT_EQ(KnockedDown(human), c.knocked);
    }
}

TEST_F(HumanBody, TheInvulnerabilityCountersNestAndNeverGoBelowZero) {
    const auto human = AddHumanoid("Guarded", {0, 0, 0});
    human->SetRDCollInvul(true);
    human->SetRDCollInvul(true);
    human->SetRDCollInvul(false);
    EXPECT_TRUE(human->RDCollInvul());
    human->SetRDCollInvul(false);
    EXPECT_FALSE(human->RDCollInvul());
    // One release too many. A count that went to -1 would be brought back only to 0 by the next
    // SetRDCollInvul(true), and the body would stay vulnerable.
    human->SetRDCollInvul(false);
    human->SetRDCollInvul(true);
    EXPECT_TRUE(human->RDCollInvul()) << "extra releases kept the count at 0";
    EXPECT_FALSE(human->RDFullInvul());
    human->SetRDFullInvul(true);
    EXPECT_TRUE(human->RDFullInvul());
    human->SetRDFullInvul(false);
    // Taking and releasing full invulnerability leaves the collision count at the 1 it held
    // before, and the explosion count untouched.
    EXPECT_TRUE(human->RDCollInvul());
    EXPECT_FALSE(human->RDExpInvul());
}

// The first argument tells whether the fall is temporary: a transformer refuses the ragdoll when
// it is true and accepts it when it is false.
TEST_F(HumanBody, ATransformerRobotFallsOnlyForGood) {
    const auto robot = AddHumanoid("Robot", {0, 0, 0});
    robot->IsTransformer = true;
    robot->ReplaceOnRagdoll(true, false);
    EXPECT_FALSE(KnockedDown(robot));
    robot->ReplaceOnRagdoll(false, false);
    EXPECT_TRUE(KnockedDown(robot));
}

TEST_F(HumanBody, ASwimmingBodyRisesTowardsTheSurfaceAndTakesItsFists) {
    AddWater(0.0f, 4.0f);
    const auto human = AddHumanoid("Swimmer", {0.0f, -3.0f, 0.0f});
    // Without gravity, the rise can only come from Swim.
    human->MainRigidbody()->useGravity = false;
    const auto sensor = human->GetSurfaceSensor();
    const auto controller = human->gameObject().AddComponent<Game::Weapons::WeaponController>();
    const auto fists = GameObject::Create("Fists", Ref<Transform>(human->transform()))
                           ->AddComponent<Game::Weapons::MeleeWeapon>();
    const auto gun = GameObject::Create("Gun", Ref<Transform>(human->transform()))
                         ->AddComponent<Game::Weapons::RangedWeapon>();
    controller->WeaponSet.Slots = {{Game::Weapons::WeaponSlotTypes::None, nullptr, fists},
                                   {Game::Weapons::WeaponSlotTypes::Main, nullptr, gun}};
    controller->Initialization();
    // Slot 1 is the gun, so finding the fists in hand at the end proves that the weapon was
    // changed.
    controller->ChooseSlot(1);
    // AddHumanoid initialised the body before the weapon controller existed, so the body is
    // initialised again now that it is there.
    human->InitializationWithoutHPAndAnimator();
    engine.RunFrames(3);
    ASSERT_TRUE(sensor->InWater());
    for (int i = 0; i < 120; ++i) {
        human->Swim();
        engine.RunFrames(1);
    }
    // The surface lies at y = 0, so the resting height equals SwimOffset itself.
    EXPECT_NEAR(human->transform().position().y, human->SwimOffset, 0.05f);
    EXPECT_EQ(controller->CurrentWeapon(), Ref<Game::Weapons::Weapon>(fists));
}

TEST_F(HumanBody, DeepUnderWaterTheBodyLosesItsDrowningDamageAtEachCheck) {
    // The ground's top is level with the diver's start, which keeps the body from sinking while
    // the checks are counted.
    AddGround(-3.0f);
    AddWater(0.0f, 4.0f);
    const auto human = AddHumanoid("Diver", {0.0f, -3.0f, 0.0f});
    const auto sensor = human->gameObject().AddComponent<Game::Character::CharacterWaterSensor>();
    sensor->Init(Ref<HitEntity>(human));
    engine.RunFrames(2);
    // Taken after the sensor has had two frames to find the water, so damage from those frames is
    // left out of the measure.
    const float start = human->Health.Current;
    engine.RunFor(1.0f);
    // Four checks a second, each of DamagePerDrow over one physics step.
    const float perCheck = human->DamagePerDrow * engine::Time::fixedDeltaTime();
    // One second can hold a check more or less than four, depending on where it starts between
    // checks; the extra 1% absorbs rounding.
    EXPECT_NEAR(start - human->Health.Current, 4.0f * perCheck, perCheck * 1.01f);
    EXPECT_EQ(human->LastDamageType, DamageType::Water);
}

}  // namespace
