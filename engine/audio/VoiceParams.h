#pragma once

#include "engine/core/Vector3.h"

namespace engine::audio {

// How a voice sounds at the moment: worked out by its owner each time the module brings the device
// up to date.
struct VoiceParams {
    // Everything multiplied in: volume, mute, mixer group, distance attenuation.
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    // Panned from `position` (game space); otherwise centred on the listener.
    bool spatial = false;
    Vector3 position;
};

}  // namespace engine::audio
