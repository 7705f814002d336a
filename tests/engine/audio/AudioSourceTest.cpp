/*
 * Tests audio sources by what is heard and by what they report. Tests of sound render through the
 * loopback and measure level, pitch or onset in the interleaved left and right samples; many tests
 * of pure timing use no output and low-rate clips. Mixed() hands over what was rendered since it
 * was last read, so calling it and dropping the result starts a fresh measurement. After a change
 * of gain, tests usually run a little and discard that stretch before measuring.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/AudioTestRig.h"

namespace engine::audio {
namespace {

using testing::AudioTestRig;
using testing::Onset;
using testing::Rms;
using testing::Sine;
using testing::ToneFrequency;

TEST(AudioSource, A3DSourceIsLouderOnItsSide) {
    struct Case {
        Vector3 position;
        int louder;
    };
    // Channel 0 is the left ear and channel 1 the right: a source at x = 4 must be at least twice
    // as loud on the right, one at x = -4 on the left.
    for (const Case& c : {Case{{4, 0, 0}, 1}, Case{{-4, 0, 0}, 0}}) {
        AudioTestRig rig;
        Ref<AudioSource> source = rig.Source(Sine(440, 1), c.position, 1.0f);
        source->loop = true;
        source->Play();
        rig.engine.RunFor(0.25f);
        const std::vector<float> mixed = rig.Mixed();
        EXPECT_GT(Rms(mixed, c.louder), 2.0 * Rms(mixed, 1 - c.louder)) << c.position.x;
    }
}

TEST(AudioSource, AStereoClipIsPannedToo) {
    AudioTestRig rig;
    const auto mono = Sine(440, 1);
    std::vector<float> stereo;
    for (const float s : mono->data()) {
        // Both channels get the same sample, so any difference between left and right in the mix
        // comes from panning and not from the clip.
        stereo.insert(stereo.end(), {s, s});
    }
    Ref<AudioSource> source =
        rig.Source(AudioClip::Create("stereo", std::move(stereo), 2, mono->frequency()), {4, 0, 0}, 1.0f);
    source->loop = true;
    source->Play();
    rig.engine.RunFor(0.25f);
    const std::vector<float> mixed = rig.Mixed();
    EXPECT_GT(Rms(mixed, 1), 2.0 * Rms(mixed, 0));
}

TEST(AudioSource, PansFromTheListenersPoseNotTheWorldAxes) {
    AudioTestRig rig;
    // Turned to face -X, the listener has +Z on its right.
    rig.listener->transform().SetRotation(Quaternion::Euler(0, -90, 0));
    // By the world axes this source would lie straight ahead and sound equal in both ears; it is
    // louder on the right only if the listener's rotation is taken into account.
    Ref<AudioSource> source = rig.Source(Sine(440, 1), {0, 0, 4}, 1.0f);
    source->loop = true;
    source->Play();
    rig.engine.RunFor(0.25f);
    const std::vector<float> mixed = rig.Mixed();
    EXPECT_GT(Rms(mixed, 1), 2.0 * Rms(mixed, 0));
}

TEST(AudioSource, VolumeScalesTheMixedLevel) {
    AudioTestRig rig;
    Ref<AudioSource> source = rig.Source(Sine(440, 1));
    source->loop = true;
    source->Play();
    rig.engine.RunFor(0.2f);
    const double full = Rms(rig.Mixed(), 0);
    source->SetVolume(0.5f);
    // The mixer glides to a new gain over its first block; measure after it.
    rig.engine.RunFor(0.1f);
    rig.Mixed();
    rig.engine.RunFor(0.2f);
    const double half = Rms(rig.Mixed(), 0);
    // Guards the ratio below: it would say nothing if the source had been close to silent in the
    // first place.
    EXPECT_GT(full, 0.1);
    EXPECT_NEAR(half / full, 0.5, 0.02);
}

TEST(AudioSource, PitchScalesTheMixedFrequencyAndThePlaybackTime) {
    AudioTestRig rig;
    Ref<AudioSource> source = rig.Source(Sine(440, 2));
    source->loop = true;
    source->Play();
    rig.engine.RunFor(0.25f);
    EXPECT_NEAR(ToneFrequency(rig.Mixed(), rig.module.outputSampleRate()), 440.0, 2.0);
    EXPECT_NEAR(source->time(), 0.25f, 1e-3f);
    source->SetPitch(2.0f);
    rig.engine.RunFor(0.25f);
    EXPECT_NEAR(ToneFrequency(rig.Mixed(), rig.module.outputSampleRate()), 880.0, 4.0);
    // The first 0.25 s at normal pitch plus 0.25 s at double pitch, which covers 0.5 s of the
    // clip, gives 0.75.
    EXPECT_NEAR(source->time(), 0.75f, 1e-3f);
}

TEST(AudioSource, ALoopingSourceKeepsPlaying) {
    AudioTestRig rig;
    Ref<AudioSource> source = rig.Source(Sine(440, 0.25f));
    source->loop = true;
    source->Play();
    rig.engine.RunFor(1.0f);
    EXPECT_TRUE(source->isPlaying());
    const std::vector<float> mixed = rig.Mixed();
    const size_t frames = mixed.size() / 2;
    // The last 4800 frames lie well after the first pass through the 0.25 s clip, so sound there
    // proves that it was repeated. The reported time wraps with each pass and so stays below the
    // clip's length.
    EXPECT_GT(Rms(mixed, 0, frames - 4800, frames), 0.1);
    EXPECT_LT(source->time(), 0.25f);
}

TEST(AudioSource, APlayedClipEndsAfterItsLength) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*play)(AudioSource& source, const std::shared_ptr<AudioClip>& clip);
    };
    const Case cases[] = {
        {"Play", [](AudioSource& s, const std::shared_ptr<AudioClip>& clip) { s.SetClip(clip), s.Play(); }},
        {"PlayOneShot", [](AudioSource& s, const std::shared_ptr<AudioClip>& clip) { s.PlayOneShot(clip); }},
    };
    for (const Case& c : cases) {
        AudioTestRig rig;
        const auto clip = Sine(440, 0.5f);
        Ref<AudioSource> source = rig.Source(nullptr);
        c.play(*source, clip);
        EXPECT_TRUE(source->isPlaying()) << c.name;
        rig.engine.RunFor(0.45f);
        EXPECT_TRUE(source->isPlaying()) << c.name;
        rig.engine.RunFor(0.1f);
        EXPECT_FALSE(source->isPlaying()) << c.name;
        EXPECT_EQ(source->time(), 0.0f) << c.name;
        const std::vector<float> mixed = rig.Mixed();
        // The frame at which the 0.5 s clip should end. Nothing has been read from the mix before,
        // so frame 0 is the moment of playing. Ten frames on either side are left out, so that a
        // tiny misalignment at the edge does not fail the test.
        const auto end = static_cast<size_t>(0.5 * rig.module.outputSampleRate());
        EXPECT_GT(Rms(mixed, 0, end - 2400, end - 10), 0.1) << c.name;
        EXPECT_LT(Rms(mixed, 0, end + 10, mixed.size() / 2), 1e-4) << c.name;
    }
}

TEST(AudioSource, AOneShotPlaysOverTheClipAndStopStopsBoth) {
    AudioTestRig rig;
    Ref<AudioSource> source = rig.Source(Sine(440, 1));
    source->loop = true;
    source->Play();
    source->PlayOneShot(Sine(660, 0.2f), 0.5f);
    rig.engine.RunFor(0.1f);
    // The looping clip and the one-shot, halfway through its 0.2 s, each hold a channel.
    EXPECT_EQ(rig.module.channelsInUse(), 2);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Drops what was heard before the stop, so that the level below covers only the time after it.
    rig.Mixed();
    rig.engine.RunFor(0.1f);
    EXPECT_LT(Rms(rig.Mixed(), 0), 1e-4);
}

TEST(AudioSource, AOneShotIsScaledByItsVolumeScale) {
    AudioTestRig rig;
    Ref<AudioSource> source = rig.Source(nullptr);
    source->SetVolume(0.8f);
    const auto clip = Sine(440, 0.3f);
    double level[2] = {};
    const float scales[2] = {1.0f, 0.5f};
    for (int i = 0; i < 2; ++i) {
        source->PlayOneShot(clip, scales[i]);
        // Longer than the 0.3 s clip, so the first shot has ended before the second begins and the
        // two levels do not mix.
        rig.engine.RunFor(0.4f);
        // The window skips the beginning of the shot. The source's own volume of 0.8 applies to
        // both shots and cancels out in the ratio.
        level[i] = Rms(rig.Mixed(), 0, 2400, 12000);
    }
    EXPECT_GT(level[0], 0.1);
    EXPECT_NEAR(level[1] / level[0], 0.5, 0.02);
}

TEST(AudioSource, MixerGroupsScaleAndMuteTheirSources) {
    AudioTestRig rig;
    auto mixer = AudioMixer::Create("Main");
    auto music = mixer->AddGroup("Music");
    auto radio = mixer->AddGroup("Radio", music);
    Ref<AudioSource> source = rig.Source(Sine(440, 1));
    source->loop = true;
    source->Play();
    rig.engine.RunFor(0.2f);
    const double alone = Rms(rig.Mixed(), 0);

    source->outputAudioMixerGroup = radio;
    // The source plays into the child group, yet the volume is changed on the parent: the level
    // can halve only if the group chain is followed.
    music->SetVolume(0.5f);
    rig.engine.RunFor(0.2f);
    rig.Mixed();
    rig.engine.RunFor(0.2f);
    EXPECT_NEAR(Rms(rig.Mixed(), 0) / alone, 0.5, 0.02);

    music->SetMute(true);
    rig.engine.RunFor(0.2f);
    rig.Mixed();
    rig.engine.RunFor(0.2f);
    EXPECT_LT(Rms(rig.Mixed(), 0), 1e-4);
    // Muting silences the sound but does not stop the source.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(radio->audioMixer(), mixer);
}

TEST(AudioSource, PlayScheduledStartsOnTheAudioClock) {
    AudioTestRig rig;
    rig.engine.RunFor(0.1f);
    Ref<AudioSource> source = rig.Source(Sine(440, 1));
    // Emptied right before the clock is read, with no step in between, so that frame 0 of the next
    // reading corresponds to `now`.
    rig.Mixed();
    const double now = rig.module.dspTime();
    // The clock as a caller reads it once per step, in single precision.
    source->PlayScheduled(static_cast<float>(now) + 0.3f);
    // A source waiting for its start already counts as playing, though its time stays at 0: after
    // 0.2 s the start is still 0.1 s away.
    EXPECT_TRUE(source->isPlaying());
    rig.engine.RunFor(0.2f);
    EXPECT_EQ(source->time(), 0.0f);
    rig.engine.RunFor(0.3f);
    // Repeats the single-precision sum passed to PlayScheduled, so its rounding is part of the
    // expected onset and is not mistaken for a scheduling error.
    const size_t expected =
        static_cast<size_t>((static_cast<float>(now) + 0.3f - now) * rig.module.outputSampleRate());
    const size_t onset = Onset(rig.Mixed());
    EXPECT_NEAR(static_cast<double>(onset), static_cast<double>(expected), 60.0);
    // Of the 0.5 s run since scheduling, 0.3 s went by in waiting and 0.2 s in playing.
    EXPECT_NEAR(source->time(), 0.2f, 1e-3f);

    // A time that has passed starts the clip at once.
    source->Stop();
    source->PlayScheduled(rig.module.dspTime() - 1.0);
    rig.engine.RunFor(0.1f);
    // The clip begins from its start when the call is made; the second by which it is late is not
    // skipped.
    EXPECT_NEAR(source->time(), 0.1f, 1e-3f);
}

TEST(AudioSource, TimeIsReadAndWritten) {
    AudioTestRig rig(AudioOutput::None);
    Ref<AudioSource> source = rig.Source(Sine(440, 10, 8000));
    source->SetTime(4.0f);
    EXPECT_EQ(source->time(), 4.0f);
    // 4 s at 8000 samples per second. Play then starts from this position, so one second later the
    // time is 5.
    EXPECT_EQ(source->timeSamples(), 32000);
    source->Play();
    rig.engine.RunFor(1.0f);
    EXPECT_NEAR(source->time(), 5.0f, 1e-4f);
    source->SetTime(9.5f);
    rig.engine.RunFor(0.25f);
    EXPECT_NEAR(source->time(), 9.75f, 1e-4f);
    // Beyond the 10 s clip the time is held to its length, and the next step ends playback.
    // Seeking still works on the stopped source, where sample 8000 is 1 s.
    source->SetTime(60.0f);
    EXPECT_EQ(source->time(), 10.0f);
    rig.engine.Step();
    EXPECT_FALSE(source->isPlaying());
    source->SetTimeSamples(8000);
    EXPECT_EQ(source->time(), 1.0f);
}

TEST(AudioSource, PauseFreezesTheTimelineAndUnPauseResumesIt) {
    AudioTestRig rig;
    Ref<AudioSource> source = rig.Source(Sine(440, 1));
    source->Play();
    rig.engine.RunFor(0.25f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    rig.Mixed();
    rig.engine.RunFor(0.5f);
    EXPECT_NEAR(source->time(), 0.25f, 1e-3f);
    EXPECT_LT(Rms(rig.Mixed(), 0), 1e-4);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    rig.engine.RunFor(0.5f);
    // 0.25 s before the pause and 0.5 s after it. Had the pause counted, the time would have
    // passed the end of the 1 s clip.
    EXPECT_NEAR(source->time(), 0.75f, 1e-3f);
    EXPECT_GT(Rms(rig.Mixed(), 0), 0.1);
}

TEST(AudioSource, AssigningAnotherClipStopsAndClearingItSilences) {
    AudioTestRig rig(AudioOutput::None);
    const auto first = Sine(440, 1, 8000);
    Ref<AudioSource> source = rig.Source(first);
    source->Play();
    rig.engine.RunFor(0.2f);
    // Assigning the clip that is already set leaves playback alone; a different clip stops it and
    // rewinds to 0.
    source->SetClip(first);
    EXPECT_TRUE(source->isPlaying());
    source->SetClip(Sine(220, 1, 8000));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    source->SetClip(nullptr);
    // With no clip there is nothing to play, and the call leaves the source stopped.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clip(), nullptr);
}

TEST(AudioSource, KeepsPlayingAtTimeScaleZeroAndThroughApplicationPause) {
    AudioTestRig rig(AudioOutput::None);
    Ref<AudioSource> source = rig.Source(Sine(440, 2, 8000));
    source->Play();
    Time::SetTimeScale(0.0f);
    rig.engine.SetApplicationPaused(true);
    // Neither the zero time scale nor the application pause holds the source back: it advances one
    // full second, and the next 1.1 s takes it past the end of its 2 s clip.
    rig.engine.RunFor(1.0f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 1.0f, 1e-4f);
    rig.engine.RunFor(1.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSource, DisablingTheSourceOrItsObjectStopsIt) {
    AudioTestRig rig(AudioOutput::None);
    Ref<AudioSource> source = rig.Source(Sine(440, 2, 8000));
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // Playing a disabled source is refused with a warning instead of being remembered for later.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(rig.log->Contains(LogLevel::Warning, "disabled audio source"));
    source->SetEnabled(true);
    // Starts it again so that deactivating the object has something to stop.
    source->Play();
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSource, PlayOnAwakePlaysWhenEnabledAndCopiesKeepTheirSettings) {
    AudioTestRig rig(AudioOutput::None);
    Ref<GameObject> original = GameObject::Create("Pooled sound");
    // Done before the source is added, as an active object would play on awake. The copy is
    // inactive as well and begins to play when it is activated, while the original stays silent.
    original->SetActive(false);
    Ref<AudioSource> source = original->AddComponent<AudioSource>();
    source->SetClip(Sine(440, 1, 8000));
    source->SetVolume(0.25f);
    source->spatialBlend = 1.0f;
    source->maxDistance = 30.0f;
    Ref<GameObject> copy = Object::Instantiate(original);
    Ref<AudioSource> copied = copy->GetComponent<AudioSource>();
    copy->SetActive(true);
    EXPECT_TRUE(copied->isPlaying());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(copied->volume(), 0.25f);
    EXPECT_EQ(copied->maxDistance, 30.0f);
    // The copy refers to the same clip object, not to a duplicate of its samples.
    EXPECT_EQ(copied->clip(), source->clip());
}

TEST(AudioSource, AMoreImportantVoiceTakesTheOnlyChannel) {
    // The second argument limits the rig to one channel, so the two sources have to compete for
    // it.
    AudioTestRig rig(AudioOutput::Loopback, 1);
    Ref<AudioSource> background = rig.Source(Sine(220, 1));
    background->loop = true;
    background->priority = 200;
    background->Play();
    Ref<AudioSource> alarm = rig.Source(Sine(880, 1));
    alarm->loop = true;
    // A lower number means more important: 10 takes the channel from 200.
    alarm->priority = 10;
    alarm->Play();
    rig.Mixed();
    rig.engine.RunFor(0.25f);
    EXPECT_NEAR(ToneFrequency(rig.Mixed(), rig.module.outputSampleRate()), 880.0, 4.0);
    // Losing the channel makes a source inaudible but does not stop it, which is why the
    // background tone is heard again once the alarm stops.
    EXPECT_TRUE(background->isPlaying());
    EXPECT_EQ(rig.module.channelsInUse(), 1);
    alarm->Stop();
    rig.engine.RunFor(0.1f);
    // Discards the stretch in which the channel changes hands, leaving just the background tone to
    // be measured.
    rig.Mixed();
    rig.engine.RunFor(0.25f);
    EXPECT_NEAR(ToneFrequency(rig.Mixed(), rig.module.outputSampleRate()), 220.0, 2.0);
}

TEST(AudioSource, PlayClipAtPointIsHeardFromThePointUntilTheClipEnds) {
    AudioTestRig rig;
    AudioSource::PlayClipAtPoint(Sine(440, 0.3f), {3, 0, 0}, 1.0f);
    EXPECT_EQ(rig.module.pointVoiceCount(), 1);
    rig.engine.RunFor(0.2f);
    const std::vector<float> mixed = rig.Mixed();
    EXPECT_GT(Rms(mixed, 1), 2.0 * Rms(mixed, 0));
    // Brings the total to 0.35 s, past the 0.3 s clip, so the temporary voice must have been
    // removed by then.
    rig.engine.RunFor(0.15f);
    EXPECT_EQ(rig.module.pointVoiceCount(), 0);
}

TEST(AudioSource, AttenuationFollowsItsRollOff) {
    struct Case {
        AudioRolloffMode mode;
        float distance;
        float expected;
    };
    // With a minimum distance of 2 and a maximum of 10, logarithmic gives 2 / 4 = 0.5 at distance
    // 4 and stops falling at the maximum, so distance 100 gives 2 / 10 = 0.2. Linear gives (10 -
    // 6) / (10 - 2) = 0.5 at distance 6 and reaches 0 beyond the maximum. Closer than the minimum,
    // the level stays at 1.
    const Case cases[] = {
        {AudioRolloffMode::Logarithmic, 0.5f, 1.0f},   {AudioRolloffMode::Logarithmic, 4.0f, 0.5f},
        {AudioRolloffMode::Logarithmic, 100.0f, 0.2f}, {AudioRolloffMode::Linear, 2.0f, 1.0f},
        {AudioRolloffMode::Linear, 6.0f, 0.5f},        {AudioRolloffMode::Linear, 20.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AudioSource::Attenuation(c.mode, 2.0f, 10.0f, c.distance), c.expected, 1e-6f)
            << c.distance;
    }
}

TEST(AudioSource, DistanceFadesA3DSourceButNotA2DOne) {
    AudioTestRig rig;
    Ref<AudioSource> near = rig.Source(Sine(440, 1), {0, 0, 1}, 1.0f);
    near->loop = true;
    near->Play();
    rig.engine.RunFor(0.2f);
    const double close = Rms(rig.Mixed(), 0);
    // Still straight ahead of the listener, so panning does not change and one channel is enough
    // to compare. Four times the distance should give a quarter of the level.
    near->transform().SetPosition({0, 0, 4});
    // One step lets the new position reach the mixer, and the reading after it throws away the
    // frames of the transition.
    rig.engine.Step();
    rig.Mixed();
    rig.engine.RunFor(0.2f);
    EXPECT_NEAR(Rms(rig.Mixed(), 0) / close, 0.25, 0.02);
    near->spatialBlend = 0.0f;
    rig.engine.Step();
    rig.Mixed();
    rig.engine.RunFor(0.2f);
    // The source is still 4 units away, where it had a quarter of the close level as a 3D sound;
    // more than half shows that distance no longer counts.
    EXPECT_GT(Rms(rig.Mixed(), 0), 0.5 * close);
}

}  // namespace
}  // namespace engine::audio
