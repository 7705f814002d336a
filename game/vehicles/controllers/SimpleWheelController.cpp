#include "game/vehicles/controllers/SimpleWheelController.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"

namespace Game::Vehicle {
namespace {

// Bit for bit: a zero of the other sign or a NaN would not place the model the same.
bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool SameBits(const engine::Vector3& a, const engine::Vector3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

bool SameBits(const engine::Quaternion& a, const engine::Quaternion& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

uint64_t ParentPose(const engine::Transform& model) {
    const engine::Transform* parent = model.parent().Get();
    return parent != nullptr ? parent->poseVersion() : 0;
}

}  // namespace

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
    if (!WheelModel || !Wheel)
        return;
    engine::Vector3 position;
    engine::Quaternion rotation;
    Wheel->GetWorldPose(position, rotation);
    if (IsBikeWheel && WheelPoint) {
        const engine::Vector3 point = WheelPoint->position();
        position = engine::Vector3(point.x, position.y, point.z);
    }
    PlaceModel(*WheelModel, position, rotation);
}

bool SimpleWheelController::ModelHolds(const engine::Transform& model, const engine::Vector3& position,
                                       const engine::Quaternion& rotation) const {
    return written.valid && written.model == model.id() && written.modelWrites == model.writeVersion() &&
           SameBits(written.position, position) && SameBits(written.rotation, rotation) &&
           written.parentPose == ParentPose(model);
}

void SimpleWheelController::PlaceModel(engine::Transform& model, const engine::Vector3& position,
                                       const engine::Quaternion& rotation) {
    if (ModelHolds(model, position, rotation))
        return;
    model.SetPositionAndRotation(position, rotation);
    written = {model.id(), position, rotation, model.writeVersion(), ParentPose(model), true};
}

void SimpleWheelController::FixedUpdate() {
    slowUpdate->ProceedOnFixedUpdate();
}

// Shrinks twice as fast on the ground as it grows in the air.
void SimpleWheelController::SlowUpdate() {
    if (!Wheel)
        return;
    const float step = engine::Time::fixedDeltaTime();
    if (Wheel->isGrounded() && Wheel->radius > startWheelRadius)
        Wheel->radius = std::max(Wheel->radius - 2.0f * step, startWheelRadius);
    else if (!Wheel->isGrounded() && Wheel->radius < maxWheelRadius)
        Wheel->radius += step;
}

}  // namespace Game::Vehicle
