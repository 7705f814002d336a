#pragma once

#include <cstdint>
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
    // The pose last written to the model and what it was written against. Most wheels stand still: the
    // same pose written again under an unmoved parent would give the model the very same local pose.
    struct Written {
        engine::ObjectId model;
        engine::Vector3 position;
        engine::Quaternion rotation;
        uint64_t modelWrites = 0;
        uint64_t parentPose = 0;
        bool valid = false;
    };

    void SlowUpdate();
    bool ModelHolds(const engine::Transform& model, const engine::Vector3& position,
                    const engine::Quaternion& rotation) const;
    void PlaceModel(engine::Transform& model, const engine::Vector3& position, const engine::Quaternion& rotation);

    float startWheelRadius = 0.0f;
    float maxWheelRadius = 0.0f;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdate;
    Written written;
};

}  // namespace Game::Vehicle
