/*
 * Generates sounds and measures their samples directly: the jump at a loop's seam, the length of
 * music, the zero crossings of a hum, and recorded sample values. The clips come straight from
 * SoundSynth's static functions, so no Engine is set up here.
 */
#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/audio/AudioClip.h"

namespace engine::audio {
namespace {

// How far a loop jumps where its end runs into its start, against the largest step inside it.
double SeamRatio(const AudioClip& clip) {
    // For samples 0, 0.1, 0.3, 0.2 the largest step is 0.2 and the seam jumps 0.2, a ratio of 1.
    // Needs a non-empty clip whose samples are not all equal, or there is nothing to divide by.
    const auto data = clip.data();
    double largest = 0.0;
    for (size_t i = 1; i < data.size(); ++i) {
        largest = std::max(largest, static_cast<double>(std::fabs(data[i] - data[i - 1])));
    }
    return std::fabs(data.front() - data.back()) / largest;
}

TEST(SoundSynth, LoopsJoinWithoutAClick) {
    // At 47.3 Hz one second holds 47.3 cycles, so a bare tone of that pitch would stop partway
    // through a cycle and jump at the seam.
    const std::function<std::shared_ptr<AudioClip>()> loops[] = {
        [] { return SoundSynth::EngineHum("hum", 47.3f, 1.0f); },
        [] { return SoundSynth::Siren("siren", 2.0f, 650.0f, 1400.0f, 1); },
        [] { return SoundSynth::Noise("wind", 2.0f, 400.0f, 3); },
    };
    for (const auto& make : loops) {
        const auto clip = make();
        EXPECT_LT(SeamRatio(*clip), 1.0) << clip->name();
    }
}

TEST(SoundSynth, MusicLastsItsBeats) {
    // The rest counts towards the length: 1 + 0.5 + 2.5 is 4 beats, and at 120 beats a minute each
    // takes half a second, giving 2 s.
    const SoundSynth::Note notes[] = {{0, 1.0f}, {SoundSynth::kRest, 0.5f}, {7, 2.5f}};
    EXPECT_FLOAT_EQ(SoundSynth::Melody("jingle", notes, 120.0f, 440.0f)->length(), 2.0f);
    EXPECT_FLOAT_EQ(SoundSynth::Tune("tune", 3, 120.0f, 8)->length(), 16.0f);
}

TEST(SoundSynth, AnEngineHumRisesWithItsGear) {
    // Upward zero crossings of the drone grow with its fundamental.
    const auto crossings = [](const AudioClip& clip) {
        int count = 0;
        const auto data = clip.data();
        for (size_t i = 1; i < data.size(); ++i) {
            // Adds 1 for each true comparison. A sample of exactly zero counts as risen, so a
            // crossing that lands on it is counted once.
            count += data[i - 1] < 0.0f && data[i] >= 0.0f;
        }
        return count;
    };
    EXPECT_LT(crossings(*SoundSynth::EngineHum("low", 40.0f, 1.0f)),
              crossings(*SoundSynth::EngineHum("high", 80.0f, 1.0f)));
}

// Music is made with a cheap oscillator at start-up: it must sound as the direct formulas did.
// The figures are the samples those formulas gave.
TEST(SoundSynth, MusicSoundsAsTheDirectFormulasMadeIt) {
    struct Sample {
        size_t index;
        float value;
    };
    struct Case {
        std::shared_ptr<AudioClip> clip;
        size_t frames;
        double energy;
        std::vector<Sample> samples;
    };
    const SoundSynth::Note notes[] = {{0, 1.0f}, {SoundSynth::kRest, 0.5f}, {7, 2.5f}, {-5, 0.25f}};
    // The notes add up to 4.25 beats, or 2.125 s, which at 22050 frames a second is 46856 once the
    // fraction is dropped. The tune is half as long as the 16 s one above: 8 s, or 176400 frames.
    const Case cases[] = {
        {SoundSynth::Melody("jingle", notes, 120.0f, 440.0f),
         46856,
         8388.24267,
         {{6693, -0.52508074f}, {20079, -0.492353976f}, {26772, 0.107254677f}, {33465, 0.372223347f},
          {40158, 0.40144673f}, {46851, 0.00375291146f}}},
        {SoundSynth::Tune("tune", 3, 120.0f, 4),
         176400,
         7938.51285,
         {{0, -0.0422130898f}, {25200, -0.300179392f}, {50400, -0.0772915334f}, {75600, 0.15066579f},
          {100800, -0.0207539015f}, {126000, -0.00977561716f}, {151200, 0.267449528f}}},
    };
    for (const Case& c : cases) {
        const auto data = c.clip->data();
        // Stops the test on a wrong length, because the sample indices below reach almost to the
        // end of the data.
        ASSERT_EQ(data.size(), c.frames) << c.clip->name();
        double energy = 0.0;
        for (const float v : data) {
            energy += static_cast<double>(v) * v;
        }
        // The sum of squares covers the stretches between the spot samples; its tolerance is one
        // millionth of the expected energy.
        EXPECT_NEAR(energy, c.energy, c.energy * 1e-6) << c.clip->name();
        for (const Sample& sample : c.samples) {
            EXPECT_NEAR(data[sample.index], sample.value, 1e-5f) << c.clip->name() << " at " << sample.index;
        }
    }
}

}  // namespace
}  // namespace engine::audio
