/*
 * Drives all sound along one clock that follows real time. Sources and listeners register here,
 * and CatchUp moves everything from the last clock value to now: it sends current parameters to
 * the device, renders and advances the voices in steps, starts scheduled ones and drops those that
 * ended. Public calls that depend on the current time run it first, and EndFrame runs it as well.
 * With no device the same steps still advance the voices, so playback time passes silently.
 */
#include "engine/audio/AudioModule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Voice.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine::audio {
namespace {
// The defaults of a one-shot played at a point.
constexpr float kPointMinDistance = 1.0f;
constexpr float kPointMaxDistance = 500.0f;
// Compared with other voices' numbers when channels run out; a greater number gives way first.
constexpr int kPointPriority = 128;

// Settles the automatic choice before the device is opened: no output without an engine or in
// headless mode, the real device otherwise. Explicit choices pass through unchanged.
AudioSettings Resolved(AudioSettings settings) {
    if (settings.output == AudioOutput::Automatic) {
        const bool headless = !Engine::Exists() || Engine::Instance().settings().headless;
        settings.output = headless ? AudioOutput::None : AudioOutput::Device;
    }
    return settings;
}
}  // namespace

// A one-shot with no source behind it. Its gain is worked out anew from the listener's position at
// each Sync, so it fades as the listener moves away.
struct AudioModule::PointVoice {
    Voice voice;
    Vector3 position;
    float volume = 1.0f;

    VoiceParams Params(const Vector3& listener) const {
        const float fade = AudioSource::Attenuation(AudioRolloffMode::Logarithmic, kPointMinDistance,
                                                    kPointMaxDistance, Vector3::Distance(position, listener));
        return VoiceParams{
            .gain = volume * fade, .pitch = 1.0f, .loop = false, .spatial = true, .position = position};
    }
};

// The render origin equals the starting clock, so rendered frame 0 corresponds to the moment the
// module was created.
AudioModule::AudioModule(AudioSettings settings)
    : m_settings(Resolved(settings)),
      m_device(AudioDevice::Open(m_settings)),
      m_clock(Time::realtimeSinceStartupAsDouble()),
      m_renderOrigin(m_clock) {}

AudioModule::~AudioModule() {
    m_pointVoices.clear();
    // Whatever is still registered loses its channels with the device.
    m_device.reset();
    // Clearing the flags keeps a source or listener that outlives the module from calling
    // Unregister on it.
    for (AudioSource* source : m_sources) {
        source->m_registered = false;
    }
    for (AudioListener* listener : m_listeners) {
        listener->m_registered = false;
    }
}

AudioModule& AudioModule::Get() {
    return Engine::Instance().GetOrAddModule<AudioModule>();
}

AudioOutput AudioModule::output() const {
    if (!m_device) {
        return AudioOutput::None;
    }
    return m_device->loopback() ? AudioOutput::Loopback : AudioOutput::Device;
}

int AudioModule::outputSampleRate() const {
    return m_device ? m_device->sampleRate() : 0;
}

int AudioModule::channelsInUse() const {
    return m_device ? m_device->channelsInUse() : 0;
}

double AudioModule::dspTime() {
    CatchUp();
    return m_clock;
}

std::vector<float> AudioModule::TakeRenderedSamples() {
    CatchUp();
    // The buffer is handed over and left empty, so each sample is delivered once.
    return std::exchange(m_rendered, {});
}

void AudioModule::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position, float volume) {
    if (!clip) {
        return;
    }
    // Time up to now is settled first; otherwise the next catch-up would advance the new voice
    // over a span before it began.
    CatchUp();
    auto point = std::make_unique<PointVoice>();
    point->position = position;
    // A non-finite volume falls back to 1 and a negative one to 0. Values above 1 are kept, and
    // the device caps the final gain.
    point->volume = std::isfinite(volume) ? std::max(volume, 0.0f) : 1.0f;
    point->voice.SetClip(std::move(clip));
    point->voice.Play(m_device.get(), point->Params(listenerPosition()), kPointPriority);
    m_pointVoices.push_back(std::move(point));
}

int AudioModule::pointVoiceCount() {
    CatchUp();
    return static_cast<int>(m_pointVoices.size());
}

void AudioModule::EndFrame() {
    const double before = m_clock;
    CatchUp();
    // Settings and poses changed in a frame that took no time still reach the device.
    if (m_clock == before) {
        Sync();
    }
}

void AudioModule::CatchUp() {
    const double now = Time::realtimeSinceStartupAsDouble();
    // The flag stops a nested call, for example through dspTime(), from advancing the same span
    // twice.
    if (m_catchingUp || !(now > m_clock)) {
        return;
    }
    m_catchingUp = true;
    Sync();
    // The window is cut at each scheduled start, so a scheduled voice begins on its own sample.
    while (m_clock < now) {
        // With the clock at 10.0, now at 10.5 and a start scheduled for 10.2, the first pass
        // covers 0.2 s and starts that voice, and the second covers the remaining 0.3 s.
        double next = std::min(now, EarliestScheduledStart());
        // A start at or before the clock would give a step of no length and the loop would not
        // end, so the rest of the window is taken instead.
        if (next <= m_clock) {
            next = now;
        }
        RenderUntil(next);
        Advance(next - m_clock);
        m_clock = next;
        StartDue(m_clock);
    }
    // Ended voices go first, so a clip released with them is already gone when Maintain looks for
    // unused buffers.
    ForgetEnded();
    if (m_device) {
        m_device->Maintain();
    }
    m_catchingUp = false;
}

void AudioModule::Register(AudioSource& source) {
    if (std::find(m_sources.begin(), m_sources.end(), &source) == m_sources.end()) {
        m_sources.push_back(&source);
    }
}

void AudioModule::Unregister(AudioSource& source) {
    std::erase(m_sources, &source);
}

void AudioModule::Register(AudioListener& listener) {
    if (std::find(m_listeners.begin(), m_listeners.end(), &listener) == m_listeners.end()) {
        m_listeners.push_back(&listener);
    }
}

void AudioModule::Unregister(AudioListener& listener) {
    std::erase(m_listeners, &listener);
}

Vector3 AudioModule::listenerPosition() const {
    // The list keeps the order of registration, so the front is the listener enabled longest.
    return m_listeners.empty() ? Vector3::zero() : m_listeners.front()->transform().position();
}

void AudioModule::Sync() {
    // Without a device the timelines need no parameters.
    if (!m_device) {
        return;
    }
    const Vector3 listener = listenerPosition();
    const Quaternion rotation =
        m_listeners.empty() ? Quaternion::identity() : m_listeners.front()->transform().rotation();
    m_device->SetListener(listener, rotation);
    for (AudioSource* source : m_sources) {
        source->SyncVoices(m_device.get(), listener);
    }
    for (const auto& point : m_pointVoices) {
        point->voice.Sync(m_device.get(), point->Params(listener), kPointPriority);
    }
}

double AudioModule::EarliestScheduledStart() const {
    // Infinity means nothing is scheduled, and the minimum in CatchUp then picks the present time.
    double earliest = std::numeric_limits<double>::infinity();
    for (const AudioSource* source : m_sources) {
        earliest = std::min(earliest, source->EarliestScheduledStart());
    }
    return earliest;
}

void AudioModule::RenderUntil(double time) {
    if (!m_device || !m_device->loopback()) {
        return;
    }
    // The target is counted from the origin rather than per step, so rounding does not add up. At
    // 44100 Hz, steps of 0.01001 s are 441.441 frames each: the targets 441, 883 and 1324 render
    // 441, 442 and 441 frames.
    const auto target = static_cast<int64_t>(std::llround((time - m_renderOrigin) * m_device->sampleRate()));
    m_device->Render(target - m_renderedFrames, m_rendered);
    m_renderedFrames = std::max(m_renderedFrames, target);
}

void AudioModule::Advance(double seconds) {
    for (AudioSource* source : m_sources) {
        source->AdvanceVoices(seconds);
    }
    for (const auto& point : m_pointVoices) {
        // Pitch 1 and no looping match what PointVoice::Params sends to the device, keeping the
        // timeline in step with the sound.
        point->voice.Advance(seconds, 1.0f, false);
    }
}

// Runs after the clock has reached `time`, so a voice started here is first rendered and advanced
// in the next step.
void AudioModule::StartDue(double time) {
    const Vector3 listener = listenerPosition();
    for (AudioSource* source : m_sources) {
        source->StartDueVoices(time, m_device.get(), listener);
    }
}

void AudioModule::ForgetEnded() {
    for (AudioSource* source : m_sources) {
        source->ForgetEndedOneShots();
    }
    std::erase_if(m_pointVoices, [](const auto& point) { return !point->voice.active(); });
}

}  // namespace engine::audio
