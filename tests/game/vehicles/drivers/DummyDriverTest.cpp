// The NPC at a car's wheel: seated as a posed model with a seat status, and its ways out of the car.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Ragdoll.h"
#include "engine/core/Object.h"
#include "engine/physics/WheelCollider.h"
#include "game/character/ik/RealFixedJoint.h"
#include "game/character/ragdoll/RagdollMark.h"
#include "game/character/ragdoll/RagdollWakeUper.h"
#include "game/npc/smart/SmartHumanoidController.h"
#include "game/npc/status/DriverStatus.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"
#include "tests/game/vehicles/drivers/DriverFixture.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::Enemy::BaseNPC;
using Game::Enemy::HumanoidStatusNPC;
using Driver = Game::Vehicle::DummyDriver;

class DummyDriver : public DriverFixture {
protected:
    // The ragdolls lying in the world, handed out of their pool.
    static std::vector<Ref<engine::anim::Ragdoll>> Ragdolls() {
        std::vector<Ref<engine::anim::Ragdoll>> lying;
        for (const auto& ragdoll : engine::Object::FindObjectsOfType<engine::anim::Ragdoll>())
            if (InUse(*ragdoll))
                lying.push_back(ragdoll);
        return lying;
    }

    static Ref<engine::GameObject> Hips(const engine::Component& ragdoll) {
        const auto hips = ragdoll.transform().Find(std::string(HumanoidStatusNPC::HipsPath));
        return hips ? engine::MakeRef(hips->gameObject()) : nullptr;
    }
};

TEST_F(DummyDriver, ASeatedDriverIsAPosedModelWhoseSeatStatusDrivesTheCarWithTheNpcsHealthAndSide) {
    const Ref<Driver> driver = SeatedTaxi();
    ASSERT_TRUE(driver);
    EXPECT_TRUE(driver->HaveDriver());
    EXPECT_TRUE(driver->DriverOnVehicle());
    EXPECT_EQ(car->DummyDriver, driver);
    ASSERT_TRUE(driver->DriverStatus);
    EXPECT_EQ(car->CurrentDriver, Ref<HitEntity>(driver->DriverStatus));
    EXPECT_EQ(car->GetVehicleStatus()->Faction, Faction::Civilian);
    const auto npcTemplate = engine::Templates::Get(content::kCarDriverNpcTemplate)->GetComponent<HitEntity>();
    EXPECT_FLOAT_EQ(driver->DriverStatus->Health.Max, npcTemplate->Health.Max);
    EXPECT_FALSE(driver->DriverStatus->IsPlayer());
    // The model's bones take the seat's pose, one by one.
    const auto seat = car->VehicleSpecificPrefab->Skeleton;
    const auto thigh = seat->Find("metarig/hips/thigh.L");
    const auto model = driver->transform().GetChild(0).Find("metarig/hips/thigh.L");
    ASSERT_TRUE(thigh && model);
    EXPECT_LT(Vector3::Distance(model->localEulerAngles(), thigh->localEulerAngles()), 1e-3f);
    EXPECT_LT(Vector3::Distance(driver->transform().GetChild(0).localPosition(), seat->localPosition()), 1e-4f);
}

// The seat's pose reaches for the steering wheel's grips; the driver's model, posed from it, holds them too
// until it dies in the seat and slumps with the dead pose, arms and all.
TEST_F(DummyDriver, ASeatedDriverHoldsTheWheelsGripsAndADeadOneLetsGo) {
    const Ref<Driver> driver = SeatedTaxi();
    ASSERT_TRUE(driver);
    engine.RunFrames(3);
    const engine::Transform& interior = car->VehicleSpecificPrefab->transform();
    const auto grips = interior.gameObject().GetComponentsInChildren<Game::GlobalComponent::RealFixedJoint>(true);
    ASSERT_EQ(grips.size(), 2u);
    const engine::Transform& model = driver->transform().GetChild(0);
    const auto hand = [](const engine::Transform& seat, const std::string& side) {
        const auto found = seat.Find("metarig/hips/spine/chest/shoulder" + side + "/upper_arm" + side + "/forearm" +
                                     side + "/hand" + side);
        EXPECT_TRUE(found) << side;
        return found ? found->position() : Vector3::zero();
    };
    const auto side = [](const Game::GlobalComponent::RealFixedJoint& arm) {
        return arm.name().substr(arm.name().size() - 2);
    };
    for (const auto& arm : grips) {
        // The car's interior stands at the car's origin when it is shown.
        const Vector3 grip = car->transform().TransformPoint(interior.InverseTransformPoint(arm->Target->position()));
        EXPECT_LT(Vector3::Distance(hand(model, side(*arm)), grip), 0.03f) << arm->name() << " holds its grip";
    }

    driver->DriverDie();
    engine.RunFrames(3);
    const engine::Transform& dead = *car->VehicleSpecificPrefab->SkeletonDead;
    for (const auto& arm : grips) {
        const Vector3 slumped = dead.InverseTransformPoint(hand(dead, side(*arm)));
        EXPECT_LT(Vector3::Distance(model.InverseTransformPoint(hand(model, side(*arm))), slumped), 0.01f)
            << arm->name() << " lets go";
    }
}

// The exits: pulled out by the player, let out by an autopilot, a body shot in the seat and laid out.
TEST_F(DummyDriver, EachExitPutsTheDriverAtItsPointAfterItsTimeAlarmedAtThePlayer) {
    struct Case {
        const char* name;
        bool shotFirst;
        bool force;
        size_t point;
        float wait;
        bool crime;
        int pedestrians;
    };
    const Case cases[] = {
        {"pulled out", false, true, 2, 3.0f, true, 1},
        {"let out", false, false, 0, 2.8f, false, 1},
        {"a body", true, false, 4, 1.7f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<Driver> driver = SeatedTaxi(Vector3(0.0f, 0.0f, 20.0f * static_cast<float>(&c - cases)));
        ASSERT_TRUE(driver);
        if (c.shotFirst) {
            driver->DriverStatus->Die(player);
            EXPECT_TRUE(driver->DriverDead);
            EXPECT_TRUE(driver->HaveDriver()) << "the body stays in the seat";
            for (const auto& wheel : car->gameObject().GetComponentsInChildren<engine::physics::WheelCollider>(true))
                EXPECT_EQ(wheel->brakeTorque, Game::Vehicle::DrivableVehicle::BrakeTorqueOnStart);
        }
        const float standing = PoliceStanding();
        const int pedestrians = traffic->PedestrianCount();
        const size_t ragdolls = Ragdolls().size();
        int exits = 0;
        driver->DummyExitEvent.Add([&exits] { ++exits; });
        driver->InitOutOfVehicle(c.force, player, false);
        engine.RunFrames(2);
        const Ref<HumanoidStatusNPC> status = driver->InitedStatusNPC();
        ASSERT_TRUE(status);
        const Ref<BaseNPC> npc = status->BaseNPC;
        EXPECT_FALSE(driver->HaveDriver()) << "the model makes way for the NPC";
        EXPECT_EQ(traffic->PedestrianCount(), pedestrians + c.pedestrians) << "a live driver walks as a pedestrian";
        EXPECT_TRUE(npc->NPCRigidbody->isKinematic);
        EXPECT_LT(Vector3::Distance(npc->transform().position(), Point(c.point)), 0.05f);
        engine.RunFor(c.wait - 0.1f);
        EXPECT_EQ(exits, 0);
        EXPECT_TRUE(npc->NPCRigidbody->isKinematic) << "still getting out";
        engine.RunFor(0.2f);
        EXPECT_EQ(exits, 1);
        EXPECT_FALSE(InUse(*driver)) << "the driver goes back to its pool";
        EXPECT_FALSE(car->DummyDriver);
        EXPECT_EQ(traffic->PedestrianCount(), pedestrians + c.pedestrians);
        EXPECT_EQ(PoliceStanding() < standing, c.crime);
        if (c.shotFirst) {
            EXPECT_FALSE(InUse(*npc)) << "only the body is left";
            ASSERT_EQ(Ragdolls().size(), ragdolls + 1);
            const auto body = Ragdolls().back();
            EXPECT_LT(Vector3::Distance(Hips(*body)->transform().position(), Point(c.point)), 1.5f);
            EXPECT_TRUE(Hips(*body)->GetComponent<Game::Enemy::RagdollMark>()) << "a dead body's mark";
            EXPECT_FALSE(body->GetComponentInChildren<Game::Enemy::RagdollWakeUper>(true)) << "it does not get up";
            engine.RunFor(3.0f);
            EXPECT_EQ(traffic->PedestrianCount(), pedestrians);
            continue;
        }
        ASSERT_TRUE(InUse(*npc));
        EXPECT_FALSE(npc->NPCRigidbody->isKinematic);
        EXPECT_FALSE(npc->transform().parent());
        EXPECT_LT(Vector3::Distance(npc->transform().position(), Point(c.point)), 0.3f);
        EXPECT_EQ(npc->QuietControllerType, BaseNPC::NPCControllerType::Pedestrian);
        const auto smart = npc->CurrentController().As<Game::Enemy::SmartHumanoidController>();
        ASSERT_TRUE(smart) << "alarmed";
        EXPECT_EQ(smart->PersonalTargets(), std::vector<Ref<HitEntity>>{Ref<HitEntity>(player)});
        Pool().ReturnToPool(npc);
        EXPECT_EQ(traffic->PedestrianCount(), pedestrians) << "its slot goes with it";
    }
}

// With every NPC of its pool out a driver leaves no body to walk or fall: the seat empties all the same, the
// way out ends as usual and the driver goes back to its pool.
TEST_F(DummyDriver, AtTheLimitOfTheNpcsPoolADriverLeavesTheSeatWithoutABody) {
    std::vector<Ref<GameObject>> taken;
    while (const Ref<GameObject> npc = Pool().TryGetFromPool(engine::Templates::Get(content::kCarDriverNpcTemplate)))
        taken.push_back(npc);
    ASSERT_FALSE(taken.empty());
    for (const bool thrown : {false, true}) {
        SCOPED_TRACE(thrown ? "thrown out" : "pulled out");
        const Ref<Driver> driver = SeatedTaxi(Vector3(thrown ? 20.0f : 0.0f, 0.0f, 40.0f));
        ASSERT_TRUE(driver);
        int exits = 0;
        driver->DummyExitEvent.Add([&exits] { ++exits; });
        if (thrown)
            driver->DropRagdoll(player, Vector3::right(), true, false, 0.0f);
        else
            driver->InitOutOfVehicle(true, player, false);
        engine.RunFor(3.5f);
        EXPECT_FALSE(driver->HaveDriver());
        EXPECT_FALSE(driver->InitedStatusNPC());
        EXPECT_EQ(exits, thrown ? 0 : 1);
        EXPECT_FALSE(InUse(*driver));
        EXPECT_FALSE(car->DummyDriver);
    }
    for (const Ref<GameObject>& npc : taken)
        Pool().ReturnToPool(npc);
}

TEST_F(DummyDriver, ADriverInDeepWaterFallsOutAsARagdollThatStaysDownWithoutAnExit) {
    const Ref<Driver> driver = SeatedTaxi();
    int exits = 0;
    driver->DummyExitEvent.Add([&exits] { ++exits; });
    const int pedestrians = traffic->PedestrianCount();
    driver->DropRagdoll(nullptr, Vector3::zero(), false, true, 1.0f);
    EXPECT_EQ(exits, 0);
    EXPECT_FALSE(InUse(*driver));
    EXPECT_FALSE(car->DummyDriver);
    EXPECT_FALSE(car->CurrentDriver);
    EXPECT_EQ(car->GetVehicleStatus()->Faction, Faction::NoneFaction);
    ASSERT_EQ(Ragdolls().size(), 1u);
    EXPECT_FALSE(Ragdolls().front()->GetComponentInChildren<Game::Enemy::RagdollWakeUper>(true));
    EXPECT_EQ(traffic->PedestrianCount(), pedestrians) << "the drowned NPC is not kept";
    engine.RunFor(0.5f);
    EXPECT_EQ(exits, 0);
}

// A rider thrown off by the player: a smart NPC alarmed at the player; the charge is an attack on a person
// when it gets up again, a crime when it does not.
TEST_F(DummyDriver, ADriverThrownOutByThePlayerIsAlarmedAndChargesThePlayer) {
    for (const bool canWakeUp : {true, false}) {
        SCOPED_TRACE(canWakeUp ? "gets up" : "stays down");
        const Ref<Driver> driver = SeatedTaxi(Vector3(canWakeUp ? 0.0f : 20.0f, 0.0f, 0.0f));
        const float standing = PoliceStanding();
        const int pedestrians = traffic->PedestrianCount();
        driver->DropRagdoll(player, Vector3::right(), canWakeUp, false, 0.0f);
        EXPECT_LT(PoliceStanding(), standing);
        EXPECT_FALSE(InUse(*driver));
        EXPECT_EQ(traffic->PedestrianCount(), pedestrians + (canWakeUp ? 1 : 0));
        const auto lying = Ragdolls();
        ASSERT_FALSE(lying.empty());
        EXPECT_EQ(static_cast<bool>(lying.back()->GetComponentInChildren<Game::Enemy::RagdollWakeUper>(true)),
                  canWakeUp);
    }
}

// Listeners belong to one seating: a driver pooled with its car, still seated, hears none of them on its
// next use.
TEST_F(DummyDriver, ACarPooledWithItsDriverSeatedTakesTheDriverAndItsListenersAlong) {
    const Ref<Driver> driver = SeatedTaxi();
    int exits = 0;
    driver->DummyExitEvent.Add([&exits] { ++exits; });
    const Ref<GameObject> seat = engine::MakeRef(driver->DriverStatus->gameObject());
    Pool().ReturnToPool(car);
    EXPECT_FALSE(InUse(*driver));
    EXPECT_FALSE(Pool().PrefabOf(seat));
    EXPECT_TRUE(driver->DummyExitEvent.empty());
    EXPECT_FALSE(car->DummyDriver);
    EXPECT_FALSE(car->CurrentDriver);
    EXPECT_EQ(car->GetVehicleStatus()->Faction, Faction::NoneFaction);
    const Ref<Driver> again = SeatedTaxi(Vector3(20.0f, 0.0f, 0.0f));
    again->InitOutOfVehicle(false, nullptr, false);
    engine.RunFor(3.0f);
    EXPECT_EQ(exits, 0);
}

// A vehicle with only the points a motorbike has lets a driver out at its first point.
TEST_F(DummyDriver, AVehicleWithoutThePullOutPointLetsTheDriverOutAtItsFirstPoint) {
    const Ref<Driver> driver = SeatedTaxi();
    car->VehiclePoints.EnterFromPositions.resize(2);
    driver->InitOutOfVehicle(true, player, false);
    engine.RunFrames(2);
    const Ref<BaseNPC> npc = driver->InitedStatusNPC()->BaseNPC;
    EXPECT_LT(Vector3::Distance(npc->transform().position(), Point(0)), 0.05f);
    engine.RunFor(3.2f);
    EXPECT_FALSE(InUse(*driver));
    EXPECT_TRUE(InUse(*npc));
}

// The player who took the wheel stays the driver when the NPC's seat goes back to its pool.
TEST_F(DummyDriver, ThePlayersSeatStaysTheDriverWhenThePulledOutDriverGoesBackToItsPool) {
    const Ref<Driver> driver = SeatedTaxi();
    car->CurrentDriver = player;
    driver->InitOutOfVehicle(true, player, false);
    engine.RunFor(3.2f);
    EXPECT_FALSE(InUse(*driver));
    EXPECT_EQ(car->CurrentDriver, Ref<HitEntity>(player));
    EXPECT_FALSE(car->DummyDriver);
}

// A car that sinks throws its driver out as a ragdoll that stays down, and is left without a driver.
TEST_F(DummyDriver, ACarDeepInWaterThrowsItsDriverOut) {
    AddWater(40.0f, 0.0f, 2.0f);
    const Ref<Driver> driver = SeatedTaxi(Vector3(40.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil([&] { return car->DeepInWater; }, 1.0f));
    engine.RunFrames(2);
    EXPECT_FALSE(InUse(*driver));
    EXPECT_FALSE(car->DummyDriver);
    EXPECT_FALSE(car->CurrentDriver);
    EXPECT_EQ(car->GetVehicleStatus()->Faction, Faction::NoneFaction);
    ASSERT_EQ(Ragdolls().size(), 1u);
    EXPECT_FALSE(Ragdolls().front()->GetComponentInChildren<Game::Enemy::RagdollWakeUper>(true));
}

// Nothing sits in the seat: the ways out do nothing.
TEST_F(DummyDriver, WithoutASeatedModelTheWaysOutDoNothing) {
    const Ref<Driver> driver = SeatedTaxi();
    driver->InitOutOfVehicle(false, nullptr, false);
    engine.RunFrames(2);
    const Ref<HumanoidStatusNPC> leaving = driver->InitedStatusNPC();
    driver->InitOutOfVehicle(true, player, false);
    driver->DropRagdoll(player, Vector3::zero(), true, false, 0.0f);
    engine.RunFrames(2);
    EXPECT_EQ(driver->InitedStatusNPC(), leaving) << "one NPC, the one getting out";
    EXPECT_EQ(traffic->PedestrianCount(), 1);
    EXPECT_TRUE(Ragdolls().empty());
}

}  // namespace
}  // namespace game_test
