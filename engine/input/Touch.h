#pragma once

#include "engine/core/Vector2.h"

namespace engine::input {

enum class TouchPhase {
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4,
};

// One finger on the screen as it stands in this frame. Positions are in pixels with the origin at the
// bottom left of the screen.
struct Touch {
    // Small and stable while the finger is down: the lowest id not in use when it touched.
    int fingerId = 0;
    Vector2 position;
    // Movement since the last frame; zero in the frame the finger touched.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    // 1 for a single tap, 2 for a double tap at about the same place, and so on.
    int tapCount = 1;
};

}  // namespace engine::input
