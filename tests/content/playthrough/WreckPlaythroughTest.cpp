// Projectile weapons on foot with the desktop keys on the game scene: a rocket fired into the gang kills
// the one it strikes and its blast knocks the others down into ragdolls, sparing the player who fired it;
// once they are up again a grenade kills one of them and leaves the other, out of its blast's reach, and a
// homing missile finds that last one.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/ParticleEmitter.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/particles/DelayedDisableObject.h"
#include "game/weapons/projectiles/HomingProjectile.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Enemy::HumanoidStatusNPC;

// The gang's three, as the test ground places them.
const Vector3 kGang[] = {{-14.0f, 0.0f, -12.5f}, {-15.5f, 0.0f, -15.0f}, {-12.5f, 0.0f, -15.0f}};

// Goes through the spots in the outer loop, so the result follows the order of kGang: index 0 is
// the front man and 1 and 2 the two behind. The spots are about 2.9 to 3 m apart, so nobody
// matches two of them. An empty spot is left out and would shift the later indices, which is why
// the caller insists on exactly three.
std::vector<Ref<HumanoidStatusNPC>> Gang() {
    std::vector<Ref<HumanoidStatusNPC>> found;
    for (const Vector3& spot : kGang) {
        for (const auto& npc : engine::Object::FindObjectsOfType<HumanoidStatusNPC>()) {
            if (Vector3::Distance(npc->transform().position(), spot) < 0.5f)
                found.push_back(npc);
        }
    }
    return found;
}

TEST(WreckPlaythrough, ARocketKnocksTheGangDownAGrenadeAndAHomingMissileFinishThem) {
    GameSceneRun run;
    run.PlayFile("Wreck.input");
    // The gang is looked up after the walk but before the first shot, while all three still stand
    // on their spots. The references are then used for the rest of the test, wherever the blast
    // throws the bodies.
    run.RunUntil(7.5);
    const auto gang = Gang();
    ASSERT_EQ(gang.size(), 3u) << "the gang stands on its spots";
    // The cast gives null for a weapon of another kind, so the assertion below also catches a key
    // that chose the wrong one.
    const auto launcher =
        GameSceneRun::Body()->WeaponController()->CurrentWeapon().As<Game::Weapons::RangeWeaponProjectile>();
    ASSERT_TRUE(launcher) << "key 7 took the rocket launcher in hand";
    EXPECT_EQ(launcher->ammoInCartridgeCount, 1);
    EXPECT_LT(Vector3::Distance(GameSceneRun::Body()->transform().position(), kGang[0]), 4.0f);

    run.RunUntil(8.5);
    EXPECT_EQ(launcher->ammoInCartridgeCount, 0) << "one rocket fired";
    EXPECT_TRUE(gang[0]->IsDead()) << "the rocket's own hit and its blast";
    // Starts at 1 because the front man is already dead; these two must be hurt and down but
    // alive, as the later stages need them.
    for (size_t i = 1; i < gang.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(gang[i]->IsDead());
        EXPECT_LT(gang[i]->Health.Current, 100.0f) << "hurt by the blast, less the farther away";
        EXPECT_TRUE(gang[i]->CurrentRagdoll()) << "knocked down into its ragdoll";
    }
    // The player was less than 4 m from the front man's spot a second earlier, hardly farther than
    // the two who were knocked down.
    EXPECT_FLOAT_EQ(GameSceneRun::Body()->Health.Current, GameSceneRun::Body()->Health.Max)
        << "the blast spares whoever fired it";
    EXPECT_FALSE(GameSceneRun::Body()->CurrentRagdoll());
    const auto fires = engine::Object::FindObjectsOfType<Game::Particles::DelayedDisableObject>();
    // Picks the effect within 3 m of the front man's spot, as other objects of this type may exist
    // in the scene. The iterator points into fires and is used again after the smoke has died, so
    // that vector must stay unchanged.
    const auto burning = std::find_if(fires.begin(), fires.end(), [](const auto& fire) {
        return Vector3::Distance(fire->transform().position(), kGang[0]) < 3.0f;
    });
    ASSERT_NE(burning, fires.end()) << "fire and smoke where the rocket blew up";
    const auto smoke = (*burning)->transform().Find("Smoke");
    ASSERT_TRUE(smoke);
    EXPECT_GT(smoke->GetComponent<engine::render::ParticleEmitter>()->particleCount(), 0);

    run.RunUntil(13.7);
    EXPECT_FALSE((*burning)->gameObject().activeSelf()) << "the smoke died away and its object went out";
    const auto grenades =
        GameSceneRun::Body()->WeaponController()->CurrentWeapon().As<Game::Weapons::RangeWeaponProjectile>();
    ASSERT_TRUE(grenades) << "key 6 took the grenade launcher in hand";
    // The rocket and the grenade launcher pass the same cast, so only the name tells them apart.
    EXPECT_EQ(grenades->gameObject().name(), "GrenadeLauncher(Clone)");
    EXPECT_EQ(grenades->ammoInCartridgeCount, 4);
    // What the rocket left of his health; the grenade must not lower it any further.
    const float west = gang[1]->Health.Current;
    for (size_t i = 1; i < gang.size(); ++i) {
        EXPECT_FALSE(gang[i]->CurrentRagdoll()) << i << " got up again";
        EXPECT_TRUE(gang[i]->gameObject().activeInHierarchy()) << i;
    }
    run.RunUntil(15.0);
    EXPECT_EQ(grenades->ammoInCartridgeCount, 3) << "one grenade fired";
    EXPECT_TRUE(gang[2]->IsDead()) << "the grenade's hit and its blast";
    EXPECT_FALSE(gang[1]->IsDead());
    // The starting spots of these two are only 3 m apart, within the blast's reach, so the outcome
    // depends on where they have moved since the rocket.
    EXPECT_FLOAT_EQ(gang[1]->Health.Current, west) << "7 m from the blast, out of its 5 m reach";

    run.RunUntil(16.2);
    const auto homing =
        GameSceneRun::Body()->WeaponController()->CurrentWeapon().As<Game::Weapons::RangeWeaponProjectile>();
    ASSERT_TRUE(homing) << "key 8 took the homing launcher in hand";
    EXPECT_EQ(homing->gameObject().name(), "HomingLauncher(Clone)");
    std::vector<Ref<Game::Weapons::HomingProjectile>> missiles;
    // Projectiles that exist without being in flight are passed over, so the count of one below
    // speaks only of the missile just fired.
    for (const auto& missile : engine::Object::FindObjectsOfType<Game::Weapons::HomingProjectile>()) {
        if (missile->Flying())
            missiles.push_back(missile);
    }
    ASSERT_EQ(missiles.size(), 1u) << "one missile in flight";
    EXPECT_EQ(missiles[0]->currentTarget, Ref<HitEntity>(gang[1])) << "homing on the body under the crosshair";
    run.RunUntil(18.0);
    // The reference from before the hit is asked again, so the missile's object has to outlast its
    // burst.
    EXPECT_FALSE(missiles[0]->Flying()) << "it burst";
    EXPECT_TRUE(gang[1]->IsDead());
    EXPECT_FLOAT_EQ(GameSceneRun::Body()->Health.Current, GameSceneRun::Body()->Health.Max);
}

}  // namespace
}  // namespace game_test
