#include "engine/nav/NavMeshObstacle.h"

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "tests/engine/nav/NavTestScenes.h"

namespace engine::nav {
namespace {

using test::Box;
using test::FastSettings;
using test::PathLength;

// A corridor 4 m wide running north from z = -10 to z = 10, with a parallel detour to the east
// joined to it at both ends; the way north goes straight up the corridor unless it is blocked.
std::vector<NavMeshBuildSource> CorridorScene() {
    return {
        Box({0, -0.25f, 0}, {4, 0.5f, 20}),
        Box({8, -0.25f, 0}, {4, 0.5f, 20}),
        Box({4, -0.25f, -8.5f}, {6, 0.5f, 3}),
        Box({4, -0.25f, 8.5f}, {6, 0.5f, 3}),
    };
}

class NavMeshObstacleTest : public testing::Test {
protected:
    NavMeshObstacleTest() {
        Log::SetConsoleEnabled(false);
        const auto data = NavMeshBuilder::BuildNavMeshData(FastSettings(), CorridorScene());
        EXPECT_TRUE(data && NavMesh::AddNavMeshData(*data));
    }

    // A parked car: its box 2 m wide, 1.4 m high and 4.5 m long, floating on its wheels 0.3 m up.
    Ref<NavMeshObstacle> ParkCar(const Vector3& position, float yaw = 0.0f) {
        const Ref<GameObject> car = GameObject::Create("Car");
        car->transform().SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
        Ref<NavMeshObstacle> obstacle = car->AddComponent<NavMeshObstacle>();
        obstacle->size = {2.0f, 1.4f, 4.5f};
        obstacle->center = {0, 1.0f, 0};
        obstacle->carving = true;
        return obstacle;
    }

    float WayNorth() {
        EXPECT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
        return PathLength(path);
    }

    Engine engine;
    NavMeshPath path;
    const Vector3 from{0, 0, -7};
    const Vector3 to{0, 0, 7};
};

TEST_F(NavMeshObstacleTest, ACarvingObstacleReroutesThePathAndItsRemovalRestoresIt) {
    const float straight = WayNorth();
    EXPECT_NEAR(straight, 14.0f, 0.05f);

    const Ref<NavMeshObstacle> car = ParkCar({0, 0, 0}, 90.0f);
    engine.Step();
    // Not carved before it has stood still for carvingTimeToStationary.
    EXPECT_FALSE(car->isCarving());
    EXPECT_NEAR(WayNorth(), straight, 0.05f);
    engine.RunFor(0.5f);
    EXPECT_TRUE(car->isCarving());
    const float detour = WayNorth();
    EXPECT_GT(detour, straight + 10.0f);
    for (const Vector3& corner : path.corners()) {
        EXPECT_FALSE(std::fabs(corner.x) < 2.0f && std::fabs(corner.z) < 1.0f);
    }

    Object::Destroy(Ref<Object>(&car->gameObject()));
    engine.Step();
    EXPECT_NEAR(WayNorth(), straight, 0.05f);
}

TEST_F(NavMeshObstacleTest, AMovingObstacleCarvesOnlyWhereItStopsUnlessToldOtherwise) {
    const Ref<NavMeshObstacle> car = ParkCar({0, 0, 0}, 90.0f);
    engine.RunFor(1.0f);
    ASSERT_TRUE(car->isCarving());
    // Driving off: the hole goes at once, and none is cut while it moves.
    for (int frame = 0; frame < 40; ++frame) {
        car->transform().Translate({0, 0, 0.15f}, Space::World);
        engine.Step();
        EXPECT_FALSE(car->isCarving());
    }
    EXPECT_NEAR(WayNorth(), 14.0f, 0.05f);

    // Told to carve while moving, it recarves as it goes: the corridor stays blocked.
    car->carveOnlyStationary = false;
    car->transform().SetPosition({0, 0, -2});
    for (int frame = 0; frame < 20; ++frame) {
        car->transform().Translate({0, 0, 0.15f}, Space::World);
        engine.Step();
        EXPECT_TRUE(car->isCarving());
    }
    EXPECT_GT(WayNorth(), 24.0f);

    car->carving = false;
    engine.Step();
    EXPECT_FALSE(car->isCarving());
    EXPECT_NEAR(WayNorth(), 14.0f, 0.05f);

    // Shown and hidden, as a helicopter's additional obstacles are.
    car->carving = true;
    engine.Step();
    EXPECT_GT(WayNorth(), 24.0f);
    car->gameObject().SetActive(false);
    engine.Step();
    EXPECT_NEAR(WayNorth(), 14.0f, 0.05f);
    car->gameObject().SetActive(true);
    engine.Step();
    EXPECT_GT(WayNorth(), 24.0f);
}

TEST_F(NavMeshObstacleTest, AnObstacleTurnedAlongTheCorridorLeavesAWayPast) {
    // Along the corridor a car 1 m wide leaves 1.5 m either side, enough for an agent of radius 0.5.
    const Ref<NavMeshObstacle> car = ParkCar({-0.0f, 0, 0}, 0.0f);
    car->size = {1.0f, 1.4f, 4.5f};
    engine.RunFor(1.0f);
    EXPECT_LT(WayNorth(), 15.0f);
    // Turned by 60 degrees the same car blocks it.
    car->transform().SetRotation(Quaternion::Euler(0, 60, 0));
    engine.RunFor(1.0f);
    EXPECT_GT(WayNorth(), 24.0f);
}

TEST_F(NavMeshObstacleTest, ATurnedBoxCarvesAlongItsOwnAxes) {
    const auto data = NavMeshBuilder::BuildNavMeshData(FastSettings(), {test::Floor(20, 20)});
    ASSERT_TRUE(data && NavMesh::AddNavMeshData(*data));
    // A thin wall 8 m long turned 45 degrees: its length runs from south-west to north-east.
    const Ref<NavMeshObstacle> wall = ParkCar({0, 0, 0}, 45.0f);
    wall->size = {0.2f, 1.0f, 8.0f};
    engine.RunFor(1.0f);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({2, 0, 2}, hit, 0.3f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({-2, 0, -2}, hit, 0.3f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({2, 0, -2}, hit, 0.3f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({-2, 0, 2}, hit, 0.3f, NavMesh::AllAreas));
}

TEST_F(NavMeshObstacleTest, AnObstacleHighAboveTheFloorDoesNotCarve) {
    ParkCar({0, 3.5f, 0}, 90.0f);
    engine.RunFor(1.0f);
    EXPECT_NEAR(WayNorth(), 14.0f, 0.05f);
}

TEST_F(NavMeshObstacleTest, AnAgentOnTheWayPlansAroundANewObstacle) {
    const Ref<GameObject> walker = GameObject::Create("Walker");
    walker->transform().SetPosition(from);
    const Ref<NavMeshAgent> agent = walker->AddComponent<NavMeshAgent>();
    agent->SetDestination(to);
    engine.Step();
    ASSERT_NEAR(agent->remainingDistance(), 14.0f, 0.1f);

    ParkCar({0, 0, 0}, 90.0f);
    engine.RunFor(1.0f);
    EXPECT_GT(agent->remainingDistance(), 24.0f);
    EXPECT_GT(agent->steeringTarget().x, 1.0f);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
}

// Asks for its destination every frame, as the game's walkers do, and may move it.
class Chaser final : public Behaviour {
    ENGINE_COMPONENT(Chaser)
public:
    Vector3 goal;
    void Update() override { GetComponent<NavMeshAgent>()->SetDestination(goal); }
};

TEST_F(NavMeshObstacleTest, AnAgentAskingEveryFrameFollowsItsGoalAndEveryCarve) {
    const Ref<GameObject> walker = GameObject::Create("Walker");
    walker->transform().SetPosition(from);
    const Ref<NavMeshAgent> agent = walker->AddComponent<NavMeshAgent>();
    const Ref<Chaser> chaser = walker->AddComponent<Chaser>();
    chaser->goal = to;
    engine.RunFrames(3);
    ASSERT_NEAR(agent->remainingDistance(), 14.0f, 0.1f);

    // Its owner walks it half a metre north: the same path, from where it stands.
    walker->transform().SetPosition(from + Vector3(0, 0, 0.5f));
    engine.Step();
    EXPECT_NEAR(agent->remainingDistance(), 13.5f, 0.1f);

    // The goal moves.
    chaser->goal = Vector3(0, 0, 5);
    engine.Step();
    EXPECT_NEAR(agent->destination().z, 5.0f, 0.05f);
    EXPECT_NEAR(agent->remainingDistance(), 11.5f, 0.1f);

    // A car parks across the corridor, and drives away again.
    const Ref<NavMeshObstacle> car = ParkCar({0, 0, 0}, 90.0f);
    engine.RunFor(1.0f);
    ASSERT_TRUE(car->isCarving());
    EXPECT_GT(agent->remainingDistance(), 20.0f);
    EXPECT_GT(agent->steeringTarget().x, 1.0f);
    Object::Destroy(Ref<Object>(&car->gameObject()));
    engine.RunFrames(2);
    EXPECT_NEAR(agent->remainingDistance(), 11.5f, 0.1f);
}

TEST_F(NavMeshObstacleTest, ACapsuleCarvesAsAnUprightCylinder) {
    const Ref<NavMeshObstacle> post = ParkCar({0, 0, 0});
    post->shape = NavMeshObstacleShape::Capsule;
    post->center = Vector3::zero();
    post->radius = 1.2f;
    post->height = 2.0f;
    engine.RunFor(1.0f);
    EXPECT_GT(WayNorth(), 24.0f);
}

}  // namespace
}  // namespace engine::nav
