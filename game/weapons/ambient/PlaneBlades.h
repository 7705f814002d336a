#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Blades that spin about their own X axis at a fixed pace per physics step, slowed with the game, over a
// sound that never stops.
class PlaneBlades : public engine::Behaviour {
    ENGINE_COMPONENT(PlaneBlades)

public:
    std::vector<engine::Ref<engine::GameObject>> Blades;
    // Degrees per physics step at time scale 1.
    float BladesRotateSpeed = 0.0f;
    // The object's own audio source, taken at start.
    engine::Ref<engine::audio::AudioSource> bladesAudioSource;

    void Start() override;
    void FixedUpdate() override;
};
