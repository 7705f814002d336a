#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"

namespace {

using engine::Vector3;
using namespace engine::nav;

constexpr float kCitySize = 500.0f;
constexpr float kBlock = 40.0f;
constexpr float kRoad = 12.0f;

NavMeshBuildSource Box(const Vector3& centre, const Vector3& size) {
    NavMeshBuildSource source;
    source.shape = NavMeshBuildSourceShape::Box;
    source.size = size;
    source.transform = engine::Matrix4x4::Translate(centre);
    return source;
}

// A 500 m square of city blocks: buildings 28 m square and 20 m high, kerbs round them, with 12 m
// roads between; built once with the default settings and shared by every benchmark.
const NavMeshData& City() {
    static const std::unique_ptr<NavMeshData> city = [] {
        std::vector<NavMeshBuildSource> sources{
            Box({kCitySize / 2, -0.5f, kCitySize / 2}, {kCitySize, 1.0f, kCitySize})};
        const float building = kBlock - kRoad;
        for (float x = kRoad; x + building < kCitySize; x += kBlock) {
            for (float z = kRoad; z + building < kCitySize; z += kBlock) {
                const Vector3 centre(x + building / 2, 0.0f, z + building / 2);
                sources.push_back(
                    Box(centre + Vector3(0, 0.075f, 0), {building + 4.0f, 0.15f, building + 4.0f}));
                sources.push_back(Box(centre + Vector3(0, 10.0f, 0), {building, 20.0f, building}));
            }
        }
        return NavMeshBuilder::BuildNavMeshData(NavMeshBuildSettings{}, sources);
    }();
    return *city;
}

// A point on a road, at a crossing of the grid, jittered along it.
Vector3 RoadPoint(std::mt19937& random) {
    std::uniform_int_distribution<int> crossing(0, static_cast<int>(kCitySize / kBlock) - 1);
    std::uniform_real_distribution<float> along(0.0f, kBlock);
    const float x = static_cast<float>(crossing(random)) * kBlock + kRoad / 2;
    const float z = static_cast<float>(crossing(random)) * kBlock + kRoad / 2;
    return random() % 2 ? Vector3(x + along(random), 0, z) : Vector3(x, 0, z + along(random));
}

class CityEngine {
public:
    CityEngine() {
        engine::Log::SetConsoleEnabled(false);
        NavMesh::AddNavMeshData(City());
    }
    engine::Engine engine;
};

void BM_BuildOneTile(benchmark::State& state) {
    // A single default tile (128 voxels, 21 m) with a building corner in it.
    const std::vector<NavMeshBuildSource> sources{Box({10, -0.5f, 10}, {21, 1, 21}),
                                                  Box({15, 10, 15}, {10, 20, 10})};
    for (auto _ : state) {
        benchmark::DoNotOptimize(NavMeshBuilder::BuildNavMeshData(NavMeshBuildSettings{}, sources));
    }
}
BENCHMARK(BM_BuildOneTile)->Unit(benchmark::kMillisecond);

void BM_CalculatePath(benchmark::State& state) {
    CityEngine city;
    std::mt19937 random(7);
    std::vector<std::pair<Vector3, Vector3>> queries(1024);
    for (auto& query : queries) {
        query = {RoadPoint(random), RoadPoint(random)};
    }
    NavMeshPath path;
    size_t next = 0;
    int64_t complete = 0;
    for (auto _ : state) {
        const auto& [from, to] = queries[next++ % queries.size()];
        NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path);
        complete += path.status() == NavMeshPathStatus::PathComplete ? 1 : 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    // Guards against measuring failed queries.
    state.counters["complete"] = static_cast<double>(complete) / static_cast<double>(state.iterations());
    size_t bytes = 0;
    for (const auto& layer : City().layers) {
        bytes += layer.size();
    }
    state.counters["layers"] = static_cast<double>(City().layers.size());
    state.counters["MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_CalculatePath);

void BM_AgentsPlanningEachFrame(benchmark::State& state) {
    CityEngine city;
    std::mt19937 random(11);
    std::vector<engine::Ref<NavMeshAgent>> agents;
    for (int i = 0; i < state.range(0); ++i) {
        const engine::Ref<engine::GameObject> object = engine::GameObject::Create("Agent");
        object->transform().SetPosition(RoadPoint(random));
        agents.push_back(object->AddComponent<NavMeshAgent>());
    }
    std::vector<Vector3> targets(4096);
    for (Vector3& target : targets) {
        target = RoadPoint(random);
    }
    size_t next = 0;
    for (auto _ : state) {
        // Each agent is moved by its owner and asks for a new destination; the frame plans them all.
        for (const auto& agent : agents) {
            agent->transform().Translate({0.05f, 0, 0}, engine::Space::World);
            agent->SetDestination(targets[next++ % targets.size()]);
        }
        city.engine.Step();
        for (const auto& agent : agents) {
            benchmark::DoNotOptimize(agent->steeringTarget());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.counters["us_per_agent_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)) * 1e-6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AgentsPlanningEachFrame)->Arg(100)->Unit(benchmark::kMillisecond);

// As a fighting NPC chases the player: each agent asks every frame for its own target, which runs along
// the next road at 6 m/s, a block's width away round a building, while the agent's owner moves it along. The agent
// follows the moving goal along its corridor and plans again only when the goal has wandered off.
void BM_AgentsChasingMovingTargets(benchmark::State& state) {
    CityEngine city;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> crossing(1, static_cast<int>(kCitySize / kBlock) - 2);
    std::uniform_real_distribution<float> along(5.0f, 30.0f);
    std::vector<engine::Ref<NavMeshAgent>> agents;
    std::vector<Vector3> targets;
    std::vector<float> directions;
    for (int i = 0; i < state.range(0); ++i) {
        const Vector3 corner(static_cast<float>(crossing(random)) * kBlock + kRoad / 2, 0.0f,
                             static_cast<float>(crossing(random)) * kBlock + kRoad / 2);
        const engine::Ref<engine::GameObject> object = engine::GameObject::Create("Chaser");
        object->transform().SetPosition(corner + Vector3(0, 0, along(random)));
        agents.push_back(object->AddComponent<NavMeshAgent>());
        targets.push_back(corner + Vector3(along(random), 0, kBlock));
        directions.push_back(random() % 2 ? 1.0f : -1.0f);
    }
    constexpr float kTargetStep = 0.1f;
    for (auto _ : state) {
        for (size_t i = 0; i < agents.size(); ++i) {
            Vector3& target = targets[i];
            target.x += directions[i] * kTargetStep;
            if (target.x < kRoad || target.x > kCitySize - kRoad) {
                directions[i] = -directions[i];
            }
            const Vector3 toTarget = agents[i]->steeringTarget() - agents[i]->transform().position();
            agents[i]->transform().Translate(toTarget.normalized() * 0.05f, engine::Space::World);
            agents[i]->SetDestination(target);
        }
        city.engine.Step();
        for (const auto& agent : agents) {
            benchmark::DoNotOptimize(agent->steeringTarget());
        }
    }
    state.counters["us_per_agent_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)) * 1e-6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AgentsChasingMovingTargets)->Arg(100)->Unit(benchmark::kMillisecond);

// As the game's walkers are used: each asks for its destination every frame while its owner moves
// it, and the destinations stand still; now and then one picks a new one.
void BM_AgentsAskingEachFrameForSteadyGoals(benchmark::State& state) {
    CityEngine city;
    std::mt19937 random(11);
    std::vector<engine::Ref<NavMeshAgent>> agents;
    std::vector<Vector3> goals;
    for (int i = 0; i < state.range(0); ++i) {
        const engine::Ref<engine::GameObject> object = engine::GameObject::Create("Agent");
        object->transform().SetPosition(RoadPoint(random));
        agents.push_back(object->AddComponent<NavMeshAgent>());
        goals.push_back(RoadPoint(random));
    }
    size_t frame = 0;
    for (auto _ : state) {
        // One agent in a hundred picks a new goal each frame.
        goals[frame % goals.size()] = RoadPoint(random);
        for (size_t i = 0; i < agents.size(); ++i) {
            agents[i]->transform().Translate({0.05f, 0, 0}, engine::Space::World);
            agents[i]->SetDestination(goals[i]);
        }
        city.engine.Step();
        for (const auto& agent : agents) {
            benchmark::DoNotOptimize(agent->steeringTarget());
        }
        ++frame;
    }
    state.counters["us_per_agent_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)) * 1e-6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AgentsAskingEachFrameForSteadyGoals)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
