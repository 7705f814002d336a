/*
 * Times the audio module at two jobs: a frame with many moving, looping sources, and the making of
 * the named sounds. Frame holds the shared body of the first job and is measured both without
 * output and with loopback output, so that the two can be compared at the same numbers of sources.
 * Each benchmark makes its Engine before it touches objects or clips, and that order must stay.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace {

using namespace engine;
using namespace engine::audio;

std::shared_ptr<AudioClip> Tone() {
    std::vector<float> samples(22050);
    for (size_t i = 0; i < samples.size(); ++i) {
        // 0.1 radians a sample gives a cycle of about 63 samples; the factor keeps the peaks at
        // 0.5.
        samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
    }
    return AudioClip::Create("tone", std::move(samples), 1, 22050);
}

// One frame of a city's worth of looping 3D sources that move every frame: the audio module's share
// of the frame, with the given output.
void Frame(benchmark::State& state, AudioOutput output) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    engine.AddModule<AudioModule>(AudioSettings{.output = output});
    GameObject::Create("Listener")->AddComponent<AudioListener>();
    const auto clip = Tone();
    std::vector<Ref<AudioSource>> sources;
    for (int i = 0; i < state.range(0); ++i) {
        Ref<AudioSource> source = GameObject::Create("Car")->AddComponent<AudioSource>();
        source->spatialBlend = 1.0f;
        // Without looping the sources would run out during a long benchmark, and later frames
        // would time silence.
        source->loop = true;
        source->SetClip(clip);
        source->Play();
        sources.push_back(source);
    }
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.1f;
        for (const Ref<AudioSource>& source : sources) {
            source->transform().SetPosition({x, 0.0f, 10.0f});
            // The pitch runs from 1 up to just under 2 and starts over: an x of 2.3 gives 1.3.
            source->SetPitch(1.0f + std::fmod(x, 1.0f));
        }
        engine.Step();
        if (output == AudioOutput::Loopback) {
            // Collected inside the timed loop, so the loopback figure includes taking the samples.
            benchmark::DoNotOptimize(AudioModule::Get().TakeRenderedSamples());
        }
    }
}

void BM_AudioFrameSilent(benchmark::State& state) {
    Frame(state, AudioOutput::None);
}
void BM_AudioFrameLoopback(benchmark::State& state) {
    Frame(state, AudioOutput::Loopback);
}

BENCHMARK(BM_AudioFrameSilent)->Arg(16)->Arg(128)->Arg(512);
BENCHMARK(BM_AudioFrameLoopback)->Arg(16)->Arg(128)->Arg(512);

// Synthesising the menu's music track and every other named sound, as a start-up does once.
void BM_SynthesiseMenuMusic(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        // Made anew in each iteration, so its start and end count in the time as well.
        Engine engine;
        benchmark::DoNotOptimize(ClipLibrary::Get("City Of Gears"));
    }
}
BENCHMARK(BM_SynthesiseMenuMusic)->Unit(benchmark::kMillisecond);

void BM_SynthesiseEverySound(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        Engine engine;
        for (const std::string_view name : ClipLibrary::Names()) {
            benchmark::DoNotOptimize(ClipLibrary::Get(name));
        }
    }
}
BENCHMARK(BM_SynthesiseEverySound)->Unit(benchmark::kMillisecond);

}  // namespace
