#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Mesh.h"
#include "engine/core/Vector3.h"

namespace engine::nav {

enum class NavMeshBuildSourceShape { Mesh = 0, Box = 1 };

// One piece of static geometry the navigation mesh is built from: a mesh, or a box centred on the
// transform's origin, placed in the world by `transform`, with the area its walkable faces get.
struct NavMeshBuildSource {
    NavMeshBuildSourceShape shape = NavMeshBuildSourceShape::Mesh;
    std::shared_ptr<const Mesh> sourceObject;
    // The box's full size, before the transform.
    Vector3 size = Vector3::one();
    Matrix4x4 transform = Matrix4x4::identity();
    int area = 0;
    // What the source came from (a collider, a renderer), so that modifiers on its object apply.
    Ref<Component> component;
};

}  // namespace engine::nav
