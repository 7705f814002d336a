/*
 * Brings an NPC down or kills it by contacts, by carrying it too fast, by hits, by drowning and by
 * clearing an area, and checks what is left in the world. While it is down the NPC is switched off
 * and a ragdoll with a status of its own lies in its place. Then either it gets up and the ragdoll
 * goes back, or it dies: the NPC returns to its pool at once and the ragdoll stays for its time.
 * Tests that follow a ragdoll beyond that point take their reference to it while the NPC is still
 * down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/HumanoidRig.h"
#include "engine/anim/Ragdoll.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/ragdoll/RagdollDrowning.h"
#include "game/character/ragdoll/RagdollMark.h"
#include "game/character/ragdoll/RagdollStatus.h"
#include "game/character/ragdoll/RagdollWakeUper.h"
#include "game/npc/EntityManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"
#include "tests/game/npc/NpcFixture.h"
#include "tests/support/Contacts.h"
#include "tests/support/RagdollPose.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using test_support::Contact;
using Game::Enemy::HumanoidNPC;

class HumanoidStatusNPC : public game_test::NpcFixture {
protected:
    // The NPC ragdolls of the side that are in the world.
    static int Lying(const std::string& ragdollName = "GangNPCRagdoll(Clone)") {
        // A ragdoll that has gone back to its pool is no longer counted, so 0 after a wait means
        // that it was returned.
        int count = 0;
        for (const auto& ragdoll : engine::Object::FindObjectsOfType<engine::anim::Ragdoll>())
            count += ragdoll->gameObject().name() == ragdollName ? 1 : 0;
        return count;
    }
};

TEST_F(HumanoidStatusNPC, AContactKnocksTheNpcDownFromTenScaledByHeavyBodiesAndBlowsFromBehind) {
    struct Case {
        const char* name;
        Vector3 relativeVelocity;
        Vector3 normal;
        int otherLayer;
        float expectedDamage;
    };
    const Vector3 back = Vector3::back();
    const Vector3 side = Vector3::right();
    // Pushed along the body's facing at a slant: a blow counts as from behind beyond 0.2 of the facing.
    const auto slant = [](float along) { return Vector3(std::sqrt(1.0f - along * along), 0.0f, along); };
    // The damage is the speed along the normal, doubled from behind and tripled by a heavy body,
    // and it counts from 10 on: 6 x 2 = 12, 4 x 3 = 12 and 2 x 2 x 3 = 12, while 9.99 costs
    // nothing. The slanted directions have length 1 and serve as velocity and normal alike, so the
    // full 6 counts in both cases and only the direction differs.
    const Case cases[] = {
        {"6 at 0.25 of the facing is from behind", slant(0.25f) * 6.0f, slant(0.25f),
         content::layers::Character, 12},
        {"6 at 0.15 of the facing is not", slant(0.15f) * 6.0f, slant(0.15f), content::layers::Character, 0},
        {"10 head-on knocks", {0, 0, -10}, back, content::layers::Character, 10},
        {"9.99 head-on does not", {0, 0, -9.99f}, back, content::layers::Character, 0},
        {"5 from behind counts double", {0, 0, 5}, Vector3::forward(), content::layers::Character, 10},
        {"4 from the side of a heavy body counts triple", {4, 0, 0}, side, content::layers::BigDynamic, 12},
        {"2 from behind of a heavy body counts six times",
         {0, 0, 2},
         Vector3::forward(),
         content::layers::BigDynamic,
         12},
        {"an impact against the normal hurts as much and never heals",
         {-12, 0, 0},
         side,
         content::layers::Character,
         12},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each NPC stands 4 m further along, clear of the ragdolls that earlier cases left behind.
        const auto npc = TakeNpc({x += 4.0f, 0.0f, 0.0f});
        const auto other = GameObject::Create("Other");
        other->SetLayer(c.otherLayer);
        // The contact is handed over directly, without physics, so the speeds are exact and the
        // limits of 10 and 0.2 can be tested closely.
        StatusOf(npc)->CollisionBegan(Contact(c.relativeVelocity, c.normal, other));
        EXPECT_FLOAT_EQ(StatusOf(npc)->Health.Current, 100.0f - c.expectedDamage);
        // Damage and fall go together: a contact below the limit does neither.
        EXPECT_EQ(KnockedDown(npc), c.expectedDamage > 0.0f);
    }
}

TEST_F(HumanoidStatusNPC, AHeavyBoxThrownAtTheNpcKnocksItDownWithoutAnAttacker) {
    AddGround();
    const auto npc = TakeNpc(Vector3::zero());
    // Lets the NPC settle on the ground, so that the fall seen later comes from the box.
    engine.RunFor(0.5f);
    const auto box = GameObject::Create("Heavy box");
    box->SetLayer(content::layers::BigDynamic);
    // Half of 1.5 is 0.75, so the box floats 0.01 above a height of 0 and its near face starts at
    // x = -0.55, just short of the NPC.
    box->transform().SetPosition({-1.3f, 0.76f, 0.0f});
    box->AddComponent<engine::physics::BoxCollider>()->size = {1.5f, 1.5f, 1.5f};
    const auto body = box->AddComponent<engine::physics::Rigidbody>();
    body->mass = 400.0f;
    // 6 is below the limit of 10 by itself; the heavy layer triples it to as much as 18.
    body->SetVelocity({6.0f, 0.0f, 0.0f});

    ASSERT_TRUE(RunUntil([&] { return KnockedDown(npc); }, 1.0f));
    EXPECT_EQ(StatusOf(npc)->LastDamageType, DamageType::Collision);
    // Nobody drives or throws the box, so the hit must not name an attacker.
    EXPECT_FALSE(StatusOf(npc)->LastHitOwner);
    EXPECT_LT(StatusOf(npc)->Health.Current, 100.0f);
}

TEST_F(HumanoidStatusNPC, ACarsDriverIsTheAttackerOfItsContactAndAlarmsTheVictimsFriends) {
    struct Case {
        const char* name;
        bool driven;
    };
    const Case cases[] = {{"a driven car", true}, {"a car with nobody at the wheel", false}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto victim = TakeNpc({x += 10.0f, 0.0f, 5.0f});
        // Stands 2 m from the victim and is never touched itself, so a change of its controller
        // can only be the alarm.
        const auto comrade = TakeNpc({x + 2.0f, 0.0f, 5.0f});
        const auto car = GameObject::Create("Car");
        const auto vehicle = car->AddComponent<Game::Vehicle::DrivableVehicle>();
        car->AddComponent<Game::Vehicle::VehicleStatus>();
        if (c.driven)
            vehicle->CurrentDriver = player;
        // 15 is above the limit with or without a driver, so the victim falls in both cases and
        // the driver alone makes the difference.
        StatusOf(victim)->CollisionBegan(Contact({0, 0, -15}, Vector3::back(), car));
        EXPECT_TRUE(KnockedDown(victim));
        EXPECT_EQ(StatusOf(victim)->LastHitOwner, c.driven ? Ref<HitEntity>(player) : Ref<HitEntity>());
        // Without an attacker there is nobody to turn on, and the comrade keeps its simple
        // controller.
        EXPECT_EQ(comrade->CurrentControllerType(), c.driven
                                                        ? Game::Enemy::BaseNPC::NPCControllerType::Smart
                                                        : Game::Enemy::BaseNPC::NPCControllerType::Simple);
    }
}

TEST_F(HumanoidStatusNPC, AFatalContactLeavesOneRagdollAndTheNpcInItsPool) {
    const auto npc = TakeNpc(Vector3::zero());
    // With 5 health left the contact's 20 both knocks down and kills, the case in which two
    // ragdolls could appear for one body.
    StatusOf(npc)->Health.Current = 5.0f;
    StatusOf(npc)->CollisionBegan(Contact({0, 0, -20}, Vector3::back(), GameObject::Create("Other")));
    EXPECT_TRUE(StatusOf(npc)->IsDead());
    EXPECT_FALSE(InUse(npc));
    EXPECT_EQ(Lying(), 1);
}

TEST_F(HumanoidStatusNPC, CarriedFasterThan8MetresASecondTheNpcFallsOnlyAfterItsGrace) {
    struct Case {
        const char* name;
        float speed;
        float seconds;
        bool knocked;
    };
    // The first two cases differ in time alone and the last two in speed alone, so each condition
    // is shown to be needed: too fast, and for longer than the grace.
    const Case cases[] = {
        {"10 m/s within the grace", 10.0f, 1.9f, false},
        {"10 m/s after the grace", 10.0f, 3.2f, true},
        {"7 m/s after the grace", 7.0f, 3.2f, false},
    };
    float z = -60.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto npc = TakeNpc({0.0f, 0.0f, z += 30.0f});
        // Kinematic, so that physics neither slows the NPC nor drops it, and the steps below are
        // its whole movement.
        npc->NPCRigidbody->isKinematic = true;
        const float end = engine::Time::time() + c.seconds;
        // Stops at the fall, since from then on the NPC is switched off and its ragdoll lies in
        // the world.
        while (engine::Time::time() < end && !KnockedDown(npc)) {
            // The frame runs first and the step uses that frame's duration, which keeps the speed
            // at the case's value whatever the frame rate.
            engine.RunFrames(1);
            npc->transform().SetPosition(npc->transform().position() +
                                         Vector3(c.speed * engine::Time::deltaTime(), 0, 0));
        }
        EXPECT_EQ(KnockedDown(npc), c.knocked);
    }
}

TEST_F(HumanoidStatusNPC, TheRagdollTakesThePoseByNameTheCappedThrowAndTheBodysHealthAndSide) {
    const auto npc = TakeNpc({2.0f, 0.0f, 3.0f});
    const auto status = StatusOf(npc);
    npc->transform().SetRotation(Quaternion::Euler(0.0f, 30.0f, 0.0f));
    const Ref<Transform> model(npc->RootModel->transform());
    // The hips and one arm are moved out of their usual pose, so a ragdoll that kept its prefab's
    // pose would be noticed.
    model->Find("metarig/hips")->SetLocalPosition({0.0f, 0.6f, 0.1f});
    model->Find("metarig/hips/spine/chest/shoulder.L/upper_arm.L")
        ->SetLocalRotation(Quaternion::Euler(0, 0, 40));
    status->Health.Current = 60.0f;
    // The throw is taken from the last hit, so direction and strength are set here as a real hit
    // would leave them.
    status->LastHitVector = Vector3::right();
    status->LastDamage = 50.0f;

    Ref<GameObject> ragdoll;
    status->ReplaceOnRagdoll(true, ragdoll);

    ASSERT_TRUE(ragdoll);
    EXPECT_EQ(status->CurrentRagdoll(), ragdoll);
    EXPECT_FALSE(npc->gameObject().activeSelf());
    ASSERT_NO_FATAL_FAILURE(test_support::ExpectLyingAsPosed(model, ragdoll, content::layers::SmallDynamic));
    // 50 is capped at 30 for the throw, and stays so: 30 / 5 along the hit.
    EXPECT_FLOAT_EQ(status->LastDamage, 30.0f);
    // The whole body is thrown at one velocity; a limb with another would be torn from the rest.
    for (const auto& body : ragdoll->GetComponentsInChildren<engine::physics::Rigidbody>())
        EXPECT_LT(Vector3::Distance(body->velocity(), Vector3::right() * 6.0f), 1e-4f)
            << body->gameObject().name();

    ASSERT_TRUE(status->CurrentWakeUper());
    EXPECT_EQ(status->CurrentWakeUper()->transform().parent(), status->GetRagdollHips());
    // The ragdoll's own status takes over the 60 health and the side, so that hits on the lying
    // body continue from there.
    const auto lyingStatus = ragdoll->GetComponentInChildren<Game::Enemy::RagdollStatus>();
    ASSERT_TRUE(lyingStatus);
    EXPECT_FLOAT_EQ(lyingStatus->Health.Current, 60.0f);
    EXPECT_EQ(lyingStatus->Faction, Faction::Gang);

    Ref<GameObject> second;
    // A second call while the NPC is down must change nothing: the reference handed in stays empty
    // and the first ragdoll remains the current one.
    status->ReplaceOnRagdoll(true, second);
    EXPECT_FALSE(second);
    EXPECT_EQ(status->CurrentRagdoll(), ragdoll);
}

TEST_F(HumanoidStatusNPC, AKnockedDownNpcGetsUpWhereItsRagdollRestsAndTheRagdollGoesBack) {
    AddGround();
    const auto npc = TakeNpc(Vector3::zero());
    engine.RunFor(0.5f);
    const auto status = StatusOf(npc);
    // Less than full, to show that getting up does not heal.
    status->Health.Current = 70.0f;
    status->ReplaceOnRagdoll(true);
    const Ref<GameObject> ragdoll = status->CurrentRagdoll();
    ASSERT_TRUE(ragdoll);

    // The NPC is switched on again when it gets up; how long the ragdoll takes to come to rest is
    // left open, up to 20 s.
    ASSERT_TRUE(RunUntil([&] { return npc->gameObject().activeSelf(); }, 20.0f));
    EXPECT_FALSE(status->CurrentRagdoll());
    EXPECT_FALSE(status->CurrentWakeUper());
    // The pool names a prefab only for an object in use, so an empty answer means that the ragdoll
    // was returned.
    EXPECT_FALSE(Pool().PrefabOf(ragdoll));
    EXPECT_FLOAT_EQ(status->Health.Current, 70.0f);
    EXPECT_EQ(npc->CurrentControllerType(), Game::Enemy::BaseNPC::NPCControllerType::Simple);
    // Getting up happens where the ragdoll came to rest, which may be a little way from where the
    // NPC fell.
    EXPECT_LT(Vector3::Distance(npc->transform().position(), Vector3::zero()), 1.5f);
}

TEST_F(HumanoidStatusNPC, AKnockedDownNpcKilledWhereItLiesKeepsItsOneRagdollUntilItsTime) {
    AddGround();
    const auto npc = TakeNpc(Vector3::zero());
    const auto status = StatusOf(npc);
    status->ReplaceOnRagdoll(true);
    const Ref<GameObject> ragdoll = status->CurrentRagdoll();
    ASSERT_TRUE(ragdoll);
    const auto lyingStatus = ragdoll->GetComponentInChildren<Game::Enemy::RagdollStatus>();
    ASSERT_TRUE(lyingStatus);

    // The hit goes to the ragdoll's status, and the NPC's own status has to die of it although its
    // object is switched off.
    lyingStatus->OnHit(DamageType::Bullet, player, 500.0f, Vector3::zero(), Vector3::forward(), 0.0f);

    EXPECT_TRUE(status->IsDead());
    EXPECT_FALSE(InUse(npc));
    // The death must take over the ragdoll already lying there instead of adding another.
    EXPECT_EQ(Lying(), 1);
    EXPECT_TRUE(Pool().PrefabOf(ragdoll));
    // The ragdoll's time runs from the death, and 15.1 s is just past its end.
    engine.RunFor(15.1f);
    EXPECT_FALSE(Pool().PrefabOf(ragdoll));
    EXPECT_EQ(Lying(), 0);
}

TEST_F(HumanoidStatusNPC, ClearingAnAreaEndsAKnockedDownNpcAsADeathWhereItLies) {
    AddGround();
    const auto npc = TakeNpc(Vector3::zero());
    const auto status = StatusOf(npc);
    status->ReplaceOnRagdoll(true);
    const Ref<GameObject> ragdoll = status->CurrentRagdoll();
    ASSERT_TRUE(ragdoll);

    ::EntityManager::Instance().ReturnToPoolAllEnemiesAroundPoint(Vector3::zero(), 10.0f);
    // Covers the clearing's delay of 0.2 s but is far too short for the ragdoll's own time to end.
    engine.RunFor(0.3f);

    EXPECT_TRUE(status->IsDead());
    EXPECT_FALSE(InUse(npc));
    EXPECT_EQ(Lying(), 1);
    // The dead body's mark sits on its ragdoll's hips, nowhere else.
    const auto marks = engine::Object::FindObjectsOfType<Game::Enemy::RagdollMark>(true);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_TRUE(marks.front()->transform().IsChildOf(ragdoll->transform()));
    engine.RunFor(15.0f);
    EXPECT_EQ(Lying(), 0);
}

TEST_F(HumanoidStatusNPC, DrowningCostsTwelvePerUnitAndADrownedNpcFloatsAtTheReportedLevel) {
    const auto npc = TakeNpc({0.0f, -4.0f, 0.0f});
    const auto status = StatusOf(npc);
    // 2 units cost 2 x 12 = 24, and 100 - 24 = 76.
    status->Drowning(-0.5f, 2.0f);
    EXPECT_FLOAT_EQ(status->Health.Current, 76.0f);
    EXPECT_TRUE(status->IsInWater);
    EXPECT_FLOAT_EQ(status->LastWaterHeight, -0.5f);

    // The level of the fatal call, not of the one before it.
    status->Health.Current = 10.0f;
    // 1 unit costs 12, more than the 10 left, so this call kills.
    status->Drowning(-2.5f, 1.0f);
    EXPECT_TRUE(status->IsDead());
    EXPECT_FALSE(status->IsInWater) << "cleared on the way back to the pool";
    const auto drowning = engine::Object::FindObjectOfType<Game::Enemy::RagdollDrowning>();
    ASSERT_TRUE(drowning);
    // Time for the body, which starts at -4, to rise to the surface and settle.
    engine.RunFor(3.0f);
    const Ref<Transform> hips = drowning->transform().Find("metarig/hips");
    ASSERT_TRUE(hips);
    // The tolerance takes in the bobbing but not the earlier level of -0.5, which is 2 m higher.
    EXPECT_NEAR(hips->position().y, -2.5f, 0.75f);
}

TEST_F(HumanoidStatusNPC, ThePlayersHitsOnThoseThePoliceGuardAndThePlayersKillsAreCrimes) {
    // This friendship is what puts civilians under the police's guard; the gang has none, so hits
    // on it are free.
    factions->NpcRelationsList.push_back({Faction::Civilian, Faction::Police, Relations::Friendly});
    struct Case {
        const char* name;
        Faction faction;
        float afterTwoHits;
        float afterKill;
    };
    // Both cases share one running value, so their order matters. The civilian's first hit gives
    // -1, the second nothing and the kill -2. The gangster starts from that -2, its two hits
    // change nothing and its kill gives -3.
    const Case cases[] = {
        {"a civilian: the first hit and the kill", Faction::Civilian, -1.0f, -2.0f},
        {"a gangster: only the kill", Faction::Gang, -2.0f, -3.0f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto status = StatusOf(TakeNpc({x += 4.0f, 0.0f, 0.0f}));
        // The side is changed after the NPC is taken, so one kind of NPC serves for both cases.
        status->Faction = c.faction;
        for (int i = 0; i < 2; ++i)
            status->OnHit(DamageType::Bullet, player, 1.0f, Vector3::zero(), Vector3::forward(), 0.0f);
        EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), c.afterTwoHits);
        status->Die(player);
        EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), c.afterKill);
        status->OnHit(DamageType::Bullet, player, 1.0f, Vector3::zero(), Vector3::forward(), 0.0f);
        EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), c.afterKill) << "a hit on the dead";
    }
}

}  // namespace
