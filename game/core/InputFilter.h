#pragma once

#include <vector>

#include "engine/core/Vector2.h"

namespace Game::Character::Input {

// Weighted moving average of 2D samples: the newest numSamples - 1 samples weighted 1, c, c^2, ...
// from the newest back; the oldest kept sample carries no weight.
class InputFilter {
public:
    InputFilter(int samplesNum, float coef);

    void AddSample(const engine::Vector2& sample);
    engine::Vector2 GetValue() const { return value; }
    // Refills the history; the value stays until the next sample.
    void Reset(const engine::Vector2& resetVal);
    const std::vector<engine::Vector2>& GetSamples() const { return samples; }

    engine::Vector2 value;
    std::vector<engine::Vector2> samples;
    float weightCoef;
    int numSamples;
};

}  // namespace Game::Character::Input
