/*
 * Tests which colliders become navigation mesh sources, and with what shape, size and place. One
 * test goes all the way: it places colliders, builds the mesh and measures a path around a wall.
 * The other stops at CollectSources and compares the list with a table. The helpers set up static
 * objects, and the tests then spoil or adjust single properties before the build reads them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "NavTestScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::nav::test {
namespace {

using physics::BoxCollider;

class ColliderSourceCollector : public testing::Test {
protected:
    template <class C>
    static Ref<C> Static(const std::string& name, const Vector3& position) {
        const Ref<GameObject> object = GameObject::Create(name);
        object->transform().SetPosition(position);
        object->SetStatic(true);
        return object->AddComponent<C>();
    }
    static Ref<BoxCollider> StaticBox(const std::string& name, const Vector3& centre, const Vector3& size) {
        const Ref<BoxCollider> box = Static<BoxCollider>(name, centre);
        box->size = size;
        return box;
    }

    // Each test gets a new fixture and so a new engine, which is why the source list can be
    // compared in full.
    Engine engine;
};

TEST_F(ColliderSourceCollector, AGroundBoxWithAWallGivesAPathAroundTheWall) {
    // Centred 0.25 below zero and 0.5 high, so the walkable top lies at y = 0, from -10 to 10 each
    // way.
    StaticBox("Ground", {0.0f, -0.25f, 0.0f}, {20.0f, 0.5f, 20.0f});
    // The wall's collider is offset from its object and the object scaled: both must reach the build.
    const Ref<BoxCollider> wall = StaticBox("Wall", {-2.0f, 0.0f, 0.0f}, {8.0f, 1.0f, 1.0f});
    wall->center = {0.0f, 0.5f, 0.0f};
    // Scaled, the box is 16 by 2 by 1 and its offset of 0.5 becomes 1, so its centre is at (-2, 1,
    // 0). It runs from x = -10, the edge of the ground, to x = 6, leaving a way round only in the
    // east.
    wall->transform().SetLocalScale({2.0f, 2.0f, 1.0f});

    ASSERT_TRUE(NavMesh::BuildNavMesh(FastSettings()));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 5.0f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    const NavMeshBuildSource wallBox = Box({-2.0f, 1.0f, 0.0f}, {16.0f, 2.0f, 1.0f});
    for (size_t i = 1; i < path.corners().size(); ++i) {
        EXPECT_FALSE(SegmentCrossesBox(path.corners()[i - 1], path.corners()[i], wallBox)) << "leg " << i;
    }
    // Round the corners at x = 6 the way is about 7.5 + 1 + 7.5 = 16 m. Were the scale lost, the
    // wall would end at x = 2 and the path would be about 11 m, so 15 tells the two apart.
    EXPECT_GT(PathLength(path), 15.0f) << "round the east end, 6 m off the straight line";
}

TEST_F(ColliderSourceCollector, OnlyTheSolidStaticWorldGoesIn) {
    auto quad = std::make_shared<Mesh>();
    quad->vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
    quad->triangles = {0, 1, 2, 0, 2, 3};
    quad->RecalculateBounds();
    StaticBox("Box", {0, 0, 0}, {2, 1, 2});
    Static<physics::SphereCollider>("Sphere", {5, 0, 0})->radius = 1.0f;
    // Direction 0 lays the capsule along X, so its box is expected to be 2 by 1 by 1, with the
    // long side first.
    Static<physics::CapsuleCollider>("Capsule", {10, 0, 0})->direction = 0;
    Static<physics::MeshCollider>("Mesh", {15, 0, 0})->sharedMesh = quad;

    // From here down each object differs from an accepted one in a single way, so an extra source
    // points to the rule that failed.
    StaticBox("Trigger", {0, 0, 5}, {1, 1, 1})->isTrigger = true;
    StaticBox("Disabled", {0, 0, 10}, {1, 1, 1})->SetEnabled(false);
    StaticBox("Carried", {0, 0, 15}, {1, 1, 1})->gameObject().AddComponent<physics::Rigidbody>();
    StaticBox("Ignored", {0, 0, 20}, {1, 1, 1})
        ->gameObject()
        .AddComponent<NavMeshModifier>()
        ->ignoreFromBuild = true;
    GameObject::Create("Moving")->AddComponent<BoxCollider>();
    StaticBox("Inactive", {0, 0, 25}, {1, 1, 1})->gameObject().SetActive(false);
    Static<physics::MeshCollider>("NoMesh", {0, 0, 30});

    const std::vector<NavMeshBuildSource> sources = NavMeshBuilder::CollectSources();
    struct Expected {
        const char* name;
        NavMeshBuildSourceShape shape;
        Vector3 size;
    };
    const Expected expected[] = {{"Box", NavMeshBuildSourceShape::Box, {2, 1, 2}},
                                 {"Sphere", NavMeshBuildSourceShape::Box, {2, 2, 2}},
                                 {"Capsule", NavMeshBuildSourceShape::Box, {2, 1, 1}},
                                 {"Mesh", NavMeshBuildSourceShape::Mesh, Vector3::one()}};
    // Must stop the test on a mismatch, because the loop indexes both lists. It also expects
    // sources in the order the objects were created.
    ASSERT_EQ(sources.size(), std::size(expected));
    for (size_t i = 0; i < sources.size(); ++i) {
        const NavMeshBuildSource& source = sources[i];
        EXPECT_EQ(source.component->gameObject().name(), expected[i].name);
        EXPECT_EQ(source.shape, expected[i].shape) << expected[i].name;
        if (source.shape == NavMeshBuildSourceShape::Box) {
            EXPECT_EQ(source.size, expected[i].size) << expected[i].name;
        } else {
            EXPECT_EQ(source.sourceObject, quad);
        }
        EXPECT_EQ(source.transform.GetPosition(), source.component->transform().position())
            << expected[i].name;
    }
}

}  // namespace
}  // namespace engine::nav::test
