#pragma once

#include "game/vehicles/kinds/DrivableCar.h"

namespace Game::Vehicle {

// The car form of the player's transformer robot. The transformation puts the player in at once, so it
// has no get-in or get-out animation and always lets the player in; it carries the robot's health, so it
// never refills its status.
class DrivableCarForTransformer : public DrivableCar {
    ENGINE_COMPONENT(DrivableCarForTransformer)

public:
    // Water damage per second to the player at the wheel below the drowning height.
    static constexpr float DamagePerDrow = 10.0f;
    // Metres: the drowning height of this kind, measured at half the car's height.
    static constexpr float waterDepth = -14.0f;

    bool HasExitAnimation() const override { return false; }
    bool HasEnterAnimation() const override { return false; }
    bool IsControlsPlayerAnimations() const override { return true; }
    bool IsAbleToEnter() override { return true; }

    void Init() override;
    void FixedUpdate() override;

private:
    bool PlayerAtTheWheel() const;
};

}  // namespace Game::Vehicle
