/*
 * Checks a simulated cloth sheet in motion and after a restart. The fixture builds a mesh object
 * with its cloth; the cases move that object or switch it off, run the engine, and compare the
 * cloth's world-space vertices with the mesh that the filter hands out. The engine must exist
 * before the objects are created, so it is the first data member and is destroyed last.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Cloth.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine::render {
namespace {

// A 2 x 2 sheet hanging from its top edge, 10 m up.
class ClothScene : public ::testing::Test {
protected:
    ClothScene() {
        cloak = GameObject::Create("Cloak");
        // Turning by -90 degrees about X stands the flat sheet up: its z from -1 to 1 becomes y
        // from 9 to 11.
        cloak->transform().SetPosition({0, 10, 0});
        cloak->transform().SetRotation(Quaternion::Euler(-90, 0, 0));
        cloak->AddComponent<MeshFilter>(sheet);
        cloak->AddComponent<MeshRenderer>();
        cloth = cloak->AddComponent<Cloth>();
    }

    float Lowest() const {
        float lowest = 1e9f;
        for (const Vector3& v : cloth->vertices()) {
            lowest = std::min(lowest, v.y);
        }
        return lowest;
    }

    Engine engine;
    std::shared_ptr<Mesh> sheet = PrimitiveMesh::Plane(2.0f, 4);
    Ref<GameObject> cloak;
    Ref<Cloth> cloth;
};

TEST_F(ClothScene, HangsFromItsPinnedEdgeAndKeepsItsLength) {
    // Four segments a side give 5 x 5 vertices.
    ASSERT_EQ(cloth->vertices().size(), 25u);
    EXPECT_NEAR(Lowest(), 9.0f, 1e-4f);
    // Swing it: the free edge moves, the top stays, and nothing stretches much past the sheet's height.
    cloak->transform().SetPosition({1, 10, 0});
    engine.RunFor(2.0f);
    float top = -1e9f;
    for (const Vector3& v : cloth->vertices()) {
        top = std::max(top, v.y);
    }
    EXPECT_NEAR(top, 11.0f, 1e-3f);
    // A tenth of stretch is allowed: 11 - 2 * 1.1 = 8.8.
    EXPECT_GT(Lowest(), 11.0f - 2.0f * 1.1f);
    EXPECT_LT(Lowest(), 9.2f);
    // What is drawn is the simulated sheet.
    const auto drawn = cloak->GetComponent<MeshFilter>()->sharedMesh();
    EXPECT_NE(drawn, sheet);
    EXPECT_NEAR(cloak->transform().TransformPoint(drawn->vertices[0]).y, cloth->vertices()[0].y, 1e-4f);
}

TEST_F(ClothScene, SwitchingItOffAndOnStartsAgainFromRest) {
    cloak->transform().SetPosition({3, 10, 0});
    engine.RunFor(0.5f);
    cloth->SetEnabled(false);
    EXPECT_EQ(cloak->GetComponent<MeshFilter>()->sharedMesh(), sheet);
    cloth->SetEnabled(true);
    // The rest pose is taken at the object's present position, x = 3, so the half second of
    // swinging must leave no trace.
    for (size_t i = 0; i < cloth->vertices().size(); ++i) {
        const Vector3 expected = cloak->transform().TransformPoint(sheet->vertices[i]);
        EXPECT_NEAR((cloth->vertices()[i] - expected).magnitude(), 0.0f, 1e-4f);
    }
    // Deactivating the object switches it off too.
    cloak->SetActive(false);
    EXPECT_EQ(cloak->GetComponent<MeshFilter>()->sharedMesh(), sheet);
}

}  // namespace
}  // namespace engine::render
