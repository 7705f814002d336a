// The head parts of the game scene's NPCs: hits on them reach the NPC's own status.

#include "game/npc/status/BodyPartDamageReciever.h"

#include <gtest/gtest.h>

#include "content/scenes/Scenes.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "game/npc/root/HumanoidNPC.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using Game::Enemy::BodyPartDamageReciever;

class BodyPartDamageRecieverTest : public SaveStoreFixture {
protected:
    BodyPartDamageRecieverTest() {
        content::RegisterScenes();
        engine::SceneManager::LoadScene("Game");
        // A second of play lets the NPCs be taken from their pools and wired up before a test
        // looks for them.
        engine.RunFor(1.0f);
    }
};

TEST_F(BodyPartDamageRecieverTest, EveryNpcsHeadPassesBulletsDoubledAndBlowsPlainToItsOwnStatus) {
    const auto npcs = engine::Object::FindObjectsOfType<Game::Enemy::HumanoidNPC>();
    // Without a minimum, an empty list would pass the loop below unchecked and leave front() with
    // nothing to return.
    ASSERT_GE(npcs.size(), 6u);
    for (const auto& npc : npcs) {
        const Ref<BodyPartDamageReciever> head = npc->GetComponentInChildren<BodyPartDamageReciever>(true);
        ASSERT_TRUE(head) << npc->name();
        // The status is cast to the base type the part holds, so this compares identity: a head
        // wired to another NPC's status fails.
        EXPECT_EQ(head->RerouteEntity, npc->StatusNpc.As<HitEntity>()) << npc->name();
    }
    struct Case {
        DamageType type;
        float lost;
    };
    // Each hit deals 10, so the loss shows the factor: 2 for a bullet or an explosion, 1 for a
    // melee blow.
    const Case cases[] = {{DamageType::Bullet, 20.0f}, {DamageType::MeleeHit, 10.0f}, {DamageType::Explosion, 20.0f}};
    const Ref<BodyPartDamageReciever> head = npcs.front()->GetComponentInChildren<BodyPartDamageReciever>(true);
    const Ref<HitEntity> status = head->RerouteEntity;
    for (const Case& c : cases) {
        // Read again for each case because the losses add up on one NPC: 20, then 10, then 20,
        // which is 50 in all.
        const float before = status->Health.Current;
        const float ownBefore = head->Health.Current;
        head->OnHit(c.type, nullptr, 10.0f, head->transform().position(), engine::Vector3::forward(), 0.0f);
        EXPECT_NEAR(before - status->Health.Current, c.lost, 0.01f) << static_cast<int>(c.type);
        EXPECT_FLOAT_EQ(head->Health.Current, ownBefore) << "the part's own health is never used";
    }
}

}  // namespace
}  // namespace game_test
