/*
 * Builds a flat elliptic ring mesh in the XZ plane and wraps it in a game object. Create sets up
 * the components and the material, then hands the mesh to GenerateGeometry; Generate sends the
 * mesh of an existing object down the same path to reshape it. The geometry is made facing down,
 * and Create turns the object over.
 */
#include "game/camera/utilities/RingPrimitive.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Game::Character::Utils {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

engine::Ref<engine::GameObject> RingPrimitive::Create(float radiusA, float radiusB, float thickness,
                                                      int segments, const engine::Color& color) {
    const engine::Ref<engine::GameObject> ring = engine::GameObject::Create("DebugRing");
    const auto filter = ring->AddComponent<engine::render::MeshFilter>();
    const auto renderer = ring->AddComponent<engine::render::MeshRenderer>();
    auto material = std::make_shared<engine::render::Material>("VertexLit");
    material->SetColor(color);
    renderer->SetSharedMaterial(std::move(material));
    if (!filter->sharedMesh())
        filter->SetSharedMesh(std::make_shared<engine::Mesh>());
    GenerateGeometry(*filter->sharedMesh(), radiusA, radiusB, thickness, segments);
    // Half a turn about X brings the downward face up. Generate leaves the rotation alone, so
    // reshaping keeps the ring's facing.
    ring->transform().Rotate(Vector3(180.0f, 0.0f, 0.0f));
    return ring;
}

void RingPrimitive::Generate(const engine::Ref<engine::GameObject>& obj, float radiusA, float radiusB,
                             float thickness, int segments) {
    // A null object, or one without a filter or mesh, is left as it is. The mesh is rewritten in
    // place, so whatever else shares it changes too.
    const auto filter = obj ? obj->GetComponent<engine::render::MeshFilter>() : nullptr;
    if (filter && filter->sharedMesh())
        GenerateGeometry(*filter->sharedMesh(), radiusA, radiusB, thickness, segments);
}

void RingPrimitive::GenerateGeometry(engine::Mesh& mesh, float radiusA, float radiusB, float thickness,
                                     int segments) {
    radiusA = Mathf::Clamp(radiusA, 0.0f, 100.0f);
    radiusB = Mathf::Clamp(radiusB, 0.0f, 100.0f);
    thickness = Mathf::Clamp(thickness, 0.0f, 100.0f);
    segments = Mathf::Clamp(segments, 3, 100);
    // The triangles are appended below, so old ones left here would stay in the list and could
    // point past a shorter vertex array.
    mesh.Clear();
    const size_t count = static_cast<size_t>(segments) * 2;
    if (count > 60000) {
        engine::Log::Error("Too much vertices!");
        return;
    }
    mesh.vertices.resize(count);
    mesh.normals.assign(count, Vector3::down());
    mesh.uv.resize(count);
    // A zero radiusB would make the outer texture ring infinite; it collapses onto the centre instead.
    const float aspect = radiusB > 0.0f ? radiusA / radiusB : 0.0f;
    // Vertices go in pairs, the outer one at an even index and the inner one right after it. With
    // 4 segments, j = 1 gives a quarter turn: s = 1, c = 0, outer vertex 2 at (radiusA, 0, 0) and
    // inner vertex 3 at (radiusA - thickness, 0, 0).
    for (int j = 0; j < segments; ++j) {
        const float alpha = static_cast<float>(j) / static_cast<float>(segments) * 2.0f * Mathf::PI;
        const float s = std::sin(alpha);
        const float c = std::cos(alpha);
        const size_t outer = static_cast<size_t>(j) * 2;
        mesh.vertices[outer] = Vector3(radiusA * s, 0.0f, radiusB * c);
        mesh.uv[outer] = Vector2(0.5f, 0.5f) + Vector2(s, c) * (aspect * 0.5f);
        mesh.vertices[outer + 1] = Vector3((radiusA - thickness) * s, 0.0f, (radiusB - thickness) * c);
        mesh.uv[outer + 1] = Vector2(0.5f, 0.5f) + Vector2(s, c) * 0.5f;
    }
    mesh.triangles.reserve(static_cast<size_t>(segments) * 6);
    // Two triangles fill the gap between a pair and the next, and the last segment wraps to
    // vertices 0 and 1. With 3 segments, k = 2 has m = 4 and gives (5, 4, 1) and (4, 0, 1).
    for (int k = 0; k < segments; ++k) {
        const uint32_t m = static_cast<uint32_t>(k) * 2;
        const bool last = k == segments - 1;
        const uint32_t next = last ? 0 : m + 2;
        const uint32_t nextInner = last ? 1 : m + 3;
        // Each triangle wound the other way round than the upward ring, to face down with its normals.
        mesh.triangles.insert(mesh.triangles.end(), {m + 1, m, nextInner, m, next, nextInner});
    }
    mesh.RecalculateBounds();
}

}  // namespace Game::Character::Utils
