/*
 * Supplies a smoothly changing random vector from one shared noise, built on first use with a
 * random seed. ResetStatics drops it, so the next call builds another.
 */
#include "game/camera/effects/SmoothRandom.h"

#include <limits>

#include "engine/core/Random.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/Time.h"

namespace Game::Character::CameraEffects {

std::unique_ptr<FractalNoise> SmoothRandom::s_Noise;
const engine::StaticResetRegistrar SmoothRandom::s_reset{&SmoothRandom::ResetStatics};

void SmoothRandom::ResetStatics() {
    s_Noise.reset();
}

FractalNoise& SmoothRandom::Get() {
    if (!s_Noise) {
        engine::RandomGenerator random(engine::Random::Range(0, std::numeric_limits<int>::max()));
        s_Noise = std::make_unique<FractalNoise>(1.27f, 2.04f, 8.36f, std::make_unique<Perlin>(random));
    }
    return *s_Noise;
}

engine::Vector3 SmoothRandom::GetVector3(float speed) {
    const FractalNoise& noise = Get();
    // At speed 10, x advances by 0.1 per second.
    const float x = engine::Time::time() * 0.01f * speed;
    // The three axes share x but read different rows of the noise, so they do not move in step.
    return engine::Vector3(noise.HybridMultifractal(x, 15.73f, 0.0f),
                           noise.HybridMultifractal(x, 63.94f, 0.0f),
                           noise.HybridMultifractal(x, 0.2f, 0.0f));
}

}  // namespace Game::Character::CameraEffects
