// The game scene's NPCs: two sides of three, pooled, calm until something disturbs them.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/root/HumanoidNPC.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Enemy::HumanoidNPC;

class TestGroundNpcs : public SaveStoreFixture {
protected:
    TestGroundNpcs() {
        // Scenes are registered before one is loaded by name, and the frames that follow let the
        // load finish before a test searches for NPCs.
        content::RegisterScenes();
        engine::SceneManager::LoadScene("Game");
        engine.RunFrames(2);
    }

    // The pool manager knows the prefab of an object only while that object is taken from a pool,
    // so an empty result means it has gone back.
    static bool InUse(const Ref<HumanoidNPC>& npc) {
        return static_cast<bool>(Game::GlobalComponent::PoolManager::Instance().PrefabOf(
            Ref<engine::GameObject>(npc->gameObject())));
    }
};

TEST_F(TestGroundNpcs, ThreeOfEachSideStandAtTheirSpotsTakenFromTheirPools) {
    // One centre per side. Each NPC may stand up to 2 m from it on either axis, so a Gang member's
    // x lies between -16 and -12.
    const std::map<Faction, Vector3> spots = {{Faction::Gang, {-14.0f, 0.0f, -14.0f}},
                                              {Faction::Mafia, {18.0f, 0.0f, -18.0f}}};
    // Three seconds give an NPC time to sink, wander off or be pooled again, which the checks
    // below would then show.
    engine.RunFor(3.0f);
    std::map<Faction, int> counts;
    for (const Ref<HumanoidNPC>& npc : engine::Object::FindObjectsOfType<HumanoidNPC>()) {
        // The camps' fighters stand elsewhere.
        const Ref<engine::GameObject> prefab =
            Game::GlobalComponent::PoolManager::Instance().PrefabOf(Ref<engine::GameObject>(npc->gameObject()));
        // The null check comes first because the name is read through the prefab.
        if (!prefab || (prefab->name() != "GangNPC" && prefab->name() != "MafiaNPC"))
            continue;
        const auto status = npc->gameObject().GetComponent<Game::Enemy::HumanoidStatusNPC>();
        ASSERT_TRUE(status);
        // Asserted before the lookup below, since at() throws on a missing key.
        ASSERT_TRUE(spots.contains(status->Faction));
        ++counts[status->Faction];
        const Vector3 at = npc->transform().position();
        const Vector3 spot = spots.at(status->Faction);
        EXPECT_LE(std::abs(at.x - spot.x), 2.0f);
        EXPECT_LE(std::abs(at.z - spot.z), 2.0f);
        EXPECT_NEAR(at.y, 0.0f, 0.1f) << "stands on the ground";
        EXPECT_TRUE(InUse(npc)) << "the camera's sectors keep it";
        EXPECT_EQ(npc->CurrentControllerType(), Game::Enemy::BaseNPC::NPCControllerType::Simple);
    }
    // The totals also catch a loop that matched nothing. A side that never turned up reads as 0
    // here, because operator[] inserts a zero count.
    EXPECT_EQ(counts[Faction::Gang], 3);
    EXPECT_EQ(counts[Faction::Mafia], 3);
}

TEST_F(TestGroundNpcs, AKilledNpcGoesBackToItsPool) {
    const auto npcs = engine::Object::FindObjectsOfType<HumanoidNPC>();
    ASSERT_FALSE(npcs.empty());
    // Dying returns the object to its pool within the call, with no frame run in between. The
    // search afterwards therefore finds one NPC fewer than the list taken before it.
    npcs.front()->gameObject().GetComponent<Game::Enemy::HumanoidStatusNPC>()->Die();
    EXPECT_FALSE(InUse(npcs.front()));
    EXPECT_EQ(engine::Object::FindObjectsOfType<HumanoidNPC>().size(), npcs.size() - 1);
}

}  // namespace
}  // namespace game_test
