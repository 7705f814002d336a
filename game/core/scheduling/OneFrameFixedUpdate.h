#pragma once

#include <cstdint>

namespace Game::GlobalComponent {

// Lets physics-step code tell whether it already ran within the current rendered frame, and count its
// steps within that frame.
class OneFrameFixedUpdate {
public:
    // True when this frame was seen before, counting the call; false (and the count back at 1) on a new
    // frame.
    bool IsSameFrameCountFrame();
    // The same without counting.
    bool IsSameFrame();
    int32_t FixedCounts() const { return _fixedCounts; }

private:
    bool SeenThisFrame();

    int32_t _prevFrame = 0;
    int32_t _fixedCounts = 1;
};

}  // namespace Game::GlobalComponent
