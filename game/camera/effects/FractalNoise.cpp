/*
 * Sums noise at rising frequencies, where each octave is weighted by the signal of those before
 * it. The constructor prepares one falling factor per octave.
 */
#include "game/camera/effects/FractalNoise.h"

#include <algorithm>
#include <cmath>

namespace Game::Character::CameraEffects {

FractalNoise::FractalNoise(float inH, float inLacunarity, float inOctaves, std::unique_ptr<Perlin> noise)
    : m_IntOctaves(static_cast<int>(inOctaves)),
      m_Lacunarity(inLacunarity),
      m_Noise(std::move(noise)),
      m_Octaves(inOctaves) {
    // The extra entry serves the fractional octave: 8.36 octaves give 8 whole ones and 9 factors.
    m_Exponent.resize(static_cast<size_t>(std::max(m_IntOctaves, 0)) + 1);
    for (size_t i = 0; i < m_Exponent.size(); ++i)
        m_Exponent[i] = std::pow(inLacunarity, -static_cast<float>(i) * inH);
}

float FractalNoise::HybridMultifractal(float x, float y, float offset) const {
    float result = (m_Noise->Noise(x, y) + offset) * m_Exponent[0];
    float weight = result;
    x *= m_Lacunarity;
    y *= m_Lacunarity;
    int i = 1;
    for (; i < m_IntOctaves; ++i) {
        // Capped at 1 so that a strong signal cannot amplify the octaves after it.
        weight = std::min(weight, 1.0f);
        const float signal = (m_Noise->Noise(x, y) + offset) * m_Exponent[static_cast<size_t>(i)];
        result += weight * signal;
        weight *= signal;
        x *= m_Lacunarity;
        y *= m_Lacunarity;
    }
    const size_t last = std::min(static_cast<size_t>(i), m_Exponent.size() - 1);
    // Adds the fractional octave: for 8.36, the ninth sample counts 0.36 times its factor.
    result += (m_Octaves - static_cast<float>(m_IntOctaves)) * m_Noise->Noise(x, y) * m_Exponent[last];
    return result;
}

}  // namespace Game::Character::CameraEffects
