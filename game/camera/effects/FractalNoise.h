#pragma once

#include <memory>
#include <vector>

#include "game/camera/effects/Perlin.h"

namespace Game::Character::CameraEffects {

// Octaves of gradient noise summed with falling weights: the smooth, wandering signal of the shakes.
class FractalNoise {
public:
    FractalNoise(float inH, float inLacunarity, float inOctaves, std::unique_ptr<Perlin> noise);

    // The hybrid multifractal: rough where the signal is high, smooth where it is low.
    float HybridMultifractal(float x, float y, float offset) const;

    std::vector<float> m_Exponent;
    int m_IntOctaves = 0;
    float m_Lacunarity = 0.0f;
    std::unique_ptr<Perlin> m_Noise;
    float m_Octaves = 0.0f;
};

}  // namespace Game::Character::CameraEffects
