#pragma once

#include <vector>

#include "engine/core/Vector3.h"
#include "game/character/rope/CPoint.h"

namespace RopeNamespace {

// The rope's shape in the rope object's own space (z runs from the hook to the target): a thin helix
// that narrows towards the target, and the same helix drawn straight.
class RopePointsMaker {
public:
    RopePointsMaker(float phiSpeed, float maxR, float maxL, float dz)
        : phiSpeed(phiSpeed), maxR(maxR), maxL(maxL), dz(dz) {}

    // The helix over the first `maxL` metres, then a straight piece to `distance`.
    const std::vector<engine::Vector3>& CreateCurve(float distance);
    // The last curve with every radius shrunk by `progress`: 1 gives a straight line.
    std::vector<engine::Vector3> straighteningPoints(float progress) const;

    const std::vector<CPoint>& Curve() const { return curve; }

    float distance = 0.0f;
    // Angle step from one point to the next, radians.
    float phiSpeed;
    // Radius at the hook.
    float maxR;
    // Length of the helix.
    float maxL;
    // Spacing of the points along the axis.
    float dz;
    float curR = 0.0f;
    float curPhi = 0.0f;
    float curZ = 0.0f;
    std::vector<engine::Vector3> points;

private:
    std::vector<CPoint> curve;
};

}  // namespace RopeNamespace
