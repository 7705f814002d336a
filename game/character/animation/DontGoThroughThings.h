#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace Game::Character::CharacterController {
class AnimationController;
}

// Keeps a fast airborne body from passing through thin colliders between two physics steps: it casts
// along the way covered since the previous step and, when that crosses a solid collider, puts the body
// back just in front of it with its speed capped. A trigger crossed on the way hears that the body
// entered it. Needs a rigid body, a collider and an animation controller on its object.
class DontGoThroughThings : public engine::Behaviour {
    ENGINE_COMPONENT(DontGoThroughThings)

public:
    // Seconds: a longer gap since the last sample (the guard was off) only resamples.
    static constexpr float minDeltaTime = 0.3f;
    // m/s a corrected body keeps at most.
    static constexpr float MaxCorrectedSpeed = 5.0f;

    DontGoThroughThings() = default;
    // Designer values only: the samples and links belong to each body.
    DontGoThroughThings(const DontGoThroughThings& other)
        : Behaviour(other),
          sendTriggerMessage(other.sendTriggerMessage),
          layerMask(other.layerMask),
          skinWidth(other.skinWidth) {}

    // The trigger message is sent whatever it says.
    bool sendTriggerMessage = false;
    int layerMask = engine::physics::Physics::kAllLayers;
    // Fraction of the body's smallest half-extent kept clear of the obstacle.
    float skinWidth = 0.1f;
    float minimumExtent = 0.0f;
    float partialExtent = 0.0f;
    float previousTime = 0.0f;
    engine::Vector3 previousPosition;
    engine::Ref<engine::physics::Rigidbody> myRigidbody;
    engine::Ref<engine::physics::Collider> myCollider;
    engine::Ref<Game::Character::CharacterController::AnimationController> controller;
    // The sampled point stands this far above the rigid body's position.
    engine::Vector3 offset{0.0f, 1.0f, 0.0f};

    // For a teleported body: the next step measures from here (taken as it is, without the offset).
    void SetPrevPostion(const engine::Vector3& newPosition) { previousPosition = newPosition; }
    void SetPrevPostion();

    void Start() override;
    void FixedUpdate() override;

private:
    void Resample();
    // The nearest hit along the way that is not this body's own collider; null when there is none.
    const engine::physics::RaycastHit* NearestObstacle(const engine::Vector3& direction, float distance);
    void NotifyTrigger(const engine::physics::Collider& trigger) const;

    std::vector<engine::physics::RaycastHit> hits;
};
