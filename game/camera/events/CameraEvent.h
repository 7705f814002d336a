#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/camera/config/Config.h"
#include "game/camera/effects/Type.h"
#include "game/camera/events/EventType.h"

namespace engine::physics {
class Collider;
}

namespace Game::Character {
class CameraManager;
}

namespace Game::Character::Events {

// A trigger zone that changes the camera while an object marked with CameraTrigger is inside it: it plays
// a camera effect, changes one parameter of the current camera preset (at once or smoothly), switches the
// preset, or sends a message to an object; when the object leaves, or after a timeout, it can put back
// what it changed. Every read and write goes to the configuration of the camera mode current at the time.
class CameraEvent : public engine::Behaviour {
    ENGINE_COMPONENT(CameraEvent)

public:
    // A smooth change of one preset parameter, eased from t0 to t1 over `time` seconds.
    class ITween {
    public:
        virtual ~ITween() = default;
        // Writes the eased value at t (0 to 1) into the preset of the current mode's configuration.
        virtual void Interpolate(float t) = 0;

        engine::Ref<CameraManager> manager;
        std::string mode;
        std::string key;
        float time = 0.0f;
        float timeout = 0.0f;
    };
    class FloatTween;
    class Vector2Tween;
    class Vector3Tween;

    CameraEvent() = default;
    // Designer values only: a copy starts idle, with no saved values and no tweens.
    CameraEvent(const CameraEvent& other);

    EventType Type = EventType::Effect;
    // ConfigParam: the parameter's name; ConfigMode: the preset to switch to; CustomMessage: the message
    // sent on entry.
    std::string StringParam0;
    // ConfigParam of kind String or Selection: the value; CustomMessage: the message sent on restore.
    std::string StringParam1;
    Config::Config::ConfigValue ConfigParamValueType = Config::Config::ConfigValue::Range;
    bool ConfigParamBool = false;
    float ConfigParamFloat = 0.0f;
    engine::Vector2 ConfigParamVector2;
    engine::Vector3 ConfigParamVector3;
    CameraEffects::Type CameraEffect = CameraEffects::Type::Explosion;
    engine::Ref<engine::GameObject> CustomObject;
    bool RestoreOnExit = false;
    // Range, Vector2 and Vector3 parameters change and come back over SmoothTimeout seconds.
    bool SmoothFloatParams = false;
    float SmoothTimeout = 0.0f;
    bool LookAtFrom = false;
    bool LookAtTo = false;
    engine::Ref<engine::Transform> LookAtFromObject;
    engine::Ref<engine::Transform> LookAtToObject;
    bool RestoreOnTimeout = false;
    float RestoreTimeout = 0.0f;
    bool RestoreConfiguration = false;
    std::string RestoreConfigurationName;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::physics::Collider& other) override;
    void OnTriggerExit(engine::physics::Collider& other) override;

    // The restore: on a timeout when RestoreOnTimeout is set, otherwise when RestoreOnExit is set and the
    // collider leaving is the trigger object's.
    void Exit(bool onTimeout, const engine::Ref<engine::physics::Collider>& other);
    void SmoothParam(const std::string& mode, const std::string& key, float t0, float t1, float time);
    void SmoothParam(const std::string& mode, const std::string& key, const engine::Vector2& t0,
                     const engine::Vector2& t1, float time);
    void SmoothParam(const std::string& mode, const std::string& key, const engine::Vector3& t0,
                     const engine::Vector3& t1, float time);

    // The trigger object's collider inside the zone; none while idle.
    const engine::Ref<engine::physics::Collider>& CameraTriggerCollider() const { return cameraTrigger; }
    size_t RunningTweens() const { return tweens.size(); }

private:
    // The configuration of the current camera mode, or none.
    engine::Ref<Config::Config> CurrentConfig() const;
    void Enter();
    void EnterConfigParam();
    // The exit's restore; `byTrigger` when what leaves is the trigger object's collider.
    void Leave(bool onTimeout, bool byTrigger);
    // The trigger object's collider, still held, is destroyed or no longer acts.
    bool TriggerVanished() const;
    void RestoreConfigParam();

    engine::Ref<engine::physics::Collider> cameraTrigger;
    std::any oldParam0;
    std::any oldParam1;
    std::any oldParam2;
    float restorationTimeout = 0.0f;
    bool paramChanged = false;
    std::vector<std::unique_ptr<ITween>> tweens;
    mutable engine::Ref<CameraManager> cameraManager;
};

class CameraEvent::FloatTween final : public CameraEvent::ITween {
public:
    void Interpolate(float t) override;
    float t0 = 0.0f;
    float t1 = 0.0f;
};

class CameraEvent::Vector2Tween final : public CameraEvent::ITween {
public:
    void Interpolate(float t) override;
    engine::Vector2 t0;
    engine::Vector2 t1;
};

class CameraEvent::Vector3Tween final : public CameraEvent::ITween {
public:
    void Interpolate(float t) override;
    engine::Vector3 t0;
    engine::Vector3 t1;
};

}  // namespace Game::Character::Events
