#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Game::Character::CharacterController {
class AnimationController;
}

// Puts the player body's left hand on the weapon in hand while the body aims, in the animator's IK pass.
// The weapon's grip point switches it on and moves the hand's target and the elbow's hint.
class ShootinIKHandler : public engine::Behaviour {
    ENGINE_COMPONENT(ShootinIKHandler)

public:
    ShootinIKHandler() = default;
    // Designer values only: the animator and the controller are looked up by each body.
    ShootinIKHandler(const ShootinIKHandler& other)
        : Behaviour(other),
          ikWeightHand(other.ikWeightHand),
          ikWeightElbow(other.ikWeightElbow),
          leftIKHandTarget(other.leftIKHandTarget),
          leftIKHandHint(other.leftIKHandHint) {}

    engine::Ref<engine::anim::Animator> anim;
    float ikWeightHand = 1.0f;
    float ikWeightElbow = 1.0f;
    // Wanted by the grip point of the weapon in hand.
    bool DoIKAnimation = false;
    // Points on the body that the grip point moves.
    engine::Ref<engine::Transform> leftIKHandTarget;
    engine::Ref<engine::Transform> leftIKHandHint;
    engine::Ref<Game::Character::CharacterController::AnimationController> animationController;

    void Start() override;
    void OnAnimatorIK(int layerIndex) override;
};
