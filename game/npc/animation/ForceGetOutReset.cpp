/*
 * Clears the animator's "ForceGet" flag once per state machine entry, on the first update past 0.9
 * of the clip: 0.9 itself still waits, 0.95 clears.
 */
#include "game/npc/animation/ForceGetOutReset.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"

namespace Game::Enemy {

void ForceGetOutReset::OnStateMachineEnter(engine::anim::Animator&, int32_t) {
    reseted = false;
}

void ForceGetOutReset::OnStateUpdate(engine::anim::Animator& animator,
                                     const engine::anim::AnimatorStateInfo& stateInfo, int) {
    if (reseted || stateInfo.normalizedTime <= 0.9f)
        return;
    animator.SetBool("ForceGet", false);
    reseted = true;
}

}  // namespace Game::Enemy
