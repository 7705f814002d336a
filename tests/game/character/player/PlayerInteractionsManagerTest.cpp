// Getting in and out of the game scene's parked cars with the humanoid body.

#include "game/character/player/PlayerInteractionsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/scenes/Scenes.h"
#include "content/templates/Players.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/input/VirtualInput.h"
#include "game/character/player/CharacterSensor.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerDieManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/character/ragdoll/RagdollWakeUper.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/status/DriverStatus.h"
#include "game/ui/log/InGameLogManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/controllers/VehicleController.h"
#include "game/vehicles/kinds/DrivableTank.h"
#include "tests/game/core/scenes/HumanoidInGameSceneFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Character::CharacterController::Player;
using Game::Vehicle::DrivableVehicle;

// Shares its name with the game class under test, which is why that one is spelled with its full
// namespace here. The members are public because the free function ExpectOneDeathInAFastCar uses
// them.
class PlayerInteractionsManager : public HumanoidInGameSceneFixture {
public:
    PlayerInteractionsManager() {
        interactions = &Game::Character::PlayerInteractionsManager::Instance();
    }
    // The axis is static state that outlives the scene, and a test may end with the stick still
    // held, so it is released here for the next one.
    ~PlayerInteractionsManager() override {
        engine::input::VirtualInput::SetDeviceAxis("Vertical", 0.0f);
    }

    // Finds a car by its parking place in the row at z = -30, within 1 m on both axes: CarAt(-6)
    // takes x between -7 and -5. A car that has been moved away is no longer found, and the result
    // is then null.
    static Ref<DrivableVehicle> CarAt(float x) {
        for (const Ref<DrivableVehicle>& car : engine::Object::FindObjectsOfType<DrivableVehicle>()) {
            if (std::abs(car->transform().position().x - x) < 1.0f &&
                std::abs(car->transform().position().z + 30.0f) < 1.0f)
                return car;
        }
        return nullptr;
    }

    // Looked up on each call, since SwitchPlayer puts another body in place and a stored reference
    // would go on naming the old one.
    Ref<Player> Body() const { return interactions->Player().As<Player>(); }

    // The body stands a step from the car's driver's door.
    void StandByDoor(const DrivableVehicle& car) {
        const Vector3 door = car.VehiclePoints.EnterFromPositions.front()->position();
        // The direction from the car's centre to the door points outwards, so the body ends 1 m
        // beyond the door and not inside the car.
        Body()->transform().SetPosition(door + (door - car.transform().position()).normalized() * 1.0f);
        // Gives the body's sensor time to notice the car and make it a candidate before a test
        // asks to get in.
        engine.RunFor(0.5f);
    }

    // Car A seated at once on the straight, as the transformation seats its body.
    Ref<DrivableVehicle> SeatInCarA() {
        // The car is remembered because the move below takes it to z = -40, where CarAt would miss
        // it on a second call. The exits test calls this once for each of its rows.
        if (!carA)
            carA = CarAt(-6.0f);
        const Ref<DrivableVehicle> car = carA;
        // The yaw of 90 degrees lays the car along the x axis, so a velocity along
        // Vector3::right() runs straight ahead. Setting the whole pose also undoes whatever an
        // earlier row did to the car's position.
        car->transform().SetPositionAndRotation(Vector3(-10.0f, 0.0f, -40.0f),
                                                engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
        engine.RunFor(0.2f);
        // The instant entry expects the caller to have parented the body to the car, and each
        // direct call in these tests does so first.
        Body()->transform().SetParent(engine::MakeRef(car->transform()));
        interactions->InstantEnterVehicle(car, false);
        engine.RunFor(0.5f);
        return car;
    }

    // Also false when there is no ragdoll at all, so a test that expects false must first assert
    // that a ragdoll exists.
    static bool RagdollCanWakeUp(const Player& body) {
        return body.CurrentRagdoll() &&
               body.CurrentRagdoll()->GetComponentInChildren<Game::Enemy::RagdollWakeUper>(true);
    }

    Game::Character::PlayerInteractionsManager* interactions = nullptr;
    Ref<DrivableVehicle> carA;
};

TEST_F(PlayerInteractionsManager, TheInstantEntryAndExitSeatTheBodyAndPutItBackOnFoot) {
    const Ref<DrivableVehicle> car = CarAt(-6.0f);
    ASSERT_TRUE(car);
    const Ref<Player> body = Body();
    ASSERT_TRUE(body);
    body->transform().SetParent(engine::MakeRef(car->transform()));
    interactions->InstantEnterVehicle(car, false);
    engine.RunFor(0.5f);
    EXPECT_TRUE(interactions->inVehicle);
    EXPECT_FALSE(interactions->ForceEnter());
    EXPECT_TRUE(car->controller);
    EXPECT_FALSE(body->enabled());
    // While the body is disabled in the seat, the driver status stands in for it as the car's
    // current driver, marked as the player's.
    ASSERT_TRUE(body->InitiatedDriverStatus);
    EXPECT_TRUE(body->InitiatedDriverStatus->IsPlayer());
    EXPECT_EQ(car->CurrentDriver, body->InitiatedDriverStatus.As<HitEntity>());

    EXPECT_EQ(interactions->InstantExitVehicle(false), car);
    engine.RunFor(3.0f);
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_FALSE(car->controller);
    EXPECT_TRUE(body->enabled());
    EXPECT_FALSE(body->transform().parent());
    EXPECT_FALSE(body->InitiatedDriverStatus) << "the seat status went back to its pool";
}

// A pool of seats at its limit (every seat taken by something else) leaves the player driving without one.
TEST_F(PlayerInteractionsManager, WithEverySeatOfThePoolTakenTheBodyStillGetsInAndOut) {
    const Ref<DrivableVehicle> car = CarAt(-6.0f);
    ASSERT_TRUE(car);
    const Ref<Player> body = Body();
    ASSERT_TRUE(body && body->DriverStatusPrefab);
    auto& pool = Game::GlobalComponent::PoolManager::Instance();
    std::vector<Ref<engine::GameObject>> taken;
    // Takes instances until the pool has none left to give, which TryGetFromPool reports with an
    // empty reference. They are kept in a list so that they can be handed back.
    while (const Ref<engine::GameObject> seat = pool.TryGetFromPool(body->DriverStatusPrefab))
        taken.push_back(seat);
    // If nothing could be taken, the pool was not brought to its limit by this loop and the rest
    // would prove nothing.
    ASSERT_FALSE(taken.empty());
    body->transform().SetParent(engine::MakeRef(car->transform()));
    interactions->InstantEnterVehicle(car, false);
    engine.RunFor(0.5f);
    EXPECT_TRUE(interactions->inVehicle);
    EXPECT_TRUE(car->controller);
    EXPECT_FALSE(body->InitiatedDriverStatus) << "no seat to take the hits";
    EXPECT_EQ(interactions->InstantExitVehicle(false), car);
    engine.RunFor(3.0f);
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_TRUE(body->enabled());
    for (const Ref<engine::GameObject>& seat : taken)
        pool.ReturnToPool(seat);
}

// A drive needs its controller and the car's cabin part: with either pool at its limit the use key walks the
// body to the door and leaves it there on foot, the car parked as it was; once one is back the key works.
class PlayerInteractionsManagerAtAFullPool : public PlayerInteractionsManager,
                                             public ::testing::WithParamInterface<bool> {};

TEST_P(PlayerInteractionsManagerAtAFullPool, TheBodyStaysOnFootUntilOneIsBack) {
    const Ref<DrivableVehicle> car = CarAt(-6.0f);
    ASSERT_TRUE(car && car->VehicleControllerPrefab && car->VehicleSpecificPrefab && car->SimpleModel);
    auto& pool = Game::GlobalComponent::PoolManager::Instance();
    const auto pressUse = [this] {
        engine::input::VirtualInput::SetButtonDown("Action");
        engine.RunFor(0.1f);
        engine::input::VirtualInput::SetButtonUp("Action");
    };
    // The parameter picks the pool to drain: true for the controller, false for the cabin part.
    // Bool() below supplies both, so each missing piece is tried alone while the other is
    // available.
    const Ref<engine::GameObject> full =
        GetParam() ? car->VehicleControllerPrefab : Ref<engine::GameObject>(car->VehicleSpecificPrefab->gameObject());
    std::vector<Ref<engine::GameObject>> taken;
    while (const Ref<engine::GameObject> instance = pool.TryGetFromPool(full))
        taken.push_back(instance);
    StandByDoor(*car);
    pressUse();
    // The walk starts even though the pool is drained. The refusal comes only when the body is
    // about to be seated, so the checks wait the same 6 s that a successful boarding is given.
    ASSERT_TRUE(Body()->MoveToCar);
    engine.RunFor(6.0f);
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_FALSE(car->controller);
    EXPECT_TRUE(Body()->enabled());
    EXPECT_FALSE(Body()->transform().parent());
    EXPECT_TRUE(car->SimpleModel->activeSelf()) << "the parked model still shows";
    // An empty reference here means that the failed attempt left no driver behind in the car.
    EXPECT_EQ(car->CurrentDriver, Ref<HitEntity>());

    for (const Ref<engine::GameObject>& instance : taken)
        pool.ReturnToPool(instance);
    // The body still stands at the door after the refusal, so a second press is enough and it need
    // not be placed again.
    pressUse();
    engine.RunFor(6.0f);
    EXPECT_TRUE(interactions->inVehicle);
    EXPECT_TRUE(car->controller);
}

INSTANTIATE_TEST_SUITE_P(ControllersOrCabins, PlayerInteractionsManagerAtAFullPool, ::testing::Bool());

TEST_F(PlayerInteractionsManager, TheUseKeyWalksTheBodyIntoCarAAndOutAgain) {
    const Ref<DrivableVehicle> car = CarAt(-6.0f);
    ASSERT_TRUE(car);
    StandByDoor(*car);
    EXPECT_EQ(interactions->LastDrivableVehicle, car);
    ASSERT_TRUE(interactions->GetInVehicleButton);
    EXPECT_TRUE(interactions->GetInVehicleButton->activeSelf()) << "the get-in button is offered";
    engine::input::VirtualInput::SetButtonDown("Action");
    engine.RunFor(0.1f);
    engine::input::VirtualInput::SetButtonUp("Action");
    // The key may already have seated the body after 0.1 s if the walk was very short, so either
    // state is accepted.
    EXPECT_TRUE(Body()->MoveToCar || interactions->inVehicle);
    engine.RunFor(6.0f);
    ASSERT_TRUE(interactions->inVehicle);
    EXPECT_TRUE(car->controller);
    EXPECT_EQ(Body()->transform().parent().Get(), &car->transform());
    // The body got in at some point during the 6 s above, so 5 s more are enough for the get-out
    // button's delay whenever that was.
    engine.RunFor(5.0f);
    EXPECT_TRUE(interactions->sitInVehicle) << "the seat blend ran";
    EXPECT_TRUE(interactions->GetOutVehicleButton->activeInHierarchy()) << "5 s after getting in";

    // The same key now gets the body out, because it is seated.
    engine::input::VirtualInput::SetButtonDown("Action");
    engine.RunFor(0.1f);
    engine::input::VirtualInput::SetButtonUp("Action");
    engine.RunFor(3.0f);
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_FALSE(car->controller);
    EXPECT_TRUE(Body()->enabled()) << "the body has its control back after climbing out";
    EXPECT_FALSE(Body()->transform().parent());
    EXPECT_LT(Vector3::Distance(Body()->transform().position(), car->transform().position()), 4.0f);
}

// The exits by the button: where the body ends and what the car does.
TEST_F(PlayerInteractionsManager, TheExitsByTheButtonStepOutJumpOutOrPutTheBodyDown) {
    // Speed is in m/s and lift in metres. The field outAtOnce means that the body has left the
    // car's hierarchy before another frame runs. When carStops is false the car's speed is simply
    // not checked.
    struct Case {
        const char* name;
        float speed;
        bool deepWater;
        float lift;
        bool jumps;
        bool outAtOnce;
        bool carStops;
    };
    // The jump begins at 15 m/s inclusive: 14.99 still steps out and stops the car, while 15.0
    // jumps. Deep water and wheels off the ground put the body down at once, without a climb or a
    // jump.
    const Case cases[] = {
        {"button at 14 m/s", 14.0f, false, 0.0f, false, false, true},
        {"button just under 15 m/s", 14.99f, false, 0.0f, false, false, true},
        {"jump at exactly 15 m/s", 15.0f, false, 0.0f, true, false, false},
        {"deep water", 0.0f, true, 0.0f, false, true, false},
        {"wheels off the ground", 0.0f, false, 3.0f, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<DrivableVehicle> car = SeatInCarA();
        ASSERT_TRUE(interactions->inVehicle);
        const Ref<Player> body = Body();
        const Ref<engine::physics::Rigidbody> rigidbody = car->MainRigidbody();
        if (c.lift > 0.0f) {
            car->transform().SetPosition(car->transform().position() + Vector3::up() * c.lift);
            // Kinematic, so the car hangs 3 m up through the half second below instead of dropping
            // back onto its wheels before the exit.
            rigidbody->isKinematic = true;
            engine.RunFor(0.5f);
        }
        // Along the straight's axis, so the speed the exit reads is the row's to the last bit.
        rigidbody->SetVelocity(Vector3::right() * c.speed);
        // No frame runs between setting the speed and this flag and the exit, so physics cannot
        // slow the car: a row at exactly 15.0 would otherwise slip under the limit.
        car->DeepInWater = c.deepWater;
        interactions->GetOutFromVehicle(false);
        EXPECT_FALSE(interactions->inVehicle);
        // Read before the next frame: a jump or a normal climb still has the body parented to the
        // car, and only the two rows with outAtOnce have released it.
        EXPECT_EQ(body->IsJumpingOut(), c.jumps);
        EXPECT_EQ(!body->transform().parent(), c.outAtOnce);
        if (c.carStops) {
            EXPECT_LT(rigidbody->velocity().magnitude(), 0.01f);
        }
        // After 2 s every kind of exit has released the body, and only the jump has turned it into
        // a ragdoll.
        engine.RunFor(2.0f);
        EXPECT_FALSE(body->transform().parent());
        EXPECT_EQ(static_cast<bool>(body->CurrentRagdoll()), c.jumps);
        if (c.jumps) {
            EXPECT_TRUE(RagdollCanWakeUp(*body)) << "the jump ends as a ragdoll that gets up";
        }
        // Leaves time for the ragdoll to get up, so that the next row seats a body that is back on
        // its feet.
        engine.RunFor(6.0f);
        // The rows share one car, so what this row changed is undone before the next. A controller
        // still on the car would spoil that row, hence the assert that ends the test.
        rigidbody->isKinematic = false;
        car->DeepInWater = false;
        ASSERT_FALSE(car->controller);
    }
}

// A death at the wheel of a car at 20 m/s goes one way, whether the body is hit dead or its seat dies:
// one death sequence, one jump out, and a ragdoll that stays down.
void ExpectOneDeathInAFastCar(PlayerInteractionsManager& test, engine::Engine& engine, bool bySeat) {
    const Ref<DrivableVehicle> car = test.SeatInCarA();
    const Ref<Player> body = test.Body();
    auto* deaths = Game::Character::CharacterController::PlayerDieManager::Instance();
    ASSERT_TRUE(deaths);
    // Without a loader the death sequence cannot reload the scene and take the car and the body
    // away during the checks.
    deaths->LoadSceneController = nullptr;
    int died = 0;
    deaths->PlayerDiedEvent.Add([&died](float) { ++died; });
    // At 20 m/s the car is above the 15 m/s limit, so leaving it has to be a jump.
    car->MainRigidbody()->SetVelocity(car->transform().forward() * 20.0f);
    // The two ways in: either the seat's status dies on its own, or the body takes a hit of twice
    // its full health. The expectations below are the same for both.
    if (bySeat) {
        ASSERT_TRUE(body->InitiatedDriverStatus);
        body->InitiatedDriverStatus->OnDie();
    } else {
        body->OnHit(DamageType::Bullet, nullptr, 2.0f * body->Health.Max, {}, {}, 0.0f);
    }
    EXPECT_TRUE(body->IsDead());
    EXPECT_EQ(died, 1) << "one death sequence";
    EXPECT_FALSE(test.interactions->inVehicle);
    EXPECT_TRUE(body->IsJumpingOut());
    engine.RunFor(2.0f);
    // Counted again after 2 s, since a second death could also come late, when the jump ends or
    // the ragdoll appears.
    EXPECT_EQ(died, 1);
    EXPECT_FALSE(car->controller);
    // Asserted first because RagdollCanWakeUp would also answer false with no ragdoll, and the
    // next check would then pass for the wrong reason.
    ASSERT_TRUE(body->CurrentRagdoll());
    EXPECT_FALSE(PlayerInteractionsManager::RagdollCanWakeUp(*body));
}

TEST_F(PlayerInteractionsManager, ALethalHitAtTheWheelOfAFastCarIsOneDeathWithOneJumpThatStaysDown) {
    ExpectOneDeathInAFastCar(*this, engine, false);
}

TEST_F(PlayerInteractionsManager, TheSeatsDeathAtTheWheelOfAFastCarIsTheSameOneDeath) {
    ExpectOneDeathInAFastCar(*this, engine, true);
}

// Car B's door opens onto the bay wall: the walk cannot end at it, so after 10 s the body is put in at once.
TEST_F(PlayerInteractionsManager, CarBsBlockedDoorGivesTheInstantEntryAfterTenSeconds) {
    const Ref<DrivableVehicle> car = CarAt(6.0f);
    ASSERT_TRUE(car);
    StandByDoor(*car);
    ASSERT_EQ(interactions->LastDrivableVehicle, car);
    interactions->GetIntoVehicle();
    ASSERT_TRUE(Body()->MoveToCar);
    // The two waits lie on either side of the 10 s limit: at 9 s the body must still be on foot,
    // and at 9 + 1.5 = 10.5 s it must be seated.
    engine.RunFor(9.0f);
    EXPECT_FALSE(interactions->inVehicle) << "still walking at 9 s";
    engine.RunFor(1.5f);
    EXPECT_TRUE(interactions->inVehicle);
    // The walk's clock is back at zero, so a later walk does not begin with this one's time.
    EXPECT_EQ(Body()->MoveToCarTime(), 0.0f);
    EXPECT_TRUE(car->controller);
}

// A walk cancelled by the stick after 9 s: the next walk has its full 10 s again.
TEST_F(PlayerInteractionsManager, ACancelledWalkLeavesTheNextOneItsWholeTime) {
    const Ref<DrivableVehicle> car = CarAt(6.0f);
    StandByDoor(*car);
    interactions->GetIntoVehicle();
    engine.RunFor(9.0f);
    engine::input::VirtualInput::SetDeviceAxis("Vertical", -1.0f);
    engine.RunFor(0.1f);
    engine::input::VirtualInput::SetDeviceAxis("Vertical", 0.0f);
    EXPECT_FALSE(Body()->MoveToCar);
    // The body has moved during the first walk and the pull on the stick, so it is put back beside
    // the door for a fresh start.
    StandByDoor(*car);
    interactions->GetIntoVehicle();
    ASSERT_TRUE(Body()->MoveToCar);
    // Had the clock kept the 9 s of the first walk, it would pass 10 s within these 2 s (9 + 2 =
    // 11) and seat the body at once.
    engine.RunFor(2.0f);
    EXPECT_FALSE(interactions->inVehicle) << "no leftover time from the cancelled walk";
}

// A car that went back to its pool is dropped from the candidates at the next choice.
TEST_F(PlayerInteractionsManager, AVanishedCandidateIsDroppedAtTheNextChoice) {
    const Ref<DrivableVehicle> car = CarAt(-6.0f);
    StandByDoor(*car);
    ASSERT_FALSE(interactions->NearestVehicles().empty());
    // Deactivating the car stands for its return to the pool. The object still exists, so the
    // candidate list has to notice that it is inactive.
    car->gameObject().SetActive(false);
    engine.RunFor(0.2f);
    const auto& candidates = interactions->NearestVehicles();
    EXPECT_EQ(std::find(candidates.begin(), candidates.end(), car), candidates.end());
}

// A seated body rides along at 30 m/s.
TEST_F(PlayerInteractionsManager, ASeatedBodyStaysSeatedAtThirtyMetresASecond) {
    const Ref<DrivableVehicle> car = SeatInCarA();
    engine::input::VirtualInput::SetDeviceAxis("Vertical", 1.0f);
    // The speed is given directly, with the throttle held so that the car does not coast down:
    // after half a second it must still exceed 28 m/s for the seat check to mean anything.
    car->MainRigidbody()->SetVelocity(car->transform().forward() * 30.0f);
    engine.RunFor(0.5f);
    EXPECT_GT(car->MainRigidbody()->velocity().magnitude(), 28.0f);
    EXPECT_TRUE(interactions->inVehicle);
    EXPECT_EQ(Body()->transform().parent().Get(), &car->transform());
    EXPECT_LT(Vector3::Distance(Body()->transform().position(), car->transform().position()), 3.0f);
}

// The robot's bodies sense the cars beside them as the humanoid body does, but are offered no get-in button:
// their way into a car is the transformation.
TEST_F(PlayerInteractionsManager, TheRobotSensesACarBesideItButIsOfferedNoGetInButton) {
    // From here on Body() returns the robot, because the manager has replaced the humanoid.
    Game::Character::CharacterController::PlayerManager::Instance().SwitchPlayer(
        engine::Templates::Get(content::kPlayerRobotTemplate));
    engine.RunFor(0.5f);
    ASSERT_TRUE(Body()->IsTransformer);
    ASSERT_TRUE(Body()->CharacterSensor);
    const Ref<DrivableVehicle> car = CarAt(-6.0f);
    StandByDoor(*car);
    const auto& candidates = interactions->NearestVehicles();
    // The car must be among the candidates, which shows that the hidden button below is due to the
    // kind of body and not to an unnoticed car.
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), car), candidates.end());
    engine.RunFor(0.5f);
    EXPECT_FALSE(interactions->GetInVehicleButton->activeInHierarchy());
}

// The buttons a car's exit puts off come due after the body has changed into the robot: the robot's corner
// keeps its transformation button alone.
TEST_F(PlayerInteractionsManager, TheButtonsPutOffByAnExitOfferNoGetInButtonToTheRobotTakenMeanwhile) {
    SeatInCarA();
    engine.RunFor(2.0f);
    interactions->GetOutFromVehicle(false);
    engine.RunFor(1.0f);
    ASSERT_FALSE(interactions->inVehicle);
    // The change comes 1 s after the exit, while the buttons are still pending, and the 6 s that
    // follow let them come due with the robot in place.
    Game::Character::CharacterController::PlayerManager::Instance().SwitchPlayer(
        engine::Templates::Get(content::kPlayerRobotTemplate));
    engine.RunFor(0.5f);
    ASSERT_TRUE(Body()->IsTransformer);
    engine.RunFor(6.0f);
    EXPECT_FALSE(interactions->GetInVehicleButton->activeInHierarchy());
}

// The log names the model the body sits in; a vehicle of no listed model (the tank) gets no line at all.
TEST_F(PlayerInteractionsManager, TheLogNamesTheCarSatInAndNothingForTheTank) {
    const auto* log = engine::Object::FindObjectOfType<Game::GlobalComponent::InGameLogManager>().Get();
    ASSERT_TRUE(log);
    // Gathers a fresh copy of the texts on each call, from the waiting and the shown lines alike,
    // since a message may be in either list when the test looks. Empty references are skipped.
    const auto lines = [log] {
        std::vector<std::string> texts;
        for (const auto* list : {&log->WaitingLines(), &log->ShownLines()})
            for (const auto& line : *list)
                if (line)
                    texts.push_back(line->text());
        return texts;
    };
    const auto has = [](const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    SeatInCarA();
    EXPECT_TRUE(has(lines(), "Cervo"));
    // The body has to be out of the car before it can be seated in the tank.
    interactions->InstantExitVehicle(false);
    engine.RunFor(1.0f);

    const auto tanks = engine::Object::FindObjectsOfType<Game::Vehicle::DrivableTank>();
    ASSERT_FALSE(tanks.empty());
    const Ref<DrivableVehicle> tank = tanks.front();
    Body()->transform().SetParent(engine::MakeRef(tank->transform()));
    interactions->InstantEnterVehicle(tank, false);
    engine.RunFor(0.2f);
    // Without this the check below would also pass if the body had never got into the tank.
    ASSERT_TRUE(interactions->inVehicle);
    // Looks for the text None and not for an empty log, because the car's own line may still be
    // listed.
    EXPECT_FALSE(has(lines(), "None"));
}

}  // namespace
}  // namespace game_test
