#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/camera/modes/CameraMode.h"
#include "game/core/input/PositionFilter.h"

namespace Game::Character::Modes {

// The on-foot camera: follows the body from behind at the preset's distance, swings with the rotate input
// within the pitch limits, drifts behind a body that runs sideways, levels the pitch while it moves, swings
// back behind it a while after the player stopped turning, turns briefly to the auto-aim target when aiming
// starts, and pulls in when geometry comes between camera and body.
class ThirdPersonCameraMode : public CameraMode {
    ENGINE_COMPONENT(ThirdPersonCameraMode)
public:
    Modes::Type Type() const override { return Modes::Type::ThirdPerson; }
    void Init() override;
    void OnActivate() override;
    void Reset() override { activateTimeout = 1.0f; }
    void GameUpdate() override;
    void FixedStepUpdate() override;
    void PostUpdate() override;

    float AutoResetTimeout = 1.0f;
    float AutoResetSpeed = 1.0f;
    bool AutoReset = true;
    bool LerpFromLastPos = true;
    bool dbgRing = false;
    bool rotationInput = false;
    float rotationInputTimeout = 0.0f;
    bool hasRotated = false;
    float rotX = 0.0f;
    float rotY = 0.0f;
    float targetVelocity = 0.0f;
    float collisionDistance = 0.0f;
    float currCollisionTargetDist = 0.0f;
    float collisionTargetDist = 0.0f;
    float collisionTargetVelocity = 0.0f;
    engine::Vector3 targetPos;
    // The followed point at the previous physics step.
    engine::Vector3 lastTargetPos;
    engine::Vector3 springVelocity;
    engine::Ref<engine::GameObject> debugRing;
    float activateTimeout = 0.0f;
    float resetTimeout = 0.0f;
    ::Game::Character::Input::PositionFilter targetFilter{10, 1.0f};
    float AutoAimSensitivity = 1.0f;
    float AutoAimDuration = 0.2f;
    float currentAutoAimDuration = 0.0f;
    bool currentAutoAimPerformed = false;

protected:
    // The configuration component whose presets this kind of mode reads.
    virtual engine::Ref<Config::Config> FindConfiguration() const;

    void RotateCamera(const engine::Vector2& mousePosition);
    void UpdateFollow();
    // The followed point's horizontal speed over the last physics step, into `targetVelocity`.
    void MeasureTargetSpeed();
    void UpdateDistance();
    engine::Vector3 GetOffsetPos() const;
    void UpdateFOV();
    void UpdateYRotation();
    void UpdateDir();
    void UpdateAutoReset(engine::Vector3& dir);
    void UpdateAutoAim();
    void UpdateCollision();

private:
    // The goal of the followed point after the dead zone; false when it stays where it is.
    bool DeadZoneGoal(engine::Vector3& goal);
    float TargetHeading() const;
};

}  // namespace Game::Character::Modes
