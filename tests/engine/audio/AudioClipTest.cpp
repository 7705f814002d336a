#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"

namespace engine::audio {
namespace {

TEST(AudioClip, KnowsItsExactLengthFromItsFrames) {
    const auto clip = AudioClip::Create("pooled", std::vector<float>(2 * 55125), 2, 22050);
    EXPECT_EQ(clip->samples(), 55125);
    EXPECT_EQ(clip->length(), 2.5f);
    EXPECT_EQ(clip->name(), "pooled");
    EXPECT_EQ(clip->channels(), 2);
}

TEST(AudioClip, RefusesMalformedData) {
    EXPECT_THROW(AudioClip::Create("odd", std::vector<float>(3), 2, 22050), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("surround", std::vector<float>(6), 6, 22050), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("rate", std::vector<float>(4), 1, 0), std::invalid_argument);
}

TEST(AudioMixerGroup, MultipliesItsParentsAndMutesWithAnyOfThem) {
    auto mixer = AudioMixer::Create("Main");
    auto sound = mixer->AddGroup("Sound");
    auto game = mixer->AddGroup("Game", sound);
    sound->SetVolume(0.5f);
    game->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(game->effectiveVolume(), 0.25f);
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
