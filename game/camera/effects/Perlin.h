#pragma once

#include <array>

#include "engine/core/RandomGenerator.h"

namespace Game::Character::CameraEffects {

// Classic two-dimensional gradient noise over a shuffled permutation of 256 lattice points.
class Perlin {
public:
    static constexpr int B = 256;
    static constexpr int BM = 255;
    static constexpr int N = 4096;
    static constexpr int kRows = B + B + 2;

    // The tables are drawn from the generator, so one seed gives one noise.
    explicit Perlin(engine::RandomGenerator& random);

    float Noise(float x, float y) const;

    std::array<int, kRows> p{};
    std::array<float, kRows> g1{};
    std::array<std::array<float, 2>, kRows> g2{};
    std::array<std::array<float, 3>, kRows> g3{};
};

}  // namespace Game::Character::CameraEffects
