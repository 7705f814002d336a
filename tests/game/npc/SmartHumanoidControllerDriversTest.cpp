// The fighting controller against the player in each of the game scene's vehicle kinds: an alarm names the
// player's body, hidden in the vehicle, and the NPC follows the player into the seat that stands for it
// there: a coward runs from it, a fighter shoots at it and hurts the vehicle or the player through it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/Scenes.h"
#include "content/templates/Players.h"
#include "content/templates/SmartNPCs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/EntityManager.h"
#include "game/npc/root/BaseNPC.h"
#include "game/npc/smart/SmartHumanoidController.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "game/npc/status/DriverStatus.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"
#include "tests/game/core/scenes/HumanoidInGameSceneFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Enemy::ActionState;
using Game::Enemy::SmartHumanoidController;
using Game::Vehicle::DrivableVehicle;
using Game::Vehicle::VehicleType;

// One row of the parameter table. near is a point on the ground plane (y 0): VehicleNear takes a
// vehicle of this type standing less than 3 m from it, so the point has to follow if the scene
// moves the vehicle.
struct Kind {
    const char* name;
    VehicleType type;
    Vector3 near;
};

// gtest finds this overload through the argument's namespace and prints a failing parameter by its
// name; without it the raw bytes of the struct would be shown.
std::ostream& operator<<(std::ostream& out, const Kind& kind) {
    return out << kind.name;
}

// Serves both the TEST_P, which runs once for each Kind, and the TEST_F, which has no parameter
// and so must not call GetParam.
class SmartHumanoidControllerDrivers : public HumanoidInGameSceneFixture, public ::testing::WithParamInterface<Kind> {
protected:
    static const Ref<Game::Character::CharacterController::Player>& Body() {
        return Game::Character::CharacterController::PlayerManager::Instance().Player;
    }

    static Game::Character::PlayerInteractionsManager& Interactions() {
        return Game::Character::PlayerInteractionsManager::Instance();
    }

    // Finds the scene's vehicle by type and place. The vehicle's height is flattened to 0 before
    // measuring, so at must have y 0 too. The first match wins, and null comes back when none is
    // near enough, which the tests assert on.
    static Ref<DrivableVehicle> VehicleNear(VehicleType type, const Vector3& at) {
        for (const Ref<DrivableVehicle>& vehicle : engine::Object::FindObjectsOfType<DrivableVehicle>()) {
            const Vector3 position = vehicle->transform().position();
            if (vehicle->GetVehicleType() == type && Vector3::Distance(Vector3(position.x, 0.0f, position.z), at) < 3.0f)
                return vehicle;
        }
        return nullptr;
    }

    // The player walks up beside the vehicle and gets in as the keys do; done once the seat stands for it.
    void GetIn(const Ref<DrivableVehicle>& vehicle) {
        // A car's and the helicopter's door, else beside the hatch.
        const auto& doors = vehicle->VehiclePoints.EnterFromPositions;
        // A tank or a mech, or a vehicle without a usable first door, is entered from 3.5 m to the
        // left of its centre: one at x -70 whose right is +x puts the player at x -73.5.
        const bool hatch = vehicle->GetVehicleType() == VehicleType::Tank || vehicle->GetVehicleType() == VehicleType::Mech;
        const Vector3 door = hatch || doors.empty() || !doors.front()
                                 ? vehicle->transform().position() - vehicle->transform().right() * 3.5f
                                 : doors.front()->position();
        // Only x and z come from the door, so a door above the ground does not leave the player in
        // the air.
        Body()->transform().SetPosition(Vector3(door.x, 0.0f, door.z));
        engine.RunFor(0.5f);
        // GetIntoVehicle takes no argument, so the vehicle has to be named here before the call.
        Interactions().LastDrivableVehicle = vehicle;
        Interactions().GetIntoVehicle();
        // Waits up to 40 steps of 0.25 s, 10 s in all, until the player is inside and the driver
        // is both set and active. Running out of steps is not reported here, so the tests check
        // inVehicle or the seat afterwards.
        for (int step = 0; step < 40 && !(Interactions().inVehicle && vehicle->CurrentDriver &&
                                          vehicle->CurrentDriver->isActiveAndEnabled());
             ++step)
            engine.RunFor(0.25f);
    }

    // Draws the NPC from the pool but returns the status found at or below its root, as the alarms
    // take that and not the root object.
    static Ref<Game::Enemy::BaseStatusNPC> Take(std::string_view npcTemplate, const Vector3& at) {
        const Ref<engine::GameObject> npc = Game::GlobalComponent::PoolManager::Instance().GetFromPool(
            engine::Templates::Get(npcTemplate), at, engine::Quaternion::identity());
        return npc->GetComponentInChildren<Game::Enemy::BaseStatusNPC>();
    }

    // Gives an empty reference when the status has no NPC behind it; the tests assert on the
    // result before they read the controller's targets.
    static Ref<SmartHumanoidController> Smart(const Ref<Game::Enemy::BaseStatusNPC>& npc) {
        return npc->BaseNPC ? npc->BaseNPC->CurrentController().As<SmartHumanoidController>()
                            : Ref<SmartHumanoidController>();
    }
};

TEST_P(SmartHumanoidControllerDrivers, AnAlarmedCowardRunsFromTheSeatAndAnAlarmedFighterShootsAtIt) {
    const Kind kind = GetParam();
    const Ref<DrivableVehicle> vehicle = VehicleNear(kind.type, kind.near);
    ASSERT_TRUE(vehicle);
    GetIn(vehicle);
    ASSERT_TRUE(Interactions().inVehicle);
    // Read only after GetIn, which waits for the driver to be in place. It is held as a HitEntity,
    // the type in which the controller lists and returns its targets.
    const Ref<HitEntity> seat = vehicle->CurrentDriver;
    ASSERT_TRUE(seat.As<Game::Enemy::DriverStatus>());
    // Ties the seat to the player: they are two entities, and ActingBody leads from the first to
    // the second.
    ASSERT_EQ(Game::Enemy::DriverStatus::ActingBody(seat), Ref<HitEntity>(Body()));

    const Vector3 at = vehicle->transform().position();
    // Coward and fighter stand on opposite sides, 6 m off on both axes, which is about 8.5 m from
    // the vehicle and well within the alarm's 20 m.
    const auto coward = Take(content::kMafiaCowardTemplate, Vector3(at.x - 6.0f, 0.0f, at.z + 6.0f));
    const auto fighter = Take(content::kMafiaGunnerTemplate, Vector3(at.x + 6.0f, 0.0f, at.z + 6.0f));
    ASSERT_TRUE(coward);
    ASSERT_TRUE(fighter);
    engine.RunFor(0.2f);
    // Measured before the alarm, so that the distance compared below is gained by the flight
    // alone.
    const float cowardStart = Vector3::Distance(coward->transform().position(), at);
    // A shot heard round the vehicle alarms the coward; the fighter is disturbed in person. Both alarms name
    // the player's body, as a shot from the seat does.
    EntityManager::Instance().OverallAlarm(seat, nullptr, at, 20.0f);
    EntityManager::Instance().SingleAlarm(seat, fighter);
    // Two choice periods and a margin, 1.05 s with a period of 0.5 s, so that a choice has surely
    // run since the alarms.
    engine.RunFor(SmartHumanoidController::SlowUpdatePeriod * 2.0f + 0.05f);

    // Fetched after the alarms, because an alarm can change which controller an NPC has.
    const auto runner = Smart(coward);
    const auto shooter = Smart(fighter);
    ASSERT_TRUE(runner);
    ASSERT_TRUE(shooter);
    // Comparing the whole list also rules out the body being kept beside the seat, or the seat
    // being listed twice.
    EXPECT_EQ(runner->PersonalTargets(), std::vector<Ref<HitEntity>>{seat}) << "the body left for the seat";
    EXPECT_EQ(shooter->PersonalTargets(), std::vector<Ref<HitEntity>>{seat});
    EXPECT_EQ(runner->EnemyTarget(), seat);
    EXPECT_EQ(shooter->EnemyTarget(), seat);
    EXPECT_EQ(runner->CurrentActionState(), ActionState::RunOut);
    EXPECT_EQ(shooter->CurrentActionState(), ActionState::Enemy);

    const Ref<Game::Vehicle::VehicleStatus> hull = vehicle->GetVehicleStatus();
    ASSERT_TRUE(hull);
    // Both healths are taken before the 6 s of fighting. A loss in either is enough below, as a
    // shot may strike the vehicle or the player in it.
    const float hullHealth = hull->Health.Current;
    const float playerHealth = Body()->Health.Current;
    engine.RunFor(6.0f);
    // From about 8.5 m the coward has to get beyond about 11.5 m.
    EXPECT_GT(Vector3::Distance(coward->transform().position(), at), cowardStart + 3.0f) << "ran away";
    EXPECT_TRUE(hull->Health.Current < hullHealth || Body()->Health.Current < playerHealth)
        << "the fighter's shots at the seat hit the vehicle or the player in it";
    // The player must still be inside, or the exit below would prove nothing.
    ASSERT_TRUE(Interactions().inVehicle);

    // Out again: the seat goes back to its pool and the fighter follows the player into the body.
    Interactions().GetOutFromVehicle(false);
    // Leaving takes time as well: up to 20 steps of 0.25 s, 5 s, and the assertion after the loop
    // reports a player who is still inside.
    for (int step = 0; step < 20 && Interactions().inVehicle; ++step)
        engine.RunFor(0.25f);
    ASSERT_FALSE(Interactions().inVehicle);
    engine.RunFor(SmartHumanoidController::SlowUpdatePeriod * 3.0f);
    EXPECT_EQ(shooter->PersonalTargets(), std::vector<Ref<HitEntity>>{Ref<HitEntity>(Body())});
    EXPECT_EQ(shooter->EnemyTarget(), Ref<HitEntity>(Body()));
}

// A driver that an armoured vehicle shields cannot be hurt from outside: the NPC fights the vehicle instead.
TEST_F(SmartHumanoidControllerDrivers, AFighterAlarmedByTheDriverOfAnArmouredVehicleFightsTheVehicle) {
    // The same point as in the Tank row of the parameter table; the two have to change together.
    const Ref<DrivableVehicle> tank = VehicleNear(VehicleType::Tank, Vector3(-70.0f, 0.0f, -55.0f));
    ASSERT_TRUE(tank);
    // Set before the player gets in, and confirmed through the seat's InArmoredVehicle before the
    // alarm relies on it.
    tank->GetVehicleStatus()->IsArmored = true;
    GetIn(tank);
    const Ref<Game::Enemy::DriverStatus> seat = tank->CurrentDriver.As<Game::Enemy::DriverStatus>();
    ASSERT_TRUE(seat);
    ASSERT_TRUE(seat->InArmoredVehicle());
    const Vector3 at = tank->transform().position();
    const auto fighter = Take(content::kMafiaGunnerTemplate, Vector3(at.x + 6.0f, 0.0f, at.z + 6.0f));
    engine.RunFor(0.2f);
    EntityManager::Instance().SingleAlarm(seat, fighter);
    engine.RunFor(SmartHumanoidController::SlowUpdatePeriod * 2.0f + 0.05f);
    const auto shooter = Smart(fighter);
    ASSERT_TRUE(shooter);
    // The personal list still names the driver; only the chosen target is turned to the vehicle's
    // status. Code that reads one must not expect it to equal the other.
    EXPECT_EQ(shooter->PersonalTargets(), std::vector<Ref<HitEntity>>{Ref<HitEntity>(seat)});
    EXPECT_EQ(shooter->EnemyTarget(), Ref<HitEntity>(tank->GetVehicleStatus()));
}

// The last argument makes each row's name the end of its test's name, such as .../Car, so names
// must be unique and hold only letters, digits or underscores. The Tank and Mech points lie 15 m
// apart, far more than the 3 m search radius.
INSTANTIATE_TEST_SUITE_P(EachKind, SmartHumanoidControllerDrivers,
                         ::testing::Values(Kind{"Car", VehicleType::Car, Vector3(-6.0f, 0.0f, -30.0f)},
                                           Kind{"Helicopter", VehicleType::Copter, Vector3(-40.0f, 0.0f, -62.0f)},
                                           Kind{"Tank", VehicleType::Tank, Vector3(-70.0f, 0.0f, -55.0f)},
                                           Kind{"Mech", VehicleType::Mech, Vector3(-70.0f, 0.0f, -70.0f)}),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
