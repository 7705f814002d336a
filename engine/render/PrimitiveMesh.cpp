/*
 * Generates meshes for basic shapes by laying out vertices in rings or grids and joining
 * neighbours by index. Each shape method fills its own MeshBuilder and returns a new mesh. Get
 * instead keeps one default-sized mesh per PrimitiveType in a static array until ResetPrimitives
 * empties it, and CreatePrimitive puts that shared mesh on a new object. The index arithmetic
 * relies on AddVertex numbering vertices one after another from 0, so the order of the AddVertex
 * calls must match the loops that join them.
 */
#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <array>

#include "engine/core/StaticReset.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine::render {
namespace {

// A full turn in radians. Half of it spans a sphere from pole to pole.
constexpr float kTau = 6.28318530718f;

// One slot per PrimitiveType value, so the array size must grow with the enum. Being a
// function-local static, it is built on first use, whatever the order of static initialisation.
std::array<std::shared_ptr<Mesh>, 6>& SharedPrimitives() {
    static std::array<std::shared_ptr<Mesh>, 6> meshes;
    return meshes;
}

// Drops the cache's references only. A mesh that an object still holds lives on, and the next Get
// builds a new one.
void ResetPrimitives() { SharedPrimitives() = {}; }
StaticResetRegistrar resetPrimitives{&ResetPrimitives};

// A sphere split at its equator, the halves moved apart by `stretch` (a capsule when stretch > 0):
// the equator ring is then doubled and the band between its copies is the straight middle.
std::shared_ptr<Mesh> RoundShape(const char* name, float radius, float stretch, int slices, int stacks) {
    // Fewer than 3 slices enclose no volume. Stacks are rounded up to an even number so that one
    // ring falls exactly on the equator: 15 becomes 16.
    slices = std::max(slices, 3);
    stacks = std::max(stacks + stacks % 2, 2);
    const int equator = stacks / 2;
    // A sphere of 16 stacks needs 17 rings. A capsule needs 18, as its equator appears twice.
    const int rings = stretch > 0.0f ? stacks + 2 : stacks + 1;
    MeshBuilder builder;
    // The last column repeats the first one's positions with u = 1 instead of 0. Sharing the
    // vertices would squeeze the whole texture backwards into the last slice.
    const int columns = slices + 1;
    for (int i = 0; i < rings; ++i) {
        const bool upper = i <= equator;
        // Below the equator a capsule's ring number runs one ahead of its angle. With 16 stacks,
        // rings 8 and 9 both use step 8 (90 degrees), the first moved up and the second down, and
        // ring 17 uses step 16, the lower pole.
        const int step = upper || stretch <= 0.0f ? i : i - 1;
        const float theta = static_cast<float>(step) / static_cast<float>(stacks) * (kTau * 0.5f);
        const float offset = (upper ? 0.5f : -0.5f) * stretch;
        for (int j = 0; j <= slices; ++j) {
            const float phi = static_cast<float>(j) / static_cast<float>(slices) * kTau;
            const Vector3 normal(Mathf::Sin(theta) * Mathf::Cos(phi), Mathf::Cos(theta), Mathf::Sin(theta) * Mathf::Sin(phi));
            // v follows the ring number, not the height, so a capsule's straight band gets the
            // same share of the texture as any other band.
            const Vector2 uv(static_cast<float>(j) / static_cast<float>(slices),
                             1.0f - static_cast<float>(i) / static_cast<float>(rings - 1));
            builder.AddVertex(normal * radius + Vector3(0.0f, offset, 0.0f), normal, uv);
        }
    }
    // Joins each ring to the next. In the first and last bands one side of the quad has no length,
    // because all vertices of a pole ring lie on the pole.
    for (int i = 0; i + 1 < rings; ++i) {
        for (int j = 0; j < slices; ++j) {
            const auto a = static_cast<uint32_t>(i * columns + j);
            const auto d = static_cast<uint32_t>((i + 1) * columns + j);
            builder.AddQuad(a, a + 1, d + 1, d);
        }
    }
    return builder.Build(name);
}

// Adds a flat cap as a fan around a centre vertex. It has vertices of its own because the side's
// normals at the same rim point elsewhere. `slices` is used as given; the callers have already
// raised it to at least 3.
void AddDisc(MeshBuilder& builder, float radius, float y, bool up, int slices) {
    const Vector3 normal = up ? Vector3::up() : Vector3::down();
    const uint32_t center = builder.AddVertex({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    const uint32_t first = center + 1;
    for (int j = 0; j <= slices; ++j) {
        const float phi = static_cast<float>(j) / static_cast<float>(slices) * kTau;
        // The texture is laid flat on the disc: cosine and sine from -1 to 1 become 0 to 1, so the
        // picture's inscribed circle fills the cap.
        const float c = Mathf::Cos(phi), s = Mathf::Sin(phi);
        builder.AddVertex({c * radius, y, s * radius}, normal, {0.5f + c * 0.5f, 0.5f + s * 0.5f});
    }
    for (int j = 0; j < slices; ++j) {
        builder.AddTriangleFacing(center, first + static_cast<uint32_t>(j), first + static_cast<uint32_t>(j + 1), normal);
    }
}

}  // namespace

// Uses four vertices per face, 24 in all, since a corner shared by three faces could hold only one
// normal and the edges would shade as if rounded.
std::shared_ptr<Mesh> PrimitiveMesh::Box(const Vector3& size) {
    MeshBuilder builder;
    const Vector3 h = size * 0.5f;
    const Vector3 normals[6] = {Vector3::right(), Vector3::left(), Vector3::up(), Vector3::down(), Vector3::forward(), Vector3::back()};
    for (const Vector3& n : normals) {
        // Two axes across the face.
        const Vector3 u = Mathf::Abs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
        // u must not be parallel to n or this product would be zero, hence the other axis for the
        // top and bottom. For size (2, 4, 6) and n = right, h is (1, 2, 3), the centre (1, 0, 0),
        // and the corners lie at x = 1, y = ±2, z = ±3.
        const Vector3 v = Vector3::Cross(n, u);
        const Vector3 center = Vector3::Scale(n, h);
        const Vector3 du = Vector3::Scale(u, h);
        const Vector3 dv = Vector3::Scale(v, h);
        const uint32_t a = builder.AddVertex(center - du - dv, n, {0.0f, 0.0f});
        const uint32_t b = builder.AddVertex(center + du - dv, n, {1.0f, 0.0f});
        const uint32_t c = builder.AddVertex(center + du + dv, n, {1.0f, 1.0f});
        const uint32_t d = builder.AddVertex(center - du + dv, n, {0.0f, 1.0f});
        builder.AddQuad(a, b, c, d);
    }
    return builder.Build("Cube");
}

std::shared_ptr<Mesh> PrimitiveMesh::Sphere(float radius, int slices, int stacks) {
    return RoundShape("Sphere", radius, 0.0f, slices, stacks);
}

// The straight part is what the two half-spheres leave of the height: 2 - 2 * 0.5 = 1 by default,
// which puts the poles at y = ±1. A height below the diameter gives a plain sphere, which is then
// taller than asked.
std::shared_ptr<Mesh> PrimitiveMesh::Capsule(float radius, float height, int slices, int stacks) {
    return RoundShape("Capsule", radius, std::max(height - 2.0f * radius, 0.0f), slices, stacks);
}

// The side is stored as pairs, top vertex 2j and bottom vertex 2j + 1, with one extra pair to
// close the texture seam. The caps are appended after it, so the side's indices start at 0.
std::shared_ptr<Mesh> PrimitiveMesh::Cylinder(float radius, float height, int slices) {
    slices = std::max(slices, 3);
    MeshBuilder builder;
    const float h = height * 0.5f;
    for (int j = 0; j <= slices; ++j) {
        const float phi = static_cast<float>(j) / static_cast<float>(slices) * kTau;
        const Vector3 normal(Mathf::Cos(phi), 0.0f, Mathf::Sin(phi));
        const float u = static_cast<float>(j) / static_cast<float>(slices);
        builder.AddVertex(normal * radius + Vector3(0.0f, h, 0.0f), normal, {u, 1.0f});
        builder.AddVertex(normal * radius - Vector3(0.0f, h, 0.0f), normal, {u, 0.0f});
    }
    for (int j = 0; j < slices; ++j) {
        const auto a = static_cast<uint32_t>(j * 2);
        builder.AddQuad(a, a + 2, a + 3, a + 1);
    }
    AddDisc(builder, radius, h, true, slices);
    AddDisc(builder, radius, -h, false, slices);
    return builder.Build("Cylinder");
}

// The tip is repeated for each slice, because a single tip vertex could not carry a normal that
// suits every direction.
std::shared_ptr<Mesh> PrimitiveMesh::Cone(float radius, float height, int slices) {
    slices = std::max(slices, 3);
    MeshBuilder builder;
    const float h = height * 0.5f;
    // The side's normal leans up by the slope of the cone.
    const float slope = height > 0.0f ? radius / height : 0.0f;
    for (int j = 0; j <= slices; ++j) {
        // The tip's normal points through the middle of its slice, half a step past the rim
        // vertex: with 24 slices, 7.5 degrees for j = 0.
        const float phi = (static_cast<float>(j) + 0.5f) / static_cast<float>(slices) * kTau;
        const float phiA = static_cast<float>(j) / static_cast<float>(slices) * kTau;
        // With radius 0.5 and height 1 the slope is 0.5, so the normal is (1, 0.5) scaled to unit
        // length, about 0.89 outwards and 0.45 up.
        const Vector3 tipNormal = Vector3(Mathf::Cos(phi), slope, Mathf::Sin(phi)).normalized();
        const Vector3 rimNormal = Vector3(Mathf::Cos(phiA), slope, Mathf::Sin(phiA)).normalized();
        const float u = static_cast<float>(j) / static_cast<float>(slices);
        builder.AddVertex({0.0f, h, 0.0f}, tipNormal, {u, 1.0f});
        builder.AddVertex({Mathf::Cos(phiA) * radius, -h, Mathf::Sin(phiA) * radius}, rimNormal, {u, 0.0f});
    }
    for (int j = 0; j < slices; ++j) {
        const auto tip = static_cast<uint32_t>(j * 2);
        const auto& n = builder.mesh().normals;
        // The sum of the corners' normals gives the side the triangle faces; its length is not
        // normalised.
        builder.AddTriangleFacing(tip, tip + 1, tip + 3, n[tip] + n[tip + 1] + n[tip + 3]);
    }
    AddDisc(builder, radius, -h, false, slices);
    return builder.Build("Cone");
}

// Makes (cells + 1) squared vertices, 121 for 10 cells, shared between neighbouring cells as they
// all face up. The texture covers the whole plane once, not each cell.
std::shared_ptr<Mesh> PrimitiveMesh::Plane(float size, int cells) {
    cells = std::max(cells, 1);
    MeshBuilder builder;
    const int columns = cells + 1;
    for (int i = 0; i <= cells; ++i) {
        for (int j = 0; j <= cells; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(cells);
            const float v = static_cast<float>(i) / static_cast<float>(cells);
            builder.AddVertex({(u - 0.5f) * size, 0.0f, (v - 0.5f) * size}, Vector3::up(), {u, v});
        }
    }
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            const auto a = static_cast<uint32_t>(i * columns + j);
            const auto d = static_cast<uint32_t>((i + 1) * columns + j);
            builder.AddQuad(a, a + 1, d + 1, d);
        }
    }
    return builder.Build("Plane");
}

std::shared_ptr<Mesh> PrimitiveMesh::Quad(float size) {
    MeshBuilder builder;
    const float h = size * 0.5f;
    const uint32_t a = builder.AddVertex({-h, -h, 0.0f}, Vector3::back(), {0.0f, 0.0f});
    const uint32_t b = builder.AddVertex({h, -h, 0.0f}, Vector3::back(), {1.0f, 0.0f});
    const uint32_t c = builder.AddVertex({h, h, 0.0f}, Vector3::back(), {1.0f, 1.0f});
    const uint32_t d = builder.AddVertex({-h, h, 0.0f}, Vector3::back(), {0.0f, 1.0f});
    builder.AddQuad(a, b, c, d);
    return builder.Build("Quad");
}

// Vertices come in pairs, outer 2j and inner 2j + 1. The texture's u runs around the ring and v
// across it, from 0 at the inner edge to 1 at the outer.
std::shared_ptr<Mesh> PrimitiveMesh::Ring(float innerRadius, float outerRadius, int segments) {
    segments = std::max(segments, 3);
    MeshBuilder builder;
    for (int j = 0; j <= segments; ++j) {
        const float phi = static_cast<float>(j) / static_cast<float>(segments) * kTau;
        const float c = Mathf::Cos(phi), s = Mathf::Sin(phi);
        const float u = static_cast<float>(j) / static_cast<float>(segments);
        builder.AddVertex({c * outerRadius, 0.0f, s * outerRadius}, Vector3::up(), {u, 1.0f});
        builder.AddVertex({c * innerRadius, 0.0f, s * innerRadius}, Vector3::up(), {u, 0.0f});
    }
    for (int j = 0; j < segments; ++j) {
        const auto a = static_cast<uint32_t>(j * 2);
        builder.AddQuad(a, a + 2, a + 3, a + 1);
    }
    return builder.Build("Ring");
}

// Callers get the same mesh object, so editing its data changes it for every other holder. Use the
// shape methods above for a mesh of one's own.
std::shared_ptr<Mesh> PrimitiveMesh::Get(PrimitiveType type) {
    // A reference to the slot, so the assignments below fill the cache itself.
    std::shared_ptr<Mesh>& mesh = SharedPrimitives()[static_cast<size_t>(type)];
    if (!mesh) {
        switch (type) {
            case PrimitiveType::Sphere: mesh = Sphere(); break;
            case PrimitiveType::Capsule: mesh = Capsule(); break;
            case PrimitiveType::Cylinder: mesh = Cylinder(); break;
            case PrimitiveType::Cube: mesh = Box(); break;
            case PrimitiveType::Plane: mesh = Plane(); break;
            case PrimitiveType::Quad: mesh = Quad(); break;
        }
    }
    return mesh;
}

Ref<GameObject> PrimitiveMesh::CreatePrimitive(PrimitiveType type) {
    // Indexed by the enum's value, so the order must match PrimitiveType.
    static const char* const names[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
    Ref<GameObject> object = GameObject::Create(names[static_cast<size_t>(type)]);
    object->AddComponent<MeshFilter>(Get(type));
    // The mesh is shared but the material is new for each object, so recolouring one does not
    // recolour the others.
    object->AddComponent<MeshRenderer>(std::make_shared<Material>("Diffuse"));
    return object;
}

}  // namespace engine::render
