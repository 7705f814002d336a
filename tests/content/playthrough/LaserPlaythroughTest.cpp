// The laser with the desktop keys on the game scene, checked as a player would see it: the counter shows
// the shots the stamina pays for, each shot spends the laser's stamina and hits the gang member under the
// crosshair until it dies, and with the stamina spent the laser waits, without reloading, until a shot's
// worth has regenerated.

#include <gtest/gtest.h>

#include <vector>

#include "content/scenes/WeaponTargets.h"
#include "engine/core/Object.h"
#include "game/character/animation/AnimationController.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/progression/shop/ShopManager.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/ranged/EnergyAmmoRangedWeapon.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Enemy::HumanoidStatusNPC;
using Game::Weapons::EnergyAmmoRangedWeapon;

// The gang member nearest the start point, which the laser aims at after the turn.
const Vector3 kNearestGangSpot(-14.0f, 0.0f, -12.5f);
constexpr float kEnergyPerShot = 10.0f;
constexpr float kLaserDamage = 30.0f;

class LaserPlaythrough : public ::testing::Test {
protected:
    LaserPlaythrough() { run.PlayFile("Laser.input"); }

    Game::Weapons::WeaponController& Weapons() const { return *GameSceneRun::Body()->WeaponController(); }
    float Stamina() const { return GameSceneRun::Body()->stats.stamina.Current; }
    std::string Counter() const { return Weapons().AmmoText ? Weapons().AmmoText->text() : std::string(); }

    GameSceneRun run;
};

TEST_F(LaserPlaythrough, TheLaserSpendsStaminaPerShotAndWaitsWithoutReloadingWhileItIsSpent) {
    ASSERT_TRUE(GameSceneRun::Body());
    run.RunUntil(0.8);
    const Ref<EnergyAmmoRangedWeapon> laser = Weapons().CurrentWeapon().As<EnergyAmmoRangedWeapon>();
    ASSERT_TRUE(laser) << "the number key 4 takes the laser in hand";
    EXPECT_FLOAT_EQ(Stamina(), 100.0f);
    EXPECT_EQ(Counter(), "10") << "full stamina pays for ten shots";
    EXPECT_TRUE(Weapons().AmmoText->enabled());

    Ref<HumanoidStatusNPC> npc;
    for (const auto& candidate : engine::Object::FindObjectsOfType<HumanoidStatusNPC>()) {
        if (Vector3::Distance(candidate->transform().position(), kNearestGangSpot) < 0.5f)
            npc = candidate;
    }
    ASSERT_TRUE(npc);
    std::vector<float> healthAfterHits;
    npc->OnHitEvent.Add([&](Ref<HitEntity>) { healthAfterHits.push_back(npc->Health.Current); });

    // Every frame from the first shot on: a shot shows as a fall of the stamina (it otherwise only
    // regenerates), and the counter always shows what the stamina pays for.
    run.RunUntil(3.9);
    std::vector<double> shots;
    // The stamina the frame before each shot.
    std::vector<float> paidFrom;
    float before = Stamina();
    bool counterRight = true;
    bool reloaded = false;
    double spentAt = 0.0;
    while (engine::Time::time() < 18.0) {
        run.engine.Step();
        const float now = Stamina();
        if (now < before - 1.0f) {
            shots.push_back(engine::Time::time());
            paidFrom.push_back(before);
            EXPECT_NEAR(before - now, kEnergyPerShot, 0.1f) << "a shot costs the laser's stamina";
            // The stamina regenerates by a step's worth before the shot of the same frame.
            EXPECT_GT(before, kEnergyPerShot - 0.05f) << "and only when the stamina pays for it";
        }
        if (spentAt == 0.0 && now < kEnergyPerShot)
            spentAt = engine::Time::time();
        counterRight = counterRight && Counter() == std::to_string(static_cast<int>(now / kEnergyPerShot));
        reloaded = reloaded || laser->IsRecharging;
        before = now;
    }
    EXPECT_TRUE(counterRight) << "the counter follows the stamina";
    EXPECT_FALSE(reloaded) << "a stamina weapon never reloads by itself";
    ASSERT_GE(shots.size(), 12u);
    {
        SCOPED_TRACE("the shots along the crosshair hit the gang member until it dies");
        ASSERT_EQ(healthAfterHits.size(), 4u);
        for (size_t i = 0; i < healthAfterHits.size(); ++i)
            EXPECT_FLOAT_EQ(healthAfterHits[i], std::max(100.0f - kLaserDamage * static_cast<float>(i + 1), 0.0f));
        EXPECT_TRUE(npc->IsDead());
    }
    {
        SCOPED_TRACE("full stamina fires at the laser's rate until it is spent");
        for (size_t i = 1; i < 10; ++i)
            EXPECT_NEAR(shots[i] - shots[i - 1], laser->AttackDelay, 0.05) << i;
        ASSERT_GT(spentAt, 0.0);
    }
    {
        SCOPED_TRACE("spent, the laser waits until a shot's worth has regenerated, then fires it at once");
        const float regenPerSecond = GameSceneRun::Body()->stats.stamina.RegenPerSecond;
        ASSERT_GT(regenPerSecond, 0.0f);
        size_t waited = 0;
        for (size_t i = 1; i < shots.size(); ++i) {
            if (shots[i - 1] < spentAt)
                continue;
            const float after = paidFrom[i - 1] - kEnergyPerShot;
            EXPECT_NEAR(shots[i] - shots[i - 1], (kEnergyPerShot - after) / regenPerSecond, 0.1) << i;
            EXPECT_GT(shots[i] - shots[i - 1], laser->AttackDelay + 0.5) << i;
            ++waited;
        }
        EXPECT_GE(waited, 2u);
        EXPECT_FALSE(GameSceneRun::Body()->GetAnimationController()->MainAnimator->GetBool("RangedWeaponRecharge"));
    }
    EXPECT_EQ(Game::Shop::ShopManager::GetBIValue(content::kBatteryAmmoItemId, false), 40)
        << "the laser's shots change no stored stock";
}

}  // namespace
}  // namespace game_test
