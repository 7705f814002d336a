#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Ref.h"

namespace Game::Character::Utils {

// The flat elliptic ring the camera modes show as a debug marker.
class RingPrimitive {
public:
    // A new "DebugRing" object facing up, drawn in the colour.
    static engine::Ref<engine::GameObject> Create(float radiusA, float radiusB, float thickness, int segments,
                                                  const engine::Color& color);
    static void Generate(const engine::Ref<engine::GameObject>& obj, float radiusA, float radiusB,
                         float thickness, int segments);
    // Radii and thickness within [0, 100], 3 to 100 segments; the ring faces down in its own space.
    static void GenerateGeometry(engine::Mesh& mesh, float radiusA, float radiusB, float thickness,
                                 int segments);
};

}  // namespace Game::Character::Utils
