#pragma once

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine::audio::testing {

// An engine whose audio goes to the loopback device (or nowhere), a listener at the origin facing +Z,
// and helpers to make sources and read what was mixed.
struct AudioTestRig {
    explicit AudioTestRig(AudioOutput output = AudioOutput::Loopback, int voices = 32)
        : module(engine.AddModule<AudioModule>(AudioSettings{.output = output, .realVoiceCount = voices})) {
        Log::SetConsoleEnabled(false);
        Log::AddSink(log);
        listener = GameObject::Create("Listener")->AddComponent<AudioListener>();
    }
    ~AudioTestRig() { Log::RemoveSink(log); }

    Ref<AudioSource> Source(const std::shared_ptr<AudioClip>& clip, const Vector3& position = Vector3::zero(),
                            float spatialBlend = 0.0f) {
        Ref<GameObject> object = GameObject::Create("Source");
        object->transform().SetPosition(position);
        Ref<AudioSource> source = object->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->spatialBlend = spatialBlend;
        source->SetClip(clip);
        return source;
    }

    // Frames of interleaved stereo mixed since the last call (the earlier ones are dropped).
    std::vector<float> Mixed() { return module.TakeRenderedSamples(); }

    Engine engine;
    AudioModule& module;
    Ref<AudioListener> listener;
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
};

inline std::shared_ptr<AudioClip> Sine(float hz, float seconds, int frequency = 48000,
                                       float amplitude = 0.5f) {
    const auto frames = static_cast<size_t>(std::lround(seconds * frequency));
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        samples[i] =
            amplitude *
            static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / frequency));
    }
    return AudioClip::Create("sine " + std::to_string(static_cast<int>(hz)), std::move(samples), 1,
                             frequency);
}

// Root mean square of one channel (0 left, 1 right) of interleaved stereo, over frames [first, last).
inline double Rms(const std::vector<float>& stereo, int channel, size_t first = 0, size_t last = SIZE_MAX) {
    last = std::min(last, stereo.size() / 2);
    double sum = 0.0;
    for (size_t i = first; i < last; ++i) {
        const double v = stereo[i * 2 + static_cast<size_t>(channel)];
        sum += v * v;
    }
    return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0.0;
}

// The frequency of a plain tone on the left channel, from its upward zero crossings.
inline double ToneFrequency(const std::vector<float>& stereo, int sampleRate) {
    const size_t frames = stereo.size() / 2;
    size_t first = 0;
    size_t last = 0;
    int crossings = 0;
    for (size_t i = 1; i < frames; ++i) {
        if (stereo[(i - 1) * 2] < 0.0f && stereo[i * 2] >= 0.0f) {
            if (crossings == 0) {
                first = i;
            }
            last = i;
            ++crossings;
        }
    }
    return crossings > 1
               ? (crossings - 1) * static_cast<double>(sampleRate) / static_cast<double>(last - first)
               : 0.0;
}

// The first frame whose left or right sample is audible; the frame count when none is.
inline size_t Onset(const std::vector<float>& stereo, float threshold = 1e-3f) {
    for (size_t i = 0; i < stereo.size(); ++i) {
        if (std::fabs(stereo[i]) > threshold) {
            return i / 2;
        }
    }
    return stereo.size() / 2;
}

}  // namespace engine::audio::testing
