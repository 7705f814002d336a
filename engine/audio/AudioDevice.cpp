/*
 * Plays clips through OpenAL, either on the default output device or on a loopback device that
 * mixes into memory. Open builds the device and context, and the constructor then creates the
 * channels, which are addressed by index from there on. A voice takes a channel with Acquire,
 * starts a clip on it, updates it through Apply and gives it back with Release or Drain. Uploaded
 * buffers are cached by clip serial and shared between channels. Maintain has to run regularly,
 * since it is what frees drained channels and deletes the buffers of vanished clips.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Voice.h"
#include "engine/core/Log.h"

namespace engine::audio {

struct AudioDevice::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

    // The order matters: a context must not be current when it is destroyed, and it must be gone
    // before its device is closed. Null members are skipped, so a half-finished setup can be
    // dropped at any point.
    ~Handles() {
        if (context != nullptr) {
            if (alcGetCurrentContext() == context) {
                alcMakeContextCurrent(nullptr);
            }
            alcDestroyContext(context);
        }
        if (device != nullptr) {
            alcCloseDevice(device);
        }
    }
};

namespace {
// Frames mixed per call of the loopback renderer.
constexpr int64_t kRenderBlock = 4096;
// One-shots may be played louder than 1 (a volume scale above 1).
constexpr float kMaxSourceGain = 8.0f;

// OpenAL is right-handed: game positions and directions reach it with Z negated.
void ToLibrary(const Vector3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

std::unique_ptr<AudioDevice::Handles> OpenLoopback(const AudioSettings& settings);

// While it lives, the process's error stream goes nowhere. Where no sound device exists, the audio
// library and the sound system under it each print their own complaints while the default device
// is probed (nine lines on a machine without a sound card); the engine reports the outcome itself,
// in one line. Whoever sets the library's own log level (ALSOFT_LOGLEVEL) asked to see them.
class QuietErrorStream {
public:
    QuietErrorStream() {
        if (std::getenv("ALSOFT_LOGLEVEL") != nullptr) {
            return;
        }
        // Text already buffered belongs to the real stream, so it is written out before the
        // descriptor is switched.
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved < 0 || sink < 0 || dup2(sink, STDERR_FILENO) < 0) {
            Restore();
        }
        // The error descriptor holds its own duplicate of the sink by now, so this one is no
        // longer needed.
        if (sink >= 0) {
            close(sink);
        }
    }
    QuietErrorStream(const QuietErrorStream&) = delete;
    QuietErrorStream& operator=(const QuietErrorStream&) = delete;
    ~QuietErrorStream() { Restore(); }

private:
    // Puts the real stream back, flushing first so that whatever was buffered meanwhile still goes
    // to the sink. Resetting m_saved makes a second call do nothing, which the destructor relies
    // on after a failed switch.
    void Restore() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
        }
    }

    int m_saved = -1;
};

// The guard covers just the opening call, so the caller's own log line is printed with the stream
// restored.
ALCdevice* OpenDefaultDeviceQuietly() {
    const QuietErrorStream quiet;
    return alcOpenDevice(nullptr);
}
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(const AudioSettings& settings) {
    if (settings.output != AudioOutput::Device && settings.output != AudioOutput::Loopback) {
        return nullptr;
    }
    // At least one channel is requested, even for a zero or negative setting.
    const int voices = std::max(settings.realVoiceCount, 1);
    const bool loopback = settings.output == AudioOutput::Loopback;
    auto handles = std::make_unique<Handles>();
    // Any channel may be given a mono or a stereo clip, so the full voice count is requested for
    // both kinds.
    const ALCint defaultAttributes[] = {ALC_MONO_SOURCES, voices, ALC_STEREO_SOURCES, voices, 0};
    if (loopback) {
        handles = OpenLoopback(settings);
    } else {
        handles->device = OpenDefaultDeviceQuietly();
        if (handles->device == nullptr) {
            Log::Info("Audio: no output device; sound is silent.");
            return nullptr;
        }
        handles->context = alcCreateContext(handles->device, defaultAttributes);
    }
    // Covers both paths: OpenLoopback may return null, and either path may end with a null
    // context. Returning here lets the Handles destructor close what was opened.
    if (handles == nullptr || handles->context == nullptr ||
        alcMakeContextCurrent(handles->context) == ALC_FALSE) {
        Log::Warning("Audio: the output device could not be set up; sound is silent.");
        return nullptr;
    }
    // The loopback context was created at exactly the requested rate, while a real device may run
    // at its own, so that one is asked.
    ALCint rate = settings.sampleRate;
    if (!loopback) {
        alcGetIntegerv(handles->device, ALC_FREQUENCY, 1, &rate);
    }
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(handles), loopback, rate, voices));
}

namespace {
std::unique_ptr<AudioDevice::Handles> OpenLoopback(const AudioSettings& settings) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
        Log::Warning("Audio: the loopback device is not available.");
        return nullptr;
    }
    // The loopback entry points belong to an extension and are looked up at run time. All three
    // must be found before any of them is called.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto handles = std::make_unique<AudioDevice::Handles>();
    handles->renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (open == nullptr || supported == nullptr || handles->renderSamples == nullptr) {
        return nullptr;
    }
    handles->device = open(nullptr);
    if (handles->device == nullptr ||
        supported(handles->device, settings.sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) == ALC_FALSE) {
        Log::Warning("Audio: the loopback device cannot mix float stereo at the requested rate.");
        return nullptr;
    }
    const int voices = std::max(settings.realVoiceCount, 1);
    // No HRTF and no output limiter: tests measure levels, which both would reshape.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 settings.sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 ALC_MONO_SOURCES,
                                 voices,
                                 ALC_STEREO_SOURCES,
                                 voices,
                                 0};
    // The context may be null here; Open checks it together with that of the ordinary device.
    handles->context = alcCreateContext(handles->device, attributes);
    return handles;
}
}  // namespace

AudioDevice::AudioDevice(std::unique_ptr<Handles> handles, bool loopback, int sampleRate, int voiceCount)
    : m_handles(std::move(handles)), m_loopback(loopback), m_sampleRate(sampleRate) {
    // Distance attenuation is the sources' own (their roll-off and spatial blend): the library only pans.
    alDistanceModel(AL_NONE);
    // A factor of zero turns off the library's Doppler shift, leaving pitch to VoiceParams alone.
    alDopplerFactor(0.0f);
    m_canSpatializeStereo = alIsExtensionPresent("AL_SOFT_source_spatialize") == AL_TRUE;
    for (int i = 0; i < voiceCount; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        // The library may grant fewer sources than requested. The device then works with those it
        // got, so channelCount() can be lower than the setting.
        if (alGetError() != AL_NO_ERROR) {
            break;
        }
        // The library caps a source's gain at 1 by default, which would flatten louder one-shots.
        alSourcef(source, AL_MAX_GAIN, kMaxSourceGain);
        Channel channel;
        channel.source = source;
        m_channels.push_back(std::move(channel));
    }
    CheckErrors("setting up the device");
}

// Owners are told first, so that none keeps an index into a vanishing device. Sources go before
// buffers, because a buffer still attached to a source cannot be deleted. m_handles is destroyed
// after this body, so the context is still there for these calls.
AudioDevice::~AudioDevice() {
    for (Channel& channel : m_channels) {
        if (channel.owner != nullptr) {
            channel.owner->OnChannelLost();
        }
        alSourceStop(channel.source);
        alSourcei(channel.source, AL_BUFFER, 0);
        alDeleteSources(1, &channel.source);
    }
    for (const auto& [serial, buffer] : m_buffers) {
        alDeleteBuffers(1, &buffer.id);
    }
    alGetError();
}

// Channels that are playing out an ended clip count as in use too.
int AudioDevice::channelsInUse() const {
    return static_cast<int>(
        std::count_if(m_channels.begin(), m_channels.end(), [](const Channel& c) { return c.busy(); }));
}

// The previous owner hears of its loss before the channel changes hands. Silence clears the owner
// field, so the new owner is written after it. The priority stored here stays until the next
// Acquire and is what later requests are compared with.
int AudioDevice::Acquire(Voice& owner, int priority, bool mayTakeOthers) {
    const int index = FindVictim(priority, mayTakeOthers);
    if (index < 0) {
        return -1;
    }
    Channel& channel = m_channels[static_cast<size_t>(index)];
    if (channel.owner != nullptr) {
        channel.owner->OnChannelLost();
    }
    Silence(channel);
    channel.owner = &owner;
    channel.priority = priority;
    return index;
}

// Returns the first free channel at once, otherwise the first draining one, even when others may
// not be taken. Among owned channels only a strictly greater number gives way: a request at 128
// facing channels at 128, 200 and 255 takes the one at 255, and facing only 128s it gets -1. On a
// tie the lower index is chosen.
int AudioDevice::FindVictim(int priority, bool mayTakeOthers) const {
    int draining = -1;
    int weakest = -1;
    for (size_t i = 0; i < m_channels.size(); ++i) {
        const Channel& channel = m_channels[i];
        if (!channel.busy()) {
            return static_cast<int>(i);
        }
        if (channel.owner == nullptr) {
            draining = draining < 0 ? static_cast<int>(i) : draining;
        } else if (channel.priority > priority &&
                   (weakest < 0 || channel.priority > m_channels[static_cast<size_t>(weakest)].priority)) {
            weakest = static_cast<int>(i);
        }
    }
    if (draining >= 0) {
        return draining;
    }
    return mayTakeOthers ? weakest : -1;
}

// Stops the source and detaches its buffer before letting go of the clip, because once the last
// reference is gone Maintain may delete that buffer.
void AudioDevice::Silence(Channel& channel) {
    alSourceStop(channel.source);
    alSourcei(channel.source, AL_BUFFER, 0);
    channel.owner = nullptr;
    channel.clip.reset();
    channel.draining = false;
}

void AudioDevice::Release(int channel) {
    Silence(m_channels[static_cast<size_t>(channel)]);
}

// Looping is switched off so that the sound reaches an end. The clip reference stays until
// Maintain sees the source stopped, and with no owner set nobody is notified when the channel is
// reused.
void AudioDevice::Drain(int index) {
    Channel& channel = m_channels[static_cast<size_t>(index)];
    alSourcei(channel.source, AL_LOOPING, AL_FALSE);
    channel.owner = nullptr;
    channel.draining = true;
}

// The order of steps matters. A playing source refuses a new buffer, so it is stopped first;
// SetOffset reads channel.clip and needs the buffer attached; gain and position are set before
// playing so that the first mixed block already has them. For a clip made in the background, the
// first upload waits for its samples.
void AudioDevice::Start(int index, const std::shared_ptr<AudioClip>& clip, double offset,
                        const VoiceParams& params) {
    Channel& channel = m_channels[static_cast<size_t>(index)];
    const ALuint buffer = BufferFor(clip);
    channel.clip = clip;
    alSourceStop(channel.source);
    alSourcei(channel.source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(index, params);
    SetOffset(index, offset);
    alSourcePlay(channel.source);
    CheckErrors("starting a voice");
}

void AudioDevice::Pause(int channel) {
    alSourcePause(m_channels[static_cast<size_t>(channel)].source);
}

void AudioDevice::Resume(int channel) {
    alSourcePlay(m_channels[static_cast<size_t>(channel)].source);
}

void AudioDevice::SetOffset(int index, double seconds) {
    const Channel& channel = m_channels[static_cast<size_t>(index)];
    if (!channel.clip) {
        return;
    }
    // The last valid frame is samples() - 1. In a clip of 44100 frames at 44100 Hz, 0.5 s becomes
    // frame 22050, while 2 s is clamped from 88200 to 44099.
    const int32_t last = std::max(channel.clip->samples() - 1, 0);
    const auto frame = static_cast<ALint>(
        std::clamp(std::floor(seconds * channel.clip->frequency()), 0.0, static_cast<double>(last)));
    alSourcei(channel.source, AL_SAMPLE_OFFSET, frame);
}

void AudioDevice::Apply(int index, const VoiceParams& params) {
    const ALuint source = m_channels[static_cast<size_t>(index)].source;
    alSourcef(source, AL_GAIN, std::clamp(params.gain, 0.0f, kMaxSourceGain));
    alSourcef(source, AL_PITCH, std::max(params.pitch, 0.0f));
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    // A sound that is not spatial is placed relative to the listener at the zero position below,
    // so listener movement does not pan it.
    alSourcei(source, AL_SOURCE_RELATIVE, params.spatial ? AL_FALSE : AL_TRUE);
    if (m_canSpatializeStereo) {
        alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, params.spatial ? AL_TRUE : AL_FALSE);
    }
    ALfloat position[3] = {0.0f, 0.0f, 0.0f};
    if (params.spatial) {
        ToLibrary(params.position, position);
    }
    alSourcefv(source, AL_POSITION, position);
}

void AudioDevice::SetListener(const Vector3& position, const Quaternion& rotation) {
    ALfloat at[3];
    ALfloat up[3];
    ALfloat where[3];
    ToLibrary(position, where);
    ToLibrary(rotation * Vector3::forward(), at);
    ToLibrary(rotation * Vector3::up(), up);
    // The library expects the facing vector first and the up vector second. Both go through the
    // same Z flip as positions, so the scene is mirrored consistently.
    const ALfloat orientation[6] = {at[0], at[1], at[2], up[0], up[1], up[2]};
    alListenerfv(AL_POSITION, where);
    alListenerfv(AL_ORIENTATION, orientation);
}

// Appends to `out` block by block: 10000 frames are mixed as 4096, 4096 and 1808, adding 20000
// floats. A count of zero or less adds nothing, which callers may pass when no new frame is due.
void AudioDevice::Render(int64_t frames, std::vector<float>& out) {
    if (!m_loopback || frames <= 0) {
        return;
    }
    while (frames > 0) {
        const int64_t block = std::min(frames, kRenderBlock);
        const size_t start = out.size();
        out.resize(start + static_cast<size_t>(block) * 2);
        m_handles->renderSamples(m_handles->device, out.data() + start, static_cast<ALCsizei>(block));
        frames -= block;
    }
}

// Channels come first: silencing one may drop the last reference to its clip, and the buffer,
// already detached, can then be deleted in the same pass.
void AudioDevice::Maintain() {
    for (Channel& channel : m_channels) {
        if (!channel.draining) {
            continue;
        }
        ALint state = AL_STOPPED;
        alGetSourcei(channel.source, AL_SOURCE_STATE, &state);
        // Anything but playing ends the drain, so a paused source is freed as well instead of
        // holding its channel forever.
        if (state != AL_PLAYING) {
            Silence(channel);
        }
    }
    for (auto it = m_buffers.begin(); it != m_buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = m_buffers.erase(it);
        } else {
            ++it;
        }
    }
    CheckErrors("maintaining channels");
}

// Uploads a clip on first use and returns the cached buffer afterwards. The cache holds the clip
// weakly, so it does not keep it alive, and the serial as key cannot be confused by a new clip
// reusing an old address.
unsigned int AudioDevice::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    const auto found = m_buffers.find(clip->serial());
    if (found != m_buffers.end()) {
        return found->second.id;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
    const auto data = clip->data();
    alBufferData(buffer, format, data.data(), static_cast<ALsizei>(data.size_bytes()), clip->frequency());
    m_buffers.emplace(clip->serial(), Buffer{clip, buffer});
    return buffer;
}

void AudioDevice::CheckErrors(const char* what) {
    // Reading the error also clears it, so this happens even after one was reported. The error may
    // stem from an earlier call that was not checked, such as Pause, and `what` then only names
    // where it was noticed.
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR || m_reportedError) {
        return;
    }
    // Once per device: a broken call tends to repeat every frame.
    m_reportedError = true;
    Log::Warning(std::string("Audio: the library reported error ") + std::to_string(error) + " while " +
                 what + ".");
}

}  // namespace engine::audio
