/*
 * Runs an area's active period and tracks which colliders are inside it. Activate switches the
 * trigger on, asks the physics engine what is already there and starts the effects; trigger
 * messages keep the list current until Deactivate empties it. An area with practically no duration
 * follows its object's enabling, while a longer one is activated by a caller and ended by
 * FixedUpdate. Queries and messages both pass through UpdateAffectedColliders, which drops
 * duplicates and ignored colliders.
 */
#include "game/weapons/areas/EffectArea.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/character/damage/HitEntity.h"

using engine::Ref;
using engine::Vector3;
using engine::physics::Collider;
using engine::physics::Physics;

namespace {

constexpr float kNoDuration = 0.001f;

}  // namespace

EffectArea::EffectArea(const EffectArea& other)
    : Behaviour(other),
      DebugLog(other.DebugLog),
      TriggerCollider(other.TriggerCollider),
      EffectDuration(other.EffectDuration),
      AffectedLayers(other.AffectedLayers),
      VisualEffects(other.VisualEffects),
      ignoreColliders(other.ignoreColliders) {}

void EffectArea::Awake() {
    if (!TriggerCollider)
        TriggerCollider = GetComponent<Collider>();
    if (TriggerCollider) {
        // The collider must only sense, not block, and it stays off until Activate so that an idle
        // area reports nobody.
        TriggerCollider->isTrigger = true;
        TriggerCollider->SetEnabled(false);
    }
    if (VisualEffects) {
        VisualEffects->EffectDuration = EffectDuration;
        VisualEffects->StartEffect();
    }
}

void EffectArea::OnEnable() {
    if (EffectDuration < kNoDuration)
        Activate();
}

void EffectArea::OnDisable() {
    if (EffectDuration < kNoDuration)
        Deactivate();
}

void EffectArea::Activate(const Ref<HitEntity>& initiator) {
    // Set before the virtual Activate runs, so that derived activations and their first hits
    // already know whom to credit.
    areaInitiator = initiator;
    Activate();
}

void EffectArea::Activate() {
    // A repeated call while active neither restarts the duration nor rebuilds the list.
    if (effectIsActive)
        return;
    effectIsActive = true;
    activationTime = engine::Time::time();
    if (TriggerCollider)
        TriggerCollider->SetEnabled(true);
    // Lists what is already inside at once instead of waiting for trigger messages. It comes
    // before StartEffect, which reads the list. An enter message that follows for the same
    // collider finds it listed and changes nothing.
    UpdateAffectedColliders(CheckTrigger(TriggerCollider), false);
    StartEffect();
    if (VisualEffects)
        VisualEffects->StartEffect();
}

void EffectArea::Deactivate() {
    // Expiry and disabling can both lead here; only the first call stops the effects.
    if (!effectIsActive)
        return;
    if (TriggerCollider)
        TriggerCollider->SetEnabled(false);
    affectedColliders.clear();
    effectIsActive = false;
    StopEffect();
    if (VisualEffects)
        VisualEffects->StopEffect();
}

void EffectArea::StartEffect() {
    if (!DebugLog)
        return;
    std::string names;
    for (const auto& collider : affectedColliders) {
        if (collider)
            names += collider->gameObject().name() + " ";
    }
    engine::Log::Debug(name() + " affects " + names);
}

void EffectArea::FixedUpdate() {
    // Activated at 12.0 with a duration of 5, the area ends on the first physics step at or after
    // 17.0. A duration of exactly 0 never runs out here.
    if (effectIsActive && EffectDuration != 0.0f && engine::Time::time() - activationTime >= EffectDuration)
        Deactivate();
}

std::vector<Ref<Collider>> EffectArea::CheckTrigger(const Ref<Collider>& sensorCollider) const {
    const Vector3 position = transform().position();
    if (const auto sphere = sensorCollider.As<engine::physics::SphereCollider>()) {
        // A sphere stays round under uneven scale and takes the largest axis: radius 2 at scale
        // (1, 2, -3) gives 6.
        const float scale = std::max({std::abs(transform().lossyScale().x), std::abs(transform().lossyScale().y),
                                      std::abs(transform().lossyScale().z)});
        return Physics::OverlapSphere(position + sphere->center, sphere->radius * scale, AffectedLayers);
    }
    if (const auto box = sensorCollider.As<engine::physics::BoxCollider>()) {
        return Physics::OverlapBox(position + box->center, box->bounds().extents, transform().rotation(),
                                   AffectedLayers);
    }
    if (const auto capsule = sensorCollider.As<engine::physics::CapsuleCollider>()) {
        const Vector3 axes[] = {Vector3::right(), Vector3::up(), Vector3::forward()};
        // The direction is 0, 1 or 2 for x, y or z; clamping keeps a bad value from reading past
        // the array.
        const Vector3 axis = axes[std::clamp(capsule->direction, 0, 2)];
        const Vector3 c = position + capsule->center;
        // The query takes the centres of the two end spheres, not the tips: height 2 and radius
        // 0.5 put them 0.5 either side of the centre.
        const Vector3 v = axis * (capsule->height * 0.5f - capsule->radius);
        // The engine draws no debug lines: the capsule's axis goes to the log instead.
        if (DebugLog)
            engine::Log::Debug(name() + " capsule axis " + std::to_string((c + v).y) + " to " + std::to_string((c - v).y));
        return Physics::OverlapCapsule(c + v, c - v, capsule->radius, AffectedLayers);
    }
    // A trigger of another shape is treated as a sphere of radius 1 around the object.
    return Physics::OverlapSphere(position, 1.0f, AffectedLayers);
}

bool EffectArea::Affects(const Collider& collider) const {
    // AffectedLayers holds one bit per layer: a mask of 9 (8 + 1) takes layers 3 and 0.
    return (AffectedLayers & (1 << collider.gameObject().layer())) != 0;
}

void EffectArea::OnTriggerEnter(Collider& other) {
    if (Affects(other))
        UpdateAffectedColliders(Ref<Collider>(other), false);
}

void EffectArea::OnTriggerExit(Collider& other) {
    if (Affects(other))
        UpdateAffectedColliders(Ref<Collider>(other), true);
}

void EffectArea::UpdateAffectedColliders(const Ref<Collider>& incCollider, bool remove) {
    if (!incCollider)
        return;
    const auto found = std::find(affectedColliders.begin(), affectedColliders.end(), incCollider);
    // Removal comes before the ignore check, so a collider that was listed before it became
    // ignored can still leave.
    if (remove) {
        if (found != affectedColliders.end())
            affectedColliders.erase(found);
        return;
    }
    if (found != affectedColliders.end())
        return;
    if (std::find(ignoreColliders.begin(), ignoreColliders.end(), incCollider) != ignoreColliders.end())
        return;
    affectedColliders.push_back(incCollider);
}

void EffectArea::UpdateAffectedColliders(const std::vector<Ref<Collider>>& incColliders, bool remove) {
    for (const auto& collider : incColliders)
        UpdateAffectedColliders(collider, remove);
}
