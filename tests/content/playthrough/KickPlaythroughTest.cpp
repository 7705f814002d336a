// The super kick with the desktop keys, on the game scene: the start loadout has put the kick into the
// first superpower slot. Its button shows once a gang member is within reach; B kicks it dead, credited
// to the ability, and throws it as a ragdoll; after the cool-down a light box is kicked away.

#include <gtest/gtest.h>

#include "content/scenes/WeaponTargets.h"
#include "engine/core/GameObject.h"
#include "game/character/abilities/SuperKick.h"
#include "game/character/superpowers/PlayerAbilityManager.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/progression/items/GameItemAbility.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Character::SuperKick;

// A missing object and an inactive one both give false, so a wrong path would pass as hidden; the
// checks that expect true with the same path rule that out.
bool Shown(const char* path) {
    const auto object = engine::GameObject::Find(path);
    return object && object->activeInHierarchy();
}

constexpr const char* kKickButton = "UI/Canvas/Game/Controls/Character/OnGroundControls/SuperKick";

// The gang member nearest to the point.
Ref<Game::Enemy::HumanoidStatusNPC> NearestNpc(const Vector3& at) {
    // Starts null, so the first one found is taken whatever its distance; on a tie the earlier one
    // stays. With none in the scene the result is null, which the caller must check.
    Ref<Game::Enemy::HumanoidStatusNPC> nearest;
    for (const auto& npc : engine::Object::FindObjectsOfType<Game::Enemy::HumanoidStatusNPC>()) {
        if (!nearest || Vector3::Distance(npc->transform().position(), at) <
                            Vector3::Distance(nearest->transform().position(), at))
            nearest = npc;
    }
    return nearest;
}

class KickPlaythrough : public ::testing::Test {
protected:
    GameSceneRun run;
};

TEST_F(KickPlaythrough, TheKickThrowsAGangMemberDeadAndThenALightBoxAway) {
    const Ref<SuperKick> kick = GameSceneRun::Body()->GetComponentInChildren<SuperKick>(true);
    ASSERT_TRUE(kick);
    {
        SCOPED_TRACE("the start loadout equips the kick; its button waits for something to kick");
        const auto& slot = Game::Character::Superpowers::PlayerAbilityManager::ActiveAbilities[0];
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->ID, content::kSuperKickItemId);
        EXPECT_TRUE(kick->enabled());
        EXPECT_FALSE(Shown(kKickButton));
    }
    // The script starts only after the loadout checks, so those see the scene before any key is
    // pressed.
    run.PlayFile("Kick.input");
    run.RunUntil(7.4);
    // Chosen after the walk, so it is the one in front of the body, and held from here on so that
    // the same one can be examined once it is dead.
    const auto npc = NearestNpc(GameSceneRun::Body()->transform().position());
    ASSERT_TRUE(npc);
    {
        SCOPED_TRACE("walks up to the nearest gang member: the button shows");
        EXPECT_EQ(kick->LastTarget(), Ref<engine::GameObject>(npc->gameObject()));
        EXPECT_TRUE(Shown(kKickButton));
        EXPECT_FALSE(npc->IsDead());
    }
    const float stamina = GameSceneRun::Body()->stats.stamina.Current;
    run.RunUntil(7.7);
    // The margin of five below the cost leaves room for stamina regained in these 0.3 s: from 100
    // the kick leaves 50, and anything under 55 passes.
    EXPECT_LT(GameSceneRun::Body()->stats.stamina.Current, stamina - 45.0f) << "the kick costs 50";
    // At 7.7 s the kick is still under way and the blow has not yet landed; by 8.1 s the flag must
    // be down again.
    EXPECT_TRUE(SuperKick::isInKickState);
    EXPECT_FALSE(Shown(kKickButton)) << "cooling down";
    run.RunUntil(8.1);
    {
        SCOPED_TRACE("half a second after the press the kick kills it, credited to the ability");
        EXPECT_TRUE(npc->IsDead());
        EXPECT_EQ(npc->KilledByAbillity, WeaponNameList::Ability);
        EXPECT_FALSE(SuperKick::isInKickState);
    }
    const Ref<engine::GameObject> box = engine::GameObject::Find("Light Box 3");
    ASSERT_TRUE(box);
    // Copied after the first kick, so only what the second one does to the box is measured.
    const Vector3 boxAt = box->transform().position();
    run.RunUntil(11.1);
    EXPECT_EQ(kick->LastTarget(), box) << "the light box, once the robot has walked up to it";
    EXPECT_TRUE(Shown(kKickButton)) << "the cool-down is over";
    run.RunUntil(12.0);
    {
        SCOPED_TRACE("the second kick sends the box flying ahead");
        const Vector3 now = box->transform().position();
        EXPECT_GT(now.z - boxAt.z, 10.0f);
        // The box is still higher than where it stood, so it was lifted and not just pushed along
        // the ground.
        EXPECT_GT(now.y, boxAt.y);
        EXPECT_FALSE(SuperKick::isInKickState);
    }
}

}  // namespace
}  // namespace game_test
