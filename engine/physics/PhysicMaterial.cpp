/*
 * Blends one property of two touching materials into a single value by the given mode.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

namespace engine::physics {

float PhysicMaterial::CombineValues(Combine mode, float a, float b) {
    switch (mode) {
        case Combine::Minimum:
            return std::min(a, b);
        case Combine::Multiply:
            return a * b;
        case Combine::Maximum:
            return std::max(a, b);
        case Combine::Average:
            break;
    }
    // Average lands here, as would a value outside the enum: 0.6 and 0.2 give 0.4.
    return (a + b) * 0.5f;
}

}  // namespace engine::physics
