#pragma once

namespace engine::nav {

// Fixed sizes of the buffers that path queries fill, so that queries allocate nothing.
inline constexpr int kMaxPathPolygons = 256;
inline constexpr int kMaxQueryNodes = 4096;
// Areas are polygon flags in Detour, which has 16 of them.
inline constexpr int kMaxAreas = 16;
inline constexpr int kNotWalkableArea = 1;

}  // namespace engine::nav
