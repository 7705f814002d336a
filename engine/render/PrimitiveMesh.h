#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Ref.h"

namespace engine::render {

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

// Procedural meshes centred on the origin, with normals, UVs and white vertex colours.
class PrimitiveMesh {
public:
    // A box of the given size.
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3::one());
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int slices = 24, int stacks = 16);
    // Along Y; `height` includes the two half-spheres.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int slices = 24, int stacks = 16);
    // Along Y, with caps.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int slices = 24);
    // Along Y: the base at -height/2, the tip at +height/2.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int slices = 24);
    // Flat on XZ, facing up: 10 x 10 units in 10 x 10 cells by default.
    static std::shared_ptr<Mesh> Plane(float size = 10.0f, int cells = 10);
    // 1 x 1 on XY, facing -Z (towards a camera that looks along +Z).
    static std::shared_ptr<Mesh> Quad(float size = 1.0f);
    // Flat on XZ, facing up, between the two radii.
    static std::shared_ptr<Mesh> Ring(float innerRadius = 0.4f, float outerRadius = 0.5f, int segments = 48);

    // The shared mesh of a primitive shape (built once per engine run).
    static std::shared_ptr<Mesh> Get(PrimitiveType type);
    // A new object with a MeshFilter of the shape and a MeshRenderer with a white "Diffuse" material.
    static Ref<GameObject> CreatePrimitive(PrimitiveType type);
};

}  // namespace engine::render
