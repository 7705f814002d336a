// The game scene's camps: fighters that see the player, shoot and strike, flee when cowards, keep the
// player as their target out of sight, and fight the other side.

#include <gtest/gtest.h>

#include <string>

#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/Navigation.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/root/HumanoidNPC.h"
#include "game/npc/smart/SmartHumanoidController.h"
#include "game/npc/weapons/SmartHumanoidWeaponController.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Enemy::ActionState;
using Game::Enemy::HumanoidNPC;
using Game::Enemy::SmartHumanoidController;

// The centres of the two camps on the ground; the tests place the player and the intruder by
// offsets from them.
const Vector3 kGangCamp(-50.0f, 0.0f, 20.0f);
const Vector3 kMafiaCamp(60.0f, 0.0f, 20.0f);

class GangCamps : public SaveStoreFixture {
protected:
    // The scenes have to be registered before one can be loaded by name, and two frames pass so
    // that the tests start with a scene that is already running.
    GangCamps() {
        content::RegisterScenes();
        engine::SceneManager::LoadScene("Game");
        engine.RunFrames(2);
    }

    static const Ref<Game::Character::CharacterController::Player>& Body() {
        return Game::Character::CharacterController::PlayerManager::Instance().Player;
    }

    // The fighters of a camp's template (the part of the name before "(Clone)").
    static std::vector<Ref<SmartHumanoidController>> CampFighters(const Vector3& camp, float radius = 8.0f) {
        // Measured afresh from where the NPCs stand now, so a fighter that has run off is missed
        // unless the caller widens the radius. One at exactly the radius still counts.
        std::vector<Ref<SmartHumanoidController>> found;
        for (const Ref<HumanoidNPC>& npc : engine::Object::FindObjectsOfType<HumanoidNPC>()) {
            if (Vector3::Distance(npc->transform().position(), camp) > radius || !npc->CurrentController())
                continue;
            // The cast gives null for another kind of controller, which leaves out NPCs that are
            // not in fighting mode.
            if (const auto smart = npc->CurrentController().As<SmartHumanoidController>())
                found.push_back(smart);
        }
        return found;
    }

    // The controller sits on a child of the pooled object, so the pool is asked about the parent.
    // The name is empty when the pool knows no prefab for it.
    static std::string Template(const Ref<SmartHumanoidController>& fighter) {
        const Ref<engine::GameObject> prefab = Game::GlobalComponent::PoolManager::Instance().PrefabOf(
            Ref<engine::GameObject>(fighter->transform().parent()->gameObject()));
        return prefab ? prefab->name() : std::string();
    }
};

TEST_F(GangCamps, TheNavigationMeshCoversTheGroundTheRoadsAndTheCampsWithTheLakeAsWater) {
    struct Spot {
        const char* name;
        Vector3 at;
        const char* area;
    };
    const Spot spots[] = {
        {"the start", {0.0f, 0.0f, -10.0f}, "Walkable"},
        {"the gang's camp", kGangCamp, "Walkable"},
        {"the mafia's camp", kMafiaCamp, "Walkable"},
        {"the ring road", {0.0f, 0.0f, -90.0f}, "Walkable"},
        {"the ring road's east lane", {90.0f, 0.0f, 0.0f}, "Walkable"},
        {"the lake's floor", {58.0f, -2.5f, -65.0f}, "Water"},
    };
    const auto& navigation = engine::nav::Navigation::Instance();
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.name);
        engine::nav::NavMeshHit hit;
        // Samples across every area, so that water is found as well and the mask tells which area
        // was hit. The point must lie within 1 m of the mesh.
        ASSERT_TRUE(engine::nav::NavMesh::SamplePosition(spot.at, hit, 1.0f, engine::nav::NavMesh::AllAreas));
        // The mask is a bit and the name gives an index: index 3, for example, would be mask 8.
        EXPECT_EQ(hit.mask, 1 << navigation.GetAreaFromName(spot.area));
    }
}

TEST_F(GangCamps, SixFightersStandInEachCampWatchingForEnemies) {
    engine.RunFor(1.0f);
    for (const Vector3& camp : {kGangCamp, kMafiaCamp}) {
        const auto fighters = CampFighters(camp);
        EXPECT_EQ(fighters.size(), 6u);
        int cowards = 0;
        for (const auto& fighter : fighters) {
            // The comparison adds 1 or 0, so this counts the cowards; one in six is expected.
            cowards += fighter->NPCActionType == Game::Enemy::ActionType::Coward;
            EXPECT_FALSE(fighter->EnemyTarget()) << "nobody in sight yet";
            EXPECT_FALSE(fighter->WeaponController->Weapons.empty()) << "armed";
        }
        EXPECT_EQ(cowards, 1);
    }
}

TEST_F(GangCamps, TheFightersSeeThePlayerAndShootHimWhileTheCowardRunsAway) {
    // 14 m from the camp's centre, at z = 20 - 14 = 6, where the fighters can see him.
    Body()->transform().SetPosition(kGangCamp + Vector3(0.0f, 0.0f, -14.0f));
    int shots = 0;
    // Counts bullets from the gang alone. The attacker is tested first because a hit may come
    // without one.
    Body()->OnHitEvent.Add([&shots](Ref<HitEntity> by) {
        shots += by && by->Faction == Faction::Gang && Body()->LastDamageType == DamageType::Bullet;
    });
    engine.RunFor(5.0f);
    int shooting = 0;
    // Wider than the default 8 m because by now the fighters have left their places, the coward
    // above all.
    for (const auto& fighter : CampFighters(kGangCamp, 20.0f)) {
        EXPECT_EQ(fighter->EnemyTarget(), Ref<HitEntity>(Body())) << Template(fighter);
        if (fighter->NPCActionType == Game::Enemy::ActionType::Coward)
            EXPECT_EQ(fighter->CurrentActionState(), ActionState::RunOut);
        else
            EXPECT_EQ(fighter->CurrentActionState(), ActionState::Enemy);
        shooting += fighter->LastInput().AttackState.Aim;
    }
    EXPECT_GE(shooting, 3) << "the gunners aim at him";
    EXPECT_GT(shots, 0) << "and their shots hit him";
}

TEST_F(GangCamps, AFighterChasesThePlayerOutOfItsSightAndDoesNotLetHimGo) {
    Body()->transform().SetPosition(kGangCamp + Vector3(0.0f, 0.0f, -14.0f));
    // This second at 14 m lets the fighters take the player as their target before he is moved
    // away.
    engine.RunFor(1.0f);
    // Far beyond the sight sensor: leaving it never drops the player.
    Body()->transform().SetPosition(kGangCamp + Vector3(0.0f, 0.0f, -60.0f));
    engine.RunFor(2.0f);
    int chasing = 0;
    for (const auto& fighter : CampFighters(kGangCamp, 20.0f)) {
        // A coward runs from the player, so its direction would say nothing about a chase.
        if (fighter->NPCActionType == Game::Enemy::ActionType::Coward)
            continue;
        EXPECT_EQ(fighter->EnemyTarget(), Ref<HitEntity>(Body()));
        // The player now stands at z = 20 - 60 = -40, so moving towards him means a negative z.
        chasing += fighter->MoveToDestination() && fighter->LastInput().CamMove.z < 0.0f;
    }
    // Five of the six are not cowards, which allows for one that is not running at this moment.
    EXPECT_GE(chasing, 4) << "they run after him";
}

TEST_F(GangCamps, TheSidesFightEachOther) {
    engine.RunFor(1.0f);
    Ref<SmartHumanoidController> intruder;
    for (const auto& fighter : CampFighters(kMafiaCamp)) {
        if (Template(fighter) == "MafiaGunner")
            intruder = fighter;
    }
    ASSERT_TRUE(intruder);
    // The parent is moved, not the controller, because the whole NPC hangs below it. It lands 12 m
    // from the camp's centre, on the side of greater z.
    intruder->transform().parent()->SetPosition(kGangCamp + Vector3(0.0f, 0.0f, 12.0f));
    engine.RunFor(2.0f);
    // Holds the target the intruder has chosen, not the intruder's own status; null means that it
    // is fighting nobody.
    const Ref<HitEntity> intruderStatus = intruder->EnemyTarget() ? intruder->EnemyTarget() : nullptr;
    EXPECT_TRUE(intruderStatus) << "the intruder fights the camp";
    int targeting = 0;
    for (const auto& fighter : CampFighters(kGangCamp, 10.0f)) {
        const Ref<HitEntity> target = fighter->EnemyTarget();
        // An intruder that has come within the 10 m is not counted by mistake, since its own
        // target would not be of the mafia.
        targeting += target && target->Faction == Faction::Mafia;
    }
    EXPECT_GE(targeting, 4) << "and the camp fights the intruder";
}

}  // namespace
}  // namespace game_test
