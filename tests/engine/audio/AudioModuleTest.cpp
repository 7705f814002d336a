/*
 * Tests the audio module's outputs and its clock. With no device, playback still advances and ends
 * on time but renders nothing; the loopback output collects the mixed samples for reading. The
 * tests step the engine by known amounts and check playing states, voice counts, rendered frames
 * and the module's own time against them.
 */
#include "engine/audio/AudioModule.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/engine/audio/AudioTestRig.h"

namespace engine::audio {
namespace {

using testing::AudioTestRig;
using testing::Sine;

TEST(AudioModule, WithoutADeviceEverythingRunsSilentlyOnTheClock) {
    AudioTestRig rig(AudioOutput::None);
    EXPECT_FALSE(rig.module.hasDevice());
    EXPECT_EQ(rig.module.output(), AudioOutput::None);
    Ref<AudioSource> source = rig.Source(Sine(440, 0.5f, 8000), {2, 0, 0}, 1.0f);
    source->Play();
    source->PlayOneShot(Sine(220, 0.25f, 8000));
    rig.module.PlayClipAtPoint(Sine(330, 0.25f, 8000), {1, 0, 0});
    // At 0.3 s the two 0.25 s sounds are over while the 0.5 s clip still plays; the further 0.25 s
    // takes the clock to 0.55 s, past the end of the clip too.
    rig.engine.RunFor(0.3f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(rig.module.pointVoiceCount(), 0);
    rig.engine.RunFor(0.25f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(rig.module.TakeRenderedSamples().empty());
    EXPECT_EQ(rig.module.channelsInUse(), 0);
}

TEST(AudioModule, AHeadlessEngineMakesNoSoundByDefault) {
    Engine engine;
    EXPECT_EQ(AudioModule::Get().output(), AudioOutput::None);
    EXPECT_EQ(AudioModule::Get().settings().output, AudioOutput::None);
}

TEST(AudioModule, TheSystemDeviceMayBeMissingOrNullAndTimelinesRunAlike) {
    // Under the test environment this is the library's null driver, or no device at all.
    AudioTestRig rig(AudioOutput::Device);
    // Either a device or none is acceptable, so just the loopback is ruled out. The checks at 0.45
    // s and 0.55 s bracket the end of the 0.5 s clip and must hold in both cases.
    EXPECT_NE(rig.module.output(), AudioOutput::Loopback);
    Ref<AudioSource> source = rig.Source(Sine(440, 0.5f, 8000));
    source->Play();
    rig.engine.RunFor(0.45f);
    EXPECT_TRUE(source->isPlaying());
    rig.engine.RunFor(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioModule, TheClockFollowsRealTimeNotScaledOrClampedFrameTime) {
    AudioTestRig rig(AudioOutput::None);
    Time::SetTimeScale(0.5f);
    rig.engine.RunFor(1.0f);
    // A frame longer than the engine's clamp of its delta time.
    rig.engine.Step(1.0f);
    EXPECT_NEAR(rig.module.dspTime(), Time::realtimeSinceStartupAsDouble(), 1e-9);
    // One second of frames plus the single one-second step gives 2.0; a clock that followed scaled
    // time would have counted only half of the first second.
    EXPECT_NEAR(rig.module.dspTime(), 2.0, 1e-6);
}

TEST(AudioModule, TheLoopbackMixesInStepWithTheClock) {
    AudioTestRig rig;
    EXPECT_EQ(rig.module.output(), AudioOutput::Loopback);
    rig.engine.RunFor(0.5f);
    const std::vector<float> mixed = rig.module.TakeRenderedSamples();
    // The samples are interleaved stereo, so half their number is the count of frames; it may
    // differ from half a second's worth by one frame.
    EXPECT_NEAR(static_cast<double>(mixed.size()) / 2.0, 0.5 * rig.module.outputSampleRate(), 1.0);
}

TEST(AudioModule, AddingSourcesAtRunTimeWorks) {
    AudioTestRig rig(AudioOutput::None);
    rig.engine.RunFor(0.5f);
    Ref<GameObject> body = GameObject::Create("Body");
    Ref<AudioSource> source = body->AddComponent<AudioSource>();
    EXPECT_FALSE(source->isPlaying());
    source->SetClip(Sine(440, 0.2f, 8000));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Object::Destroy(body);
    // Destroy takes effect with the step, after which the reference reads as null. The run that
    // follows checks that the module carries on although the source vanished in the middle of its
    // clip.
    rig.engine.Step();
    EXPECT_EQ(source.Get(), nullptr);
    rig.engine.RunFor(0.5f);
}

}  // namespace
}  // namespace engine::audio
