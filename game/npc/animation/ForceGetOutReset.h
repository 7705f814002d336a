#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace Game::Enemy {

// On a humanoid's get-out state: clears the animator's forced get-out flag near the end of the
// animation, so the body may move again.
class ForceGetOutReset : public engine::anim::StateMachineBehaviourOf<ForceGetOutReset> {
public:
    bool reseted = false;

    void OnStateMachineEnter(engine::anim::Animator& animator, int32_t stateMachinePathHash) override;
    void OnStateUpdate(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;
};

}  // namespace Game::Enemy
