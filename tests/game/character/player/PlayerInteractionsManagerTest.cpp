// Getting in and out of the game scene's parked cars with the humanoid body.

#include "game/character/player/PlayerInteractionsManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/scenes/Scenes.h"
#include "content/templates/Players.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/input/VirtualInput.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerManager.h"
#include "game/npc/status/DriverStatus.h"
#include "game/ui/log/InGameLogManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/controllers/VehicleController.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Character::PlayerInteractionsManager;
using Game::Character::CharacterController::Player;
using Game::Vehicle::DrivableVehicle;

class PlayerInteractionsManagerTest : public SaveStoreFixture {
protected:
    PlayerInteractionsManagerTest() {
        content::RegisterScenes();
        engine::SceneManager::LoadScene("Game");
        engine.RunFor(1.0f);
        Game::Character::CharacterController::PlayerManager::Instance().SwitchPlayer(
            engine::Templates::Get(content::kPlayerHumanoidTemplate));
        engine.RunFor(0.5f);
        interactions = &PlayerInteractionsManager::Instance();
    }
    ~PlayerInteractionsManagerTest() override {
        engine::input::VirtualInput::SetDeviceAxis("Vertical", 0.0f);
    }

    static Ref<DrivableVehicle> CarAt(float x) {
        for (const Ref<DrivableVehicle>& car : engine::Object::FindObjectsOfType<DrivableVehicle>()) {
            if (std::abs(car->transform().position().x - x) < 1.0f &&
                std::abs(car->transform().position().z + 30.0f) < 1.0f)
                return car;
        }
        return nullptr;
    }

    Ref<Player> Body() const { return interactions->Player().As<Player>(); }

    // The body stands a step from the car's driver's door.
    void StandByDoor(const DrivableVehicle& car) {
        const Vector3 door = car.VehiclePoints.EnterFromPositions.front()->position();
        Body()->transform().SetPosition(door + (door - car.transform().position()).normalized() * 1.0f);
        engine.RunFor(0.5f);
    }

    PlayerInteractionsManager* interactions = nullptr;
};

TEST_F(PlayerInteractionsManagerTest, TheInstantEntryAndExitSeatTheBodyAndPutItBackOnFoot) {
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

TEST_F(PlayerInteractionsManagerTest, TheUseKeyWalksTheBodyIntoCarAAndOutAgain) {
    const Ref<DrivableVehicle> car = CarAt(-6.0f);
    ASSERT_TRUE(car);
    StandByDoor(*car);
    EXPECT_EQ(interactions->LastDrivableVehicle, car);
    ASSERT_TRUE(interactions->GetInVehicleButton);
    EXPECT_TRUE(interactions->GetInVehicleButton->activeSelf()) << "the get-in button is offered";
    engine::input::VirtualInput::SetButtonDown("Action");
    engine.RunFor(0.1f);
    engine::input::VirtualInput::SetButtonUp("Action");
    EXPECT_TRUE(Body()->MoveToCar || interactions->inVehicle);
    engine.RunFor(6.0f);
    ASSERT_TRUE(interactions->inVehicle);
    EXPECT_TRUE(car->controller);
    EXPECT_EQ(Body()->transform().parent().Get(), &car->transform());
    engine.RunFor(5.0f);
    EXPECT_TRUE(interactions->sitInVehicle) << "the seat blend ran";
    EXPECT_TRUE(interactions->GetOutVehicleButton->activeInHierarchy()) << "5 s after getting in";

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

}  // namespace
}  // namespace game_test
