// The robot drowned in the deep pool with the desktop keys, on the game scene (the reset key on the way
// puts it back whole once, and it drowns all the same): the death reads as one
// (the game screen gives way to the dead panel, the black fade and the typed message), then the per-game
// save is cleared and the game scene loads again, with the player back on the start point, whole, in the
// robot form and with the start loadout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/WeaponTargets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/character/abilities/SuperKick.h"
#include "game/character/player/PlayerDieManager.h"
#include "game/character/superpowers/PlayerAbilityManager.h"
#include "game/progression/items/GameItemAbility.h"
#include "game/core/save/BaseProfile.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/controller/WeaponController.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Vector3;
using Game::Character::CharacterController::PlayerDieManager;

// One name per weapon slot, in slot order, with an empty string for an empty slot. Comparing two
// such lists therefore also checks the number of slots and which weapon sits where.
std::vector<std::string> Loadout() {
    std::vector<std::string> names;
    for (const auto& slot : GameSceneRun::Body()->WeaponController()->WeaponSet.Slots)
        names.push_back(slot.WeaponPrefab ? slot.WeaponPrefab->gameObject().name() : "");
    return names;
}

// An object that cannot be found counts as inactive, and so does one under an inactive parent.
// Only a true result proves that the path exists.
bool Active(const char* path) {
    const auto object = engine::GameObject::Find(path);
    return object && object->activeInHierarchy();
}

// Looks for the key in the preferences under the profile's prefix. Only its presence matters, not
// the value stored.
bool Stored(const char* key) {
    return engine::Preferences::HasKey(std::string(BaseProfile::SerializationPrefix) + key);
}

class DeathPlaythrough : public ::testing::Test {
protected:
    GameSceneRun run;
};

TEST_F(DeathPlaythrough, TheDrownedRobotSeesTheDeathSequenceAndStartsAgainOnTheStartPoint) {
    // Read before the script plays, as the loadout the new game must come back to.
    const std::vector<std::string> startLoadout = Loadout();
    ASSERT_FALSE(startLoadout.empty());
    // A superpower the old game equipped beyond the start loadout's kick.
    using Game::Character::Superpowers::PlayerAbilityManager;
    // Puts the ability from the first slot into the slot with index 2 as well, one the start
    // loadout leaves empty, so that the end of the test can see whether it was cleared.
    PlayerAbilityManager::AddAbility(PlayerAbilityManager::ActiveAbilities[0], 2);
    // A marker in the per-game save: it must still be there while the death sequence runs and be
    // gone after the reload.
    BaseProfile::StoreValue(true, "Glock");
    run.PlayFile("Death.input");
    // Held to detect the reload: the reference turns false once the old scene's body is destroyed.
    // Asking for the current body would not show this, as it gives the new one.
    const engine::Ref<engine::GameObject> firstBody(GameSceneRun::Body()->gameObject());
    {
        SCOPED_TRACE("walks into the deep pool and drowns");
        run.RunUntil(6.0);
        EXPECT_TRUE(GameSceneRun::Body()->IsDrowning);
        EXPECT_TRUE(Active("UI/Canvas/Game"));
        EXPECT_FALSE(Active("UI/Canvas/DeadPanel"));
    }
    {
        SCOPED_TRACE("half drowned, the reset key puts it back whole and it sinks on");
        const auto& body = GameSceneRun::Body();
        run.RunUntil(8.9);
        const float drowned = body->Health.Current;
        EXPECT_LT(drowned, 0.8f * body->Health.Max);
        // The two stops lie close around the reset key, so the body has no time to lose health
        // again before it is compared with the maximum. By 9.5 s the water has hurt it again.
        run.RunUntil(9.05);
        EXPECT_FLOAT_EQ(body->Health.Current, body->Health.Max);
        EXPECT_FLOAT_EQ(body->stats.stamina.Current, body->stats.stamina.Max);
        EXPECT_FALSE(body->IsDead());
        run.RunUntil(9.5);
        EXPECT_TRUE(body->IsDrowning) << "still in the deep pool";
        EXPECT_LT(body->Health.Current, body->Health.Max);
        // The moment of death depends on the drowning and is not in the script, so the run goes
        // frame by frame and stops on the first frame that shows it. The limit of 30 s keeps a
        // body that never dies from looping forever, and the assertion then fails.
        while (!GameSceneRun::Body()->IsDead() && engine::Time::time() < 30.0)
            run.engine.Step();
        ASSERT_TRUE(GameSceneRun::Body()->IsDead());
    }
    // All later times are counted from here, so the sequence is checked correctly even if drowning
    // takes longer or shorter.
    const double died = engine::Time::time();
    PlayerDieManager* deaths = PlayerDieManager::Instance();
    ASSERT_NE(deaths, nullptr);
    {
        SCOPED_TRACE("the dead panel replaces the game screen and its buttons");
        EXPECT_TRUE(deaths->DeadEventTriggered());
        EXPECT_FALSE(Active("UI/Canvas/Game"));
        EXPECT_TRUE(Active("UI/Canvas/DeadPanel"));
        EXPECT_EQ(GameSceneRun::Body()->LastDamageType, DamageType::Water);
        run.RunUntil(died + 0.5);
        EXPECT_FLOAT_EQ(deaths->Links.BlackScreen->color().a, deaths->BlackScreenLevel);
        const std::string& typed = deaths->Links.DeadMessageText->text();
        EXPECT_FALSE(typed.empty());
        EXPECT_LT(typed.size(), deaths->DeadMessage.size()) << "typed a character at a time";
        // With the size check above, this shows a proper beginning of the message. At 0.2 s a
        // character, half a second is enough for only a few of them.
        EXPECT_EQ(deaths->DeadMessage.substr(0, typed.size()), typed);
        EXPECT_TRUE(Stored("Glock")) << "the game is not cleared before the sequence ends";
    }
    {
        SCOPED_TRACE("the whole message, then the second fade and the new game");
        // The time to type the whole message plus 0.1 s to spare: a message of 10 characters would
        // be complete 2.1 s after the death.
        const double typedAll = died + 0.2 * static_cast<double>(deaths->DeadMessage.size()) + 0.1;
        run.RunUntil(typedAll);
        EXPECT_EQ(deaths->Links.DeadMessageText->text(), deaths->DeadMessage);
        EXPECT_TRUE(firstBody) << "the waiting time before the reload";
        // The 1.5 s leave room for the wait, the second fade and the load. The old body is alive
        // before them and gone after, so the reload falls in this span.
        run.RunUntil(typedAll + 1.5);
        EXPECT_FALSE(firstBody) << "the scene was loaded again";
    }
    {
        SCOPED_TRACE("the new game: on the start point, whole, the robot, the start loadout");
        // Gives the new scene half a second to set itself up. From here on the body is fetched
        // anew, since the one used before the reload no longer exists.
        run.RunUntil(engine::Time::time() + 0.5);
        const auto& body = GameSceneRun::Body();
        EXPECT_EQ(body->gameObject().name(), "PlayerRobot(Clone)");
        EXPECT_FALSE(body->IsDead());
        EXPECT_FLOAT_EQ(body->Health.Current, body->Health.Max);
        EXPECT_LT((body->transform().position() - Vector3(0.0f, 0.0f, -10.0f)).magnitude(), 0.1f);
        EXPECT_EQ(Loadout(), startLoadout);
        EXPECT_FALSE(Stored("Glock")) << "the per-game save was cleared";
        EXPECT_TRUE(Active("UI/Canvas/Game"));
        EXPECT_FALSE(Active("UI/Canvas/DeadPanel"));
        // Asked for again instead of using the pointer from before the reload, which belongs to
        // the old scene. The new manager must not carry over the triggered death.
        ASSERT_NE(PlayerDieManager::Instance(), nullptr);
        EXPECT_FALSE(PlayerDieManager::Instance()->DeadEventTriggered());
    }
    {
        SCOPED_TRACE("the superpower slots of the new game: the start loadout's kick alone, working");
        // The slots are static and outlive the scene, so loading it again does not empty them by
        // itself; an entry of the old game would still be found here if nothing cleared it.
        const auto& slots = PlayerAbilityManager::ActiveAbilities;
        ASSERT_TRUE(slots[0]);
        EXPECT_EQ(slots[0]->ID, content::kSuperKickItemId);
        EXPECT_FALSE(slots[1]);
        EXPECT_FALSE(slots[2]) << "the old game's second slot was cleared with its save";
        // The item in the slot is not enough for a working kick: its component must also be on the
        // new body and be enabled.
        const auto kick = GameSceneRun::Body()->GetComponentInChildren<Game::Character::SuperKick>(true);
        ASSERT_TRUE(kick);
        EXPECT_TRUE(kick->enabled());
    }
}

}  // namespace
}  // namespace game_test
