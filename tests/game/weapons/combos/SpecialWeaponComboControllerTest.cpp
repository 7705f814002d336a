// Special weapons' combos: the buffs each trigger starts, how they stack and time out, what a stop gives
// back, the finisher's block, and the meter shared by several controllers.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Time.h"
#include "game/character/body/Human.h"
#include "game/weapons/combos/DamageBurstCombo.h"
#include "game/weapons/combos/DefenceBurstCombo.h"
#include "game/weapons/combos/EnrageCombo.h"
#include "game/weapons/combos/ExperienceBurstCombo.h"
#include "game/weapons/combos/HPRegenCombo.h"
#include "game/weapons/combos/ImuneToFallCombo.h"
#include "game/weapons/combos/SpecialWeaponComboController.h"
#include "game/weapons/effects/BaseFX.h"
#include "tests/game/weapons/combos/ComboFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using ComboController = ::SpecialWeaponComboController;
using Effect = ::ComboManager::BaseComboEffect;

// The fixture shares its name with the controller it tests, because the test macro takes the
// suite's name from the class; the ComboController alias keeps the real type in reach. The weapon
// and controller fields name whatever the last Special call made. A second call overwrites them,
// while the earlier object stays in the scene.
class SpecialWeaponComboController : public game_test::ComboFixture {
protected:
    // A special weapon credited with the player's kills (what the player holds: its fists), with its
    // controller and one buff of that kind at the threshold, set up before they start.
    template <class Buff>
    Ref<Buff> Special(const std::function<void(Buff&)>& setUp = {}, int32_t threshold = 1,
                      WeaponNameList name = WeaponNameList::Fists) {
        // The counter gives each object its own name, such as Special1 and Special2. The object
        // stays off until all its components and triggers are in place, so that nothing starts on
        // half-finished values.
        const auto object = GameObject::Create("Special" + std::to_string(++specials));
        object->SetActive(false);
        weapon = object->AddComponent<Ranged>();
        weapon->Name = "Special";
        weapon->Damage = 50.0f;
        weapon->WeaponNameInList = name;
        controller = object->AddComponent<ComboController>();
        const auto buff = object->AddComponent<Buff>();
        // Five seconds is set before setUp runs, so a test can still choose another duration.
        buff->EffectDuration = 5.0f;
        if (setUp)
            setUp(*buff);
        // The assignment replaces the whole trigger list with one entry. A test that needs a
        // second threshold has to add it after this call.
        controller->comboEffectTriggers = {{threshold, {buff}}};
        object->SetActive(true);
        // One step lets the new components start before the test reports its first kill.
        engine.Step();
        return buff;
    }

    Ref<Ranged> weapon;
    Ref<ComboController> controller;
    int specials = 0;
};

TEST_F(SpecialWeaponComboController, DamageStacksPerKillUpToItsLimitRenewsItsTimeAndComesBackWhole) {
    const auto buff = Special<DamageBurstCombo>([](DamageBurstCombo& b) { b.MaxStacks = 3; });
    // Each stack adds a tenth of the starting 50, not of the value already raised: 55, 60, 65
    // rather than 55, 60.5, 66.55. The fourth kill finds three stacks, the limit, and adds no
    // damage.
    for (const float expected : {55.0f, 60.0f, 65.0f, 65.0f}) {
        Kill();
        EXPECT_FLOAT_EQ(weapon->Damage, expected);
        engine.RunFor(1.0f);
    }
    // The loop runs one second after the last kill, so 4 of the renewed 5 seconds are left.
    EXPECT_NEAR(buff->TimeToStop() - engine::Time::time(), 4.0f, 0.05f) << "the last kill renewed the time";
    // Running 4.1 seconds passes the remaining 4 by a small margin, and the three stacks must then
    // leave together, not one by one.
    engine.RunFor(4.1f);
    EXPECT_FALSE(buff->IsActive());
    EXPECT_FLOAT_EQ(weapon->Damage, 50.0f);
}

TEST_F(SpecialWeaponComboController, EachBuffKindStackedThreeTimesAndStoppedLeavesTheExactStartingValues) {
    const auto human = AddHumanoid("Hero", engine::Vector3(5.0f, 0.0f, 0.0f), Faction::Player);
    interactions->SetPlayer(human);
    human->Defence.SetValue(DamageType::Bullet, 0.5f);
    // Flight holds one count of the collision protection of its own.
    human->SetRDCollInvul(true);
    // The values are copied here, since the buffs below change the body's own defence in place.
    const ::Defence before = human->Defence;
    {
        SCOPED_TRACE("defence");
        const auto buff = Special<DefenceBurstCombo>([](DefenceBurstCombo& b) {
            b.MaxStacks = 3;
            b.DefencePerStack.SetValue(DamageType::Bullet, 0.2f);
        });
        // From 0.5 with 0.2 a stack the sums are 0.7, 0.9 and 1.1, the last held at 1.0. The stop
        // must still arrive at 0.5: taking three full stacks off the held value would give 0.4.
        const float expected[] = {0.7f, 0.9f, 1.0f};
        for (const float value : expected) {
            Kill();
            EXPECT_FLOAT_EQ(human->Defence.GetValue(DamageType::Bullet), value) << "never above the body's limit";
            EXPECT_FLOAT_EQ(human->Defence.MaxLimit, before.MaxLimit);
        }
        buff->StopEffect();
        EXPECT_FLOAT_EQ(human->Defence.GetValue(DamageType::Bullet), 0.5f);
        EXPECT_FLOAT_EQ(human->Defence.MaxLimit, before.MaxLimit);
    }
    {
        SCOPED_TRACE("fall immunity");
        const auto buff = Special<ImuneToFallCombo>([](ImuneToFallCombo& b) {
            b.MaxStacks = 3;
            b.CollisionInvul = true;
            b.ExplosionInvul = true;
        });
        for (int i = 0; i < 3; ++i)
            Kill();
        EXPECT_TRUE(human->RDFullInvul());
        buff->StopEffect();
        // The second stop must change nothing. If it gave back counts again, it would also use up
        // the one count that the set-up took for flight.
        buff->StopEffect();
        EXPECT_FALSE(human->RDExpInvul());
        EXPECT_TRUE(human->RDCollInvul()) << "flight's own count stays";
        human->SetRDCollInvul(false);
        EXPECT_FALSE(human->RDCollInvul()) << "and is all that is left";
    }
    {
        SCOPED_TRACE("enrage: its visual effect is its content");
        // The effect sits on its own object, so its state shows whether the buff really starts and
        // stops it.
        const auto fx = GameObject::Create("Rage")->AddComponent<BaseFX>();
        const auto buff = Special<EnrageCombo>([fx](EnrageCombo& b) { b.VFX = fx; });
        Kill();
        EXPECT_TRUE(buff->IsActive());
        EXPECT_TRUE(fx->IsActive());
        // This stop goes through the controller instead of the buff, and must reach the visual
        // effect by way of the buff.
        controller->StopAllEffects();
        EXPECT_FALSE(fx->IsActive());
    }
}

TEST_F(SpecialWeaponComboController, HealthAndExperienceBurstsGrowWithTheComboUpToTheirCaps) {
    Special<HPRegenCombo>();
    player->Health.Current = 10.0f;
    Kill();
    EXPECT_FLOAT_EQ(player->Health.Current, 15.0f) << "0.05 of the maximum for one kill";
    // Kills 2 to 12 each heal 0.05 times the combo count, held at 0.5 from the tenth on. The
    // eleven shares add up to 3.7, so health ends at 15 + 370 = 385.
    for (int i = 0; i < 11; ++i)
        Kill();
    EXPECT_FLOAT_EQ(player->Health.Current, 15.0f + 100.0f * (0.10f + 0.15f + 0.2f + 0.25f + 0.3f + 0.35f + 0.4f +
                                                               0.45f + 0.5f + 0.5f + 0.5f));

    Special<ExperienceBurstCombo>();
    // Experience is read just before the kill because the checks compare differences, not totals.
    const int32_t experience = Game::Character::PlayerInfoManager::Experience();
    Kill();
    // The combo is at 13 kills: 0.65 of the victim's 100, besides the kill's own 100.
    EXPECT_EQ(Game::Character::PlayerInfoManager::Experience(), experience + 100 + 65);
    // Eight more kills bring the combo to 21, and the next is the 22nd. Uncapped, 22 times 0.05
    // would give 110; the cap of one whole share is reached at 20 kills.
    for (int i = 0; i < 8; ++i)
        Kill();
    const int32_t capped = Game::Character::PlayerInfoManager::Experience();
    Kill();
    EXPECT_EQ(Game::Character::PlayerInfoManager::Experience(), capped + 100 + 100) << "at most the whole 100";
}

TEST_F(SpecialWeaponComboController, StoppingIdleBuffsLeavesWhatChangedSinceAlone) {
    Special<DamageBurstCombo>();
    // The damage is changed while the buff has never run. Both calls below stop effects, and
    // neither may write back the 50 the weapon began with.
    weapon->Damage = 70.0f;
    controller->OnPlayerDie(0.0f);
    controller->OnPlayerEnterVehicle(true);
    EXPECT_FLOAT_EQ(weapon->Damage, 70.0f);
    Kill();
    EXPECT_FLOAT_EQ(weapon->Damage, 77.0f) << "a stack adds to the damage it found";
    // Here a stack is running, so the same call gives back exactly its 7 and returns to the 70
    // found at its start.
    controller->OnPlayerEnterVehicle(false);
    EXPECT_FLOAT_EQ(weapon->Damage, 70.0f);
}

TEST_F(SpecialWeaponComboController, MultiplierAsStackCountAndStackableDuration) {
    const auto buff = Special<DamageBurstCombo>([](DamageBurstCombo& b) {
        b.MaxStacks = 5;
        b.MultAsStackCount = true;
        b.StackableDuration = true;
    });
    ::ComboManager::ComboInfo info;
    // A multiplier of 2 yields three stacks in a single start, hence 50 + 3 * 5 = 65.
    info.ComboMultiplier = 2;
    buff->StartEffect(info);
    EXPECT_EQ(buff->CurrStacks(), 3);
    EXPECT_FLOAT_EQ(weapon->Damage, 65.0f);
    // The time of the first start is kept before the clock moves on, as the expected end is
    // counted from it.
    const float first = engine::Time::time();
    engine.RunFor(1.0f);
    info.ComboMultiplier = 5;
    buff->StartEffect(info);
    EXPECT_FLOAT_EQ(weapon->Damage, 65.0f) << "at the limit no stack is added";
    // Two starts of 5 seconds end 10 after the first. Without stacking durations, the second
    // start, one second later, would end at 6.
    EXPECT_NEAR(buff->TimeToStop(), first + 10.0f, 0.01f) << "each start adds its duration";
}

TEST_F(SpecialWeaponComboController, AFinisherEndsTheBuffsAndBlocksTheControllerThenTheWeaponComboRestarts) {
    // Ten stacks leave room for all five kills, so only the finisher can bring the damage down.
    Special<DamageBurstCombo>([](DamageBurstCombo& b) { b.MaxStacks = 10; });
    const auto finisher = GameObject::Create("Finisher")->AddComponent<EnrageCombo>();
    finisher->IsFinisher = true;
    finisher->EffectDuration = 8.0f;
    // The finisher joins the list after the controller has started, next to the buff that starts
    // from the first kill on. Its own 8 seconds set how long the block lasts.
    controller->comboEffectTriggers.push_back({5, {finisher}});
    for (int i = 0; i < 5; ++i) {
        engine.RunFor(0.1f);
        Kill();
    }
    EXPECT_TRUE(finisher->IsActive());
    EXPECT_FALSE(controller->ComboAllowed());
    EXPECT_FLOAT_EQ(weapon->Damage, 50.0f) << "the finisher stopped the stacks of this kill too";
    EXPECT_EQ(MeterText(), "X5 COMBO with Special") << "the meter keeps showing";
    engine.RunFor(1.0f);
    Kill();
    EXPECT_FALSE(combos->MeterShown()) << "kills while blocked only turn the meter off";
    EXPECT_FLOAT_EQ(weapon->Damage, 50.0f);
    // With the second run above, 8.2 seconds have passed since the finisher began, just over its
    // 8.
    engine.RunFor(7.2f);
    EXPECT_TRUE(controller->ComboAllowed());
    // The count has gone back to 0, so the next kill shows X1 instead of carrying on from five.
    EXPECT_EQ(combos->WeaponComboInfo().ComboMultiplier, 0);
    Kill();
    EXPECT_EQ(combos->WeaponComboInfo().ComboMultiplier, 1);
    EXPECT_EQ(MeterText(), "X1 COMBO with Special");
}

TEST_F(SpecialWeaponComboController, OfTwoControllersOnlyTheOneThatShowedTheMeterHidesIt) {
    // Whichever starts first hears the combo first.
    for (const bool fistsFirst : {true, false}) {
        SCOPED_TRACE(fistsFirst);
        const WeaponNameList order[] = {fistsFirst ? WeaponNameList::Fists : WeaponNameList::Bat,
                                        fistsFirst ? WeaponNameList::Bat : WeaponNameList::Fists};
        // The kills are credited to the fists, so the bat's controller hears a combo that is not
        // its own. In either order it must leave alone the meter that the other one shows.
        for (const WeaponNameList name : order) {
            Special<EnrageCombo>({}, 1, name);
            weapon->Name = std::string(NameOf(name));
        }
        engine.RunFor(0.1f);
        Kill();
        EXPECT_EQ(MeterText(), "X1 COMBO with Fists");
        engine.RunFor(0.1f);
        Kill();
        EXPECT_EQ(MeterText(), "X2 COMBO with Fists");
        // The pause lets the combo run out, as the second round expects to begin at X1 again.
        engine.RunFor(3.5f);
    }
}

TEST_F(SpecialWeaponComboController, WithoutItsWeaponAWeaponDependentControllerStaysBlocked) {
    // The object carries a controller and no weapon. The kill below must therefore leave the meter
    // off, with no other controller there to show it.
    const auto object = GameObject::Create("Bare");
    const auto bare = object->AddComponent<ComboController>();
    engine.Step();
    EXPECT_FALSE(bare->ComboAllowed());
    Kill();
    EXPECT_FALSE(combos->MeterShown());
}

}  // namespace

namespace {

TEST_F(SpecialWeaponComboController, ABuffOfAWeaponPutAwayStillEndsOnTime) {
    const auto buff = Special<DamageBurstCombo>();
    Kill();
    EXPECT_FLOAT_EQ(weapon->Damage, 55.0f);
    // Buff and controller sit on the weapon's own object, so this switches all three off while the
    // stack is still running.
    weapon->gameObject().SetActive(false);
    // The buff lasts 5 seconds, so 5.2 is enough for it to end and give its 5 points of damage
    // back, even with its object off.
    engine.RunFor(5.2f);
    EXPECT_FALSE(buff->IsActive());
    EXPECT_FLOAT_EQ(weapon->Damage, 50.0f);
}

}  // namespace
