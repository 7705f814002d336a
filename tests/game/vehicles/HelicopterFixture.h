#pragma once

#include "content/templates/Helicopter.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "engine/input/VirtualInput.h"
#include "game/character/player/Player.h"
#include "game/vehicles/controllers/HelicopterController.h"
#include "game/vehicles/kinds/DrivableHelicopter.h"
#include "tests/game/vehicles/VehicleFixture.h"

namespace game_test {

// The game's helicopter templates over the vehicles' flat ground and camera.
class HelicopterFixture : public VehicleFixture {
protected:
    using DrivableHelicopter = Game::Vehicle::DrivableHelicopter;
    using HelicopterController = Game::Vehicle::HelicopterController;

    // A pad round the origin, as the helipad in the game: rays against the fixture's kilometre-wide ground
    // are too coarse for the helicopter's 20 cm ground probe.
    HelicopterFixture() {
        content::RegisterHelicopterTemplates();
        AddWall(engine::Vector3(0.0f, -0.5f, 0.0f), engine::Vector3(30.0f, 1.0f, 30.0f), content::layers::SimpleStaticObject);
    }

    ~HelicopterFixture() override {
        for (const char* axis : {"Vertical_Heli", "Vertical", "Horizontal"})
            engine::input::VirtualInput::SetDeviceAxis(axis, 0.0f);
        for (const char* button : {"Fire", "Fire2"})
            engine::input::VirtualInput::SetButtonUp(button);
    }

    // A helicopter from its pool, facing +Z, standing on the ground.
    static engine::Ref<DrivableHelicopter> TakeHelicopter(const engine::Vector3& position = engine::Vector3::zero()) {
        return Pool()
            .GetFromPool(engine::Templates::Get(content::kHelicopterTemplate), position, engine::Quaternion::identity())
            ->GetComponent<DrivableHelicopter>();
    }

    static engine::Ref<HelicopterController> PilotOf(const engine::Ref<DrivableHelicopter>& helicopter) {
        return helicopter->controller.As<HelicopterController>();
    }

    static void Axis(const char* name, float value) { engine::input::VirtualInput::SetDeviceAxis(name, value); }

    // Driven and through the boarding, its rotor at the speed from which it flies.
    engine::Ref<DrivableHelicopter> FlyableHelicopter(
        const engine::Ref<Game::Character::CharacterController::Player>& driver = nullptr) {
        const engine::Ref<DrivableHelicopter> helicopter = TakeHelicopter();
        engine.RunFor(0.5f);
        helicopter->Drive(driver);
        engine.RunFor(HelicopterController::EnterInAnimationLength + 0.1f);
        // It keeps facing +Z: no view to turn after unless a test gives it one.
        PilotOf(helicopter)->cameraTransform = nullptr;
        helicopter->SetCurrentBladesRotateSpeed(PilotOf(helicopter)->AvaibleToFlyBladesRotateSpeed);
        return helicopter;
    }

    // Flown straight up to about `height` metres and left hovering there.
    engine::Ref<DrivableHelicopter> HoveringHelicopter(
        float height, const engine::Ref<Game::Character::CharacterController::Player>& driver = nullptr) {
        const engine::Ref<DrivableHelicopter> helicopter = FlyableHelicopter(driver);
        Axis("Vertical_Heli", 1.0f);
        while (helicopter->transform().position().y < height)
            engine.RunFrames(1);
        Axis("Vertical_Heli", 0.0f);
        helicopter->MainRigidbody()->SetVelocity(engine::Vector3::zero());
        PilotOf(helicopter)->verticalForce = 0.0f;
        engine.RunFrames(1);
        return helicopter;
    }

    // Exactly `count` physics steps more, by whole frames.
    void Steps(int count) {
        const double end = static_cast<double>(engine::Time::fixedTime()) + 0.02 * count - 1e-4;
        while (static_cast<double>(engine::Time::fixedTime()) < end)
            engine.RunFrames(1);
    }
};

}  // namespace game_test
