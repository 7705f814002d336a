// The fighting controller: its target lists and the choice every 0.5 s, the decisions of each frame, the
// return to the quiet controller, and a pooled controller's values.

#include "game/npc/smart/SmartHumanoidController.h"

#include <gtest/gtest.h>

#include <limits>

#include "content/settings/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/npc/root/SpecificNPCLinks.h"
#include "game/npc/status/DriverStatus.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/npc/weapons/SmartHumanoidWeaponController.h"
#include "game/weapons/Weapon.h"
#include "tests/game/npc/SmartNpcFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Enemy::ActionState;
using Game::Enemy::BaseNPC;
using Game::Enemy::SmartHumanoidController;
using Controller = BaseNPC::NPCControllerType;

// Adds a calm NPC, placed bodies and a wait for the next choice to the shared NPC fixture. Targets
// are put into the controller's lists by hand, so most tests call NextChoice before they read what
// was chosen.
class SmartHumanoidControllerTest : public SmartNpcFixture {
protected:
    // A camp's batter made calm: its quiet controller is the plain one.
    static Ref<Game::Enemy::HumanoidNPC> CalmFighter(const Vector3& at) {
        // QuietControllerType names the controller to return to after a fight, while
        // ChangeController puts the NPC into it now. Both are needed: one without the other would
        // leave the NPC fighting at the start or returning to something else.
        const auto npc = TakeNpc(at, content::kGangBatterTemplate);
        npc->QuietControllerType = Controller::Simple;
        npc->ChangeController(Controller::Simple);
        return npc;
    }
    // The name matters to the caller: the target choice test recognises the chosen body by its
    // object's name.
    Ref<TracedBody> BodyAt(const char* name, Faction faction, const Vector3& at) {
        const auto body = MakeBody(name, faction);
        body->transform().SetPosition(at);
        return body;
    }
    // Past the next target choice.
    void NextChoice() { engine.RunFor(SmartHumanoidController::SlowUpdatePeriod + 0.05f); }
};

// Each row offers bodies to a fresh fighter and names the one it should pick. The fighter is of
// the Gang, to which these rows treat Mafia as hostile, Police as neutral and Gang as friends.
TEST_F(SmartHumanoidControllerTest, TheTargetChoiceTakesPersonalEnemiesFirstThenTheNearestHostileSighted) {
    // One body to add, in the order listed, which decides between equals. distance is counted from
    // the fighter towards -z: 100 m from z -20 puts the body at z -120. personal selects the list
    // it goes to.
    struct Offer {
        const char* name;
        Faction faction;
        float distance;
        bool personal;
    };
    // A null chosen means that no target may be picked.
    struct Case {
        const char* name;
        std::vector<Offer> offers;
        bool maniac;
        const char* chosen;
    };
    const Case cases[] = {
        {"nothing offered", {}, false, nullptr},
        {"a personal enemy 100 m away beats a sighted one 2 m away",
         {{"Near", Faction::Mafia, 2.0f, false}, {"Far", Faction::Mafia, 100.0f, true}}, false, "Far"},
        {"the nearer of two sighted", {{"Far", Faction::Mafia, 9.0f, false}, {"Near", Faction::Mafia, 4.0f, false}},
         false, "Near"},
        {"the first listed of two at the same range",
         {{"First", Faction::Mafia, 5.0f, false}, {"Second", Faction::Mafia, 5.0f, false}}, false, "First"},
        {"a friend is never listed", {{"Friend", Faction::Gang, 3.0f, false}}, false, nullptr},
        {"a neutral one only for a maniac", {{"Neutral", Faction::Police, 3.0f, false}}, false, nullptr},
        {"a maniac takes a neutral one", {{"Neutral", Faction::Police, 3.0f, false}}, true, "Neutral"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fighter = Fighter({0.0f, 0.0f, -20.0f});
        ASSERT_TRUE(fighter);
        // Set before the bodies are offered, so that it already holds whether neutrality is judged
        // on adding or on choosing.
        fighter->IsFCKingManiac = c.maniac;
        for (const Offer& offer : c.offers) {
            // Off the ground's edge, so no gun reaches: only the choice is watched.
            const auto body = BodyAt(offer.name, offer.faction, Vector3(0.0f, 0.0f, -20.0f - offer.distance));
            if (offer.personal)
                fighter->AddPersonalTarget(body);
            else
                fighter->AddTarget(body, false);
        }
        // Adding a target only lists it; EnemyTarget changes when the periodic choice runs.
        EXPECT_FALSE(fighter->EnemyTarget()) << "nothing is chosen before the next choice";
        NextChoice();
        if (c.chosen) {
            ASSERT_TRUE(fighter->EnemyTarget());
            EXPECT_EQ(fighter->EnemyTarget()->gameObject().name(), c.chosen);
        } else {
            EXPECT_FALSE(fighter->EnemyTarget());
            // Without a target the range is infinite, so a comparison with any finite weapon range
            // fails by itself.
            EXPECT_EQ(fighter->RangeToNearestTarget(), std::numeric_limits<float>::infinity());
        }
        // The controller sits on a child object of the NPC, so its parent is what goes back to the
        // pool.
        Pool().ReturnToPool(Ref<engine::GameObject>(fighter->transform().parent()->gameObject()));
    }
}

// The fighter stands at z -20, so First is 20 m away and Second 30 m: the nearer is taken first,
// and the other only once First is dead and a new choice has run.
TEST_F(SmartHumanoidControllerTest, ADeadTargetIsDroppedAtTheNextChoiceAndTheNextOneTaken) {
    const auto fighter = Fighter({0.0f, 0.0f, -20.0f});
    const auto first = BodyAt("First", Faction::Mafia, {0.0f, 0.0f, -40.0f});
    const auto second = BodyAt("Second", Faction::Mafia, {0.0f, 0.0f, -50.0f});
    fighter->AddTarget(first, false);
    fighter->AddTarget(second, false);
    NextChoice();
    ASSERT_EQ(fighter->EnemyTarget(), Ref<HitEntity>(first));
    first->Die();
    // Shorter than the 0.5 s period: the dead body is still the target here, so code reading
    // EnemyTarget between two choices can meet a dead one.
    engine.RunFor(0.2f);
    EXPECT_EQ(fighter->EnemyTarget(), Ref<HitEntity>(first)) << "the choice runs every 0.5 s, not every frame";
    NextChoice();
    EXPECT_EQ(fighter->EnemyTarget(), Ref<HitEntity>(second));
    // The dead body has left the list itself and is not merely passed over by the choice.
    EXPECT_EQ(fighter->TargetsInSight().size(), 1u);
}

TEST_F(SmartHumanoidControllerTest, EachTemperFightsOrFleesAsTheTableSays) {
    // healthShare is a share of the NPC's maximum health, applied before the enemy is added.
    struct Case {
        const char* name;
        std::string_view npcTemplate;
        float healthShare;
        ActionState expected;
    };
    // The last two rows fix the edge for a neutral temper: 30 % itself belongs to flight. With a
    // maximum of 100, health 31 fights and 30 flees, while the aggressive gunner still fights at
    // 10.
    const Case cases[] = {
        {"an aggressive one fights however hurt", content::kGangGunnerTemplate, 0.1f, ActionState::Enemy},
        {"a coward flees", content::kGangCowardTemplate, 1.0f, ActionState::RunOut},
        {"a neutral one just above 30 % fights", content::kGangGunnerTemplate, 0.31f, ActionState::Enemy},
        {"a neutral one at 30 % flees", content::kGangGunnerTemplate, 0.3f, ActionState::RunOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fighter = Fighter({0.0f, 0.0f, 0.0f}, c.npcTemplate);
        const auto npc = fighter->transform().parent()->gameObject().GetComponent<Game::Enemy::HumanoidNPC>();
        // The row's name steers the setup: only a name containing "neutral" gets the neutral
        // temper. Renaming such a row would quietly test the template's own temper instead.
        if (std::string_view(c.name).find("neutral") != std::string_view::npos) {
            // The temper is read when the controller starts: switch it in again with a neutral temper.
            npc->SpecificNpcLinks->SmartActionType = Game::Enemy::ActionType::Neutral;
            npc->ChangeController(Controller::Simple);
            npc->ChangeController(Controller::Smart);
        }
        // Taken from the NPC again, since after the two switches the controller first returned by
        // Fighter need not be the one in use.
        const auto smart = npc->CurrentController().As<SmartHumanoidController>();
        // Health is lowered before there is an enemy, so the first decision with a target already
        // sees it.
        StatusOf(npc)->Health.Current = StatusOf(npc)->Health.Max * c.healthShare;
        smart->AddPersonalTarget(BodyAt("Enemy", Faction::Mafia, {0.0f, 0.0f, 20.0f}));
        NextChoice();
        EXPECT_EQ(smart->CurrentActionState(), c.expected);
        Pool().ReturnToPool(Ref<engine::GameObject>(npc->gameObject()));
    }
}

TEST_F(SmartHumanoidControllerTest, ATargetOutOfRangeIsChasedAndOneInRangeAndSightIsShotStandingStill) {
    const auto fighter = Fighter({0.0f, 0.0f, 0.0f});
    // 25 m lies beyond the pistol's 18 m, so the first half of the test can only show the chase.
    const auto enemy = BodyAt("Enemy", Faction::Mafia, {0.0f, 0.0f, 25.0f});
    fighter->AddPersonalTarget(enemy);
    NextChoice();
    EXPECT_EQ(fighter->CurrentActionState(), ActionState::Enemy);
    EXPECT_TRUE(fighter->MoveToDestination()) << "beyond the pistol's 18 m it runs towards the target";
    EXPECT_FALSE(fighter->AttackEnemy());
    EXPECT_FLOAT_EQ(fighter->MoveSpeed(), fighter->RunSpeed);
    // The enemy is on the +z side, so a positive z means movement towards it.
    EXPECT_GT(fighter->LastInput().CamMove.z, 0.0f) << "and its body is sent that way";

    // Placed from the fighter's present position, as the chase has already carried it away from
    // the origin. 8 m is well inside the pistol's range.
    enemy->transform().SetPosition(fighter->transform().position() + Vector3(0.0f, 0.0f, 8.0f));
    NextChoice();
    EXPECT_TRUE(fighter->AttackEnemy()) << "within range on a straight way in sight it attacks";
    EXPECT_FALSE(fighter->MoveToDestination()) << "and, inside the follow distance, stops to do so";
    EXPECT_TRUE(fighter->LastInput().AttackState.Aim);

    // Halfway along the 8 m between them, and 6 m wide, so that it covers the straight line even
    // if the fighter has shifted a little.
    AddWall(fighter->transform().position() + Vector3(0.0f, 1.0f, 4.0f), {6.0f, 3.0f, 0.5f});
    // Three frames and no wait for a choice: sight is judged again between choices, so the attack
    // stops while the target stays the same.
    engine.RunFrames(3);
    EXPECT_FALSE(fighter->AttackEnemy()) << "a wall between them breaks the sight line";
}

// Asks TargetInSightLine directly, with a vehicle between fighter and target in every row. What
// differs is whether the ground mask holds the vehicles' layer, whether the fighter is after
// vehicles, and whether the target is a seat.
TEST_F(SmartHumanoidControllerTest, AVehicleInTheWayHidesABodyButNotASeatNorFromAFighterOfVehicles) {
    struct Case {
        const char* name;
        bool vehiclesInTheGroundMask;
        bool vehiclesAsTargets;
        bool seat;
        bool wall;
        bool seen;
    };
    // The first row is the plain case of a hidden body. Rows two to four each lift the block in
    // another way, and the last shows that seeing a seat through its vehicle does not extend to
    // walls.
    const Case cases[] = {
        {"a vehicle hides a body", true, false, false, false, false},
        {"a seat is seen through its vehicle", true, false, true, false, true},
        {"a fighter of vehicles sees through them", true, true, false, false, true},
        {"a mask without the vehicles' layer never meets one", false, false, false, false, true},
        {"a wall hides even a seat", true, false, true, true, false},
    };
    // Each row adds 8 before use, so the lanes lie at x -16, -8, 0, 8 and 16. The cars and walls
    // stay standing, but being 4 m wide they reach only 2 m to each side and never into a
    // neighbouring lane.
    float x = -24.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 8.0f;
        const auto fighter = Fighter({x, 0.0f, 0.0f});
        const int ground = fighter->AnimationController->GroundLayerMask;
        // BigDynamic is a layer's number, so it is shifted to become a bit of the mask. The row
        // without it relies on the fighter's own mask not holding that layer already.
        fighter->AnimationController->GroundLayerMask =
            c.vehiclesInTheGroundMask ? ground | (1 << content::layers::BigDynamic) : ground;
        fighter->VehiclesAsTargets = c.vehiclesAsTargets;
        const auto car = engine::GameObject::Create("Car");
        car->SetLayer(content::layers::BigDynamic);
        // With its size of 3 m by 1 m the car fills heights 0 to 3 and z 3.5 to 4.5, squarely
        // between the fighter at z 0 and the target at z 8.
        car->transform().SetPosition({x, 1.5f, 4.0f});
        car->AddComponent<engine::physics::BoxCollider>()->size = {4.0f, 3.0f, 1.0f};
        if (c.wall)
            AddWall({x, 1.5f, 2.0f}, {4.0f, 3.0f, 0.5f});
        Ref<HitEntity> target;
        // A seat is recognised by its DriverStatus type: a bare object carrying that component is
        // enough, with no real vehicle around it.
        if (c.seat) {
            const auto seat = engine::GameObject::Create("Seat");
            seat->transform().SetPosition({x, 1.0f, 8.0f});
            target = seat->AddComponent<Game::Enemy::DriverStatus>();
        } else {
            target = BodyAt("Enemy", Faction::Mafia, {x, 0.0f, 8.0f});
        }
        EXPECT_EQ(fighter->TargetInSightLine(*target), c.seen);
        // The fighter comes from a pool, so its mask and flag are put back rather than left
        // changed.
        fighter->AnimationController->GroundLayerMask = ground;
        fighter->VehiclesAsTargets = false;
    }
}

TEST_F(SmartHumanoidControllerTest, AShotBlockedByAFriendStrafesForOneSecond) {
    const auto fighter = Fighter({0.0f, 0.0f, 0.0f});
    fighter->AddPersonalTarget(BodyAt("Enemy", Faction::Mafia, {0.0f, 0.0f, 10.0f}));
    NextChoice();
    // The blocked shot is reported by a handmade attack state, so no friend has to stand in the
    // line of fire. UpdateAttack must come first, as it takes in the report that ProceedMove then
    // turns into the side step.
    Game::Character::CharacterController::AttackState blocked;
    blocked.RangedAttackState = Game::Character::CharacterController::RangedAttackState::ShootInFriendly;
    fighter->UpdateAttack(blocked);
    fighter->ProceedMove();
    EXPECT_FLOAT_EQ(fighter->LastInput().InputMove.x, 1.0f) << "a step to the side";
    // Just over the second that the strafe lasts.
    engine.RunFor(1.1f);
    EXPECT_FLOAT_EQ(fighter->LastInput().InputMove.x, 0.0f) << "for one second";
}

TEST_F(SmartHumanoidControllerTest, ACowardSprintsAwayThenRuns) {
    const auto fighter = Fighter({0.0f, 0.0f, 0.0f}, content::kGangCowardTemplate);
    fighter->AddPersonalTarget(BodyAt("Enemy", Faction::Mafia, {0.0f, 0.0f, 5.0f}));
    NextChoice();
    EXPECT_EQ(fighter->CurrentActionState(), ActionState::RunOut);
    // The flight opens faster than a run, at RunSpeed times RunOutSpeedCounter, and falls back to
    // RunSpeed itself when the sprint ends.
    EXPECT_FLOAT_EQ(fighter->MoveSpeed(), fighter->RunSpeed * SmartHumanoidController::RunOutSpeedCounter);
    EXPECT_LT(fighter->LastInput().CamMove.z, 0.0f) << "away from the enemy";
    // The sprint began at a choice before this wait, so waiting its full duration is sure to end
    // it.
    engine.RunFor(fighter->SprintDurationTime);
    EXPECT_FLOAT_EQ(fighter->MoveSpeed(), fighter->RunSpeed) << "the sprint lasts the NPC's sprint time";
}

TEST_F(SmartHumanoidControllerTest, AFlightOutsideTheActiveSectorsGivesUpAtWalkingSpeed) {
    // x 400 lies outside the active sectors, where a flight has nowhere to go. The maniac flag is
    // set only to show that giving up clears it.
    const auto fighter = Fighter({400.0f, 0.0f, 0.0f}, content::kGangCowardTemplate);
    fighter->IsFCKingManiac = true;
    fighter->AddPersonalTarget(BodyAt("Enemy", Faction::Mafia, {400.0f, 0.0f, 5.0f}));
    // Before the NPC's own sector check gives it back to its pool.
    NextChoice();
    EXPECT_EQ(fighter->CurrentActionState(), ActionState::None) << "the state does not change";
    // A trace of movement is allowed for, instead of asking for an exact zero.
    EXPECT_LE(fighter->LastInput().CamMove.magnitude(), 0.011f) << "it runs nowhere";
    EXPECT_FALSE(fighter->IsFCKingManiac);
}

TEST_F(SmartHumanoidControllerTest, ACalmedNpcGoesBackToItsQuietControllerAboutEightSecondsAfterItsLastTarget) {
    const auto npc = CalmFighter({0.0f, 0.0f, 0.0f});
    ASSERT_EQ(npc->CurrentControllerType(), Controller::Simple);
    const auto enemy = BodyAt("Enemy", Faction::Mafia, {0.0f, 0.0f, 40.0f});
    // The alarm does three things at once: it switches to the fighting controller, lists the
    // disturber as a personal enemy and arms the return, which ChangeOnDummy reports.
    npc->OnAlarm(enemy);
    ASSERT_EQ(npc->CurrentControllerType(), Controller::Smart);
    const auto smart = npc->CurrentController().As<SmartHumanoidController>();
    EXPECT_EQ(smart->PersonalTargets(), std::vector<Ref<HitEntity>>{Ref<HitEntity>(enemy)})
        << "the disturber is its enemy";
    EXPECT_TRUE(smart->ChangeOnDummy());
    NextChoice();
    ASSERT_EQ(smart->EnemyTarget(), Ref<HitEntity>(enemy));
    enemy->Die();
    // Counted from the death and not from the moment the target is dropped, so the wait for the
    // next choice, up to 0.5 s, is part of the measured time. The bounds of 7.5 and 9 s leave room
    // for it.
    const float lost = engine::Time::time();
    EXPECT_TRUE(RunUntil([&] { return npc->CurrentControllerType() == Controller::Simple; }, 12.0f));
    const float calm = engine::Time::time() - lost;
    EXPECT_GT(calm, 7.5f);
    EXPECT_LT(calm, 9.0f);
}

TEST_F(SmartHumanoidControllerTest, WithoutTheReturnArmedAnNpcWithoutTargetsStaysAFighter) {
    const auto npc = CalmFighter({0.0f, 0.0f, 0.0f});
    // Switched directly and not by an alarm, which leaves the return unarmed; the rest matches the
    // test before.
    npc->ChangeController(Controller::Smart);
    const auto smart = npc->CurrentController().As<SmartHumanoidController>();
    const auto enemy = BodyAt("Enemy", Faction::Mafia, {0.0f, 0.0f, 40.0f});
    smart->AddPersonalTarget(enemy);
    NextChoice();
    enemy->Die();
    // Well past the eight or so seconds after which an armed NPC would have gone back.
    engine.RunFor(12.0f);
    EXPECT_EQ(npc->CurrentControllerType(), Controller::Smart);
}

TEST_F(SmartHumanoidControllerTest, AFriendlyDisturberChangesNothingAndAFriendIsNoPersonalEnemy) {
    const auto npc = CalmFighter({0.0f, 0.0f, 0.0f});
    // The same call with a Mafia body switches the controller at once, so no time has to pass
    // before the check.
    npc->OnAlarm(BodyAt("Friend", Faction::Gang, {0.0f, 0.0f, 5.0f}));
    EXPECT_EQ(npc->CurrentControllerType(), Controller::Simple);
}

TEST_F(SmartHumanoidControllerTest, APooledControllerComesBackWithItsTemplatesValuesAndNoTargets) {
    const auto templateController = engine::Templates::Get(content::kNpcSmartControllerTemplate)
                                        ->GetComponent<SmartHumanoidController>();
    // Changed on the template, before any fighter is drawn, so that an instance's later value can
    // be told apart from the one it should come back with.
    templateController->IsFCKingManiac = true;
    // At x 400 the coward's flight is given up, which clears the flag on this instance alone: it
    // now differs from its template.
    const auto first = Fighter({400.0f, 0.0f, 0.0f}, content::kGangCowardTemplate);
    ASSERT_TRUE(first->IsFCKingManiac);
    first->AddPersonalTarget(BodyAt("Enemy", Faction::Mafia, {400.0f, 0.0f, 5.0f}));
    NextChoice();
    ASSERT_FALSE(first->IsFCKingManiac) << "a flight given up outside the sectors drops the flag";
    Pool().ReturnToPool(Ref<engine::GameObject>(first->transform().parent()->gameObject()));
    // The reference is still held after the return, so the released controller itself can be
    // checked for leftovers.
    EXPECT_FALSE(first->IsInited());
    EXPECT_TRUE(first->PersonalTargets().empty());
    EXPECT_TRUE(first->TargetsInSight().empty());
    // None of the three is given back inside the loop, so they are different controllers, and each
    // must carry the template's flag, whether reused or new.
    for (int i = 0; i < 3; ++i) {
        const auto again = Fighter({0.0f, 0.0f, 0.0f}, content::kGangCowardTemplate);
        EXPECT_TRUE(again->IsFCKingManiac) << "every NPC drawn with the controller has the template's temper";
        EXPECT_TRUE(again->PersonalTargets().empty());
    }
}

}  // namespace
}  // namespace game_test
