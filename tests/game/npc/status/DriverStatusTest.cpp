// The driver-seat status of the player in the game scene's car A.

#include "game/npc/status/DriverStatus.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/scenes/Scenes.h"
#include "content/templates/Players.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/controllers/VehicleController.h"
#include "tests/game/core/scenes/HumanoidInGameSceneFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Character::CharacterController::Player;
using Game::Vehicle::DrivableVehicle;

class DriverStatus : public HumanoidInGameSceneFixture {
protected:
    DriverStatus() {
        auto& interactions = Game::Character::PlayerInteractionsManager::Instance();
        body = interactions.Player().As<Player>();
        // Car A is recognised by its place, an x within 1 m of -6. If no car stood there, carA
        // would stay empty and the lines below would fail.
        for (const Ref<DrivableVehicle>& car : engine::Object::FindObjectsOfType<DrivableVehicle>())
            if (std::abs(car->transform().position().x + 6.0f) < 1.0f)
                carA = car;
        body->transform().SetParent(engine::MakeRef(carA->transform()));
        interactions.InstantEnterVehicle(carA, false);
        // Past the pull onto the entry point, during which nobody can leave.
        engine.RunFor(1.0f);
        // Taken only once the player is seated, because the player holds this status for the
        // length of a ride and lets go of it at the end.
        status = body->InitiatedDriverStatus;
    }

    Ref<Player> body;
    Ref<DrivableVehicle> carA;
    Ref<Game::Enemy::DriverStatus> status;
};

// Armour stops a bullet but not an instant kill, and the transformer form lets even the bullet
// through. Each case sets up the same seat again through Init.
TEST_F(DriverStatus, TheSeatPassesHitsToThePlayerUnlessArmourShieldsIt) {
    struct Case {
        const char* name;
        bool vulnerable;
        bool transformer;
        DamageType type;
        bool hurts;
    };
    const Case cases[] = {
        {"a bullet in an open car", true, false, DamageType::Bullet, true},
        {"a bullet on armour", false, false, DamageType::Bullet, false},
        {"an instant kill on armour", false, false, DamageType::Instant, true},
        {"a bullet on armour, transformer form", false, true, DamageType::Bullet, true},
    };
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->IsPlayer());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refills the health before each case. After the instant kill, the bullet of the last case
        // would otherwise find nothing left to take.
        body->Health.Setup();
        body->IsTransformer = c.transformer;
        status->Init(engine::MakeRef(body->gameObject()), c.vulnerable);
        // Armour is simply the opposite of vulnerable. The transformer case still counts as
        // armoured, although its hit gets through.
        EXPECT_EQ(status->InArmoredVehicle(), !c.vulnerable);
        const float before = body->Health.Current;
        status->OnHit(c.type, nullptr, 10.0f, Vector3::zero(), Vector3::forward(), 0.0f);
        // Compares only whether health fell, since the size of the loss differs between a bullet
        // and an instant kill.
        EXPECT_EQ(body->Health.Current < before, c.hurts);
        body->IsTransformer = false;
    }
}

TEST_F(DriverStatus, ItsDeathEndsTheRideAndGoesBackToThePool) {
    ASSERT_TRUE(status);
    // Calls the death handler directly, without dealing damage, and then gives the exit half a
    // second to complete.
    status->OnDie();
    engine.RunFor(0.5f);
    EXPECT_FALSE(Game::Character::PlayerInteractionsManager::Instance().inVehicle);
    // Both ends of the link must be cleared: the player's reference to the seat status and the
    // car's reference to its controller.
    EXPECT_FALSE(body->InitiatedDriverStatus);
    EXPECT_FALSE(carA->controller);
}

}  // namespace
}  // namespace game_test
