/*
 * Smooths a stream of 3D samples: AddSample puts the newest at index 0 and recomputes value from
 * the history.
 */
#include "game/core/PositionFilter.h"

#include <algorithm>

namespace Game::Character::Input {

PositionFilter::PositionFilter(int samplesNum, float coef)
    : samples(static_cast<size_t>(std::max(samplesNum, 0))),
      weightCoef(coef),
      numSamples(std::max(samplesNum, 0)) {}

void PositionFilter::AddSample(const engine::Vector3& sample) {
    // A history too short to weigh anything passes the sample through rather than dividing by zero.
    if (numSamples < 2) {
        if (!samples.empty())
            samples[0] = sample;
        value = sample;
        return;
    }
    // Rotating through reverse iterators moves every sample one place back and brings the oldest
    // to index 0, where the new one overwrites it.
    std::rotate(samples.rbegin(), samples.rbegin() + 1, samples.rend());
    samples[0] = sample;
    engine::Vector3 sum;
    float weights = 0.0f;
    float weight = 1.0f;
    for (int k = 0; k < numSamples - 1; ++k) {
        sum += samples[static_cast<size_t>(k)] * weight;
        weights += weight;
        weight *= weightCoef;
    }
    // Dividing by the summed weights keeps the scale: 4 samples with coefficient 0.5 weigh 1, 0.5
    // and 0.25, so the sum is divided by 1.75.
    value = sum / weights;
}

void PositionFilter::Reset(const engine::Vector3& resetVal) {
    std::fill(samples.begin(), samples.end(), resetVal);
}

}  // namespace Game::Character::Input
