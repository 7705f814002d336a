#pragma once

#include "game/camera/modes/VehicleCameraMode.h"

namespace Game::GlobalComponent {

// Follows the player while gliding and in rope flight: the vehicle chase camera for a body that moves in
// three dimensions. Its pitch comes from the direction of movement, and the velocity is measured each
// physics step from the followed point.
class FlyCameraMode : public VehicleCameraMode {
    ENGINE_COMPONENT(FlyCameraMode)
public:
    Character::Modes::Type Type() const override { return Character::Modes::Type::Fly; }
    void GameUpdate() override;
    void FixedStepUpdate() override;

protected:
    // Rebuilt on every activation, so live preset changes do not outlast a flight.
    engine::Ref<Character::Config::Config> TakeConfig() override;
    // The pitch of the filtered velocity; level when the body stands still.
    float DefaultPitch() const override;
    void UpdateDir() override;

private:
    void MeasureFollowedVelocity();
};

}  // namespace Game::GlobalComponent
