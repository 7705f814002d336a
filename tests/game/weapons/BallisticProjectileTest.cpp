// A ballistic shot's explosion: the player's upgrades raise the blasts of the player's own shots only.

#include <gtest/gtest.h>

#include "content/templates/Players.h"
#include "engine/core/GameObject.h"
#include "game/character/player/Player.h"
#include "game/progression/stats/StatsList.h"
#include "game/progression/stats/StatsManager.h"
#include "game/weapons/projectiles/BallisticProjectile.h"
#include "tests/game/character/player/PlayerFixture.h"

namespace {

using engine::Ref;
using engine::Vector3;
using Game::Character::Stats::StatsList;
using Game::Character::Stats::StatsManager;
using Shot = Game::Weapons::BallisticProjectile;

class BallisticProjectile : public game_test::PlayerFixture {};

// Fires the same grenade for two owners and compares the results. The upgrades are saved in the
// player's stats, so the NPC's shot is made while they are in force and must still ignore them.
TEST_F(BallisticProjectile, ThePlayersGrenadeBurstsAsItsUpgradesSayAnNpcsAsItIs) {
    const auto body = AddPlayer(content::kPlayerRobotTemplate, Vector3::zero());
    engine.RunFrames(2);
    // The fourth level of both explosion upgrades: 1.5 and 1.3.
    StatsManager::SaveStat(StatsList::ExplosionDamageMult, 3);
    StatsManager::SaveStat(StatsList::ExplosionForceMult, 3);
    const auto npc = AddHumanoid("Npc", Vector3(5.0f, 0.0f, 0.0f));
    struct Case {
        Ref<HitEntity> owner;
        float damage;
        float force;
    };
    // For the player 100 x 1.5 = 150 damage and 20 x 1.3 = 26 force; for the NPC the plain 100 and
    // 20.
    for (const Case& c : {Case{body, 150.0f, 26.0f}, Case{npc, 100.0f, 20.0f}}) {
        const auto shot = engine::GameObject::Create("Grenade")->AddComponent<Shot>();
        // Init's 100 takes the place of this 80: kept, it would give 120 for the player and 80 for
        // the NPC.
        shot->ExplosionDamage = 80.0f;
        shot->ExplosionForce = 20.0f;
        shot->Init(c.owner, 100.0f, 30.0f, DamageType::Explosion, 0.0f);
        EXPECT_FLOAT_EQ(shot->finalExplosionDamage, c.damage) << c.owner->gameObject().name();
        EXPECT_FLOAT_EQ(shot->finalExplosionForce, c.force) << c.owner->gameObject().name();
        // The projectile's own damage stays at 30 for both owners, as the upgrades touch the
        // explosion alone.
        EXPECT_FLOAT_EQ(shot->ProjectileDamage, 30.0f);
    }
}

}  // namespace
