#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/audio/AudioClip.h"

namespace engine::audio {
namespace {

// How far a loop jumps where its end runs into its start, against the largest step inside it.
double SeamRatio(const AudioClip& clip) {
    const auto data = clip.data();
    double largest = 0.0;
    for (size_t i = 1; i < data.size(); ++i) {
        largest = std::max(largest, static_cast<double>(std::fabs(data[i] - data[i - 1])));
    }
    return std::fabs(data.front() - data.back()) / largest;
}

TEST(SoundSynth, LoopsJoinWithoutAClick) {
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
            count += data[i - 1] < 0.0f && data[i] >= 0.0f;
        }
        return count;
    };
    EXPECT_LT(crossings(*SoundSynth::EngineHum("low", 40.0f, 1.0f)),
              crossings(*SoundSynth::EngineHum("high", 80.0f, 1.0f)));
}

}  // namespace
}  // namespace engine::audio
