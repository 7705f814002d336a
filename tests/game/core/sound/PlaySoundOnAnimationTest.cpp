/*
 * Checks that animator states play a sound once on entry, either a given clip or one chosen by
 * kind. The fixture builds a two-state animator and puts the behaviour under test on the second
 * state; EnterAndStay fires the trigger and lets that state loop, and Heard then lists the clips
 * found on audio sources. The sound travels through a PointSoundManager, which MakeManager adds,
 * so a test that leaves it out sees the failure path.
 */
#include "game/core/sound/PlaySoundOnAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "game/core/sound/PlaySoundTypeOnAnimation.h"
#include "game/core/sound/PointSoundManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/TypeOfSound.h"
#include "tests/game/core/sound/SoundFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using engine::anim::AnimationClip;
using engine::anim::Animator;
using engine::anim::AnimatorConditionMode;
using engine::anim::AnimatorController;
using engine::anim::AnimatorControllerParameterType;
using engine::audio::AudioSource;
using Game::GlobalComponent::PointSoundManager;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::TypeOfSound;

// A body that idles and, on the trigger "Go", moves to a looping state that carries the sound.
class StateSound : public game_test::SoundFixture {
protected:
    StateSound() {
        engine::Templates::Register("Sound", [] {
            Ref<GameObject> root = GameObject::Create("Sound");
            QuietSource(*root);
            return root;
        });
        GameObject::Create("Pools")->AddComponent<PoolManager>();
    }

    // Called only by tests that want a manager. Its object stays inactive until the sound object
    // and the single KickHumen row are set.
    void MakeManager() {
        Ref<GameObject> object = GameObject::Create("PointSounds");
        object->SetActive(false);
        Ref<PointSoundManager> manager = object->AddComponent<PointSoundManager>();
        manager->pointSound = engine::Templates::Get("Sound");
        manager->AudioClips.push_back({.name = "Kick", .clip = kickClip, .type = TypeOfSound::KickHumen});
        object->SetActive(true);
    }

    // The behaviour is set up on the controller before an animator copies it.
    template <class StateBehaviour, class Configure>
    void MakeBody(Configure configure) {
        auto controller = std::make_shared<AnimatorController>("Body");
        controller->AddParameter("Go", AnimatorControllerParameterType::Trigger);
        auto& layer = controller->AddLayer("Base Layer");
        auto& idle = layer.stateMachine.AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.0f));
        auto& loud = layer.stateMachine.AddState("Loud", std::make_shared<AnimationClip>("Loud", 0.25f));
        // The trigger is the sole way out of Idle, so Loud is not entered before a test fires Go.
        idle.AddTransition("Loud").AddCondition(AnimatorConditionMode::If, 0.0f, "Go");
        configure(loud.AddStateMachineBehaviour<StateBehaviour>());
        Ref<GameObject> body = GameObject::Create("Body");
        // Away from the origin, so a sound played at a default position would not match.
        body->transform().SetPosition(Vector3(4.0f, 0.0f, 2.0f));
        animator = body->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller);
    }

    // The sounds heard so far, by clip name, with where they played.
    std::vector<std::pair<std::string, Vector3>> Heard() const {
        std::vector<std::pair<std::string, Vector3>> heard;
        for (const Ref<AudioSource>& source : engine::Object::FindObjectsOfType<AudioSource>()) {
            // A source that has been given no clip has played nothing and is left out.
            if (source->clip())
                heard.emplace_back(source->clip()->name(), source->transform().position());
        }
        return heard;
    }

    void EnterAndStay() {
        engine.Step();
        // Idle must stay silent; otherwise a sound at start-up could pass for one on entry.
        EXPECT_TRUE(Heard().empty());
        animator->SetTrigger("Go");
        // A second of a quarter-second loop: the state repeats within itself four times.
        engine.RunFor(1.0f);
    }

    // Five seconds outlast the one second in EnterAndStay, so a sound played again on a loop would
    // appear as a second entry beside the first, which is still running.
    std::shared_ptr<engine::audio::AudioClip> kickClip = game_test::Clip("kick", 5.0f);
    Ref<Animator> animator;
};

// Empty fixtures that give each class its own suite. They hide the names of the tested classes,
// hence the leading :: in the tests.
class PlaySoundOnAnimation : public StateSound {};
class PlaySoundTypeOnAnimation : public StateSound {};

TEST_F(PlaySoundOnAnimation, PlaysItsClipOnceWhenTheStateIsEntered) {
    MakeManager();
    MakeBody<::PlaySoundOnAnimation>(
        [](::PlaySoundOnAnimation& state) { state.sound = game_test::Clip("step", 5.0f); });
    EnterAndStay();
    using Heard = std::vector<std::pair<std::string, Vector3>>;
    // The alias above hides the method of the same name, so the call needs this->. The whole list
    // is compared: one entry means one play.
    EXPECT_EQ(this->Heard(), (Heard{{"step", Vector3(4.0f, 0.0f, 2.0f)}}));
}

TEST_F(PlaySoundTypeOnAnimation, PlaysItsKindOnceWhenTheStateIsEntered) {
    MakeManager();
    MakeBody<::PlaySoundTypeOnAnimation>(
        [](::PlaySoundTypeOnAnimation& state) { state.soundType = TypeOfSound::KickHumen; });
    EnterAndStay();
    using Heard = std::vector<std::pair<std::string, Vector3>>;
    EXPECT_EQ(this->Heard(), (Heard{{"kick", Vector3(4.0f, 0.0f, 2.0f)}}));
}

TEST_F(PlaySoundTypeOnAnimation, WithoutAPointSoundManagerNothingPlays) {
    MakeBody<::PlaySoundTypeOnAnimation>(
        [](::PlaySoundTypeOnAnimation& state) { state.soundType = TypeOfSound::KickHumen; });
    EnterAndStay();
    EXPECT_TRUE(Heard().empty());
    // Silence alone could also mean that Loud was not entered; the logged error shows that the
    // behaviour ran.
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "PointSoundManager is no initialized"));
}

}  // namespace
