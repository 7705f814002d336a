/*
 * Turns a point's radius and angle into flat offsets from the axis.
 */
#include "game/character/rope/CPoint.h"

#include <cmath>

namespace RopeNamespace {

float CPoint::x() const {
    return r * std::cos(phi);
}

float CPoint::y() const {
    return r * std::sin(phi);
}

}  // namespace RopeNamespace
