/*
 * Copies the collider's world pose onto the visible model once a frame, while the physics step
 * drives a throttled callback that resizes the collider's radius. Awake has to run first, because
 * it fills in absent handles, records the radius limits and creates the throttle that FixedUpdate
 * dereferences without a check.
 */
#include "game/vehicles/controllers/SimpleWheelController.h"

#include <algorithm>

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"

namespace Game::Vehicle {

// The throttle's callback captures this, so a copied one would resize the source's wheel; Awake
// builds a new one instead.
SimpleWheelController::SimpleWheelController(const SimpleWheelController& other)
    : Behaviour(other),
      Wheel(other.Wheel),
      WheelModel(other.WheelModel),
      WheelPoint(other.WheelPoint),
      IsBikeWheel(other.IsBikeWheel) {}

void SimpleWheelController::Awake() {
    if (!WheelModel && transform().childCount() > 0)
        WheelModel = engine::MakeRef(transform().GetChild(0));
    if (!Wheel)
        Wheel = GetComponent<engine::physics::WheelCollider>();
    // Read before any growth: a radius of 0.4 gives an upper limit of 0.6.
    if (Wheel) {
        startWheelRadius = Wheel->radius;
        maxWheelRadius = MaxRadiusFactor * startWheelRadius;
    }
    slowUpdate.emplace([this] { SlowUpdate(); }, SlowUpdateTime);
}

void SimpleWheelController::ResetWheelCollider() {
    if (Wheel)
        Wheel->radius = startWheelRadius;
}

void SimpleWheelController::Update() {
    // Each handle is resolved once: every wheel of every driven car comes here every frame.
    engine::Transform* const model = WheelModel.Get();
    const engine::physics::WheelCollider* const wheel = Wheel.Get();
    if (model == nullptr || wheel == nullptr)
        return;
    engine::Vector3 position;
    engine::Quaternion rotation;
    wheel->GetWorldPose(position, rotation);
    // A bike wheel takes only its height from the collider; x and z come from the frame point.
    if (IsBikeWheel) {
        if (const engine::Transform* const point = WheelPoint.Get()) {
            const engine::Vector3 at = point->position();
            position = engine::Vector3(at.x, position.y, at.z);
        }
    }
    model->SetPositionAndRotation(position, rotation);
}

void SimpleWheelController::FixedUpdate() {
    slowUpdate->ProceedOnFixedUpdate();
}

// Shrinks twice as fast on the ground as it grows in the air.
void SimpleWheelController::SlowUpdate() {
    if (!Wheel)
        return;
    // With a fixed step of 0.02, one call adds 0.02 in the air or removes 0.04 on the ground,
    // never going below the start radius.
    const float step = engine::Time::fixedDeltaTime();
    if (Wheel->isGrounded() && Wheel->radius > startWheelRadius)
        Wheel->radius = std::max(Wheel->radius - 2.0f * step, startWheelRadius);
    else if (!Wheel->isGrounded() && Wheel->radius < maxWheelRadius)
        Wheel->radius += step;
}

}  // namespace Game::Vehicle
