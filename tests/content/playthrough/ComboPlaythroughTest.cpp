// Kill combos and the fire pit on the game scene with the desktop keys, checked as a player would see them:
// three gang members shot dead in a row with the fire eyes count a weapon combo that the meter shows and
// that grants the fire eyes' buffs (more damage, speed, defence, steadiness, a burst of experience), which
// end on time; the fire pit hurts the player while it stands in the flames and not after it steps out; the
// meter empties when the combo's window runs out.

#include <gtest/gtest.h>

#include <vector>

#include "content/scenes/CombatEffects.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "game/character/animation/AnimationController.h"
#include "game/npc/EntityManager.h"
#include "game/progression/values/PlayerInfoManager.h"
#include "engine/render/Cloth.h"
#include "game/weapons/combos/CloakResetter.h"
#include "game/weapons/combos/ComboManager.h"
#include "game/weapons/combos/DamageBurstCombo.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/effects/BaseComboVFX.h"
#include "game/weapons/ranged/FireEyes.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Character::PlayerInfoManager;

// Plays the whole key script in one run and collects kills and hits through events, so that the
// test can stop at chosen moments and ask what has happened so far. The helpers look the player,
// the weapon and the meter up afresh on each call instead of keeping what they found.
class ComboPlaythrough : public ::testing::Test {
protected:
    ComboPlaythrough() {
        run.PlayFile("Combo.input");
        // Kills are kept in the order they happen, and the size of the list tells the test how
        // many enemies have died by a given time.
        EntityManager::Instance().PlayerKillEvent.Add([this](Ref<HitEntity> enemy) { kills.push_back(enemy); });
        Body()->OnHitEvent.Add([this](Ref<HitEntity> by) {
            // The gang's camp, some 20 m from the pit, shoots at the player it sees: only other hits count.
            if (by && by->Faction == Faction::Gang)
                return;
            // A hit without a known source gets past the filter above and is counted. Time and
            // damage are pushed together, so the same index in both lists means the same hit.
            hitTimes.push_back(engine::Time::time());
            hitDamages.push_back(Body()->LastDamage);
        });
    }

    static engine::Ref<Game::Character::CharacterController::Player> Body() { return GameSceneRun::Body(); }
    static ComboManager& Combos() { return *ComboManager::Instance(); }
    // A hidden meter reads as an empty string, whatever text is left in it, so one comparison
    // checks both that the meter shows and what it says.
    static std::string Meter() { return Combos().MeterShown() ? Combos().ComboMeterText->text() : std::string(); }
    // Depends on the weapon in hand at the moment of the call. The test asserts once, at 0.8 s,
    // that it is the fire eyes, and the later checks dereference the result on that ground.
    Ref<Game::Weapons::FireEyes> Eyes() const {
        return Body()->WeaponController()->CurrentWeapon().As<Game::Weapons::FireEyes>();
    }
    // A glow object that is missing counts as not glowing, so the check for true is the one that
    // proves the object exists.
    bool ShieldGlows() const {
        const auto glow = Eyes()->transform().Find("ShieldGlow");
        return glow && glow->gameObject().activeInHierarchy();
    }
    static float Speed() { return Body()->GetAnimationController()->SpeedMults().x; }
    // The height is dropped on both sides, so the distance is along the ground and does not change
    // if the body stands higher or lower than the pit's origin.
    static float DistanceToPit() {
        const Vector3 p = Body()->transform().position();
        return Vector3::Distance(Vector3(p.x, 0.0f, p.z), Vector3(content::kFirePitX, 0.0f, content::kFirePitZ));
    }
    // Counts the hits at or after the given time, a hit in that very frame included.
    size_t HitsSince(float time) const {
        size_t count = 0;
        for (const float at : hitTimes)
            count += at >= time ? 1 : 0;
        return count;
    }

    GameSceneRun run;
    std::vector<Ref<HitEntity>> kills;
    std::vector<float> hitTimes;
    std::vector<float> hitDamages;
};

TEST_F(ComboPlaythrough, KillsInARowWithTheFireEyesGrantTheirBuffsAndTheFirePitHurtsOnlyWhileInside) {
    ASSERT_TRUE(Body());
    ASSERT_NE(ComboManager::Instance(), nullptr);
    // The experience, speed and defence from before the first kill are the base for the later
    // checks, so they must be read before the run moves on.
    const int32_t experience = PlayerInfoManager::Experience();
    const float speed = Speed();
    // A copy, not a reference: the buff changes the player's own defence, and the comparison needs
    // the values from before it.
    const ::Defence defence = Body()->Defence;
    {
        SCOPED_TRACE("the fire eyes in hand, the meter hidden");
        run.RunUntil(0.8);
        ASSERT_TRUE(Eyes());
        EXPECT_EQ(Eyes()->Damage, 50.0f);
        EXPECT_FALSE(Combos().MeterShown());
        const auto ribbon = Eyes()->GetComponentInChildren<CloakResetter>();
        ASSERT_TRUE(ribbon);
        EXPECT_TRUE(ribbon->Reseted()) << "the ribbon rested after coming into the hand";
        EXPECT_TRUE(ribbon->cloak && ribbon->cloak->enabled());
        EXPECT_FALSE(ShieldGlows());
    }
    {
        SCOPED_TRACE("the first kill: a combo of one, credited to the fire eyes, and a stack of damage");
        run.RunUntil(8.5);
        ASSERT_EQ(kills.size(), 1u);
        EXPECT_EQ(Combos().WeaponComboInfo().ComboMultiplier, 1);
        EXPECT_EQ(Combos().WeaponComboInfo().WeaponNameInList, WeaponNameList::Blaster);
        EXPECT_EQ(Meter(), "X1 COMBO with FireEyes");
        // Each kill adds a tenth of the base damage of 50, not of the current damage: 55, 60, 65.
        // Compounding would give 60.5 at the second kill.
        EXPECT_FLOAT_EQ(Eyes()->Damage, 55.0f);
        EXPECT_TRUE(Eyes()->GetComponentInChildren<BaseComboVFX>()->IsActive()) << "the sparks at the eyes";
        EXPECT_FLOAT_EQ(Speed(), speed) << "no speed yet";
        EXPECT_GT(Combos().ComboMeterSlider->value(), 0.9f) << "the window is nearly whole";
    }
    {
        SCOPED_TRACE("the second kill inside the window: two, more damage, and speed");
        run.RunUntil(12.8);
        ASSERT_EQ(kills.size(), 2u);
        EXPECT_EQ(Combos().WeaponComboInfo().ComboMultiplier, 2);
        EXPECT_EQ(Combos().OverallComboInfo().ComboMultiplier, 2);
        EXPECT_EQ(Meter(), "X2 COMBO with FireEyes");
        EXPECT_FLOAT_EQ(Eyes()->Damage, 60.0f);
        // Speed joins in at the second kill and then grows by a tenth of the starting speed per
        // kill: 1.1 times here, 1.2 times at the third.
        EXPECT_FLOAT_EQ(Speed(), speed * 1.1f);
    }
    {
        SCOPED_TRACE("the third: three, and defence, steadiness and a burst of experience");
        run.RunUntil(16.2);
        ASSERT_EQ(kills.size(), 3u);
        EXPECT_EQ(Meter(), "X3 COMBO with FireEyes");
        EXPECT_FLOAT_EQ(Eyes()->Damage, 65.0f);
        EXPECT_FLOAT_EQ(Speed(), speed * 1.2f);
        EXPECT_FLOAT_EQ(Body()->Defence.GetValue(DamageType::Bullet), defence.GetValue(DamageType::Bullet) + 0.1f);
        EXPECT_TRUE(Body()->RDFullInvul());
        EXPECT_TRUE(ShieldGlows()) << "the defence shows around the eyes";
        // Three kills of 100, and 0.15 of the last victim's 100 for a combo of three.
        EXPECT_EQ(PlayerInfoManager::Experience(), experience + 300 + 15);
    }
    {
        SCOPED_TRACE("the buffs end on time and leave the player as it was");
        // Late enough for the buffs to have ended but still inside the combo's window, which is
        // why the damage is back at 50 while the meter still shows three.
        run.RunUntil(22.5);
        EXPECT_FLOAT_EQ(Eyes()->Damage, 50.0f);
        EXPECT_FLOAT_EQ(Speed(), speed);
        EXPECT_FLOAT_EQ(Body()->Defence.GetValue(DamageType::Bullet), defence.GetValue(DamageType::Bullet));
        EXPECT_FALSE(Body()->RDCollInvul());
        EXPECT_FALSE(Body()->RDExpInvul());
        EXPECT_FALSE(ShieldGlows());
        EXPECT_EQ(Meter(), "X3 COMBO with FireEyes") << "the combo itself runs on";
    }
    // The pit checks below rest on this: they go through all recorded damages and expect each to
    // be the pit's, which works only if nothing was recorded before the player walked in.
    EXPECT_TRUE(hitTimes.empty()) << "nobody hurt the player on the way";
    {
        SCOPED_TRACE("in the fire pit: hurt every second by the pit's damage");
        run.RunUntil(25.0);
        EXPECT_LT(DistanceToPit(), 2.0f);
        // Taken when the body already stands in the flames. The 3.4 s up to 28.4 s then hold at
        // least three hits at one a second, wherever in the second the first one falls.
        const float entered = engine::Time::time();
        run.RunUntil(28.4);
        EXPECT_LT(DistanceToPit(), 2.0f);
        EXPECT_GE(HitsSince(entered), 3u);
        for (const float damage : hitDamages)
            EXPECT_FLOAT_EQ(damage, content::kFirePitDamagePerTic);
        EXPECT_LT(Body()->Health.Current, Body()->Health.Max - 20.0f);
        EXPECT_FALSE(Body()->IsDead());
    }
    {
        SCOPED_TRACE("out of the pit: no more hurt");
        run.RunUntil(30.0);
        EXPECT_GT(DistanceToPit(), 3.0f);
        // Taken when the body is already more than 3 m away, so a last hit on the way out does not
        // count against the 3.5 s that follow.
        const float left = engine::Time::time();
        run.RunUntil(33.5);
        EXPECT_EQ(HitsSince(left), 0u);
    }
    {
        SCOPED_TRACE("the window runs out 18 s after the last kill: the meter empties and the combo ends");
        // The third kill came no later than 16.2 s, so its 18 s are over by 34.2 s at the latest,
        // and this moment lies beyond that.
        run.RunUntil(34.8);
        EXPECT_FALSE(Combos().MeterShown());
        EXPECT_EQ(Combos().WeaponComboInfo().ComboMultiplier, 0);
    }
}

}  // namespace
}  // namespace game_test
