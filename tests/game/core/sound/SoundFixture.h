#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace game_test {

// A clip of exactly `seconds` (at a low rate: its contents never matter, only its name and length).
inline std::shared_ptr<engine::audio::AudioClip> Clip(std::string name, float seconds) {
    constexpr int kRate = 1000;
    const auto frames = static_cast<size_t>(std::lround(seconds * kRate));
    return engine::audio::AudioClip::Create(std::move(name), std::vector<float>(frames, 0.0f), 1, kRate);
}

// The save store, the log in memory, and sources that wait to be told what to play.
class SoundFixture : public SaveStoreFixture {
protected:
    SoundFixture() {
        engine::Log::SetConsoleEnabled(false);
        engine::Log::AddSink(log);
    }
    ~SoundFixture() override { engine::Log::RemoveSink(log); }

    static engine::Ref<engine::audio::AudioSource> QuietSource(engine::GameObject& object) {
        engine::Ref<engine::audio::AudioSource> source = object.AddComponent<engine::audio::AudioSource>();
        source->playOnAwake = false;
        return source;
    }

    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
};

}  // namespace game_test
