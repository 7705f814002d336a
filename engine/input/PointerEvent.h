#pragma once

#include "engine/core/Vector2.h"

namespace engine::input {

enum class PointerEventType { Down, Up, Move };

// What the UI toolkit receives each frame, in the order it happened. A touch (or the mouse with its
// first button held, standing in for a finger) is a pointer whose id is the touch's finger id; the
// mouse moving with no button held is the hover pointer.
struct PointerEvent {
    static constexpr int kHoverPointerId = -1;

    PointerEventType type = PointerEventType::Move;
    int pointerId = 0;
    // Pixels, origin at the bottom left of the screen.
    Vector2 position;
    // Movement since this pointer's previous event.
    Vector2 delta;
};

}  // namespace engine::input
