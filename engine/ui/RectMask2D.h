#pragma once

#include "engine/core/Behaviour.h"

namespace engine::ui {

// Clips everything below its object to its rectangle, for drawing and for the pointer alike
// (a scroll view's viewport).
class RectMask2D final : public Behaviour {
    ENGINE_COMPONENT(RectMask2D)

public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D& other) = default;
};

}  // namespace engine::ui
