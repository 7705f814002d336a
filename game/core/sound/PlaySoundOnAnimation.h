#pragma once

#include <memory>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/audio/AudioClip.h"

// On an animator state: plays its clip at the animator's position when the state is entered.
class PlaySoundOnAnimation : public engine::anim::StateMachineBehaviourOf<PlaySoundOnAnimation> {
public:
    std::shared_ptr<engine::audio::AudioClip> sound;

    void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
};
