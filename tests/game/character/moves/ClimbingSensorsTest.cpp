/*
 * Steps the engine with one wall of adjustable height in front of two probe points, then reads
 * what CheckWall reports through hasWall and pastTop. The wall must be placed or removed before
 * Check(), which runs a physics step first and queries second. The flags live in the fixture, so
 * each check is judged against the history of the earlier ones.
 */
#include "game/character/moves/ClimbingSensors.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using Sensors = Game::Character::CharacterController::ClimbingSensors;

class ClimbingSensors : public testing::Test {
protected:
    ClimbingSensors() {
        engine::Log::SetConsoleEnabled(false);
        const Ref<GameObject> player = GameObject::Create("Player");
        const Ref<GameObject> holder =
            GameObject::Create("ClimbingSensors", engine::MakeRef(player->transform()));
        sensors = holder->AddComponent<Sensors>();
        sensors->playerTransform = engine::MakeRef(player->transform());
        sensors->TopPoint = MakePoint("Top", 1.8f);
        sensors->BottomPoint = MakePoint("Bottom", 0.8f);
        sensors->HookLayerMask = engine::physics::Physics::kDefaultRaycastLayers;
    }
    Ref<Transform> MakePoint(const char* name, float height) const {
        const Ref<GameObject> point = GameObject::Create(name, engine::MakeRef(sensors->transform()));
        point->transform().SetPosition({0, height, 0});
        return engine::MakeRef(point->transform());
    }
    // A wall half a metre in front whose top lies at `top`.
    void SetWall(float top) {
        if (wall)
            engine::Object::DestroyImmediate(wall);
        wall = GameObject::Create("Wall");
        // Half the height as centre puts the foot at y = 0, and a depth of 1 around z = 1 puts the
        // near face at z = 0.5.
        wall->transform().SetPosition({0, top * 0.5f, 1.0f});
        wall->AddComponent<engine::physics::BoxCollider>()->size = {4, top, 1};
    }
    void RemoveWall() {
        engine::Object::DestroyImmediate(wall);
        wall = nullptr;
    }
    // One physics step, then one check.
    void Check(float step = 0.02f) {
        engine.Step(step);
        sensors->CheckWall(hasWall, pastTop);
    }

    // Declared first, so it exists before the constructor body creates objects and is destroyed
    // after the references below.
    engine::Engine engine;
    Ref<Sensors> sensors;
    Ref<GameObject> wall;
    bool hasWall = false;
    bool pastTop = false;
};

TEST_F(ClimbingSensors, BothProbesSeeTheWallUntilTheUpperOnePassesItsTop) {
    Check();
    EXPECT_FALSE(hasWall);
    SetWall(5.0f);
    Check();
    EXPECT_TRUE(hasWall);
    EXPECT_FALSE(pastTop);
    // 1.2 lies between the probe heights 0.8 and 1.8, so only the lower one still meets the wall.
    SetWall(1.2f);
    Check();
    EXPECT_TRUE(pastTop);
}

TEST_F(ClimbingSensors, ALostWallIsBridgedForTenChecksWhoseGraceIsNotGivenBack) {
    SetWall(5.0f);
    Check();
    RemoveWall();
    for (int i = 1; i <= 10; ++i) {
        Check();
        ASSERT_TRUE(hasWall) << "check " << i;
    }
    Check();
    EXPECT_FALSE(hasWall);

    // Three grace checks used, the wall seen again, then lost again: seven remain.
    SetWall(5.0f);
    Check();
    RemoveWall();
    for (int i = 0; i < 3; ++i)
        Check();
    SetWall(5.0f);
    Check();
    RemoveWall();
    int bridged = 0;
    // The check that loses the wall ends the loop uncounted, so bridged holds just the checks
    // still covered: 10 - 3 = 7.
    for (Check(); hasWall; Check())
        ++bridged;
    EXPECT_EQ(bridged, 7);
}

TEST_F(ClimbingSensors, APauseBetweenChecksGrantsNoGrace) {
    SetWall(5.0f);
    Check();
    RemoveWall();
    // This step runs without a check, so the next one comes 0.6 s after the wall was last seen.
    engine.Step(0.3f);
    Check(0.3f);
    EXPECT_FALSE(hasWall);
}

TEST_F(ClimbingSensors, AfterAJumpOffTheWallTheSensorsSeeNothingForASecond) {
    SetWall(5.0f);
    Check();
    sensors->DisableSensorsForJumpOffTheWall();
    // 45 checks of 0.02 s cover 0.9 s, still inside the second; the ten after them reach 1.1 s.
    for (int i = 0; i < 45; ++i) {
        Check();
        ASSERT_FALSE(hasWall) << "check " << i;
    }
    for (int i = 0; i < 10; ++i)
        Check();
    EXPECT_TRUE(hasWall);
}

}  // namespace
