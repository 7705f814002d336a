/*
 * Runs a camera zone from entry to restore. The marked collider that enters is held in
 * cameraTrigger, and Enter then acts by Type, with the config types saving what they replace in
 * the oldParam slots. An exit, a timeout or a vanished collider leads to Leave, which decides
 * whether to restore from those slots. Smooth changes are queued as tweens that Update advances
 * each frame, so they go on after the collider has gone.
 */
#include "game/camera/events/CameraEvent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/camera/effects/CameraEffect.h"
#include "game/camera/effects/EffectManager.h"
#include "game/camera/events/CameraTrigger.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/camera/utilities/Interpolation.h"

namespace Game::Character::Events {

using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using engine::physics::Collider;
using ConfigValue = Config::Config::ConfigValue;
using Utils::Interpolation;

namespace {

Ref<Config::Config> ConfigOf(const Ref<CameraManager>& manager) {
    if (!manager)
        return nullptr;
    const Ref<Modes::CameraMode> mode = manager->GetCurrentCameraMode();
    return mode ? mode->Configuration() : Ref<Config::Config>();
}

// The pointer form of any_cast gives null for an empty slot or another type instead of throwing.
// That matters because oldParam0 holds a string for the config types but a Modes::Type for LookAt.
template <class T>
const T* Saved(const std::any& value) {
    return std::any_cast<T>(&value);
}

}  // namespace

// Written out by hand because tweens holds unique_ptrs, which can't be copied. Members missing
// from the list keep their defaults, so a new designer field has to be added here or copies will
// silently lose it.
CameraEvent::CameraEvent(const CameraEvent& other)
    : Behaviour(other),
      Type(other.Type),
      StringParam0(other.StringParam0),
      StringParam1(other.StringParam1),
      ConfigParamValueType(other.ConfigParamValueType),
      ConfigParamBool(other.ConfigParamBool),
      ConfigParamFloat(other.ConfigParamFloat),
      ConfigParamVector2(other.ConfigParamVector2),
      ConfigParamVector3(other.ConfigParamVector3),
      CameraEffect(other.CameraEffect),
      CustomObject(other.CustomObject),
      RestoreOnExit(other.RestoreOnExit),
      SmoothFloatParams(other.SmoothFloatParams),
      SmoothTimeout(other.SmoothTimeout),
      LookAtFrom(other.LookAtFrom),
      LookAtTo(other.LookAtTo),
      LookAtFromObject(other.LookAtFromObject),
      LookAtToObject(other.LookAtToObject),
      RestoreOnTimeout(other.RestoreOnTimeout),
      RestoreTimeout(other.RestoreTimeout),
      RestoreConfiguration(other.RestoreConfiguration),
      RestoreConfigurationName(other.RestoreConfigurationName) {}

void CameraEvent::Awake() {
    tweens.clear();
}

// Also fills the cameraManager cache, which is mutable for that reason; some callers run it just
// for that. The search is repeated on each call while no manager is found.
Ref<Config::Config> CameraEvent::CurrentConfig() const {
    if (!cameraManager)
        cameraManager = engine::Object::FindObjectOfType<CameraManager>();
    return ConfigOf(cameraManager);
}

// Entry ------------------------------------------------------------------------------------------------

void CameraEvent::OnTriggerEnter(Collider& other) {
    if (other.gameObject().GetComponent<CameraTrigger>()) {
        // A second trigger object inside an active zone changes nothing, not even the countdown.
        if (cameraTrigger)
            return;
        cameraTrigger = Ref<Collider>(&other);
        Enter();
    }
    // Any collider entering restarts the countdown.
    if (RestoreOnTimeout)
        restorationTimeout = RestoreTimeout;
}

void CameraEvent::Enter() {
    switch (Type) {
        case EventType::Effect:
            if (CameraEffects::EffectManager* effects = CameraEffects::EffectManager::Instance()) {
                if (const Ref<CameraEffects::CameraEffect> effect = effects->Create(CameraEffect))
                    effect->Play();
            }
            break;
        case EventType::ConfigParam:
            EnterConfigParam();
            break;
        case EventType::ConfigMode: {
            const Ref<Config::Config> config = CurrentConfig();
            if (!config || StringParam0.empty())
                break;
            oldParam0 = config->GetCurrentMode();
            if (config->GetCurrentMode() != StringParam0)
                paramChanged = config->SetCameraMode(StringParam0);
            break;
        }
        case EventType::LookAt: {
            // An end that is switched on needs its object, and at least one end must be on:
            // LookAtFrom without LookAtFromObject stops here, whatever LookAtTo says.
            const bool objects = (!LookAtFrom || LookAtFromObject) && (!LookAtTo || LookAtToObject);
            if (!objects || (!LookAtFrom && !LookAtTo))
                break;
            // Called for the cached cameraManager it fills in; the returned configuration isn't
            // needed.
            CurrentConfig();
            const Ref<Modes::CameraMode> mode =
                cameraManager ? cameraManager->GetCurrentCameraMode() : Ref<Modes::CameraMode>();
            if (mode)
                oldParam0 = mode->Type();
            break;
        }
        case EventType::CustomMessage:
            if (CustomObject && !StringParam0.empty())
                CustomObject->SendMessage(StringParam0);
            break;
    }
}

// Saves key, old value and preset name in oldParam0, oldParam1 and oldParam2 before writing the
// new value. ConfigParamValueType must stay the same until the restore, because it also picks the
// type that oldParam1 is read back as.
void CameraEvent::EnterConfigParam() {
    const Ref<Config::Config> config = CurrentConfig();
    if (!config)
        return;
    const std::string mode = config->GetCurrentMode();
    oldParam2 = mode;
    if (StringParam0.empty())
        return;
    const std::string& key = StringParam0;
    oldParam0 = key;
    switch (ConfigParamValueType) {
        case ConfigValue::Bool:
            oldParam1 = config->GetBool(mode, key);
            config->SetBool(mode, key, ConfigParamBool);
            break;
        case ConfigValue::Range: {
            const float old = config->GetFloat(mode, key);
            oldParam1 = old;
            // The smooth way writes nothing yet, it queues a tween for Update. With old 4,
            // ConfigParamFloat 2 and SmoothTimeout 1, the parameter goes from 4 to 2 over a
            // second.
            if (SmoothFloatParams)
                SmoothParam(mode, key, old, ConfigParamFloat, SmoothTimeout);
            else
                config->SetFloat(mode, key, ConfigParamFloat);
            break;
        }
        case ConfigValue::Vector3: {
            const Vector3 old = config->GetVector3(mode, key);
            oldParam1 = old;
            if (SmoothFloatParams)
                SmoothParam(mode, key, old, ConfigParamVector3, SmoothTimeout);
            else
                config->SetVector3(mode, key, ConfigParamVector3);
            break;
        }
        case ConfigValue::Vector2: {
            const Vector2 old = config->GetVector2(mode, key);
            oldParam1 = old;
            if (SmoothFloatParams)
                SmoothParam(mode, key, old, ConfigParamVector2, SmoothTimeout);
            else
                config->SetVector2(mode, key, ConfigParamVector2);
            break;
        }
        case ConfigValue::String:
            // A parameter without a value is saved as an empty string, so oldParam1 is still
            // filled and the restore writes that empty string back.
            oldParam1 = config->GetString(mode, key).value_or(std::string());
            config->SetString(mode, key, StringParam1);
            break;
        case ConfigValue::Selection:
            oldParam1 = config->GetSelection(mode, key).value_or(std::string());
            config->SetSelection(mode, key, std::string_view(StringParam1));
            break;
    }
}

// Exit and restore --------------------------------------------------------------------------------------

void CameraEvent::OnTriggerExit(Collider& other) {
    Exit(false, Ref<Collider>(&other));
}

// The comparison keeps another collider's exit from counting as the trigger object's, and an empty
// Ref never matches, even while the zone is idle and cameraTrigger is empty too.
void CameraEvent::Exit(bool onTimeout, const Ref<Collider>& other) {
    Leave(onTimeout, other && other == cameraTrigger);
}

bool CameraEvent::TriggerVanished() const {
    // The id separates an idle zone, which holds the empty id, from one whose collider was
    // destroyed, where Get gives null but the id is still set.
    if (cameraTrigger.id() == engine::ObjectId{})
        return false;
    const Collider* collider = cameraTrigger.Get();
    return collider == nullptr || !collider->isActiveAndEnabled();
}

// Shared end of a stay, reached from Exit and from Update. With RestoreOnTimeout alone, an exit
// returns early and keeps cameraTrigger, so the change lasts until the countdown ends.
void CameraEvent::Leave(bool onTimeout, bool byTrigger) {
    const bool restore = onTimeout ? RestoreOnTimeout : RestoreOnExit && byTrigger;
    // A zone that never restores can fire again once anything leaves it.
    if (!RestoreOnExit && !RestoreOnTimeout)
        cameraTrigger = nullptr;
    if (!restore)
        return;
    cameraTrigger = nullptr;
    switch (Type) {
        case EventType::Effect:
            break;
        case EventType::ConfigParam:
            RestoreConfigParam();
            break;
        case EventType::ConfigMode: {
            if (!paramChanged)
                break;
            const Ref<Config::Config> config = CurrentConfig();
            const std::string* old = Saved<std::string>(oldParam0);
            if (config && old && !old->empty() && *old != config->GetCurrentMode())
                config->SetCameraMode(*old);
            break;
        }
        case EventType::LookAt: {
            const Modes::Type* old = Saved<Modes::Type>(oldParam0);
            CurrentConfig();
            if (old && cameraManager && RestoreConfiguration && !RestoreConfigurationName.empty())
                cameraManager->SetDefaultConfiguration(*old, RestoreConfigurationName);
            break;
        }
        case EventType::CustomMessage:
            if (CustomObject && !StringParam1.empty())
                CustomObject->SendMessage(StringParam1);
            break;
    }
}

// Writes to the preset named at entry, not the one current now, so a preset switch during the stay
// doesn't send the old value to another preset. The configuration itself is that of the camera
// mode current at this moment.
void CameraEvent::RestoreConfigParam() {
    const Ref<Config::Config> config = CurrentConfig();
    const std::string* key = Saved<std::string>(oldParam0);
    const std::string* mode = Saved<std::string>(oldParam2);
    if (!config || !key || key->empty() || !mode || mode->empty() || !oldParam1.has_value())
        return;
    switch (ConfigParamValueType) {
        case ConfigValue::Bool:
            if (const bool* old = Saved<bool>(oldParam1))
                config->SetBool(*mode, *key, *old);
            break;
        case ConfigValue::String:
            if (const std::string* old = Saved<std::string>(oldParam1))
                config->SetString(*mode, *key, *old);
            break;
        case ConfigValue::Selection:
            if (const std::string* old = Saved<std::string>(oldParam1))
                config->SetSelection(*mode, *key, std::string_view(*old));
            break;
        case ConfigValue::Range:
            if (const float* old = Saved<float>(oldParam1)) {
                // Starts from the value as it stands now, not from the zone's target: leaving
                // halfway through a change from 4 to 2, at value 3, queues a walk from 3 to 4.
                if (SmoothFloatParams)
                    SmoothParam(*mode, *key, config->GetFloat(*mode, *key), *old, SmoothTimeout);
                else
                    config->SetFloat(*mode, *key, *old);
            }
            break;
        case ConfigValue::Vector2:
            if (const Vector2* old = Saved<Vector2>(oldParam1)) {
                if (SmoothFloatParams)
                    SmoothParam(*mode, *key, config->GetVector2(*mode, *key), *old, SmoothTimeout);
                else
                    config->SetVector2(*mode, *key, *old);
            }
            break;
        case ConfigValue::Vector3:
            if (const Vector3* old = Saved<Vector3>(oldParam1)) {
                if (SmoothFloatParams)
                    SmoothParam(*mode, *key, config->GetVector3(*mode, *key), *old, SmoothTimeout);
                else
                    config->SetVector3(*mode, *key, *old);
            }
            break;
    }
}

// Smooth changes ----------------------------------------------------------------------------------------

namespace {

// Fills the tween while its concrete type is known, since t0 and t1 are declared in each tween
// class and not in ITween. timeout starts equal to time and counts down, so the walk begins at t0.
template <class Tween, class Value>
std::unique_ptr<CameraEvent::ITween> MakeTween(const Ref<CameraManager>& manager, const std::string& mode,
                                               const std::string& key, const Value& t0, const Value& t1,
                                               float time) {
    auto tween = std::make_unique<Tween>();
    tween->manager = manager;
    tween->mode = mode;
    tween->key = key;
    tween->time = time;
    tween->timeout = time;
    tween->t0 = t0;
    tween->t1 = t1;
    return tween;
}

}  // namespace

void CameraEvent::SmoothParam(const std::string& mode, const std::string& key, float t0, float t1, float time) {
    // Makes sure cameraManager is looked up before it is copied into the tween; without a manager
    // the tween still runs out but writes nothing.
    CurrentConfig();
    tweens.push_back(MakeTween<FloatTween>(cameraManager, mode, key, t0, t1, time));
}

void CameraEvent::SmoothParam(const std::string& mode, const std::string& key, const Vector2& t0,
                              const Vector2& t1, float time) {
    CurrentConfig();
    tweens.push_back(MakeTween<Vector2Tween>(cameraManager, mode, key, t0, t1, time));
}

void CameraEvent::SmoothParam(const std::string& mode, const std::string& key, const Vector3& t0,
                              const Vector3& t1, float time) {
    CurrentConfig();
    tweens.push_back(MakeTween<Vector3Tween>(cameraManager, mode, key, t0, t1, time));
}

void CameraEvent::FloatTween::Interpolate(float t) {
    // The configuration is looked up at each step, so after a change of camera mode the rest of
    // the walk goes to the new mode's configuration, under the same preset and key names.
    if (const Ref<Config::Config> config = ConfigOf(manager))
        config->SetFloat(mode, key, Interpolation::LerpS(t0, t1, t));
}

void CameraEvent::Vector2Tween::Interpolate(float t) {
    if (const Ref<Config::Config> config = ConfigOf(manager))
        config->SetVector2(mode, key, Interpolation::LerpS(t0, t1, t));
}

void CameraEvent::Vector3Tween::Interpolate(float t) {
    if (const Ref<Config::Config> config = ConfigOf(manager))
        config->SetVector3(mode, key, Interpolation::LerpS(t0, t1, t));
}

// Each frame --------------------------------------------------------------------------------------------

void CameraEvent::Update() {
    const float step = engine::Time::deltaTime();
    for (size_t i = 0; i < tweens.size(); ++i) {
        ITween& tween = *tweens[i];
        // With time 2 and 0.5 seconds gone, timeout is 1.5, the share left is 0.75 and Interpolate
        // gets 0.25. Clamping keeps the last step, where timeout has dropped below zero, at 1.
        tween.timeout -= step;
        // A zero-length change lands on its end value at once.
        const float share = tween.time > 0.0f ? engine::Mathf::Clamp01(tween.timeout / tween.time) : 0.0f;
        tween.Interpolate(1.0f - share);
        if (tween.timeout < 0.0f) {
            // The walk ends here this frame; the tweens after it go on the next.
            tweens.erase(tweens.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // A collider switched off or destroyed inside the zone (a body seated in a vehicle) gets no exit from
    // the physics: it has left all the same, or the change would outlast it and the zone never fire again.
    if (TriggerVanished())
        Leave(false, true);
    // Tests the id, not the collider, so the countdown goes on after the collider is destroyed in
    // a zone that restores on timeout alone.
    if (cameraTrigger.id() != engine::ObjectId{} && RestoreOnTimeout) {
        restorationTimeout -= step;
        if (restorationTimeout < 0.0f)
            Leave(true, true);
    }
}

}  // namespace Game::Character::Events
