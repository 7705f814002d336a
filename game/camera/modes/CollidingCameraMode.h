#pragma once

#include "engine/core/Vector3.h"
#include "game/camera/modes/CameraMode.h"

namespace Game::Character::Modes {

// A camera mode that keeps its camera clear of walls: the one place where such modes put their questions to
// the camera collision and read its smoothing speeds.
class CollidingCameraMode : public CameraMode {
protected:
    CollidingCameraMode() = default;
    CollidingCameraMode(const CollidingCameraMode&) = default;

    // How far towards the head the look-at point must be pulled (1 = not at all), and how far behind the
    // look-at point along -dir the camera may stand.
    void ProcessCollision(const engine::Vector3& cameraTarget, const engine::Vector3& targetHead,
                          const engine::Vector3& dir, float distance, float& collisionTarget,
                          float& collisionDistance) const;
    // Per-step factors by which the camera distance moves in and back out.
    float GetClipSpeed() const;
    float GetReturnSpeed() const;
    // Smoothing times of the look-at fraction while it shrinks and while it grows.
    float GetTargetClipSpeed() const;
    float GetReturnTargetSpeed() const;
};

}  // namespace Game::Character::Modes
