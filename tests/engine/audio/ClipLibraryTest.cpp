/*
 * Walks the sound library by name and checks what comes back: mono clips of bounded length and
 * level, one shared clip per name, and the same samples from a second engine. Each test constructs
 * an Engine before its first lookup and keeps it in scope while it reads the clip.
 */
#include "engine/audio/ClipLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"

namespace engine::audio {
namespace {

TEST(ClipLibrary, EveryNameMakesAFittingClip) {
    Engine engine;
    std::set<std::string_view> seen;
    for (const std::string_view name : ClipLibrary::Names()) {
        // The insert reports false for a name already seen, so a duplicate in the list fails here.
        EXPECT_TRUE(seen.insert(name).second) << name;
        const auto clip = ClipLibrary::Get(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->channels(), 1) << name;
        EXPECT_EQ(clip->frequency(), SoundSynth::kFrequency) << name;
        EXPECT_GT(clip->length(), 0.05f) << name;
        EXPECT_LT(clip->length(), 60.0f) << name;
        float peak = 0.0f;
        for (const float s : clip->data()) {
            ASSERT_TRUE(std::isfinite(s)) << name;
            peak = std::max(peak, std::fabs(s));
        }
        // The loudest sample must lie above 0.5 and at most 0.8, with a sliver for float rounding.
        EXPECT_GT(peak, 0.5f) << name;
        EXPECT_LE(peak, 0.8f + 1e-6f) << name;
    }
}

TEST(ClipLibrary, SharesEachClipAndRefusesUnknownNames) {
    Engine engine;
    EXPECT_EQ(ClipLibrary::Get("gunshot_pistol"), ClipLibrary::Get("gunshot_pistol"));
    EXPECT_TRUE(ClipLibrary::Has("explosion"));
    EXPECT_FALSE(ClipLibrary::Has("Explosion"));
    EXPECT_THROW(ClipLibrary::Get("no such sound"), std::out_of_range);
}

TEST(ClipLibrary, TheSameNameMakesTheSameSoundInEveryRun) {
    std::vector<float> first;
    {
        Engine engine;
        const auto clip = ClipLibrary::Get("explosion");
        // Copied out, since this engine and the clip handle both end with the block.
        first.assign(clip->data().begin(), clip->data().end());
    }
    Engine engine;
    const auto again = ClipLibrary::Get("explosion");
    // The four-iterator form also fails when the lengths differ.
    EXPECT_TRUE(std::equal(first.begin(), first.end(), again->data().begin(), again->data().end()));
}

}  // namespace
}  // namespace engine::audio
