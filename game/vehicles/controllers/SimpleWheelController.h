#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"
#include "game/core/scheduling/SlowUpdateProc.h"

namespace Game::Vehicle {

// Keeps a wheel's visible model on its wheel collider, and lets the collider's radius grow while the wheel
// is in the air, so that a car landing from a jump meets the ground on its wheels.
class SimpleWheelController : public engine::Behaviour {
    ENGINE_COMPONENT(SimpleWheelController)

public:
    static constexpr float MaxRadiusFactor = 1.5f;
    // Seconds.
    static constexpr float SlowUpdateTime = 0.1f;

    SimpleWheelController() = default;
    // Designer values; the radii and the throttle belong to each wheel.
    SimpleWheelController(const SimpleWheelController& other);

    // The wheel collider of the same object when absent.
    engine::Ref<engine::physics::WheelCollider> Wheel;
    // The object's first child when absent.
    engine::Ref<engine::Transform> WheelModel;
    // A fixed point on a bike's frame.
    engine::Ref<engine::Transform> WheelPoint;
    bool IsBikeWheel = false;

    float StartWheelRadius() const { return startWheelRadius; }
    void ResetWheelCollider();

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void SlowUpdate();

    float startWheelRadius = 0.0f;
    float maxWheelRadius = 0.0f;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdate;
};

}  // namespace Game::Vehicle
