#pragma once

#include "engine/core/Ref.h"
#include "game/vehicles/kinds/DrivableTank.h"

namespace PalmoraGame::Vehicle {

// The tank form of the player's transformer robot. Like the car form it is entered at once, always lets the
// player in and carries the robot's health; deep water drains the player's body itself.
class DrivableTankForTransformer : public Game::Vehicle::DrivableTank {
    ENGINE_COMPONENT(DrivableTankForTransformer)

public:
    // Water damage per second to the player's body below the drowning height.
    static constexpr float DamagePerDrow = 50.0f;
    // Metres: the drowning height of this kind, measured at half the tank's height.
    static constexpr float waterDepth = -6.0f;

    engine::Ref<Game::Character::CharacterController::Player> player;

    bool IsControlsPlayerAnimations() const override { return true; }
    bool IsAbleToEnter() override { return true; }

    void Init() override;
    void FixedUpdate() override;

private:
    bool PlayerAtTheWheel() const;
};

}  // namespace PalmoraGame::Vehicle
