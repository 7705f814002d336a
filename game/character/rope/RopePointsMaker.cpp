/*
 * Builds the rope's line in two steps: CreateCurve keeps the helix as cylindrical points and
 * returns them as vectors, and straighteningPoints derives flatter copies from that kept curve, so
 * CreateCurve has to run first.
 */
#include "game/character/rope/RopePointsMaker.h"

#include <algorithm>
#include <cmath>

namespace RopeNamespace {

using engine::Vector3;

const std::vector<Vector3>& RopePointsMaker::CreateCurve(float distance) {
    const float a = std::tan(maxR / maxL);
    const float b = std::min(maxL, distance);
    const int n = static_cast<int>(b / dz);
    curR = 0.0f;
    curPhi = 0.0f;
    curZ = 0.0f;
    curve.clear();
    curve.reserve(static_cast<size_t>(std::max(n, 0)) + 2);
    curve.emplace_back(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < n; ++i) {
        // The radius falls in a line to about 0 at b: with maxR 0.1, maxL 20 and distance 5, the
        // first step gets about 0.005 * 4.9 = 0.0245.
        CPoint point(a * (b - (curZ + dz)), curPhi + phiSpeed, curZ + dz);
        curR = point.r;
        curPhi = point.phi;
        curZ = point.z();
        curve.push_back(point);
    }
    curve.emplace_back(0.0f, 0.0f, distance);
    points.clear();
    points.reserve(curve.size());
    for (const CPoint& point : curve)
        points.push_back(point.ToVector3());
    return points;
}

std::vector<Vector3> RopePointsMaker::straighteningPoints(float progress) const {
    std::vector<Vector3> straightened;
    straightened.reserve(curve.size());
    for (const CPoint& point : curve)
        straightened.push_back(point.decreaseR(progress).ToVector3());
    return straightened;
}

}  // namespace RopeNamespace
