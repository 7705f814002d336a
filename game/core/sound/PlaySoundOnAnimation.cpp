/*
 * Hands the clip to PointSoundManager with a loudness factor of 1, so the manager's current volume
 * alone sets the level; without a manager nothing plays.
 */
#include "game/core/sound/PlaySoundOnAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "game/core/sound/PointSoundManager.h"

void PlaySoundOnAnimation::OnStateEnter(engine::anim::Animator& animator,
                                        const engine::anim::AnimatorStateInfo& /*stateInfo*/,
                                        int /*layerIndex*/) {
    if (auto* manager = Game::GlobalComponent::PointSoundManager::Instance())
        manager->PlaySoundAtPoint(animator.transform().position(), sound, 1.0f);
}
