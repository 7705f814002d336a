#pragma once

#include "engine/core/Vector3.h"
#include "game/camera/modes/CollidingCameraMode.h"

namespace Game::Character::Modes {

// After the player dies: the camera circles slowly around the body, looking down at a fixed angle, at the
// distance it had when the mode became current, pulled in when something is in the way.
class DeadCameraMode : public CollidingCameraMode {
    ENGINE_COMPONENT(DeadCameraMode)
public:
    Modes::Type Type() const override { return Modes::Type::Dead; }
    void Init() override;
    // Keeps the preset as it is: only the distance is taken from where the camera stands.
    void OnActivate() override;
    void PostUpdate() override;

    float rotX = 0.0f;   // yaw, radians
    float rotY = 0.0f;   // pitch, radians, positive looking up
    float angle = 0.0f;  // yaw step of this frame, radians

private:
    void UpdateFOV();
    void RotateCamera();
    void UpdateCollision();
    void UpdateDir();
    engine::Vector3 GetOffsetPos() const;
};

}  // namespace Game::Character::Modes
