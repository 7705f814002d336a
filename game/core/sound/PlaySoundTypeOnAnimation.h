#pragma once

#include "engine/anim/StateMachineBehaviour.h"
#include "game/core/sound/TypeOfSound.h"

// On an animator state: plays a sound of its kind at the animator's position when the state is entered.
class PlaySoundTypeOnAnimation : public engine::anim::StateMachineBehaviourOf<PlaySoundTypeOnAnimation> {
public:
    Game::GlobalComponent::TypeOfSound soundType = Game::GlobalComponent::TypeOfSound::None;

    void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
};
