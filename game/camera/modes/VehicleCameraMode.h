#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/camera/modes/CollidingCameraMode.h"
#include "game/core/input/PositionFilter.h"

namespace Game::GlobalComponent {

// The chase camera of driven vehicles: behind the vehicle, swung by the right-hand stick, backing off as the
// vehicle speeds up, and, a while after the stick was let go, turning itself to the direction of travel once
// the vehicle is fast enough. Its target can be any moving body.
class VehicleCameraMode : public Character::Modes::CollidingCameraMode {
    ENGINE_COMPONENT(VehicleCameraMode)
public:
    VehicleCameraMode() = default;

    Character::Modes::Type Type() const override { return Character::Modes::Type::ThirdPersonVehicle; }
    void Init() override;
    void OnActivate() override;
    void Reset() override;
    void FixedStepUpdate() override;
    void PostUpdate() override;

    bool LerpFromLastPos = true;
    bool dbgRing = false;
    bool rotationInput = false;
    float rotationInputTimeout = 0.0f;
    float rotX = 0.0f;  // yaw, radians
    float rotY = 0.0f;  // pitch, radians, positive looking up
    engine::Vector3 targetVelocity;
    float collisionDistance = 0.0f;
    float rollbackDistance = 0.0f;
    float currCollisionTargetDist = 0.0f;
    float collisionTargetDist = 0.0f;
    float collisionTargetVelocity = 0.0f;
    engine::Vector3 targetPos;
    engine::Vector3 lastTargetPos;
    engine::Vector3 springVelocity;
    engine::Ref<engine::GameObject> debugRing;
    float activateTimeout = 0.0f;
    float resetTimeout = 0.0f;
    Character::Input::PositionFilter targetFilter{10, 1.0f};
    Character::Input::PositionFilter velocityFilter{10, 1.0f};
    bool autoCameraVelocityTurn = false;
    float autoRotSpeed = 0.0f;  // degrees per second

protected:
    // The configuration component of the mode's object, made ready for this activation.
    virtual engine::Ref<Character::Config::Config> TakeConfig();
    // The pitch the view is held at on activation and returns to by itself, radians.
    virtual float DefaultPitch() const;

    void RotateCamera();
    void UpdateDistance();
    engine::Vector3 GetOffsetPos() const;
    void UpdateFOV();
    virtual void UpdateDir();
    void UpdateAutoReset();
    void UpdateCollision();
    void UpdateTargetVelocity();
    // Moves the followed point only when the filtered target leaves the dead-zone ellipse of radii z.
    void UpdateDeadZone(const engine::Vector2& z);

    // The target's own position at the previous physics step. The speed is measured from it rather than
    // from the followed point, which a spring keeps behind the target and a dead zone holds still.
    engine::Vector3 lastSampledPos;
};

}  // namespace Game::GlobalComponent
