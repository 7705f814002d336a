/*
 * Feeds the animator's IK pass with a left-hand goal and an elbow hint read from two scene
 * transforms. Start caches the animator and the controller; the pass then does nothing unless both
 * exist, the switch is on and the body is aiming.
 */
#include "game/character/ik/ShootinIKHandler.h"

#include "game/character/animation/AnimationController.h"

void ShootinIKHandler::Start() {
    anim = GetComponent<engine::anim::Animator>();
    animationController = GetComponent<Game::Character::CharacterController::AnimationController>();
}

void ShootinIKHandler::OnAnimatorIK(int /*layerIndex*/) {
    if (!DoIKAnimation || !anim || !animationController || !animationController->IsAming())
        return;
    using engine::anim::AvatarIKGoal;
    using engine::anim::AvatarIKHint;
    if (leftIKHandTarget) {
        anim->SetIKPositionWeight(AvatarIKGoal::LeftHand, ikWeightHand);
        anim->SetIKPosition(AvatarIKGoal::LeftHand, leftIKHandTarget->position());
        anim->SetIKRotation(AvatarIKGoal::LeftHand, leftIKHandTarget->rotation());
    }
    // Independent of the hand: with no hint assigned, the hand goal above still applies.
    if (leftIKHandHint) {
        anim->SetIKHintPositionWeight(AvatarIKHint::LeftElbow, ikWeightElbow);
        anim->SetIKHintPosition(AvatarIKHint::LeftElbow, leftIKHandHint->position());
    }
}
