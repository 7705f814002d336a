/*
 * Asks PointSoundManager for a kind of sound, not a clip, so the manager's table decides which
 * clip plays and how loudly; without a manager nothing plays.
 */
#include "game/core/sound/PlaySoundTypeOnAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "game/core/sound/PointSoundManager.h"

void PlaySoundTypeOnAnimation::OnStateEnter(engine::anim::Animator& animator,
                                            const engine::anim::AnimatorStateInfo& /*stateInfo*/,
                                            int /*layerIndex*/) {
    if (auto* manager = Game::GlobalComponent::PointSoundManager::Instance())
        manager->PlaySoundAtPoint(animator.transform().position(), soundType);
}
