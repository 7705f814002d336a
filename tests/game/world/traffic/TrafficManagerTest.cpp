/*
 * Checks the traffic manager's slot counters and lifetime, and the weighted choice of a prefab.
 * The counter tests take and free slots on one manager, which is reachable as the instance only
 * while it exists. The distribution is tested apart from the manager, with real objects as
 * prefabs.
 */
#include "game/world/traffic/TrafficManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/world/traffic/PrefabDistribution.h"

namespace {

using engine::GameObject;
using engine::Ref;
using Game::Traffic::PrefabDistribution;
using Manager = Game::Traffic::TrafficManager;

class TrafficManager : public testing::Test {
protected:
    engine::Engine engine;
};

TEST_F(TrafficManager, CountsTakenAndFreedNeverGoBelowZero) {
    EXPECT_FALSE(Manager::TryInstance());
    EXPECT_THROW(Manager::Instance(), std::runtime_error);
    const Ref<Manager> manager = GameObject::Create("Traffic")->AddComponent<Manager>();
    ASSERT_EQ(Manager::TryInstance(), manager);
    manager->TakePedestrianSlot();
    manager->FreePedestrianSlot();
    // One free more than was taken: the count has to stop at 0.
    manager->FreePedestrianSlot();
    EXPECT_EQ(manager->PedestrianCount(), 0);
    manager->TakeCopVehicleSlot();
    manager->TakeCopVehicleSlot();
    manager->FreeCopVehicleSlot();
    EXPECT_EQ(manager->CopVehicleCount(), 1);
    // Freed while at 0; had this gone to -1, the take below would end at 0 instead of 1.
    manager->FreeTransformerVehicleSlot();
    manager->TakeTransformerVehicleSlot();
    EXPECT_EQ(manager->TransformerVehicleCount(), 1);
    engine::Object::DestroyImmediate(Ref<GameObject>(manager->gameObject()));
    EXPECT_FALSE(Manager::TryInstance());
}

TEST(PrefabDistribution, DrawsByWeightAndFallsBackToTheLast) {
    EXPECT_FALSE(PrefabDistribution{}.GetRandomPrefab());
    engine::Engine engine;
    const Ref<GameObject> light = GameObject::Create("Light");
    const Ref<GameObject> heavy = GameObject::Create("Heavy");
    PrefabDistribution distribution;
    distribution.Prefabs = {{light, 1.0f}, {heavy, 3.0f}};
    // A fixed seed repeats the same draws on each run. Heavy holds 3 of the total weight of 4,
    // hence 0.75.
    engine::Random::InitState(7);
    int heavyDraws = 0;
    for (int i = 0; i < 4000; ++i)
        heavyDraws += distribution.GetRandomPrefab() == heavy ? 1 : 0;
    EXPECT_NEAR(heavyDraws / 4000.0, 0.75, 0.03);
    // With a total weight of zero no entry can win by weight, so the last one is returned.
    distribution.Prefabs = {{light, 0.0f}, {heavy, 0.0f}};
    EXPECT_EQ(distribution.GetRandomPrefab(), heavy);
}

}  // namespace
