/*
 * Fills tables of random gradients and a shuffled permutation, then blends the gradients of the
 * four lattice points around a position. The constructor does all the drawing; Noise only reads,
 * so equal inputs give equal results.
 */
#include "game/camera/effects/Perlin.h"

#include <cmath>
#include <utility>

namespace Game::Character::CameraEffects {

namespace {

// Maps a draw to a fraction from -1 upwards: 0 gives -1, 256 gives 0 and 384 gives 0.5.
float Draw(engine::RandomGenerator& random) {
    return static_cast<float>(random.Range(0, Perlin::B + Perlin::B) - Perlin::B) / Perlin::B;
}

template <size_t D>
void Normalize(std::array<float, D>& v) {
    float length = 0.0f;
    for (const float c : v)
        length += c * c;
    length = std::sqrt(length);
    if (length <= 0.0f)
        return;
    for (float& c : v)
        c /= length;
}

// Eases the blend so that its slope is zero at 0 and 1, which hides the seams between cells.
float SCurve(float t) {
    return t * t * (3.0f - 2.0f * t);
}

float Lerp(float t, float a, float b) {
    return a + t * (b - a);
}

float At2(float rx, float ry, const std::array<float, 2>& q) {
    return rx * q[0] + ry * q[1];
}

struct Lattice {
    int b0;
    int b1;
    float r0;
    float r1;
};

// Adding N keeps t positive for v above -4096, so the cast rounds down. For -0.25, t is 4095.75,
// the cell is 255 with 0 as its neighbour, and the offsets are 0.75 and -0.25.
Lattice Setup(float v) {
    const float t = v + static_cast<float>(Perlin::N);
    const int n = static_cast<int>(t);
    return {n & Perlin::BM, (n + 1) & Perlin::BM, t - static_cast<float>(n),
            t - static_cast<float>(n) - 1.0f};
}

}  // namespace

Perlin::Perlin(engine::RandomGenerator& random) {
    for (int i = 0; i < B; ++i) {
        p[i] = i;
        g1[i] = Draw(random);
        for (float& c : g2[i])
            c = Draw(random);
        Normalize(g2[i]);
        for (float& c : g3[i])
            c = Draw(random);
        Normalize(g3[i]);
    }
    for (int i = B - 1; i > 0; --i)
        std::swap(p[i], p[random.Range(0, B)]);
    // Repeats the tables past B, because Noise adds two numbers of up to 255 and reads p as far as
    // 510 without wrapping.
    for (int i = 0; i < B + 2; ++i) {
        p[B + i] = p[i];
        g1[B + i] = g1[i];
        g2[B + i] = g2[i];
        g3[B + i] = g3[i];
    }
}

float Perlin::Noise(float x, float y) const {
    const Lattice lx = Setup(x);
    const Lattice ly = Setup(y);
    const int i = p[lx.b0];
    const int j = p[lx.b1];
    const int b00 = p[i + ly.b0];
    const int b10 = p[j + ly.b0];
    const int b01 = p[i + ly.b1];
    const int b11 = p[j + ly.b1];
    const float sx = SCurve(lx.r0);
    const float sy = SCurve(ly.r0);
    const float a = Lerp(sx, At2(lx.r0, ly.r0, g2[b00]), At2(lx.r1, ly.r0, g2[b10]));
    const float b = Lerp(sx, At2(lx.r0, ly.r1, g2[b01]), At2(lx.r1, ly.r1, g2[b11]));
    return Lerp(sy, a, b);
}

}  // namespace Game::Character::CameraEffects
