#include "engine/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshTileCache.h"
#include "engine/nav/Navigation.h"
#include "tests/engine/nav/NavTestScenes.h"

namespace engine::nav {
namespace {

using test::Box;
using test::FastSettings;
using test::Floor;
using test::PathLength;

constexpr int kWater = 3;

float HorizontalGap(const Vector3& a, const Vector3& b) {
    return Vector3::Distance({a.x, 0.0f, a.z}, {b.x, 0.0f, b.z});
}

class NavMeshAgentTest : public testing::Test {
protected:
    NavMeshAgentTest() { Log::SetConsoleEnabled(false); }

    void Load(const std::vector<NavMeshBuildSource>& sources) {
        const auto data = NavMeshBuilder::BuildNavMeshData(FastSettings(), sources);
        ASSERT_TRUE(data);
        ASSERT_TRUE(NavMesh::AddNavMeshData(*data));
    }
    Ref<NavMeshAgent> MakeAgent(const Vector3& position) {
        const Ref<GameObject> object = GameObject::Create("Walker");
        object->transform().SetPosition(position);
        return object->AddComponent<NavMeshAgent>();
    }

    Engine engine;
};

TEST_F(NavMeshAgentTest, PlansWithoutMovingItsObjectAndSteersFromWhereItsOwnerPutsIt) {
    Load(test::WallScene());
    const Ref<NavMeshAgent> agent = MakeAgent({0, 0, -5});
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    EXPECT_TRUE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());
    engine.Step();
    EXPECT_FALSE(agent->pathPending());
    ASSERT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(agent->destination().z, 5.0f, 0.05f);

    // The first corner is at the east end of the wall, where the way turns north.
    const Vector3 corner = agent->steeringTarget();
    EXPECT_GT(corner.x, 6.0f);
    EXPECT_LT(corner.z, 0.0f);
    EXPECT_GT(agent->remainingDistance(), 14.0f);
    engine.RunFrames(30);
    EXPECT_EQ(agent->transform().position(), Vector3(0, 0, -5));

    // The owner moves the object past the wall: the next corner is now the destination.
    agent->transform().SetPosition({7.0f, 0, 2.0f});
    EXPECT_NEAR(agent->steeringTarget().z, 5.0f, 0.05f);
    EXPECT_NEAR(agent->remainingDistance(), Vector3::Distance({7.0f, 0, 2.0f}, {0, 0, 5}), 0.2f);
    EXPECT_EQ(agent->path().corners().size(), 2u);
    EXPECT_EQ(agent->path().corners().front(), agent->nextPosition());
}

TEST_F(NavMeshAgentTest, DesiredVelocityFollowsSpeedStoppingAndBraking) {
    Load({Floor(30, 30)});
    const Ref<NavMeshAgent> agent = MakeAgent({-10, 0, 0});
    agent->speed = 4.0f;
    agent->acceleration = 8.0f;
    agent->stoppingDistance = 1.0f;
    EXPECT_EQ(agent->desiredVelocity(), Vector3::zero());
    agent->SetDestination({10, 0, 0});
    engine.Step();
    // Its own velocity follows the desired one within its acceleration.
    EXPECT_NEAR(agent->velocity().magnitude(), 8.0f / 60.0f, 0.01f);
    engine.RunFrames(60);
    EXPECT_NEAR(agent->velocity().x, 4.0f, 0.01f);

    const Vector3 far = agent->desiredVelocity();
    EXPECT_NEAR(far.x, 4.0f, 0.01f);
    EXPECT_NEAR(far.z, 0.0f, 0.01f);
    // Braking: 0.25 m before the stop at 8 m/s² the agent can still reach 2 m/s.
    agent->transform().SetPosition({8.75f, 0, 0});
    EXPECT_NEAR(agent->desiredVelocity().magnitude(), 2.0f, 0.05f);
    agent->autoBraking = false;
    EXPECT_NEAR(agent->desiredVelocity().magnitude(), 4.0f, 0.01f);
    agent->transform().SetPosition({9.2f, 0, 0});
    EXPECT_EQ(agent->desiredVelocity(), Vector3::zero());
    EXPECT_TRUE(agent->hasPath());

    agent->transform().SetPosition({0, 0, 0});
    agent->SetIsStopped(true);
    EXPECT_EQ(agent->desiredVelocity(), Vector3::zero());
    EXPECT_TRUE(agent->hasPath());
    agent->SetIsStopped(false);
    EXPECT_NEAR(agent->desiredVelocity().x, 4.0f, 0.01f);

    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->desiredVelocity(), Vector3::zero());
    EXPECT_EQ(agent->steeringTarget(), agent->transform().position());
}

TEST_F(NavMeshAgentTest, AChaserFollowsAMovingGoalOnTheWayAPlanFromScratchWouldTake) {
    // A thin wall across a floor 30 m wide, open at both ends (x -8 to 8 at z = 0).
    const NavMeshBuildSource wall = Box({0.0f, 1.0f, 0.0f}, {16.0f, 2.0f, 0.2f});
    Load({Floor(30.0f, 20.0f), wall});
    struct Case {
        const char* what;
        Vector3 chaser;
        std::vector<Vector3> goals;
    };
    std::vector<Case> cases{
        // A short step over the wall, which the end of the corridor cannot slide across.
        {"steps over the wall", {-2, 0, -5}, {}},
        // Along the far side from east to west: the shortest way flips from the east end to the west end.
        {"walks along the far side", {0, 0, -5}, {}},
    };
    for (float z = -1.2f; z < 3.0f; z += 0.1f) {
        if (std::abs(z) > 0.65f) {
            cases[0].goals.emplace_back(-2.0f, 0.0f, z);
        }
    }
    for (float x = 12.0f; x > -12.0f; x -= 0.1f) {
        cases[1].goals.emplace_back(x, 0.0f, 3.0f);
    }
    NavMeshPath fresh;
    for (const Case& c : cases) {
        const Ref<NavMeshAgent> agent = MakeAgent(c.chaser);
        for (const Vector3& goal : c.goals) {
            // Asked every frame, as a chasing NPC asks.
            ASSERT_TRUE(agent->SetDestination(goal));
            engine.Step();
            ASSERT_TRUE(agent->hasPath()) << c.what;
            EXPECT_LT(HorizontalGap(agent->destination(), goal), 0.06f) << c.what << " at " << goal.x << ", " << goal.z;
            // Never through the wall, and never longer than the shortest way by more than twice the
            // distance the goal may wander before the way is planned again (0.5 m).
            ASSERT_TRUE(agent->CalculatePath(goal, fresh));
            const float shortest = test::PathLength(fresh);
            EXPECT_GT(agent->remainingDistance(), shortest - 0.3f) << c.what;
            EXPECT_LT(agent->remainingDistance(), shortest + 1.0f) << c.what << " at " << goal.x << ", " << goal.z;
            const auto& corners = agent->path().corners();
            for (size_t i = 1; i < corners.size(); ++i) {
                EXPECT_FALSE(test::SegmentCrossesBox(corners[i - 1], corners[i], wall)) << c.what;
            }
        }
        Object::Destroy(Ref<Object>(&agent->gameObject()));
    }
}

TEST_F(NavMeshAgentTest, OffTheMeshItAnswersNoPathQuery) {
    Load({Floor(10, 10)});
    const Ref<NavMeshAgent> agent = MakeAgent({30, 0, 0});
    NavMeshPath path;
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    EXPECT_FALSE(agent->CalculatePath({0, 0, 0}, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
    engine.Step();
    EXPECT_FALSE(agent->hasPath());

    // Walking onto the mesh with a path and off it again drops the path.
    agent->transform().SetPosition({-3, 0, 0});
    ASSERT_TRUE(agent->SetDestination({3, 0, 3}));
    engine.Step();
    ASSERT_TRUE(agent->hasPath());
    agent->transform().SetPosition({-3, 6, 0});
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavMeshAgentTest, DisablingTheAgentOrItsObjectSwitchesItOff) {
    Load({Floor(10, 10)});
    const Ref<NavMeshAgent> agent = MakeAgent({-3, 0, 0});
    struct Case {
        const char* name;
        std::function<void(bool)> switchOn;
    };
    const Case cases[] = {
        {"agent", [&](bool on) { agent->SetEnabled(on); }},
        {"object", [&](bool on) { agent->gameObject().SetActive(on); }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(agent->SetDestination({3, 0, 3})) << c.name;
        engine.Step();
        ASSERT_TRUE(agent->hasPath()) << c.name;
        c.switchOn(false);
        EXPECT_FALSE(agent->isOnNavMesh()) << c.name;
        EXPECT_FALSE(agent->hasPath()) << c.name;
        EXPECT_FALSE(agent->SetDestination({3, 0, 3})) << c.name;
        c.switchOn(true);
        EXPECT_TRUE(agent->isOnNavMesh()) << c.name;
        EXPECT_FALSE(agent->hasPath()) << c.name;
    }
}

TEST_F(NavMeshAgentTest, CalculatedPathsAreSetAtOnceAndPartialOnesCount) {
    Load({Box({-6, -0.25f, 0}, {8, 0.5f, 8}), Box({6, -0.25f, 0}, {8, 0.5f, 8})});
    const Ref<NavMeshAgent> agent = MakeAgent({-6, 0, 0});
    NavMeshPath path;
    ASSERT_TRUE(agent->CalculatePath({6, 0, 0}, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    EXPECT_FALSE(agent->hasPath());
    ASSERT_TRUE(agent->SetPath(path));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_NEAR(agent->steeringTarget().x, -2.5f, 0.3f);

    // A path planned from elsewhere on the mesh is planned again from where the agent stands.
    NavMeshPath elsewhere;
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 3}, {-4, 0, -3}, NavMesh::AllAreas, elsewhere));
    ASSERT_TRUE(agent->SetPath(elsewhere));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(agent->remainingDistance(), Vector3::Distance({-6, 0, 0}, {-4, 0, -3}), 0.1f);

    path.ClearCorners();
    EXPECT_FALSE(agent->SetPath(path));
    EXPECT_FALSE(agent->hasPath());
}

// The way an agent standing still is asked for again and again is found once; any change to what the
// search reads is a new search. Each answer is held against a fresh agent's, asked once.
TEST_F(NavMeshAgentTest, AWayAskedForAgainIsSearchedAnewOnceAnythingItWasFoundFromChanges) {
    const std::vector<NavMeshBuildSource> wet = {Floor(20, 40), Box({0, -0.2f, 0}, {12, 0.5f, 2}, kWater)};
    Load(wet);
    const Ref<NavMeshAgent> agent = MakeAgent({0, 0, -5});
    Vector3 goal(0, 0, 5);
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}},
        {"the same again", [] {}},
        {"water made dear", [] { NavMesh::SetAreaCost(kWater, 10.0f); }},
        {"water cheap again", [] { NavMesh::SetAreaCost(kWater, 1.0f); }},
        {"water named again, dear", [] { Navigation::Instance().SetArea(kWater, "Water", 10.0f); }},
        {"and cheap", [] { Navigation::Instance().SetArea(kWater, "Water", 1.0f); }},
        {"the goal moved a little", [&] { goal = {0.5f, 0, 5}; }},
        {"the agent moved", [&] { agent->transform().SetPosition({-1, 0, -15}); }},
        {"water left out of its areas", [&] { agent->areaMask = NavMesh::AllAreas & ~(1 << kWater); }},
        {"all areas again", [&] { agent->areaMask = NavMesh::AllAreas; }},
        {"a wall across the way in a new mesh",
         [&] { Load({Floor(20, 40), Box({-1, 0.5f, 0}, {18, 1, 1})}); }},
        {"the old mesh back", [&] { Load(wet); }},
        // Carving remakes tiles of the same mesh, here not the one the agent stands on.
        {"a box carved across the way",
         [&] {
             const Ref<GameObject> box = GameObject::Create("Crate");
             box->transform().SetPosition({-1, 0.5f, 3});
             const Ref<NavMeshObstacle> obstacle = box->AddComponent<NavMeshObstacle>();
             obstacle->size = {14, 1, 1};
             obstacle->carving = true;
             obstacle->carveOnlyStationary = false;
             engine.Step();
         }},
    };
    float lastLength = -1.0f;
    int changedAnswers = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        NavMeshPath path;
        ASSERT_TRUE(agent->CalculatePath(goal, path));
        const Ref<NavMeshAgent> fresh = MakeAgent(agent->transform().position());
        fresh->areaMask = agent->areaMask;
        NavMeshPath plain;
        ASSERT_TRUE(fresh->CalculatePath(goal, plain));
        EXPECT_EQ(path.status(), plain.status());
        ASSERT_EQ(path.corners().size(), plain.corners().size());
        EXPECT_NEAR(PathLength(path), PathLength(plain), 1e-3f);
        EXPECT_NEAR(HorizontalGap(path.corners().back(), goal), 0.0f, 0.05f);
        // Asked again at once, the answer is the same to the bit.
        NavMeshPath again;
        ASSERT_TRUE(agent->CalculatePath(goal, again));
        ASSERT_EQ(again.corners().size(), path.corners().size());
        const size_t bytes = path.corners().size() * sizeof(Vector3);
        EXPECT_EQ(std::memcmp(again.corners().data(), path.corners().data(), bytes), 0);
        EXPECT_EQ(again.status(), path.status());
        changedAnswers += std::fabs(PathLength(path) - lastLength) > 0.5f ? 1 : 0;
        lastLength = PathLength(path);
        Object::Destroy(Ref<Object>(&fresh->gameObject()));
    }
    // The cases do change the way, not only leave it as it was.
    EXPECT_GE(changedAnswers, 7);
}

// What the agent steers by, worked out from its path view, which finds the corners along the corridor
// anew each time it is asked: the first of its first 16 corners not within a centimetre of the agent's
// feet (nor, past those, the end itself), and the length from the feet over them to the end.
struct Steering {
    Vector3 target;
    float remaining = 0.0f;
};

Steering SteeringFromView(const NavMeshAgent& agent) {
    const std::vector<Vector3>& corners = agent.path().corners();
    const Vector3 at = agent.nextPosition();
    const Vector3 end = agent.destination();
    size_t first = 0;
    const size_t count = std::min<size_t>(corners.size(), 16);
    while (first < count) {
        const float dx = corners[first].x - at.x;
        const float dz = corners[first].z - at.z;
        if (dx * dx + dz * dz > 0.01f * 0.01f) {
            break;
        }
        ++first;
    }
    Steering steering{first < count ? corners[first] : end, 0.0f};
    Vector3 from = at;
    for (size_t i = first; i < count; ++i) {
        steering.remaining += Vector3::Distance(from, corners[i]);
        from = corners[i];
    }
    steering.remaining += Vector3::Distance(from, end);
    return steering;
}

// The desired velocity as the agent's speed, braking and stop make it from a plain steering.
Vector3 DesiredFrom(const NavMeshAgent& agent, const Steering& steering) {
    if (steering.remaining <= agent.stoppingDistance) {
        return Vector3::zero();
    }
    float wanted = agent.speed;
    if (agent.autoBraking && agent.acceleration > 0.0f) {
        wanted = std::min(wanted, std::sqrt(2.0f * agent.acceleration * (steering.remaining - agent.stoppingDistance)));
    }
    return (steering.target - agent.nextPosition()).normalized() * wanted;
}

bool SameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// The corners are found only when read, and a way set again as it stands keeps them: read at once or
// late, they are those of the corridor as it is, found on the tiles that stood when it last changed.
TEST_F(NavMeshAgentTest, TheCornersSteeredByAreThoseOfTheCorridorHoweverLateTheyAreRead) {
    Load(test::WallScene());
    const Ref<NavMeshAgent> agent = MakeAgent({0, 0, -5});
    // A twin under the same changes, read only where said.
    const Ref<NavMeshAgent> twin = MakeAgent({0, 0, -5});
    NavMeshPath kept;
    NavMeshPath twinKept;
    const auto plan = [&](const Vector3& goal) {
        ASSERT_TRUE(agent->CalculatePath(goal, kept));
        ASSERT_TRUE(agent->SetPath(kept));
        ASSERT_TRUE(twin->CalculatePath(goal, twinKept));
        ASSERT_TRUE(twin->SetPath(twinKept));
    };
    const auto moveBoth = [&](const Vector3& to) {
        agent->transform().SetPosition(to);
        twin->transform().SetPosition(to);
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        bool readTwin;
    };
    const std::vector<Case> cases = {
        {"a way set", [&] { plan({0, 0, 5}); }, false},
        {"the same way set again", [&] {
             ASSERT_TRUE(agent->SetPath(kept));
             ASSERT_TRUE(twin->SetPath(twinKept));
         }, true},
        {"the object moved a little", [&] { moveBoth({0.4f, 0, -4.7f}); }, false},
        {"lifted by a hair", [&] { moveBoth({0.4f, 0.02f, -4.7f}); }, true},
        {"the way planned before set from there", [&] {
             ASSERT_TRUE(agent->SetPath(kept));
             ASSERT_TRUE(twin->SetPath(twinKept));
         }, true},
        {"planned again from there", [&] { plan({0, 0, 5}); }, false},
        {"moved on and planned again", [&] {
             moveBoth({3.0f, 0, -3.0f});
             plan({0, 0, 5});
         }, true},
        {"a way to another goal", [&] { plan({-6, 0, 6}); }, false},
        {"the first goal again", [&] { plan({0, 0, 5}); }, false},
        {"a frame", [&] { engine.Step(); }, true},
        {"asked to go elsewhere, and a frame", [&] {
             ASSERT_TRUE(agent->SetDestination({-6, 0, 6}));
             ASSERT_TRUE(twin->SetDestination({-6, 0, 6}));
             engine.Step();
         }, false},
        {"moved past the wall", [&] { moveBoth({7.0f, 0, 2.0f}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        ASSERT_TRUE(agent->hasPath());
        const Steering plain = SteeringFromView(*agent);
        EXPECT_TRUE(SameBits(agent->steeringTarget(), plain.target));
        EXPECT_TRUE(SameBits(agent->remainingDistance(), plain.remaining));
        if (c.readTwin) {
            // Read first, before the twin's corners are: its velocity steers by the same corners.
            EXPECT_TRUE(SameBits(twin->desiredVelocity(), DesiredFrom(*agent, plain)));
            EXPECT_TRUE(SameBits(twin->steeringTarget(), agent->steeringTarget()));
            EXPECT_TRUE(SameBits(twin->remainingDistance(), agent->remainingDistance()));
        }
    }

    // Walked round the end of the wall in small steps on the way set once: the corridor's start moves
    // within a polygon, leaves it, and the corner at the wall's end drops out of sight.
    plan({0, 0, 5});
    int steps = 0;
    for (float x = 3.0f; x <= 9.0f; x += 0.1f, ++steps) {
        moveBoth({x, 0, -2.0f - 0.02f * static_cast<float>(steps % 3)});
        const Steering plain = SteeringFromView(*agent);
        ASSERT_TRUE(SameBits(agent->steeringTarget(), plain.target)) << x;
    }
    for (float z = -2.0f; z <= 3.0f; z += 0.1f, ++steps) {
        moveBoth({9.0f - 0.02f * static_cast<float>(steps % 3), 0, z});
        const Steering plain = SteeringFromView(*agent);
        ASSERT_TRUE(SameBits(agent->steeringTarget(), plain.target)) << z;
        ASSERT_TRUE(SameBits(agent->remainingDistance(), plain.remaining)) << z;
    }
    EXPECT_TRUE(SameBits(twin->steeringTarget(), agent->steeringTarget()));

    // Tiles remade between two frames (an obstacle meeting a full queue does it) while the twin has not
    // read its corners since its corridor changed: it steers by those of the tiles it was planned on, as
    // the agent that read them before does.
    moveBoth({6.5f, 0, -2.0f});
    plan({-6, 0, 6});
    const Vector3 before = agent->steeringTarget();
    const float beforeRemaining = agent->remainingDistance();
    // The twin's last way asked for is now another one.
    NavMeshPath scratch;
    ASSERT_TRUE(twin->CalculatePath({0, 0, 5}, scratch));
    NavMeshTileCache& tiles = *Navigation::Instance().tileCache();
    ASSERT_NE(tiles.AddBoxObstacle({6.5f, 0.5f, 4.0f}, {3.0f, 1.0f, 0.5f}, 0.0f), 0u);
    const uint64_t generation = tiles.generation();
    tiles.Update();
    ASSERT_GT(tiles.generation(), generation);
    EXPECT_TRUE(SameBits(twin->steeringTarget(), before));
    EXPECT_TRUE(SameBits(twin->remainingDistance(), beforeRemaining));
    // The way asked for again over the remade tiles is searched anew, as the twin searches it.
    NavMeshPath asked;
    NavMeshPath searched;
    const bool found = agent->CalculatePath({-6, 0, 6}, asked);
    EXPECT_EQ(twin->CalculatePath({-6, 0, 6}, searched), found);
    EXPECT_EQ(asked.status(), searched.status());
    ASSERT_EQ(asked.corners().size(), searched.corners().size());
    EXPECT_EQ(std::memcmp(asked.corners().data(), searched.corners().data(), asked.corners().size() * sizeof(Vector3)),
              0);
    EXPECT_TRUE(searched.status() != kept.status() || searched.corners().size() != kept.corners().size() ||
                std::memcmp(searched.corners().data(), kept.corners().data(),
                            kept.corners().size() * sizeof(Vector3)) != 0);
    // The same way set again over the remade tiles is followed over them.
    ASSERT_TRUE(agent->SetPath(kept));
    const Steering remade = SteeringFromView(*agent);
    EXPECT_FALSE(SameBits(remade.remaining, beforeRemaining));
    EXPECT_TRUE(SameBits(agent->steeringTarget(), remade.target));
    EXPECT_TRUE(SameBits(agent->remainingDistance(), remade.remaining));
    // The twin lifted by a hair over the remade tiles: its corridor stays, its corners are found anew.
    twin->transform().SetPosition(twin->transform().position() + Vector3(0, 0.01f, 0));
    const Steering twinRemade = SteeringFromView(*twin);
    EXPECT_TRUE(SameBits(twin->steeringTarget(), twinRemade.target));
    EXPECT_TRUE(SameBits(twin->remainingDistance(), twinRemade.remaining));
}

TEST_F(NavMeshAgentTest, SamplePathPositionReportsTheDistanceReachedAndTheAreaThere) {
    // Water across the floor from z = 4 to z = 6.
    Load({Floor(12, 40), Box({0, -0.2f, 5}, {12, 0.5f, 2}, kWater)});
    const Ref<NavMeshAgent> agent = MakeAgent({0, 0, -15});
    ASSERT_TRUE(agent->SetDestination({0, 0, 15}));
    engine.Step();
    ASSERT_TRUE(agent->hasPath());
    const int waterMask = 1 << (NavMesh::GetAreaFromName("Water") & 31);
    struct Case {
        const char* name;
        int mask;
        float maxDistance;
        bool stoppedEarly;
        float distance;
        int areaThere;
    };
    const Case cases[] = {
        {"reaches the distance on dry ground", NavMesh::AllAreas, 10.0f, false, 10.0f, 1 << 0},
        {"reaches the distance in the water", NavMesh::AllAreas, 20.0f, false, 20.0f, waterMask},
        {"stops at the end of the path", NavMesh::AllAreas, 50.0f, true, 30.0f, 1 << 0},
        {"stops where the water starts", NavMesh::AllAreas & ~waterMask, 50.0f, true, 19.0f, waterMask},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(agent->SamplePathPosition(c.mask, c.maxDistance, hit), c.stoppedEarly) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 0.3f) << c.name;
        EXPECT_EQ(hit.mask, c.areaThere) << c.name;
    }
    agent->ResetPath();
    NavMeshHit hit;
    EXPECT_TRUE(agent->SamplePathPosition(NavMesh::AllAreas, 50.0f, hit));
    EXPECT_EQ(hit.distance, 0.0f);
}

TEST_F(NavMeshAgentTest, WarpPutsTheObjectOnTheMeshAndDropsThePath) {
    Load({Floor(10, 10)});
    const Ref<NavMeshAgent> agent = MakeAgent({-3, 0, 0});
    agent->baseOffset = 1.0f;
    agent->transform().SetPosition({-3, 1, 0});
    agent->SetDestination({3, 0, 0});
    engine.Step();
    ASSERT_TRUE(agent->hasPath());
    ASSERT_TRUE(agent->Warp({2, 0.6f, 2}));
    EXPECT_NEAR(agent->transform().position().y, 1.0f, 0.15f);
    EXPECT_NEAR(agent->transform().position().x, 2.0f, 0.01f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->Warp({40, 0, 0}));
    EXPECT_NEAR(agent->transform().position().x, 2.0f, 0.01f);
}

TEST_F(NavMeshAgentTest, WithUpdatePositionItWalksItsObjectToTheDestination) {
    Load(test::WallScene());
    const Ref<NavMeshAgent> agent = MakeAgent({0, 0, -5});
    agent->updatePosition = true;
    agent->updateRotation = true;
    agent->speed = 5.0f;
    agent->SetDestination({0, 0, 5});
    engine.RunFor(8.0f);
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {0, 0, 5}), 0.2f);
    EXPECT_LT(agent->remainingDistance(), 0.2f);
}

TEST_F(NavMeshAgentTest, ACloneStartsWithoutAPath) {
    Load({Floor(10, 10)});
    const Ref<NavMeshAgent> agent = MakeAgent({-3, 0, 0});
    agent->speed = 7.0f;
    agent->SetDestination({3, 0, 3});
    engine.Step();
    const Ref<GameObject> copy = Object::Instantiate(Ref<GameObject>(&agent->gameObject()));
    const Ref<NavMeshAgent> cloned = copy->GetComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(cloned->speed, 7.0f);
    EXPECT_TRUE(cloned->isOnNavMesh());
    EXPECT_FALSE(cloned->hasPath());
    EXPECT_TRUE(agent->hasPath());
}

TEST_F(NavMeshAgentTest, ANewMeshDropsThePaths) {
    Load({Floor(10, 10)});
    const Ref<NavMeshAgent> agent = MakeAgent({-3, 0, 0});
    agent->SetDestination({3, 0, 3});
    engine.Step();
    ASSERT_TRUE(agent->hasPath());
    Load({Floor(12, 12)});
    EXPECT_FALSE(agent->hasPath());
    EXPECT_TRUE(agent->isOnNavMesh());
}

}  // namespace
}  // namespace engine::nav
