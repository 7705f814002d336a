/*
 * Plays one main clip and any number of overlapping one-shots for an object, turning the source's
 * settings into the gain, pitch and position each Voice is given. Public calls first bring the
 * module up to date through ReadyModule and then change the voices; the module in turn drives the
 * private methods that start, advance, sync and discard them. Awake has to run before OnEnable,
 * which registers the source, and playback can be started only while it is registered.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

namespace engine::audio {
namespace {
constexpr float kMaxPitch = 3.0f;
// Priority is a plain public field, so it is clamped to 0..256 at each use instead of on writing:
// 300 counts as 256.
constexpr int kLeastImportant = 256;
}  // namespace

// The copy starts unregistered and without one-shots; its own Awake and OnEnable attach it to the
// module. The mixer group is shared, not duplicated.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake),
      spatialBlend(other.spatialBlend),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      rolloffMode(other.rolloffMode),
      priority(other.priority),
      outputAudioMixerGroup(other.outputAudioMixerGroup),
      m_volume(other.m_volume),
      m_pitch(other.m_pitch) {
    m_voice.SetClip(other.clip());
}

AudioSource::~AudioSource() {
    // The module keeps plain pointers to its sources, so one destroyed while still registered has
    // to leave the list here.
    if (m_registered) {
        m_module->Unregister(*this);
    }
}

void AudioSource::Awake() {
    m_module = &AudioModule::Get();
}

void AudioSource::OnEnable() {
    m_module->Register(*this);
    m_registered = true;
    if (playOnAwake && clip()) {
        Play();
    }
}

void AudioSource::OnDisable() {
    if (!m_registered) {
        return;
    }
    // Stop comes before the flag is cleared, since ReadyModule catches up only for a registered
    // source. The early return above makes a later call from OnDestroy do nothing.
    Stop();
    m_module->Unregister(*this);
    m_registered = false;
}

void AudioSource::OnDestroy() {
    OnDisable();
}

// Settles the time already elapsed under the old values before a caller reads or changes anything.
// Null means the source is disabled; the setters ignore that and still write, so clip, volume and
// time can be prepared before enabling.
AudioModule* AudioSource::ReadyModule() const {
    if (!m_registered) {
        return nullptr;
    }
    m_module->CatchUp();
    return m_module;
}

bool AudioSource::CanPlay(const char* operation) const {
    if (m_registered) {
        return true;
    }
    Log::Warning(std::string("Audio: ") + operation + " on the disabled audio source " + Describe() +
                 " does nothing.");
    return false;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    ReadyModule();
    m_voice.SetClip(std::move(clip));
}

void AudioSource::SetVolume(float volume) {
    // NaN would pass through std::clamp unchanged; infinity is ignored too instead of becoming 1.
    if (!std::isfinite(volume)) {
        return;
    }
    ReadyModule();
    m_volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch)) {
        return;
    }
    ReadyModule();
    m_pitch = std::clamp(pitch, 0.0f, kMaxPitch);
}

float AudioSource::time() const {
    ReadyModule();
    return static_cast<float>(m_voice.position());
}

void AudioSource::SetTime(float seconds) {
    ReadyModule();
    m_voice.SetPosition(seconds);
}

int32_t AudioSource::timeSamples() const {
    ReadyModule();
    if (!clip()) {
        return 0;
    }
    // Rounds down to a whole frame: 1.5 s at 44100 Hz gives 66150. The cap keeps the result within
    // the clip's length.
    const double frame = std::floor(m_voice.position() * clip()->frequency());
    return std::min(static_cast<int32_t>(frame), clip()->samples());
}

void AudioSource::SetTimeSamples(int32_t samples) {
    if (!clip()) {
        return;
    }
    ReadyModule();
    m_voice.SetPosition(static_cast<double>(samples) / clip()->frequency());
}

bool AudioSource::isPlaying() const {
    ReadyModule();
    return m_voice.active() || std::any_of(m_oneShots.begin(), m_oneShots.end(),
                                           [](const OneShot& shot) { return shot.voice->active(); });
}

void AudioSource::Play() {
    if (!CanPlay("Play")) {
        return;
    }
    AudioModule* module = ReadyModule();
    const VoiceParams params = Params(module->listenerPosition(), 1.0f, loop);
    const int importance = std::clamp(priority, 0, kLeastImportant);
    // A paused voice resumes where it was. An active one, which includes one waiting for its
    // scheduled start, is stopped first so that it begins afresh; a stopped one is left alone, so
    // a position written by SetTime holds.
    if (m_voice.state() == Voice::State::Paused) {
        m_voice.Resume(module->device(), params, importance);
        return;
    }
    if (m_voice.active()) {
        m_voice.Stop();
    }
    m_voice.Play(module->device(), params, importance);
}

void AudioSource::PlayDelayed(float delay) {
    if (!CanPlay("PlayDelayed")) {
        return;
    }
    PlayScheduled(m_module->dspTime() + std::max(delay, 0.0f));
}

void AudioSource::PlayScheduled(double time) {
    if (!CanPlay("PlayScheduled")) {
        return;
    }
    AudioModule* module = ReadyModule();
    // Negated so that a NaN time plays at once instead of being scheduled for a moment that never
    // comes.
    if (!(time > module->dspTime())) {
        Play();
        return;
    }
    if (m_voice.active() || m_voice.state() == Voice::State::Paused) {
        m_voice.Stop();
    }
    m_voice.Schedule(time);
}

void AudioSource::Stop() {
    ReadyModule();
    m_voice.Stop();
    m_oneShots.clear();
}

void AudioSource::Pause() {
    ReadyModule();
    m_voice.Pause();
    for (OneShot& shot : m_oneShots) {
        shot.voice->Pause();
    }
}

void AudioSource::UnPause() {
    AudioModule* module = ReadyModule();
    if (module == nullptr) {
        return;
    }
    const Vector3 listener = module->listenerPosition();
    const int importance = std::clamp(priority, 0, kLeastImportant);
    m_voice.Resume(module->device(), Params(listener, 1.0f, loop), importance);
    for (OneShot& shot : m_oneShots) {
        shot.voice->Resume(module->device(), Params(listener, shot.volumeScale, false), importance);
    }
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !CanPlay("PlayOneShot")) {
        return;
    }
    AudioModule* module = ReadyModule();
    // Each one-shot gets a voice of its own, so it can overlap the main clip and other one-shots.
    // A negative scale becomes 0, a non-finite one becomes 1, and one above 1 is kept.
    OneShot shot{std::make_unique<Voice>(), std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f};
    shot.voice->SetClip(std::move(clip));
    shot.voice->Play(module->device(), Params(module->listenerPosition(), shot.volumeScale, false),
                     std::clamp(priority, 0, kLeastImportant));
    m_oneShots.push_back(std::move(shot));
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position, float volume) {
    AudioModule::Get().PlayClipAtPoint(std::move(clip), position, volume);
}

float AudioSource::Attenuation(AudioRolloffMode mode, float minDistance, float maxDistance, float distance) {
    const float near = std::max(minDistance, 0.0f);
    if (distance <= near) {
        return 1.0f;
    }
    // A maxDistance below minDistance is raised to it, which turns Linear into a step from 1 to 0.
    // With distances 1 and 11, Linear gives 0.5 at 6; with 1 and 500, Logarithmic gives 0.25 at 4
    // and stays at 0.002 from 500 on.
    const float far = std::max(maxDistance, near);
    switch (mode) {
        case AudioRolloffMode::Linear:
            return far > near ? 1.0f - (std::min(distance, far) - near) / (far - near) : 0.0f;
        case AudioRolloffMode::Logarithmic:
            break;
    }
    return near / std::min(distance, far);
}

// Volume 0.5, group volume 0.8, a fade of 0.25 and a blend of 0.5 give 0.5 × 0.8 × 0.625 = 0.25.
// Muting only zeroes the gain, so the timeline runs on.
VoiceParams AudioSource::Params(const Vector3& listener, float volumeScale, bool looping) const {
    float gain = mute ? 0.0f : m_volume * volumeScale;
    if (outputAudioMixerGroup) {
        gain *= outputAudioMixerGroup->effectiveVolume();
    }
    const Vector3 position = transform().position();
    const float blend = Mathf::Clamp01(spatialBlend);
    if (blend > 0.0f) {
        const float fade =
            Attenuation(rolloffMode, minDistance, maxDistance, Vector3::Distance(position, listener));
        gain *= Mathf::Lerp(1.0f, fade, blend);
    }
    return VoiceParams{
        .gain = gain, .pitch = m_pitch, .loop = looping, .spatial = blend > 0.0f, .position = position};
}

void AudioSource::SyncVoices(AudioDevice* device, const Vector3& listener) {
    if (device == nullptr) {
        return;
    }
    const int importance = std::clamp(priority, 0, kLeastImportant);
    if (m_voice.needsSync()) {
        m_voice.Sync(device, Params(listener, 1.0f, loop), importance);
    }
    for (OneShot& shot : m_oneShots) {
        if (shot.voice->needsSync()) {
            shot.voice->Sync(device, Params(listener, shot.volumeScale, false), importance);
        }
    }
}

// Needs no device, so timelines move on in silence too. One-shots follow the source's pitch but
// never its loop setting.
void AudioSource::AdvanceVoices(double seconds) {
    m_voice.Advance(seconds, m_pitch, loop);
    for (OneShot& shot : m_oneShots) {
        shot.voice->Advance(seconds, m_pitch, false);
    }
}

// Infinity stands for nothing scheduled, so it loses any search for the earliest start. One-shots
// are never scheduled.
double AudioSource::EarliestScheduledStart() const {
    return m_voice.state() == Voice::State::Scheduled ? m_voice.scheduledStart()
                                                      : std::numeric_limits<double>::infinity();
}

void AudioSource::StartDueVoices(double time, AudioDevice* device, const Vector3& listener) {
    if (m_voice.state() == Voice::State::Scheduled && m_voice.scheduledStart() <= time) {
        m_voice.Play(device, Params(listener, 1.0f, loop), std::clamp(priority, 0, kLeastImportant));
    }
}

// Paused one-shots are kept for UnPause; only stopped ones go.
void AudioSource::ForgetEndedOneShots() {
    std::erase_if(m_oneShots,
                  [](const OneShot& shot) { return shot.voice->state() == Voice::State::Stopped; });
}

}  // namespace engine::audio
