#pragma once

#include <algorithm>
#include <vector>

namespace Game::Character::Input {

// Weighted moving average of vector samples: the newest numSamples - 1 samples weighted 1, c, c^2, ...
// from the newest back; the oldest kept sample carries no weight. InputFilter (2D) and PositionFilter
// (3D) are this filter over their vector kinds.
template <class V>
class WeightedSampleFilter {
public:
    WeightedSampleFilter(int samplesNum, float coef)
        : samples(static_cast<size_t>(std::max(samplesNum, 0))), weightCoef(coef), numSamples(std::max(samplesNum, 0)) {}

    void AddSample(const V& sample) {
        // A history too short to weigh anything passes the sample through rather than dividing by zero.
        if (numSamples < 2) {
            if (!samples.empty())
                samples[0] = sample;
            value = sample;
            return;
        }
        std::rotate(samples.rbegin(), samples.rbegin() + 1, samples.rend());
        samples[0] = sample;
        V sum;
        float weights = 0.0f;
        float weight = 1.0f;
        for (int k = 0; k < numSamples - 1; ++k) {
            sum += samples[static_cast<size_t>(k)] * weight;
            weights += weight;
            weight *= weightCoef;
        }
        value = sum / weights;
    }

    V GetValue() const { return value; }
    // Refills the history; the value stays until the next sample.
    void Reset(const V& resetVal) { std::fill(samples.begin(), samples.end(), resetVal); }
    const std::vector<V>& GetSamples() const { return samples; }

    V value;
    std::vector<V> samples;
    float weightCoef;
    int numSamples;
};

}  // namespace Game::Character::Input
