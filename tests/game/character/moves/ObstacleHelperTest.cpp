/*
 * Builds box obstacles in front of a body at the origin and compares the type, point, normal and
 * distances that FindObstacle returns. Each test adds its blocks over the fixture's ground and
 * then calls Probe(), whose origin, direction and ranges stay fixed, so only the geometry changes
 * the answer. Blocks stay in the world until destroyed, which matters where one test probes
 * several times.
 */
#include "game/character/moves/ObstacleHelper.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "tests/support/Ground.h"
#include "tests/support/VectorNear.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;
using Game::Character::CharacterController::Obstacle;
using Game::Character::CharacterController::ObstacleType;
using Helper = Game::Character::CharacterController::ObstacleHelper;

// Returns the block so that the caller can destroy it or turn its collider into a trigger; callers
// that need neither drop the reference and the block stays.
Ref<GameObject> AddBlock(const Vector3& centre, const Vector3& size,
                         const Quaternion& rotation = Quaternion::identity()) {
    const Ref<GameObject> block = GameObject::Create("Block");
    block->transform().SetPositionAndRotation(centre, rotation);
    block->AddComponent<engine::physics::BoxCollider>()->size = size;
    return block;
}

class ObstacleHelper : public testing::Test {
protected:
    ObstacleHelper() {
        engine::Log::SetConsoleEnabled(false);
        test_support::CreateGround({40, 1, 40});
    }
    // The body stands at the origin and looks along +Z, as the vault check probes.
    static Obstacle Probe() {
        return Helper::FindObstacle(Vector3::zero(), Vector3::forward(), 3.0f, 3.0f,
                                    engine::physics::Physics::kDefaultRaycastLayers);
    }

    engine::Engine engine;
};

TEST_F(ObstacleHelper, GradesTheObstacleByItsTopAboveTheFeetAndTheRoomAboveIt) {
    struct Case {
        const char* name;
        float top;
        // Gap between the block's top and the ceiling's underside; empty means that no ceiling is
        // built.
        std::optional<float> ceilingAboveTop;
        ObstacleType expected;
    };
    const Case cases[] = {
        {"knee high", 0.8f, std::nullopt, ObstacleType::ObstacleLow},
        {"chest high", 1.2f, std::nullopt, ObstacleType::ObstacleMedium},
        {"above the head", 2.5f, std::nullopt, ObstacleType::ObstacleHigh},
        {"too high to probe its top", 4.0f, std::nullopt, ObstacleType::None},
        // A ceiling lower than the top probe's start would be taken for the top itself.
        {"no head-room above", 2.5f, 1.5f, ObstacleType::None},
        {"head-room enough", 1.2f, 2.4f, ObstacleType::ObstacleMedium},
    };
    for (const Case& c : cases) {
        // A depth of 0.6 around z = 1.3 puts the front face at z = 1.0, which is the Distance
        // expected below.
        const Ref<GameObject> block = AddBlock({0, c.top * 0.5f, 1.3f}, {3, c.top, 0.6f});
        // The ceiling slab is 0.2 thick, so its centre is raised by 0.1 to keep the underside
        // exactly at the gap: 2.5 + 1.5 = 4.0 for the fifth case.
        Ref<GameObject> ceiling;
        if (c.ceilingAboveTop)
            ceiling = AddBlock({0, c.top + *c.ceilingAboveTop + 0.1f, 1.3f}, {3, 0.2f, 3});
        const Obstacle found = Probe();
        EXPECT_EQ(found.Type, c.expected) << c.name;
        if (c.expected != ObstacleType::None) {
            // The expected point is on the top surface, 0.25 behind the front face, not where a
            // level ray would meet the wall.
            EXPECT_TRUE(test_support::Near(found.WallPoint, {0, c.top, 1.25f}, 1e-3f)) << c.name;
            EXPECT_TRUE(test_support::Near(found.WallNormal, {0, 0, -1}, 1e-3f)) << c.name;
            EXPECT_NEAR(found.Distance, 1.0f, 1e-3f) << c.name;
            // Height shrinks as the block grows: 2.3 for a top at 1.2, but 1.0 for a top at 2.5.
            EXPECT_NEAR(found.Height, 3.5f - c.top, 1e-3f) << c.name;
        }
        // Both boxes must go at once, since the next case builds in the same place and would
        // otherwise be probed together with them.
        engine::Object::DestroyImmediate(block);
        if (ceiling)
            engine::Object::DestroyImmediate(ceiling);
    }
}

TEST_F(ObstacleHelper, ASlopeOrAnEmptyWayIsNoObstacle) {
    // With nothing but the ground present, the ground itself must not count as an obstacle.
    EXPECT_EQ(Probe().Type, ObstacleType::None);
    // A ramp rising away from the body: its face leans back 40 degrees.
    AddBlock({0, 0, 2}, {3, 1, 3}, Quaternion::Euler(-40, 0, 0));
    const Obstacle found = Probe();
    EXPECT_EQ(found.Type, ObstacleType::None);
    EXPECT_FLOAT_EQ(found.Distance, 0.0f);
}

TEST_F(ObstacleHelper, ATriggerInFrontIsSeenThrough) {
    // The zone fills z = 0.7 to 0.9, ahead of the block's face at 1.0, so a probe that stopped at
    // triggers would meet it first.
    const Ref<GameObject> zone = AddBlock({0, 1, 0.8f}, {3, 2, 0.2f});
    zone->GetComponent<engine::physics::BoxCollider>()->isTrigger = true;
    AddBlock({0, 0.4f, 1.3f}, {3, 0.8f, 0.6f});
    EXPECT_EQ(Probe().Type, ObstacleType::ObstacleLow);
}

TEST_F(ObstacleHelper, ATriggerAboveTheTopTakesNoHeadRoom) {
    AddBlock({0, 0.6f, 1.3f}, {3, 1.2f, 0.6f});
    // The zone starts at y = 1.5, only 0.3 above the block's top at 1.2. A solid box there would
    // leave far less room than the 1.5 refused in the table.
    const Ref<GameObject> zone = AddBlock({0, 2.0f, 1.3f}, {3, 1.0f, 3});
    zone->GetComponent<engine::physics::BoxCollider>()->isTrigger = true;
    EXPECT_EQ(Probe().Type, ObstacleType::ObstacleMedium);
}

}  // namespace
