#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine::audio {
class AudioClip;
class AudioSource;
}  // namespace engine::audio

namespace Game::Enemy {

class BaseNPC;

// An NPC's voice: greetings, alarm cries, flight and attack shouts, with a cool-down so that the NPC never
// talks over itself.
class TalkingObject : public engine::Behaviour {
    ENGINE_COMPONENT(TalkingObject)

public:
    enum class PhraseType : int32_t {
        Greeting = 0,
        Alarm = 1,
        RunOut = 2,
        Attack = 3,
    };

    struct Phrase {
        PhraseType Type = PhraseType::Greeting;
        std::vector<std::shared_ptr<engine::audio::AudioClip>> Clips;
        // The chance that the chosen clip is played at all.
        float ChanceToProc = 1.0f;
    };

    // A clip that was played blocks talking for this many of its lengths.
    static constexpr int32_t SuccessfulPhraseCooldownCounter = 2;

    TalkingObject() = default;
    // Designer values only: the cool-down and the links belong to the instance.
    TalkingObject(const TalkingObject& other) : Behaviour(other), Phrases(other.Phrases) {}

    std::vector<Phrase> Phrases;

    void TalkPhraseOfType(PhraseType type);
    // Only a calm NPC greets.
    bool IsGreetingAvaible();
    // Game time from which the NPC may talk again.
    float NextAvaibleTalkTime() const { return nextAvaibleTalkTime; }

    void Awake() override;

private:
    float nextAvaibleTalkTime = 0.0f;
    engine::Ref<engine::audio::AudioSource> audioSource;
    engine::Ref<BaseNPC> parentNPC;
};

}  // namespace Game::Enemy
