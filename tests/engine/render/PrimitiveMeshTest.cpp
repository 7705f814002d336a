/*
 * Verifies the built-in shapes by their geometry and the way objects share them. One table-driven
 * case measures each shape and checks that every triangle's winding and stored normal point
 * outwards. The others create ready-made objects, which need an engine, and show that a filter
 * hands out the common mesh until its own copy is asked for.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine::render {
namespace {

// One row of the shape table: a maker, the expected bounding size, and the facing that decides how
// "outwards" is judged.
struct Case {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 size;
    // For flat shapes, the side every face looks to; zero for closed shapes (faces look away from the centre).
    Vector3 facing;
};

TEST(PrimitiveMesh, ShapesHaveTheirSizeAndFacesLookOutwards) {
    const Case cases[] = {
        {"box", [] { return PrimitiveMesh::Box({1, 2, 3}); }, {1, 2, 3}, {}},
        {"sphere", [] { return PrimitiveMesh::Sphere(); }, {1, 1, 1}, {}},
        {"capsule", [] { return PrimitiveMesh::Capsule(); }, {1, 2, 1}, {}},
        {"cylinder", [] { return PrimitiveMesh::Cylinder(); }, {1, 2, 1}, {}},
        {"cone", [] { return PrimitiveMesh::Cone(); }, {1, 1, 1}, {}},
        {"plane", [] { return PrimitiveMesh::Plane(); }, {10, 0, 10}, Vector3::up()},
        {"quad", [] { return PrimitiveMesh::Quad(); }, {1, 1, 0}, Vector3::back()},
        {"ring", [] { return PrimitiveMesh::Ring(0.4f, 0.5f); }, {1, 0, 1}, Vector3::up()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<Mesh> mesh = c.make();
        // An empty mesh would pass the winding loop without testing anything.
        ASSERT_FALSE(mesh->triangles.empty());
        EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
        EXPECT_EQ(mesh->uv.size(), mesh->vertices.size());
        const Vector3 size = mesh->bounds().size();
        // Round shapes are built from flat pieces, so their extent may fall slightly short of the
        // ideal size.
        EXPECT_NEAR(size.x, c.size.x, 0.02f);
        EXPECT_NEAR(size.y, c.size.y, 0.02f);
        EXPECT_NEAR(size.z, c.size.z, 0.02f);
        int inward = 0;
        for (size_t i = 0; i < mesh->triangles.size(); i += 3) {
            const uint32_t a = mesh->triangles[i], b = mesh->triangles[i + 1], t = mesh->triangles[i + 2];
            // Stops the test before a bad index is used to read a vertex.
            ASSERT_LT(std::max({a, b, t}), mesh->vertices.size());
            const Vector3& pa = mesh->vertices[a];
            // The cross product of two edges is perpendicular to the triangle, and its sign
            // follows the vertex order. A triangle without area gives zero, which the <= below
            // counts as a failure.
            const Vector3 face = Vector3::Cross(mesh->vertices[b] - pa, mesh->vertices[t] - pa);
            const Vector3 centroid = (pa + mesh->vertices[b] + mesh->vertices[t]) / 3.0f;
            // For a closed shape the way from the middle of the bounds to the triangle serves as
            // the outward direction. A flat shape has no inside, so its table entry gives the
            // direction.
            const Vector3 outward = c.facing == Vector3::zero() ? centroid - mesh->bounds().center : c.facing;
            inward += Vector3::Dot(face, outward) <= 0.0f ? 1 : 0;
            // The stored normals agree with the winding.
            inward += Vector3::Dot(face, mesh->normals[a]) <= 0.0f ? 1 : 0;
        }
        EXPECT_EQ(inward, 0);
    }
}

TEST(PrimitiveMesh, CreatePrimitiveGivesAnObjectWithMeshAndRenderer) {
    Engine engine;
    const Ref<GameObject> sphere = PrimitiveMesh::CreatePrimitive(PrimitiveType::Sphere);
    ASSERT_TRUE(sphere->GetComponent<MeshFilter>());
    // Not just an equal mesh but the same one that Get returns, so editing it would change other
    // spheres too.
    EXPECT_EQ(sphere->GetComponent<MeshFilter>()->sharedMesh(), PrimitiveMesh::Get(PrimitiveType::Sphere));
    const Ref<MeshRenderer> renderer = sphere->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->sharedMaterial()->shader()->name(), "Diffuse");
    sphere->transform().SetPosition({5, 0, 0});
    sphere->transform().SetLocalScale({2, 2, 2});
    const Bounds bounds = renderer->bounds();
    EXPECT_NEAR(bounds.center.x, 5.0f, 1e-4f);
    // Diameter 1 times scale 2.
    EXPECT_NEAR(bounds.size().x, 2.0f, 0.02f);
}

TEST(PrimitiveMesh, MeshOfAFilterIsACopyOnFirstUse) {
    Engine engine;
    const Ref<GameObject> a = PrimitiveMesh::CreatePrimitive(PrimitiveType::Cube);
    const Ref<GameObject> b = PrimitiveMesh::CreatePrimitive(PrimitiveType::Cube);
    // mesh() replaces the shared cube in this filter by a private copy; clearing that copy leaves
    // the other cube whole, and later calls return the same copy.
    const std::shared_ptr<Mesh> own = a->GetComponent<MeshFilter>()->mesh();
    own->Clear();
    EXPECT_TRUE(own->vertices.empty());
    EXPECT_FALSE(b->GetComponent<MeshFilter>()->sharedMesh()->vertices.empty());
    EXPECT_EQ(a->GetComponent<MeshFilter>()->mesh(), own);
}

}  // namespace
}  // namespace engine::render
