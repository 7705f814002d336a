/*
 * Tests the data side of audio without playing anything: how a clip derives its length and checks
 * its input, how a clip made in the background hands over its samples, and how mixer groups
 * combine volume and mute along their chain of parents.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"

namespace engine::audio {
namespace {

TEST(AudioClip, KnowsItsExactLengthFromItsFrames) {
    // 110250 interleaved values in two channels make 55125 frames, and 55125 / 22050 is exactly
    // 2.5, so the length can be compared without a tolerance.
    const auto clip = AudioClip::Create("pooled", std::vector<float>(2 * 55125), 2, 22050);
    EXPECT_EQ(clip->samples(), 55125);
    EXPECT_EQ(clip->length(), 2.5f);
    EXPECT_EQ(clip->name(), "pooled");
    EXPECT_EQ(clip->channels(), 2);
}

TEST(AudioClip, RefusesMalformedData) {
    EXPECT_THROW(AudioClip::Create("odd", std::vector<float>(3), 2, 22050), std::invalid_argument);
    // Six values do divide evenly into six channels, so it is the channel count itself that is
    // refused here; the line above fails on three values that cannot fill two channels.
    EXPECT_THROW(AudioClip::Create("surround", std::vector<float>(6), 6, 22050), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("rate", std::vector<float>(4), 1, 0), std::invalid_argument);
}

TEST(AudioClip, MadeInTheBackgroundKnowsItsLengthAtOnceAndItsSamplesWhenRead) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const auto clip = AudioClip::CreateInBackground("music", 4, 1, 22050, [released] {
        released.wait();
        return std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f};
    });
    // The maker is still held back: what does not need the samples is there already.
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_FLOAT_EQ(clip->length(), 4.0f / 22050.0f);
    // Must come before data(), which needs the maker's result: with the maker still waiting, the
    // test would hang.
    release.set_value();
    ASSERT_EQ(clip->data().size(), 4u);
    EXPECT_EQ(clip->data()[2], 0.3f);

    const auto wrong =
        AudioClip::CreateInBackground("short", 4, 1, 22050, [] { return std::vector<float>(3); });
    // The maker returns three values where four frames were announced. That shows up only when the
    // samples are read, whereas a bad rate is refused by the call itself, as checked next.
    EXPECT_THROW(wrong->data(), std::logic_error);
    EXPECT_THROW(AudioClip::CreateInBackground("rate", 4, 1, 0, [] { return std::vector<float>(4); }),
                 std::invalid_argument);
}

TEST(AudioMixerGroup, MultipliesItsParentsAndMutesWithAnyOfThem) {
    auto mixer = AudioMixer::Create("Main");
    auto sound = mixer->AddGroup("Sound");
    auto game = mixer->AddGroup("Game", sound);
    sound->SetVolume(0.5f);
    game->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(game->effectiveVolume(), 0.25f);
    // Volumes are held to at most 1, so 3 is stored as 1.
    game->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(game->volume(), 1.0f);
    mixer->master()->SetMute(true);
    EXPECT_EQ(game->effectiveVolume(), 0.0f);
    EXPECT_EQ(mixer->FindGroup("Game"), game);
    EXPECT_EQ(game->parent(), sound);
    EXPECT_EQ(sound->parent(), mixer->master());
}

}  // namespace
}  // namespace engine::audio
