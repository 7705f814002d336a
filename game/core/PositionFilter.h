#pragma once

#include <vector>

#include "engine/core/Vector3.h"

namespace Game::Character::Input {

// Weighted moving average of 3D samples (positions and directions): the newest numSamples - 1 samples
// weighted 1, c, c^2, ... from the newest back; the oldest kept sample carries no weight.
class PositionFilter {
public:
    PositionFilter(int samplesNum, float coef);

    void AddSample(const engine::Vector3& sample);
    engine::Vector3 GetValue() const { return value; }
    // Refills the history; the value stays until the next sample.
    void Reset(const engine::Vector3& resetVal);
    const std::vector<engine::Vector3>& GetSamples() const { return samples; }

    engine::Vector3 value;
    std::vector<engine::Vector3> samples;
    float weightCoef;
    int numSamples;
};

}  // namespace Game::Character::Input
