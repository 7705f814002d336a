#pragma once

#include <memory>

#include "engine/core/StaticReset.h"
#include "engine/core/Vector3.h"
#include "game/camera/effects/FractalNoise.h"

namespace Game::Character::CameraEffects {

// A pseudo-random vector that drifts smoothly with game time, shared by every shake. Its noise is drawn
// from the engine's random stream, so a run started from one seed shakes the same way every time.
class SmoothRandom {
public:
    // Three unrelated tracks through one noise, walked `speed` times faster than 1/100 per second.
    static engine::Vector3 GetVector3(float speed);
    static FractalNoise& Get();

private:
    static void ResetStatics();

    static std::unique_ptr<FractalNoise> s_Noise;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Character::CameraEffects
