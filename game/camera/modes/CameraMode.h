#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "game/camera/modes/Type.h"
#include "game/core/input/InputManager.h"

namespace Game::Character::Config {
class Config;
}

namespace Game::Character::CollisionSystem {
class CameraCollision;
}

namespace Game::Character::Modes {

// Base of every camera mode: a component on an object of its own, next to its configuration, driven by the
// camera manager while it is the current mode.
class CameraMode : public engine::Behaviour {
public:
    virtual Modes::Type Type() const = 0;
    // Runs every time the mode becomes current; subclasses call it first.
    virtual void Init();
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void SetCameraTarget(const engine::Ref<engine::Transform>& target) { Target = target; }
    // Asks the configuration for the preset; an unknown or current name changes nothing.
    virtual void SetCameraConfigMode(const std::string& modeName);
    virtual void Reset() {}
    // Each frame, after the input hub's refresh.
    virtual void GameUpdate();
    // Each physics step.
    virtual void FixedStepUpdate() {}
    // Late in each frame, after every body has moved.
    virtual void PostUpdate() {}

    engine::Ref<Config::Config> Configuration() const { return config; }

    // The head point above the target, at the collision configuration's head offset; lower while crouching.
    engine::Vector3 GetTargetHeadPos() const;
    // Switches the scene's camera collision on or off; nothing without one.
    void EnableCollision(bool status);
    float GetZoomFactor() const;
    void EnableOrthoCamera(bool status);
    bool IsOrthoCamera() const;
    // The magenta look-at marker "TargetDummy" under the mode's object, shown while ShowTargetDummy is set.
    void CreateTargetDummy();
    void UpdateTargetDummy();

    engine::Ref<engine::Transform> Target;
    bool ShowTargetDummy = false;
    bool EnableLiveGUI = false;
    std::string DefaultConfiguration = "Default";
    engine::Ref<CollisionSystem::CameraCollision> collision;
    engine::Ref<::Game::Character::Input::InputManager> InputManager;
    engine::Ref<engine::render::Camera> SceneCamera;
    engine::Ref<Config::Config> config;
    engine::Vector3 cameraTarget;
    float targetDistance = 0.0f;
    bool disableInput = false;
    engine::Ref<engine::GameObject> targetDummy;

protected:
    CameraMode() = default;
    CameraMode(const CameraMode&) = default;

    // Turns the view's yaw and pitch, in radians, from where the scene's camera looks by the input at the
    // configured speeds, the pitch held within the configured limits in degrees.
    void TurnViewByInput(const engine::Vector2& input, float& rotX, float& rotY) const;

    // Above the target's feet, where the camera looks, when the scene has no camera collision to say;
    // crouching lowers it.
    static constexpr float kHeadOffset = 1.6f;
    static constexpr float kCrouchHeadOffset = 1.2f;
};

}  // namespace Game::Character::Modes
