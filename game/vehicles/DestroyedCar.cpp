/*
 * Runs one wreck from the pool and back. Init records the wheels' local places and pushes them off
 * sideways; the delayed DeInit waits, puts the wheels back from that record and only then returns
 * the object to the pool. The record is what ties the detached wheels to their wreck.
 */
#include "game/vehicles/DestroyedCar.h"

#include "engine/core/Transform.h"
#include "engine/physics/ForceMode.h"
#include "game/core/pool/PoolManager.h"

namespace Game::Vehicle {

using engine::Ref;
using engine::Vector3;

void DestroyedCar::Init() {
    // Recorded once, while the wheels still sit under the wreck; a later Init reuses the places
    // that PutWheelsBack restored.
    if (startedTranforms.empty()) {
        for (const auto* side : {&LeftWheels, &RightWheels}) {
            for (const auto& wheel : *side) {
                if (wheel)
                    startedTranforms.push_back({Ref<engine::GameObject>(wheel->gameObject()),
                                                wheel->transform().localPosition(),
                                                wheel->transform().localRotation()});
            }
        }
    }
    Throw(LeftWheels, -transform().right());
    Throw(RightWheels, transform().right());
}

void DestroyedCar::Throw(const std::vector<Ref<engine::physics::Rigidbody>>& wheels, const Vector3& side) {
    for (const auto& wheel : wheels) {
        if (!wheel)
            continue;
        // Detached with its world pose kept, so the wheel flies from where it sat.
        wheel->transform().SetParent(nullptr, true);
        wheel->AddForce(side * WheelPushStrength);
    }
}

void DestroyedCar::DeInitWithDelay(float delay) {
    StartRoutine(DeInit(delay));
}

engine::Routine DestroyedCar::DeInit(float delay) {
    co_await engine::WaitForSeconds{delay};
    PutWheelsBack();
    GlobalComponent::PoolManager::Instance().ReturnToPool(Ref<engine::GameObject>(gameObject()));
}

void DestroyedCar::PutWheelsBack() {
    for (const StartedTranform& wheel : startedTranforms) {
        if (!wheel.Object)
            continue;
        // The parent comes first, because the recorded position and rotation are local to the
        // wreck.
        wheel.Object->transform().SetParent(engine::MakeRef(transform()), false);
        wheel.Object->transform().SetLocalPosition(wheel.LocalPosition);
        wheel.Object->transform().SetLocalRotation(wheel.LocalRotation);
        // The next wreck starts with its wheels at rest.
        if (const auto body = wheel.Object->GetComponent<engine::physics::Rigidbody>()) {
            body->SetVelocity(Vector3::zero());
            body->SetAngularVelocity(Vector3::zero());
        }
    }
}

}  // namespace Game::Vehicle
