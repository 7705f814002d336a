#pragma once

#include "engine/core/Vector3.h"
#include "game/core/input/WeightedSampleFilter.h"

namespace Game::Character::Input {

// Smooths 3D samples (positions and directions).
class PositionFilter : public WeightedSampleFilter<engine::Vector3> {
public:
    using WeightedSampleFilter::WeightedSampleFilter;
};

}  // namespace Game::Character::Input
