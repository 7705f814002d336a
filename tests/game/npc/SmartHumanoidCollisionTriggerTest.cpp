// The contact sensors round a fighting NPC and the evasion they start.

#include "game/npc/smart/SmartHumanoidCollisionTrigger.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/game/npc/SmartNpcFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Enemy::SmartHumanoidController;
using Sensor = Game::Enemy::SmartHumanoidCollisionTrigger::HumanoidSensorType;

// Adds nothing to its base, but GoogleTest names a suite after its fixture class, so these tests
// get a name of their own.
class SmartHumanoidCollisionTriggerTest : public SmartNpcFixture {};

TEST_F(SmartHumanoidCollisionTriggerTest, ABlockedFrontTurnsTheWayToTheSideTheSideSensorsLeaveOpen) {
    struct Case {
        const char* name;
        std::vector<Sensor> blocked;
        // Along the body's right.
        float side;
    };
    // A blocked front turns the way by 45 degrees, which is where 0.7071 comes from: half forward,
    // half sideways. The right is the first choice; the left is taken when the right is blocked
    // and the left is open, and with both blocked it is the right again.
    const Case cases[] = {
        {"only the sides: no evasion", {Sensor::Left, Sensor::Right}, 0.0f},
        {"the front: to the right", {Sensor::Front}, 1.0f},
        {"the front and the right: to the left", {Sensor::Front, Sensor::Right}, -1.0f},
        {"the front and both sides: to the right", {Sensor::Front, Sensor::Left, Sensor::Right}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fighter = Fighter({0.0f, 0.0f, 0.0f});
        fighter->SetEnabled(false);
        const auto& root = fighter->transform().parent();
        for (const Sensor sensor : c.blocked)
            fighter->UpdateSensorInfo(sensor);
        const Vector3 way = fighter->CalculateMoveVectorWithObstaclesAvoid(root->forward(), true, 1.0f);
        EXPECT_NEAR(Vector3::Dot(way, root->right()), c.side * 0.7071f, 1e-3f);
        // Clears the origin for the fighter of the next case, which is placed on the same spot.
        Pool().ReturnToPool(Ref<engine::GameObject>(root->gameObject()));
    }
}

// Only a solid collider staying in a sensor blocks the way; another body's volumes block nothing, and a
// sensor that serves no controller tells nobody.
TEST_F(SmartHumanoidCollisionTriggerTest, OnlySomethingSolidInTheFrontSensorBlocksTheWay) {
    struct Case {
        const char* name;
        bool trigger;
        bool served;
        bool blocked;
    };
    // The four cases are all pairings of the two conditions, and the way is blocked in just one: a
    // solid collider at a sensor that has a controller.
    const Case cases[] = {
        {"a solid body", false, true, true},
        {"a trigger volume", true, true, false},
        {"a solid body at a sensor without controller", false, false, false},
        {"a trigger volume at a sensor without controller", true, false, false},
    };
    const auto fighter = Fighter({0.0f, 0.0f, 0.0f});
    fighter->SetEnabled(false);
    const auto& root = fighter->transform().parent();
    Ref<Game::Enemy::SmartHumanoidCollisionTrigger> front;
    for (const auto& sensor : root->gameObject().GetComponentsInChildren<Game::Enemy::SmartHumanoidCollisionTrigger>()) {
        if (sensor->SensorType == Sensor::Front)
            front = sensor;
    }
    ASSERT_TRUE(front);
    // Makes sure that the sensor found really reports to this fighter before the cases replace
    // that link.
    ASSERT_EQ(front->HumanoidController, fighter);
    const auto box = engine::GameObject::Create("Stander")->AddComponent<engine::physics::BoxCollider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->isTrigger = c.trigger;
        front->HumanoidController = c.served ? fighter : Ref<SmartHumanoidController>();
        // Wipes the mark of the case before; otherwise the block from the first case would still
        // be seen in the second.
        fighter->DropSensorStatus();
        // Called directly, with no frame run in the loop, so the outcome does not depend on where
        // the box stands.
        front->OnTriggerStay(*box);
        EXPECT_EQ(fighter->FrontBlocked(), c.blocked);
    }
    // The last case leaves the sensor without its controller, so the link is put back.
    front->HumanoidController = fighter;
}

TEST_F(SmartHumanoidCollisionTriggerTest, AnEvasionKeepsItsWayForItsTimeAfterTheContactEnds) {
    for (const float evadeTime : {SmartHumanoidController::EvadeTime, SmartHumanoidController::RunOutEvadeTime}) {
        SCOPED_TRACE(evadeTime);
        const auto fighter = Fighter({0.0f, 0.0f, 0.0f});
        fighter->SetEnabled(false);
        const auto& root = fighter->transform().parent();
        fighter->UpdateSensorInfo(Sensor::Front);
        // This call starts the evasion while the front is marked. The marks are dropped only
        // afterwards, so from then on nothing but the running time can keep the way turned.
        const Vector3 evading = fighter->CalculateMoveVectorWithObstaclesAvoid(root->forward(), true, evadeTime);
        fighter->DropSensorStatus();
        // One movement step a frame, the contact gone.
        const float start = engine::Time::time();
        Vector3 way = evading;
        // Stops 0.1 s before the evasion is due to end, so that the length of a frame cannot
        // decide the result. Up to there the way must be exactly the first one.
        while (engine::Time::time() < start + evadeTime - 0.1f) {
            engine.RunFrames(1);
            way = fighter->CalculateMoveVectorWithObstaclesAvoid(root->forward(), true, evadeTime);
            ASSERT_EQ(way, evading) << engine::Time::time() - start;
        }
        // At most 0.1 s of the evasion is left here, which twelve frames outlast if each takes
        // more than about 8.3 ms.
        for (int frame = 0; frame < 12; ++frame) {
            engine.RunFrames(1);
            way = fighter->CalculateMoveVectorWithObstaclesAvoid(root->forward(), true, evadeTime);
        }
        EXPECT_EQ(way, root->forward()) << "then the way is the path's again";
        Pool().ReturnToPool(Ref<engine::GameObject>(root->gameObject()));
    }
}

// The fighter's controller stays enabled here, so the chase, the sensors and the evasion work
// together through the engine's own frames.
TEST_F(SmartHumanoidCollisionTriggerTest, AChasingNpcThatRunsIntoAWallStepsRoundIt) {
    const auto fighter = Fighter({0.0f, 0.0f, 0.0f});
    const auto& root = fighter->transform().parent();
    // The target far behind a wall that the path leads round; the body runs at the wall's end.
    fighter->AddPersonalTarget([&] {
        const auto enemy = MakeBody("Far", Faction::Mafia);
        enemy->transform().SetPosition({0.0f, 0.0f, 26.0f});
        return enemy;
    }());
    AddWall(root->position() + Vector3(0.0f, 1.0f, 3.0f), {0.6f, 2.0f, 0.4f});
    bool evaded = false;
    // Looks after every frame and stops at the first running timer, since an evasion could be over
    // again by the end of the 120 frames.
    for (int frame = 0; frame < 120 && !evaded; ++frame) {
        engine.RunFrames(1);
        evaded = fighter->EvadeTimerLeft() > 0.0f;
    }
    EXPECT_TRUE(evaded) << "the front sensor met the wall and the NPC turned aside";
}

}  // namespace
}  // namespace game_test
