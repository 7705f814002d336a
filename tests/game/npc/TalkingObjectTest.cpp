// An NPC's voice: one phrase at a time, with its cool-down.

#include "game/npc/talking/TalkingObject.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Time.h"
#include "tests/game/npc/NpcFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using Game::Enemy::TalkingObject;
using Phrase = TalkingObject::PhraseType;

class TalkingObjectTest : public NpcFixture {
protected:
    // The chance applies to the Alarm phrase alone. Attack holds a single null clip at chance 1,
    // so a request for it gets as far as the empty slot, and a type outside these two, such as
    // RunOut, has no entry.
    Ref<TalkingObject> Voice(float chance) {
        const auto body = engine::GameObject::Create("Speaker");
        body->AddComponent<engine::audio::AudioSource>();
        const auto voice = body->AddComponent<TalkingObject>();
        voice->Phrases = {{Phrase::Alarm, {clip}, chance}, {Phrase::Attack, {nullptr}, 1.0f}};
        return voice;
    }

    std::shared_ptr<engine::audio::AudioClip> clip = engine::audio::ClipLibrary::Get("npc_alarm");
};

TEST_F(TalkingObjectTest, APlayedPhraseSilencesTheNpcForTwiceItsLength) {
    const auto voice = Voice(1.0f);
    // Moves the clock off zero, so that a time counted from now differs from one counted from the
    // start.
    engine.RunFor(1.0f);
    const float now = engine::Time::time();
    voice->TalkPhraseOfType(Phrase::Alarm);
    EXPECT_FLOAT_EQ(voice->NextAvaibleTalkTime(), now + 2.0f * clip->length());
    // Half a length is well inside the block of two lengths. If the second call were played, the
    // time would move on to now plus 2.5 lengths.
    engine.RunFor(clip->length() * 0.5f);
    voice->TalkPhraseOfType(Phrase::Alarm);
    EXPECT_FLOAT_EQ(voice->NextAvaibleTalkTime(), now + 2.0f * clip->length()) << "a second call is not heard";
}

TEST_F(TalkingObjectTest, AMissedChanceStillBlocksTalkingForOneLength) {
    // With a chance of 0 the phrase is never played, yet the attempt costs one length instead of
    // two.
    const auto voice = Voice(0.0f);
    engine.RunFor(1.0f);
    const float now = engine::Time::time();
    voice->TalkPhraseOfType(Phrase::Alarm);
    EXPECT_FLOAT_EQ(voice->NextAvaibleTalkTime(), now + clip->length());
}

TEST_F(TalkingObjectTest, APhraseTheNpcLacksOrAnEmptySlotLeavesItFreeToTalkAtOnce) {
    const auto voice = Voice(1.0f);
    // At one second, a cool-down set by either call would end past 1, so a result of 0 shows that
    // neither call touched it.
    engine.RunFor(1.0f);
    voice->TalkPhraseOfType(Phrase::RunOut);
    voice->TalkPhraseOfType(Phrase::Attack);
    EXPECT_FLOAT_EQ(voice->NextAvaibleTalkTime(), 0.0f);
}

TEST_F(TalkingObjectTest, OnlyACalmNpcGreets) {
    const auto npc = TakeNpc({0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(npc->NPCPhrases);
    EXPECT_TRUE(npc->NPCPhrases->IsGreetingAvaible());
    npc->ChangeController(Game::Enemy::BaseNPC::NPCControllerType::Smart);
    EXPECT_FALSE(npc->NPCPhrases->IsGreetingAvaible());
}

}  // namespace
}  // namespace game_test
