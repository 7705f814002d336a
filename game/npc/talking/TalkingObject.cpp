/*
 * Picks a random clip for a requested kind of phrase, rolls the phrase's chance, and plays the
 * clip through the audio source that Awake stores. One shared time gates all kinds, so a greeting
 * also delays an alarm.
 */
#include "game/npc/talking/TalkingObject.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/npc/root/BaseNPC.h"

namespace Game::Enemy {

void TalkingObject::Awake() {
    audioSource = GetComponent<engine::audio::AudioSource>();
}

void TalkingObject::TalkPhraseOfType(PhraseType type) {
    const float now = engine::Time::time();
    if (now < nextAvaibleTalkTime)
        return;
    const Phrase* phrase = nullptr;
    for (const Phrase& candidate : Phrases) {
        if (candidate.Type == type) {
            phrase = &candidate;
            break;
        }
    }
    if (phrase == nullptr || phrase->Clips.empty())
        return;
    // The empty check above guarantees at least one valid index here.
    const int index = engine::Random::Range(0, static_cast<int>(phrase->Clips.size()));
    const std::shared_ptr<engine::audio::AudioClip>& clip = phrase->Clips[static_cast<size_t>(index)];
    if (!clip)
        return;
    const bool played = engine::Random::value() <= phrase->ChanceToProc;
    if (played && audioSource)
        audioSource->PlayOneShot(clip);
    // A failed roll also costs time, so the chance is not rolled again on the next call. At time
    // 10, a clip of 3 seconds blocks talk until 16 if played and until 13 if not.
    nextAvaibleTalkTime = now + clip->length() * (played ? SuccessfulPhraseCooldownCounter : 1);
}

bool TalkingObject::IsGreetingAvaible() {
    if (!parentNPC)
        parentNPC = gameObject().GetComponentInParent<BaseNPC>(true);
    return parentNPC && parentNPC->CurrentControllerType() == BaseNPC::NPCControllerType::Simple;
}

}  // namespace Game::Enemy
