/*
 * Lets tests play the yard's tank through the game's own input. The constructor finds the
 * interactions manager and the tank, GetIn and GetOut press the use key, and Drive sets the axes
 * for the frames that follow. Virtual input is static and outlives the fixture, so the destructor
 * puts back the axes and the Fire button.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "content/scenes/Scenes.h"
#include "content/scenes/TankYard.h"
#include "content/templates/Players.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/input/VirtualInput.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/vehicles/controllers/TankController.h"
#include "game/vehicles/guns/TankGunController.h"
#include "game/vehicles/kinds/DrivableTank.h"
#include "tests/game/core/scenes/HumanoidInGameSceneFixture.h"

namespace game_test {

// The game scene with the humanoid body for the player, and the yard's tank.
class TankFixture : public HumanoidInGameSceneFixture {
protected:
    TankFixture() {
        interactions = &Game::Character::PlayerInteractionsManager::Instance();
        tank = YardTank();
    }
    ~TankFixture() override {
        engine::input::VirtualInput::SetDeviceAxis("Vertical", 0.0f);
        engine::input::VirtualInput::SetDeviceAxis("Horizontal", 0.0f);
        engine::input::VirtualInput::SetButtonUp("Fire");
    }

    static engine::Ref<Game::Vehicle::DrivableTank> YardTank() {
        for (const auto& found : engine::Object::FindObjectsOfType<Game::Vehicle::DrivableTank>()) {
            // Anything under 2 m from the spot counts, so the tank need not stand on it exactly;
            // with no match the result is null.
            if (engine::Vector3::Distance(found->transform().position(), content::yard::kTankSpot) < 2.0f)
                return found;
        }
        return nullptr;
    }

    engine::Ref<Game::Character::CharacterController::Player> Body() const {
        return interactions->Player().As<Game::Character::CharacterController::Player>();
    }

    engine::Ref<Game::Vehicle::TankController> Controller() const {
        return tank->controller.As<Game::Vehicle::TankController>();
    }

    void Press(const char* button) {
        engine::input::VirtualInput::SetButtonDown(button);
        // Held while frames run so that the game can see it down; the release shows only once the
        // caller runs more.
        engine.RunFor(0.1f);
        engine::input::VirtualInput::SetButtonUp(button);
    }

    // The body steps up beside the tank's left track and takes it with the use key.
    void GetIn() {
        const engine::Transform& at = tank->transform();
        // Minus right is the left side: for a tank at x = 10 facing +Z, the body lands at x = 7.
        Body()->transform().SetPosition(at.position() - at.right() * 3.0f);
        engine.RunFor(0.5f);
        Press("Action");
        engine.RunFor(0.5f);
    }

    void GetOut() {
        // The same key gets in and out, so call this only with the body seated.
        Press("Action");
        engine.RunFor(0.5f);
    }

    // The axes keep these values until the next call, and the caller has to run the engine for
    // them to act.
    static void Drive(float throttle, float steer) {
        engine::input::VirtualInput::SetDeviceAxis("Vertical", throttle);
        engine::input::VirtualInput::SetDeviceAxis("Horizontal", steer);
    }

    Game::Character::PlayerInteractionsManager* interactions = nullptr;
    engine::Ref<Game::Vehicle::DrivableTank> tank;
};

}  // namespace game_test
