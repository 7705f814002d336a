/*
 * Checks the volume settings: what they read from the store, what they tell their listeners and
 * what they write back. Listeners record each call in a Heard, together with what the getters
 * answer at that moment, which shows whether a notice comes before or after the change. The
 * settings are one shared instance that reads the store on first use, so stored volumes have to be
 * in place before a test first touches it.
 */
#include "game/core/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/core/Vector3.h"
#include "game/core/save/BaseProfile.h"
#include "tests/game/core/sound/SoundFixture.h"

namespace {

using Settings = Game::Managers::SoundManager;
using SoundType = Settings::SoundType;

// What a listener was given, and what the settings answered while it ran.
struct Heard {
    std::string event;
    float value;
    // Read inside the listener: an old value here means the notice came before the new volume was
    // kept.
    float soundValueMeanwhile;
    float musicValueMeanwhile;

    // Compares floats exactly, which works because the expected volumes are the same float
    // literals that the tests set.
    bool operator==(const Heard&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Heard.
// Without it a failed comparison would print raw bytes.
void PrintTo(const Heard& h, std::ostream* os) {
    *os << h.event << "(" << h.value << ", sound " << h.soundValueMeanwhile << ", music "
        << h.musicValueMeanwhile << ")";
}

class SoundManager : public game_test::SaveStoreFixture {
protected:
    static Settings& Sound() { return Settings::instance(); }

    // Records from this call on. Volumes set earlier are not in heard, which lets a test prepare
    // its state first.
    void ListenToAll() {
        auto record = [this](std::string event) {
            // The event name is captured by copy because the parameter of record is gone by the
            // time a listener runs.
            return [this, event](float v) {
                heard.push_back({event, v, Sound().GetSoundValue(), Sound().GetMusicValue()});
            };
        };
        Sound().SoundChanged.Add(record("Sound"));
        Sound().GameSoundChanged.Add(record("GameSound"));
        Sound().MusicChanged.Add(record("Music"));
    }

    std::vector<Heard> heard;
};

TEST_F(SoundManager, FirstRunReadsAndStoresFullVolumes) {
    EXPECT_EQ(Sound().GetSoundValue(), 1.0f);
    EXPECT_EQ(Sound().GetMusicValue(), 1.0f);
    // Using the getters is enough to leave the defaults in the store. The two keys differ in type:
    // sound is kept as a double, music as a float.
    EXPECT_EQ(Stored("SoundVolume"), R"({"$content":1.0,"$type":"System.Double"})");
    EXPECT_EQ(Stored("MusicVolume"), R"({"$content":1.0,"$type":"System.Single"})");
}

TEST_F(SoundManager, ReadsTheStoredVolumesOnFirstUse) {
    // The literals follow the stored types, a double for sound and a float for music.
    BaseProfile::StoreValue(0.3, "SoundVolume");
    BaseProfile::StoreValue(0.6f, "MusicVolume");
    EXPECT_FLOAT_EQ(Sound().GetSoundValue(), 0.3f);
    EXPECT_FLOAT_EQ(Sound().GetMusicValue(), 0.6f);
    // Read once: a later change of the store does not reach the settings.
    BaseProfile::StoreValue(0.9, "SoundVolume");
    EXPECT_FLOAT_EQ(Sound().GetSoundValue(), 0.3f);
}

TEST_F(SoundManager, AChangeIsHeardBeforeItIsKeptAndStored) {
    ListenToAll();
    Sound().SetSoundValue(0.4f);
    Sound().SetMusicValue(0.7f);
    // One sound change raises two events, and both see the old 1.0. By the time music changes,
    // sound already answers 0.4 while music still answers 1.0.
    const std::vector<Heard> expected{
        {"Sound", 0.4f, 1.0f, 1.0f}, {"GameSound", 0.4f, 1.0f, 1.0f}, {"Music", 0.7f, 0.4f, 1.0f}};
    EXPECT_EQ(heard, expected);
    EXPECT_FLOAT_EQ(Sound().GetSoundValue(), 0.4f);
    EXPECT_FLOAT_EQ(Sound().GetMusicValue(), 0.7f);
    EXPECT_FLOAT_EQ(BaseProfile::SoundVolume(), 0.4f);
    EXPECT_FLOAT_EQ(BaseProfile::MusicVolume(), 0.7f);
}

TEST_F(SoundManager, VolumesSetOutsideTheRangeAreClamped) {
    ListenToAll();
    Sound().SetSoundValue(3.0f);
    Sound().SetMusicValue(-1.0f);
    Sound().SetMusicValue(0.5f);
    Sound().SetMusicValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Sound().GetSoundValue(), 1.0f);
    EXPECT_EQ(BaseProfile::SoundVolume(), 1.0f);
    // A value that is not a number re-applies the current one.
    EXPECT_EQ(Sound().GetMusicValue(), 0.5f);
    EXPECT_EQ(BaseProfile::MusicVolume(), 0.5f);
    // The sound change raises two events and the three music changes one each, so 2 + 3 = 5. Index
    // 2 is the -1 clamped to 0, and index 4 is the repeated 0.5.
    ASSERT_EQ(heard.size(), 5u);
    EXPECT_EQ(heard[0].value, 1.0f);
    EXPECT_EQ(heard[2].value, 0.0f);
    EXPECT_EQ(heard[4].value, 0.5f);
}

TEST_F(SoundManager, MuteFlagsSilenceTheirOwnListenersAndStoreTheVolumeAgain) {
    struct Case {
        const char* name;
        void (Settings::*mute)(bool);
        bool (Settings::*muted)() const;
        const char* storedKey;
        // The muted event carries 0 and a sibling event still carries the volume, while the
        // getters go on answering 0.7 and 0.6.
        std::vector<Heard> heardWhenMuted;
    };
    const std::vector<Case> cases{
        {"Sound",
         &Settings::SetSoundMuted,
         &Settings::SoundMuted,
         "SoundVolume",
         {{"Sound", 0.0f, 0.7f, 0.6f}, {"GameSound", 0.7f, 0.7f, 0.6f}}},
        {"GameSound",
         &Settings::SetGameSoundMuted,
         &Settings::GameSoundMuted,
         "SoundVolume",
         {{"Sound", 0.7f, 0.7f, 0.6f}, {"GameSound", 0.0f, 0.7f, 0.6f}}},
        {"Music",
         &Settings::SetMusicMuted,
         &Settings::MusicMuted,
         "MusicVolume",
         {{"Music", 0.0f, 0.7f, 0.6f}}},
    };
    // Set before the listeners are added, so these two changes are not recorded.
    Sound().SetSoundValue(0.7f);
    Sound().SetMusicValue(0.6f);
    ListenToAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        // Replaces the stored text, so that a new write by the mute setter can be seen below.
        Put(c.storedKey, "");
        (Sound().*c.mute)(true);
        EXPECT_TRUE((Sound().*c.muted)());
        EXPECT_EQ(heard, c.heardWhenMuted);
        // The flag leaves the volume as it was, and stores it again.
        EXPECT_FLOAT_EQ(Sound().GetSoundValue(), 0.7f);
        EXPECT_FLOAT_EQ(Sound().GetMusicValue(), 0.6f);
        EXPECT_NE(Stored(c.storedKey), "");

        // All cases share one instance, so each has to lift its flag again. With sound left muted,
        // the GameSound case would hear 0 where it expects 0.7.
        heard.clear();
        (Sound().*c.mute)(false);
        EXPECT_FALSE((Sound().*c.muted)());
        // Without this check the loop below would pass even if unmuting told nobody.
        ASSERT_FALSE(heard.empty());
        for (const Heard& h : heard)
            EXPECT_GT(h.value, 0.0f) << h.event;
    }
}

TEST_F(SoundManager, TypesSelectTheirSettingAndEvent) {
    ListenToAll();
    Sound().SetValueByType(0.2f, SoundType::Music);
    // GameSound has no volume of its own: it sets and reads the one that Sound uses.
    Sound().SetValueByType(0.3f, SoundType::GameSound);
    EXPECT_FLOAT_EQ(Sound().GetValueByType(SoundType::Music), 0.2f);
    EXPECT_FLOAT_EQ(Sound().GetValueByType(SoundType::Sound), 0.3f);
    EXPECT_FLOAT_EQ(Sound().GetValueByType(SoundType::GameSound), 0.3f);
    // One event from the music change and two from the sound change.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].event, "Music");

    std::string added;
    // The cast 7 matches none of the named types. Its listener must be attached to nothing, so no
    // "7" may turn up in added.
    for (const auto type :
         {SoundType::Sound, SoundType::Music, SoundType::GameSound, static_cast<SoundType>(7)}) {
        const std::string name = std::to_string(static_cast<int>(type));
        Sound().AddValueChangeByType(
            type, Settings::ValueChanged::Lambda([&added, name](float) { added += name; }));
    }
    Sound().SetSoundValue(0.5f);
    // Each listener appends the number of its type. A sound change reaches types 0 and 2, and the
    // music change then appends 1.
    EXPECT_EQ(added, "02");
    Sound().SetMusicValue(0.5f);
    EXPECT_EQ(added, "021");
}

TEST_F(SoundManager, PlaysAClipOnceAtAPoint) {
    engine::audio::AudioModule& audio = engine::audio::AudioModule::Get();
    Settings::PlaySoundAtPosition(game_test::Clip("Accept", 0.5f), engine::Vector3(0.0f, 0.0f, 2.0f),
                                  SoundType::Sound);
    // A missing clip starts no voice, so the count below stays at the one from the first call.
    Settings::PlaySoundAtPosition(nullptr, engine::Vector3::zero(), SoundType::Music);
    EXPECT_EQ(audio.pointVoiceCount(), 1);
    // Just past the 0.5 s of the clip, after which its voice must be gone.
    engine.RunFor(0.6f);
    EXPECT_EQ(audio.pointVoiceCount(), 0);
}

// A new run: the settings are made from whatever the store holds.
class SoundManagerStored : public game_test::SaveStoreFixture,
                           public testing::WithParamInterface<std::pair<double, float>> {};

// One number goes into both keys, cast to float for music to match its stored type. The store has
// to be filled before the first call to instance(), which reads it.
TEST_P(SoundManagerStored, ClampsStoredVolumesIntoTheRange) {
    const auto [stored, expected] = GetParam();
    BaseProfile::StoreValue(stored, "SoundVolume");
    BaseProfile::StoreValue(static_cast<float>(stored), "MusicVolume");
    EXPECT_FLOAT_EQ(Settings::instance().GetSoundValue(), expected);
    EXPECT_FLOAT_EQ(Settings::instance().GetMusicValue(), expected);
}

// Above the range, below it and inside it: 1.5 becomes 1, -0.25 becomes 0 and 0.4 is kept.
INSTANTIATE_TEST_SUITE_P(SoundManager, SoundManagerStored,
                         testing::Values(std::pair{1.5, 1.0f}, std::pair{-0.25, 0.0f}, std::pair{0.4, 0.4f}));

}  // namespace
