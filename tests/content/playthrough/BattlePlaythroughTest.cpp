// The battle at the gang's camp with the desktop keys on the game scene, checked as a player would see it:
// the camp sees the player as he comes, its gunners aim and shoot, its batters run at him and strike, its
// coward runs away, a gunner steps aside when a friend stands in its line of fire, and the player beats
// one of them dead with the bat, a level's worth of experience: the level-up and its upgrade point.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/EntityManager.h"
#include "game/npc/root/HumanoidNPC.h"
#include "game/npc/smart/SmartHumanoidController.h"
#include "game/progression/values/PlayerInfoManager.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Character::PlayerInfoManager;
using Game::Enemy::ActionState;
using Game::Enemy::SmartHumanoidController;

const Vector3 kGangCamp(-50.0f, 0.0f, 20.0f);

// What the camp did, gathered frame by frame.
struct Watch {
    std::set<std::string> sawThePlayer;
    std::set<std::string> aimed;
    std::set<std::string> chased;
    std::set<std::string> strafed;
    bool cowardFled = false;
    std::set<DamageType> hurtBy;
    int kills = 0;
};

class BattlePlaythrough : public ::testing::Test {
protected:
    BattlePlaythrough() {
        run.PlayFile("Battle.input");
        EntityManager::Instance().PlayerKillEvent.Add([this](Ref<HitEntity>) { ++watch.kills; });
        GameSceneRun::Body()->OnHitEvent.Add([this](Ref<HitEntity> by) {
            if (by && by->Faction == Faction::Gang)
                watch.hurtBy.insert(GameSceneRun::Body()->LastDamageType);
        });
    }

    static std::string Template(const SmartHumanoidController& fighter) {
        const Ref<engine::GameObject> prefab = Game::GlobalComponent::PoolManager::Instance().PrefabOf(
            Ref<engine::GameObject>(fighter.transform().parent()->gameObject()));
        return prefab ? prefab->name() : std::string();
    }

    // Runs frame by frame to `seconds`, watching every fighter of the gang's camp.
    void RunWatching(double seconds) {
        while (engine::Time::time() + 1e-6 < seconds) {
            run.engine.Step();
            const Ref<HitEntity> player(GameSceneRun::Body());
            for (const auto& npc : engine::Object::FindObjectsOfType<Game::Enemy::HumanoidNPC>()) {
                const auto fighter = npc->CurrentController()
                                         ? npc->CurrentController().As<SmartHumanoidController>()
                                         : Ref<SmartHumanoidController>();
                if (!fighter || npc->transform().position().x > -20.0f || fighter->EnemyTarget() != player)
                    continue;
                const std::string name = npc->gameObject().name() + std::to_string(npc->GetInstanceID());
                watch.sawThePlayer.insert(name);
                if (fighter->LastInput().AttackState.Aim)
                    watch.aimed.insert(name);
                if (fighter->MoveToDestination() && fighter->LastInput().CamMove.magnitude() > 0.5f &&
                    fighter->CurrentActionState() == ActionState::Enemy)
                    watch.chased.insert(name);
                if (fighter->LastInput().InputMove.x != 0.0f)
                    watch.strafed.insert(name);
                if (fighter->NPCActionType == Game::Enemy::ActionType::Coward &&
                    fighter->CurrentActionState() == ActionState::RunOut)
                    watch.cowardFled = true;
            }
        }
    }

    GameSceneRun run;
    Watch watch;
};

TEST_F(BattlePlaythrough, TheCampFightsThePlayerWhoBeatsOneOfThemDeadForALevelUp) {
    ASSERT_TRUE(GameSceneRun::Body());
    const int32_t level = PlayerInfoManager::Level();
    const int32_t points = PlayerInfoManager::UpgradePoints();
    const float health = GameSceneRun::Body()->Health.Current;
    {
        SCOPED_TRACE("runs towards the camp unseen until he comes within its sight");
        RunWatching(9.0);
        EXPECT_TRUE(watch.sawThePlayer.empty());
        EXPECT_FLOAT_EQ(GameSceneRun::Body()->Health.Current, health);
    }
    {
        SCOPED_TRACE("the camp sees him: the gunners aim and shoot, the batters run at him, the coward runs");
        RunWatching(20.0);
        EXPECT_GE(watch.sawThePlayer.size(), 5u);
        EXPECT_GE(watch.aimed.size(), 2u);
        EXPECT_GE(watch.chased.size(), 2u);
        EXPECT_TRUE(watch.cowardFled);
        EXPECT_TRUE(watch.hurtBy.contains(DamageType::Bullet)) << "their shots hurt him";
        EXPECT_LT(GameSceneRun::Body()->Health.Current, health);
    }
    {
        SCOPED_TRACE("they strike with their bats, a gunner steps aside from a friend in its line of fire");
        RunWatching(30.0);
        EXPECT_TRUE(watch.hurtBy.contains(DamageType::MeleeHit));
        EXPECT_FALSE(watch.strafed.empty());
    }
    {
        SCOPED_TRACE("he beats one of them dead: a level-up and its upgrade point, and he lives");
        RunWatching(36.0);
        EXPECT_GE(watch.kills, 1);
        EXPECT_EQ(PlayerInfoManager::Level(), level + 1);
        EXPECT_EQ(PlayerInfoManager::UpgradePoints(), points + 1);
        EXPECT_FALSE(GameSceneRun::Body()->IsDead());
    }
}

}  // namespace
}  // namespace game_test
