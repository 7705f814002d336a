#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "content/scenes/Scenes.h"
#include "content/scenes/TwoWheelers.h"
#include "content/templates/Players.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "engine/input/VirtualInput.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/drivers/DummyDriver.h"
#include "game/vehicles/kinds/DrivableBike.h"
#include "game/vehicles/kinds/DrivableMotorcycle.h"
#include "tests/game/core/scenes/HumanoidInGameSceneFixture.h"

namespace game_test {

// The game scene with the humanoid body, which rides the two-wheelers beside the car park.
class TwoWheelerFixture : public HumanoidInGameSceneFixture {
protected:
    TwoWheelerFixture() {
        interactions = &Game::Character::PlayerInteractionsManager::Instance();
        // The controllers are tried on the bare motorbike; its rider is the scene's and the playthrough's.
        if (const auto motorbike = Motorbike(); motorbike && motorbike->DummyDriver)
            Pool().ReturnToPool(engine::MakeRef(motorbike->DummyDriver->gameObject()));
        engine.RunFor(0.1f);
    }
    ~TwoWheelerFixture() override {
        for (const char* axis : {"Vertical", "Horizontal", "Lean"})
            engine::input::VirtualInput::SetDeviceAxis(axis, 0.0f);
    }

    template <class Kind>
    static engine::Ref<Kind> KindAt(float x) {
        for (const engine::Ref<Kind>& vehicle : engine::Object::FindObjectsOfType<Kind>()) {
            const engine::Vector3 at = vehicle->transform().position();
            if (std::abs(at.x - x) < 1.5f && std::abs(at.z - content::yard::kTwoWheelersZ) < 1.5f)
                return vehicle;
        }
        return nullptr;
    }
    static engine::Ref<Game::Vehicle::DrivableMotorcycle> Motorbike() {
        return KindAt<Game::Vehicle::DrivableMotorcycle>(content::yard::kMotorbikeX);
    }
    static engine::Ref<Game::Vehicle::DrivableBike> Bicycle() {
        return KindAt<Game::Vehicle::DrivableBike>(content::yard::kBicycleX);
    }

    engine::Ref<Game::Character::CharacterController::Player> Body() const {
        return interactions->Player().As<Game::Character::CharacterController::Player>();
    }

    void PressUse() {
        engine::input::VirtualInput::SetButtonDown("Action");
        engine.RunFor(0.1f);
        engine::input::VirtualInput::SetButtonUp("Action");
    }

    // The body beside the vehicle's first entry point, the get-in button offered, and the use key: the body
    // walks on and mounts. Runs until the rider may act.
    void Mount(const engine::Ref<Game::Vehicle::DrivableVehicle>& vehicle, float settle = 5.0f) {
        const engine::Vector3 entry = vehicle->VehiclePoints.EnterFromPositions.front()->position();
        Body()->transform().SetPosition(entry + (entry - vehicle->transform().position()).normalized() * 1.0f);
        engine.RunFor(0.5f);
        PressUse();
        engine.RunFor(settle);
    }

    // Seated at once from beside the vehicle, as the walk's end seats the body.
    void Ride(const engine::Ref<Game::Vehicle::DrivableVehicle>& vehicle, float settle = 1.0f) {
        Body()->transform().SetPosition(vehicle->VehiclePoints.EnterFromPositions.front()->position());
        interactions->LastDrivableVehicle = vehicle;
        interactions->InteractionWithVehicle();
        engine.RunFor(settle);
    }

    static Game::GlobalComponent::PoolManager& Pool() { return Game::GlobalComponent::PoolManager::Instance(); }

    static void Axis(const char* name, float value) { engine::input::VirtualInput::SetDeviceAxis(name, value); }

    Game::Character::PlayerInteractionsManager* interactions = nullptr;
};

}  // namespace game_test
