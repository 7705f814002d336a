// The fights on foot with the desktop keys on the game scene, checked at each step as a player would see
// them: the weapon in hand after each pick, an NPC's health falling with each punch and shot, its death and
// the kill's bookkeeping, the magazine and the stock through two reloads, and the bat swung at the gang,
// which has come at the player since the first fight.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/scenes/WeaponTargets.h"
#include "content/templates/Projectiles.h"
#include "content/templates/NPCs.h"
#include "content/templates/SpecialWeapons.h"
#include "engine/core/Object.h"
#include "game/character/animation/AnimationController.h"
#include "game/core/save/BaseProfile.h"
#include "game/npc/EntityManager.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/progression/shop/PlayerStoreProfile.h"
#include "game/progression/stats/LevelManager.h"
#include "game/progression/values/PlayerInfoManager.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Character::PlayerInfoManager;
using Game::Character::Stats::LevelManager;
using Game::Enemy::HumanoidStatusNPC;
using Game::Weapons::RangedWeapon;
using AnimState = Game::Character::CharacterController::AnimationController::AnimState;

// The gang member nearest the start point, which the script walks up to.
const Vector3 kNearestGangSpot(-14.0f, 0.0f, -12.5f);

// The event handlers fill the records below while the script runs, and the test reads them between
// runs. The records are never cleared, so each stage has to allow for what the earlier ones left
// in them.
class FightPlaythrough : public ::testing::Test {
protected:
    FightPlaythrough() {
        run.PlayFile("Fight.input");
        // Subscribed before the test body starts, so that kills holds the player's kills from the
        // first one on, in order.
        EntityManager::Instance().PlayerKillEvent.Add([this](Ref<HitEntity> enemy) { kills.push_back(enemy); });
    }

    auto Body() const { return GameSceneRun::Body(); }
    Game::Character::CharacterController::AnimationController& Animation() const {
        return *Body()->GetAnimationController();
    }
    Game::Weapons::WeaponController& Weapons() const { return *Body()->WeaponController(); }
    // Gives an empty string when nothing is in hand, so a comparison fails with a readable
    // message.
    std::string InHand() const {
        const auto& weapon = Weapons().CurrentWeapon();
        return weapon ? weapon->gameObject().name() : std::string();
    }
    // Null when the weapon in hand is not a ranged one, as with the fists or the bat.
    Ref<RangedWeapon> Gun() const { return Weapons().CurrentWeapon().As<RangedWeapon>(); }
    // AmmoCount includes the rounds in the magazine: 72 in all with 12 loaded leaves a stock of
    // 60. Needs a gun in hand, as the result of Gun() is used unchecked.
    int32_t Stock() const { return Gun()->AmmoCount() - Gun()->ammoInCartridgeCount; }

    // The living NPC nearest that spot within `radius`, watched from now on: each hit's health and its
    // deaths.
    Ref<HumanoidStatusNPC> Watch(const Vector3& spot, float radius = 0.5f) {
        // The limit starts at the radius and shrinks to each closer NPC found, so the last one
        // kept is the nearest; one exactly at the radius does not count.
        Ref<HumanoidStatusNPC> found;
        float nearest = radius;
        for (const auto& npc : engine::Object::FindObjectsOfType<HumanoidStatusNPC>()) {
            const float distance = Vector3::Distance(npc->transform().position(), spot);
            if (!npc->IsDead() && distance < nearest) {
                nearest = distance;
                found = npc;
            }
        }
        // With nobody in reach, nothing is subscribed and the caller gets null to assert on.
        if (!found)
            return found;
        // Health is read inside the handler, after the hit has been taken off: a first blow of 10
        // on 100 records 90. NPCs watched through here share the same records, so watching a
        // second one would mix its hits with the first one's.
        found->OnHitEvent.Add([this, found](Ref<HitEntity> disturber) {
            healthAfterHits.push_back(found->Health.Current);
            disturbers.push_back(disturber);
        });
        // The ragdoll is picked up at the moment of death, because by the time the test looks, the
        // NPC itself has gone back to its pool.
        found->DiedEvent.Add([this, found] {
            ++deaths;
            ragdoll = found->CurrentRagdoll();
        });
        return found;
    }

    GameSceneRun run;
    std::vector<Ref<HitEntity>> kills;
    std::vector<float> healthAfterHits;
    std::vector<Ref<HitEntity>> disturbers;
    int deaths = 0;
    // The ragdoll the NPC lay down as when it died.
    Ref<engine::GameObject> ragdoll;
};

// The stages build on one another along a single clock: the healths, the rounds and the kills of
// one are the starting values of the next, so a changed time in the script can upset all the later
// stages.
TEST_F(FightPlaythrough, PicksWeaponsPunchesAndShootsAnNpcDeadAndReloadsFromTheStock) {
    ASSERT_TRUE(Body());
    {
        SCOPED_TRACE("each number key takes its slot's weapon in hand");
        EXPECT_EQ(InHand(), "Fists") << "a game starts with the fists in hand";
        // The item ids come from the content constants, so a renumbered item needs no edit here; a
        // weapon moved to another slot or a new slot does.
        EXPECT_EQ(BaseProfile::ResolveValue<std::string>(Game::Shop::PlayerStoreProfile::loadoutSavingKey, ""),
                  // Stored in the order of the slots' names: "WeaponSlot10" comes after "WeaponSlot1".
                  "WeaponSlot1:" + std::to_string(content::kBatItemId) +
                      ",WeaponSlot10:" + std::to_string(content::kPlasmaLauncherItemId) +
                      ",WeaponSlot2:" + std::to_string(content::kPistolItemId) +
                      ",WeaponSlot3:" + std::to_string(content::kLaserItemId) +
                      ",WeaponSlot4:" + std::to_string(content::kMinigunItemId) +
                      ",WeaponSlot5:" + std::to_string(content::kGrenadeLauncherItemId) +
                      ",WeaponSlot6:" + std::to_string(content::kRocketLauncherItemId) +
                      ",WeaponSlot7:" + std::to_string(content::kHomingLauncherItemId) +
                      ",WeaponSlot8:" + std::to_string(content::kFireEyesItemId) +
                      ",WeaponSlot9:" + std::to_string(content::kShotgunItemId) +
                      ",ActiveSuperpowers:" + std::to_string(content::kSuperKickItemId) +
                      ";0;0,PasiveSuperpowers:0;0;0;0;0")
            << "and the bat, the pistol, the laser, the minigun, the three launchers, the fire eyes, the "
               "shotgun and the plasma launcher stored as its loadout, with the super kick";
        // At the time `at`, by which the script has pressed the key, this weapon and this slot
        // must be current.
        struct Pick {
            double at;
            const char* weapon;
            int32_t slot;
        };
        // Keep the rows in rising order of time, since the loop runs the game on from one to the
        // next. The fists count as slot 0.
        const Pick picks[] = {
            {0.45, "Shotgun(Clone)", 9},
            {0.8, "Bat(Clone)", 1},
            {1.3, "Laser(Clone)", 3},
            {1.8, "Pistol(Clone)", 2},
            {2.3, "Fists", 0},
            {2.6, "Minigun(Clone)", 4},
            {2.95, "Fists", 0},
        };
        for (const Pick& pick : picks) {
            run.RunUntil(pick.at);
            EXPECT_EQ(InHand(), pick.weapon) << pick.at;
            EXPECT_EQ(Weapons().GetCurrentSlot(), pick.slot) << pick.at;
        }
    }
    // Found while the gang still stands at its posts: the default radius of 0.5 would miss a
    // member that has started to run.
    const Ref<HumanoidStatusNPC> npc = Watch(kNearestGangSpot);
    ASSERT_TRUE(npc) << "a gang member stands on its spot";
    // Taken before the kill, so that the later checks measure what was gained.
    const int32_t experience = PlayerInfoManager::Experience();
    const int32_t level = PlayerInfoManager::Level();
    {
        SCOPED_TRACE("walks up to the gang member");
        run.RunUntil(7.5);
        EXPECT_LT(Vector3::Distance(Body()->transform().position(), npc->transform().position()), 1.3f);
        EXPECT_FLOAT_EQ(npc->Health.Current, 100.0f);
    }
    {
        SCOPED_TRACE("punches it: each blow that lands takes the fists' damage, and it turns to fight");
        run.RunUntil(10.3);
        EXPECT_EQ(Animation().CurAnimState(), AnimState::Move);
        // Guards the punches - 1 index used in the shooting stage, which needs at least one
        // recorded blow.
        ASSERT_GE(healthAfterHits.size(), 1u);
        float health = 100.0f;
        // Each entry is compared with the one before it, 100 to 90 to 80 and so on. A punch that
        // misses records nothing, so the number of blows is left open.
        for (const float after : healthAfterHits) {
            EXPECT_FLOAT_EQ(after, health - 10.0f);
            health = after;
        }
        EXPECT_LT(npc->Health.Current, 100.0f);
        EXPECT_FALSE(npc->IsDead());
    }
    // Marks where the record changes hands: entries before this index are punches, those from it
    // on are shots.
    const size_t punches = healthAfterHits.size();
    {
        SCOPED_TRACE("the pistol in hand, loaded, with its stock");
        run.RunUntil(10.8);
        EXPECT_EQ(InHand(), "Pistol(Clone)");
        ASSERT_TRUE(Gun());
        EXPECT_EQ(Gun()->AmmoInCartridgeCount(), 12);
        EXPECT_EQ(Stock(), 60);
    }
    {
        SCOPED_TRACE("shoots it along the crosshair: each shot takes the pistol's damage until it dies");
        run.RunUntil(12.2);
        ASSERT_GT(healthAfterHits.size(), punches);
        // The shots go on from the health the last punch left. After three punches the record must
        // read 70, then 50, 30, 10 and 0; the max stops the last step at 0 where the subtraction
        // gives -10.
        float health = healthAfterHits[punches - 1];
        for (size_t i = punches; i < healthAfterHits.size(); ++i) {
            EXPECT_FLOAT_EQ(healthAfterHits[i], std::max(health - 20.0f, 0.0f)) << i;
            health = healthAfterHits[i];
        }
        // Covers punches and shots alike: each recorded hit has to name the player's body as its
        // cause.
        for (const Ref<HitEntity>& disturber : disturbers)
            EXPECT_EQ(disturber, Ref<HitEntity>(Body()));
        EXPECT_TRUE(npc->IsDead());
        EXPECT_EQ(deaths, 1) << "DiedEvent, once";
        EXPECT_EQ(npc->LastHitOwner, Ref<HitEntity>(Body()));
        // Asserted, not just expected, because kills[0] is read next.
        ASSERT_EQ(kills.size(), 1u) << "the registry's kill event names the player's kill";
        EXPECT_EQ(kills[0], Ref<HitEntity>(npc));
        EXPECT_TRUE(EntityManager::Instance().EntityWasKilled(npc));
        ASSERT_TRUE(ragdoll) << "it lies down as its ragdoll";
        EXPECT_TRUE(ragdoll->activeInHierarchy());
        EXPECT_LT(Vector3::Distance(ragdoll->transform().position(), kNearestGangSpot), 1.5f);
        // The NPC and its ragdoll are separate objects: the ragdoll stays visible where the fight
        // was, while the NPC is switched off and hung under its pool.
        EXPECT_FALSE(npc->gameObject().activeInHierarchy());
        ASSERT_TRUE(npc->transform().parent());
        EXPECT_EQ(npc->transform().parent()->gameObject().name(), std::string(content::kGangNpcTemplate) + "_Pool")
            << "the NPC itself went back to its pool";
        // A kill is worth the body's ExperienceForAKill (100). The player starts at level 1, whose
        // level-up takes ExpForNextLevel = 1200 experience: twelve such kills, twice the test ground's NPCs,
        // so this kill shows the experience gained and no level-up.
        EXPECT_EQ(PlayerInfoManager::Experience(), experience + static_cast<int32_t>(npc->ExperienceForAKill));
        EXPECT_EQ(PlayerInfoManager::Level(), level);
        EXPECT_EQ(level, 1);
        EXPECT_EQ(LevelManager::Instance().ExpForNextLevel, 1200);
        EXPECT_LT(PlayerInfoManager::Experience(), LevelManager::Instance().ExpForNextLevel);
        EXPECT_LT(Gun()->AmmoInCartridgeCount(), 12);
        // A shot lowers AmmoCount and the magazine together, so their difference holds: after five
        // shots, 67 less 7 is still 60.
        EXPECT_EQ(Stock(), 60) << "no reload yet";
    }
    {
        SCOPED_TRACE("fires on until the magazine is empty, which starts the reload");
        // No reload key is needed here: the last round fired starts the reload by itself.
        run.RunUntil(14.9);
        EXPECT_EQ(Gun()->AmmoInCartridgeCount(), 0);
        EXPECT_TRUE(Gun()->IsRecharging);
        EXPECT_TRUE(Animation().MainAnimator->GetBool("RangedWeaponRecharge")) << "the body plays its reload";
        run.RunUntil(16.2);
        EXPECT_FALSE(Gun()->IsRecharging);
        EXPECT_EQ(Gun()->AmmoInCartridgeCount(), 12);
        // 60 less the 12 rounds loaded.
        EXPECT_EQ(Stock(), 48) << "the reload took a magazine from the stock";
        EXPECT_EQ(Gun()->AmmoCountText(), "12 / 48");
    }
    {
        SCOPED_TRACE("the reload key does nothing on a full magazine");
        run.RunUntil(16.45);
        EXPECT_FALSE(Gun()->IsRecharging);
    }
    {
        SCOPED_TRACE("a few shots, then the reload key refills the magazine from the stock");
        run.RunUntil(17.5);
        // Read before the reload, as the stock check afterwards depends on how many rounds were
        // left.
        const int32_t loaded = Gun()->AmmoInCartridgeCount();
        // The count has to lie between 1 and 11: a full magazine would ignore the key, and an
        // empty one would reload without it.
        EXPECT_LT(loaded, 12);
        EXPECT_GT(loaded, 0);
        run.RunUntil(17.8);
        EXPECT_TRUE(Gun()->IsRecharging);
        EXPECT_TRUE(Animation().MainAnimator->GetBool("RangedWeaponRecharge"));
        run.RunUntil(19.2);
        EXPECT_FALSE(Gun()->IsRecharging);
        EXPECT_EQ(Gun()->AmmoInCartridgeCount(), 12);
        // Only the missing rounds are taken. With 7 left in the magazine the reload uses 5, and
        // the stock falls from 48 to 43.
        EXPECT_EQ(Stock(), 48 - (12 - loaded));
        EXPECT_EQ(InHand(), "Pistol(Clone)");
        // A conventional gun's shots and reloads change its stock in memory only; what lasts is the
        // shop's bought count, still the pack the game started with.
        const std::vector<int32_t> keys = BaseProfile::ResolveArray<int32_t>("BoughtItemsKeys");
        // The two arrays run in parallel, the count of an item standing at the same index as its
        // key; hence the size check before the key's position is used on the values.
        const std::vector<int32_t> values = BaseProfile::ResolveArray<int32_t>("BoughtItemsValues");
        const auto mm9 = std::find(keys.begin(), keys.end(), content::kMm9AmmoItemId);
        ASSERT_NE(mm9, keys.end());
        ASSERT_EQ(values.size(), keys.size());
        // Still 60 although the gun's own stock has fallen below that by now.
        EXPECT_EQ(values[static_cast<size_t>(mm9 - keys.begin())], 60);
    }
    {
        SCOPED_TRACE("takes the bat and swings it at the gang, which has come at him since the first fight");
        // Every gang member still alive is watched: alarmed by the first fight, they run at the player
        // with their bats, so none stands on its spot any more.
        std::vector<Ref<HumanoidStatusNPC>> gang;
        // The wide radius of 20 takes in members who have left their posts, and the faction test
        // keeps other NPCs out.
        for (const auto& member : engine::Object::FindObjectsOfType<HumanoidStatusNPC>()) {
            if (member->Faction == Faction::Gang && !member->IsDead() &&
                Vector3::Distance(member->transform().position(), kNearestGangSpot) < 20.0f)
                gang.push_back(member);
        }
        ASSERT_FALSE(gang.empty());
        std::vector<float> blows;
        for (const auto& member : gang) {
            // LastDamage is read during the hit, before a later one can replace it, and hits from
            // anyone but the player are passed over.
            member->OnHitEvent.Add([&blows, member](Ref<HitEntity> by) {
                if (by == Ref<HitEntity>(GameSceneRun::Body()))
                    blows.push_back(member->LastDamage);
            });
        }
        run.RunUntil(19.8);
        EXPECT_EQ(InHand(), "Bat(Clone)");
        EXPECT_EQ(Weapons().GetCurrentSlot(), 1);
        run.RunUntil(24.9);
        for (const float blow : blows)
            EXPECT_FLOAT_EQ(blow, 25.0f) << "each blow takes the bat's damage";
        // Only the first NPC was given to Watch, so deaths counts that one alone; gang members
        // killed with the bat show up in kills.
        EXPECT_EQ(deaths, 1) << "the first one stays dead";
        EXPECT_GE(kills.size(), 1u);
        // kills includes the pistol's kill, so two more with the bat make 300 over the starting
        // experience.
        EXPECT_EQ(PlayerInfoManager::Experience(), experience + 100 * static_cast<int32_t>(kills.size()))
            << "each kill's worth, still no level-up";
        EXPECT_EQ(PlayerInfoManager::Level(), level);
    }
}

}  // namespace
}  // namespace game_test
