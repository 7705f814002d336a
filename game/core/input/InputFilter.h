#pragma once

#include "engine/core/Vector2.h"
#include "game/core/input/WeightedSampleFilter.h"

namespace Game::Character::Input {

// Smooths 2D input samples (sticks, pads, the mouse).
class InputFilter : public WeightedSampleFilter<engine::Vector2> {
public:
    using WeightedSampleFilter::WeightedSampleFilter;
};

}  // namespace Game::Character::Input
