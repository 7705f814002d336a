/*
 * Checks melee blows from the swing to the damage. MeleeWeaponAttack takes the number of a swing
 * state; the weapon finds that state among its MeleeAnimations and, for part of the swing's
 * length, opens the window of the trigger listed with it. While the window is open, bodies inside
 * the trigger's volume are hurt once, for the wielder and with the weapon's damage. The damage,
 * the swings and their triggers are set first and the weapon is activated after that. The last
 * suite starts the same attack from an animator state.
 */
#include "game/weapons/melee/MeleeWeapon.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/progression/shop/GameItemWeapon.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/progression/stats/StatsManager.h"
#include "game/progression/stats/StatsMas.h"
#include "game/weapons/melee/MeleeDamageTrigger.h"
#include "game/weapons/melee/MeleeHitAssistant.h"
#include "tests/game/weapons/WeaponFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::Weapons::MeleeDamageTrigger;
using Swing = Game::Character::CharacterController::MeleeAttackState;

// A gang fighter at the origin whose fists strike with a 2 m box in front of it.
class MeleeWeapon : public game_test::WeaponFixture {
protected:
    MeleeWeapon() {
        fighter = MakeBody("Fighter", Faction::Gang);
        controller = Arm(*fighter);
        fists = controller->CurrentWeapon().As<Melee>();
        const auto hand = GameObject::Create("RightHand", engine::MakeRef(fighter->transform()));
        // The 2 m box is centred 1.5 m ahead, so it covers z from 0.5 to 2.5 and begins just in
        // front of the fighter.
        hand->transform().SetLocalPosition(Vector3(0.0f, 0.0f, 1.5f));
        const auto volume = hand->AddComponent<engine::physics::BoxCollider>();
        volume->isTrigger = true;
        volume->size = Vector3(2.0f, 2.0f, 2.0f);
        hand->AddComponent<engine::physics::Rigidbody>()->isKinematic = true;
        trigger = hand->AddComponent<MeleeDamageTrigger>();
        fists->Damage = 7.0f;
        fists->AttackDelay = 0.2f;
        // The punch has a trigger and the kick has none, so a kick counts as an attack but hurts
        // nobody.
        fists->MeleeAnimations = {{Swing::PunchRight1, trigger, 0.5f}, {Swing::HighKickLeft1, nullptr, 0.5f}};
        // Arm() made the fists before they had these values, so they are set up and activated
        // again once the damage, delay and swings are in place.
        fists->InitUpgrades();
        controller->ActivateFists();
    }

    static float Lost(const HitEntity& body) { return body.Health.Max - body.Health.Current; }

    Ref<HitEntity> fighter;
    Ref<Controller> controller;
    Ref<Melee> fists;
    Ref<MeleeDamageTrigger> trigger;
};

TEST_F(MeleeWeapon, ASwingHurtsEachBodyInItsWindowOnceAndSparesTheFightersFriends) {
    // All three bodies stand inside the volume, so it is faction and not position that spares the
    // mate.
    const Ref<HitEntity> victim = Target("Victim", Vector3(0.0f, 0.0f, 1.5f), Faction::Civilian);
    const Ref<HitEntity> other =
        Target("Other", Vector3(0.6f, 0.0f, 2.0f), Faction::Police, Vector3(0.5f, 0.5f, 0.5f));
    const Ref<HitEntity> mate =
        Target("Mate", Vector3(-0.6f, 0.0f, 1.5f), Faction::Gang, Vector3(0.5f, 0.5f, 0.5f));
    int attacks = 0;
    fists->PerformAttackEvent.Add([&](Ref<Game::Weapons::Weapon>) { ++attacks; });
    EXPECT_FALSE(trigger->IsOn());

    controller->MeleeWeaponAttack(static_cast<int32_t>(Swing::PunchRight1));
    EXPECT_EQ(attacks, 1);
    EXPECT_TRUE(fists->IsOnCooldown());
    // The swing lasts 0.5 s and its window opens after a fifth of that, at 0.1 s. The checks fall
    // at 0.05 s, before it opens, at 0.35 s, while it is open, and at 0.65 s, after it has closed.
    engine.RunFor(0.05f);
    EXPECT_FALSE(trigger->IsOn()) << "the window opens a fifth into the swing";
    EXPECT_FLOAT_EQ(Lost(*victim), 0.0f);
    engine.RunFor(0.3f);
    EXPECT_TRUE(trigger->IsOn());
    EXPECT_FLOAT_EQ(Lost(*victim), 7.0f) << "once, though it stays in the volume";
    EXPECT_FLOAT_EQ(Lost(*other), 7.0f);
    EXPECT_FLOAT_EQ(Lost(*mate), 0.0f);
    EXPECT_EQ(victim->LastDamageType, DamageType::MeleeHit);
    engine.RunFor(0.3f);
    EXPECT_FALSE(trigger->IsOn());

    // By now 0.65 s have passed, well over the 0.2 s delay, so the attack is not refused. The
    // victim has not left the volume, so a new swing must forget whom the last one hurt.
    controller->MeleeWeaponAttack(static_cast<int32_t>(Swing::PunchRight1));
    engine.RunFor(0.6f);
    EXPECT_FLOAT_EQ(Lost(*victim), 14.0f) << "a second swing hurts again";
    EXPECT_FLOAT_EQ(Lost(*mate), 0.0f);

    // A swing of another state opens no window of this trigger.
    controller->MeleeWeaponAttack(static_cast<int32_t>(Swing::HighKickLeft1));
    engine.RunFor(0.6f);
    EXPECT_FLOAT_EQ(Lost(*victim), 14.0f);
    // The kick is counted as well, though it opened no window.
    EXPECT_EQ(attacks, 3);
}

TEST_F(MeleeWeapon, AWeaponFromThePoolStrikesForTheBodyWhoseSlotItIsIn) {
    const std::string templateName = "TestClub";
    // A template outlasts one use, so the name is registered just when it is not there yet.
    if (!engine::Templates::IsRegistered(templateName)) {
        engine::Templates::Register(templateName, [] {
            const auto object = GameObject::Create("Club");
            const auto blade = GameObject::Create("Blade", engine::MakeRef(object->transform()));
            blade->transform().SetLocalPosition(Vector3(0.0f, 0.0f, 1.5f));
            const auto volume = blade->AddComponent<engine::physics::BoxCollider>();
            volume->isTrigger = true;
            volume->size = Vector3(1.0f, 1.0f, 1.0f);
            blade->AddComponent<engine::physics::Rigidbody>()->isKinematic = true;
            const auto club = object->AddComponent<Melee>();
            club->Damage = 25.0f;
            // The trigger sits on the club's own blade, not on the fighter's hand, and knows no
            // owner until the club is put into a slot.
            club->MeleeAnimations = {{Swing::DoubleArmHit1, blade->AddComponent<MeleeDamageTrigger>(), 0.5f}};
            return object;
        });
    }
    const auto item = GameObject::Create("ClubItem")->AddComponent<Game::Shop::GameItemWeapon>();
    item->ID = 5;
    item->Weapon = engine::Templates::Get(templateName)->GetComponent<Melee>();
    // Equipping ties the club to this fighter; without that the blow would have no owner to credit
    // or to tell friends by.
    controller->EquipWeapon(*item, 1, true);
    ASSERT_EQ(controller->GetCurrentSlot(), 1);
    const Ref<HitEntity> victim = Target("Victim", Vector3(0.0f, 0.0f, 1.5f), Faction::Civilian);
    controller->MeleeWeaponAttack(static_cast<int32_t>(Swing::DoubleArmHit1));
    engine.RunFor(0.4f);
    EXPECT_FLOAT_EQ(Lost(*victim), 25.0f);
    EXPECT_EQ(victim->LastHitOwner, fighter) << "the blow is the fighter's";
}

TEST_F(MeleeWeapon, BindingSwitchesTheTriggerObjectsOnAndUnbindingOff) {
    EXPECT_TRUE(trigger->gameObject().activeSelf());
    // Taking up the pistol puts the fists away, and their trigger's object must go with them, or
    // it would stay in the scene without a weapon in use.
    controller->EquipWeapon(*GunItem("Pistol", 11), 3, false);
    EXPECT_FALSE(trigger->gameObject().activeSelf());
    // Slot 0 holds the fists. Binding them again must pass on their damage of 7 but leave the
    // window closed.
    controller->ChooseSlot(0);
    EXPECT_TRUE(trigger->gameObject().activeSelf());
    EXPECT_FALSE(trigger->IsOn()) << "switched on, the object waits for a swing";
    EXPECT_FLOAT_EQ(trigger->Damage, 7.0f);
}

TEST_F(MeleeWeapon, ThePlayersMeleeDamageStatScalesTheBlowsOfItsWeapons) {
    Game::Character::Stats::StatsManager stats;
    Game::Character::Stats::StatsMas damage;
    damage.stat = Game::Character::Stats::StatsList::MeleeWeaponDamage;
    // Six equal values, so the factor is 2 whichever level the stat is read at.
    damage.values = std::vector<float>(6, 2.0f);
    stats.upgradeValues = {damage};
    stats.Init();
    const auto armed = Arm(*player);
    const auto hand = GameObject::Create("Hand", engine::MakeRef(player->transform()));
    hand->transform().SetLocalPosition(Vector3(0.0f, 0.0f, 1.5f));
    const auto volume = hand->AddComponent<engine::physics::BoxCollider>();
    volume->isTrigger = true;
    hand->AddComponent<engine::physics::Rigidbody>()->isKinematic = true;
    const auto punch = hand->AddComponent<MeleeDamageTrigger>();
    const Ref<Melee> playerFists = armed->CurrentWeapon().As<Melee>();
    playerFists->Damage = 5.0f;
    playerFists->MeleeAnimations = {{Swing::PunchLeft1, punch, 0.5f}};
    playerFists->InitUpgrades();
    // Comes after the base damage has been set, so the stat scales the 5 given here: 5 * 2 = 10
    // for one blow.
    armed->UpdatePlayerStats();
    armed->ActivateFists();
    const Ref<HitEntity> victim =
        Target("Victim", player->transform().position() + Vector3(0.0f, 0.0f, 1.5f), Faction::Gang);
    armed->MeleeWeaponAttack(static_cast<int32_t>(Swing::PunchLeft1));
    engine.RunFor(0.6f);
    EXPECT_FLOAT_EQ(Lost(*victim), 10.0f);
}

TEST_F(MeleeWeapon, AttackSpeedShortensTheDelayAndTheSwings) {
    // A speed of 2 halves both times: the delay from 0.2 to 0.1 s and the punch from 0.5 to 0.25
    // s.
    fists->UpdateDelay(2.0f);
    EXPECT_FLOAT_EQ(fists->AttackDelay, 0.1f);
    EXPECT_FLOAT_EQ(fists->MeleeAnimations[0].AnimationLength, 0.25f);
    // Dividing by zero would give an endless delay, so this speed is ignored and the 0.1 s of the
    // call before stays.
    fists->UpdateDelay(0.0f);
    EXPECT_FLOAT_EQ(fists->AttackDelay, 0.1f) << "a missing stat changes nothing";
}

// The fighter's model runs an animator whose melee state carries the assistant.
class MeleeHitAssistant : public MeleeWeapon {
protected:
    // Builds a two-state animator: DoMelee leads from Idle to Melee when set and back when
    // cleared. The Melee number plays no part in the transitions; it names the swing for the
    // assistant.
    Ref<engine::anim::Animator> Animate() {
        using engine::anim::AnimatorConditionMode;
        using Type = engine::anim::AnimatorControllerParameterType;
        // This local hides the fixture's member of the same name, which is the weapon controller.
        auto controller = std::make_shared<engine::anim::AnimatorController>("Fighter");
        controller->AddParameter("Melee", Type::Int);
        controller->AddParameter("DoMelee", Type::Bool);
        engine::anim::AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
        layer.stateMachine.AddState("Idle",
                                    std::make_shared<engine::anim::AnimationClip>("Idle", 1.0f, true));
        // The clip is 2 s long and the test stays 0.5 s in the state, so a repeat of the clip
        // cannot be taken for a second entry.
        engine::anim::AnimatorState& melee = layer.stateMachine.AddState(
            "Melee", std::make_shared<engine::anim::AnimationClip>("Punch", 2.0f, true));
        melee.AddStateMachineBehaviour<Game::Weapons::MeleeHitAssistant>();
        // No blend in either direction, so the state changes as soon as the flag does.
        layer.stateMachine.FindState("Idle")
            ->AddTransition("Melee")
            .AddCondition(AnimatorConditionMode::If, 0.0f, "DoMelee")
            .duration = 0.0f;
        melee.AddTransition("Idle").AddCondition(AnimatorConditionMode::IfNot, 0.0f, "DoMelee").duration =
            0.0f;
        // The animator sits on a child of the fighter, so the assistant has to get from there to
        // the fighter's weapons.
        const auto model = GameObject::Create("Model", engine::MakeRef(fighter->transform()));
        const auto animator = model->AddComponent<engine::anim::Animator>();
        animator->SetRuntimeAnimatorController(std::move(controller));
        return animator;
    }
};

TEST_F(MeleeHitAssistant, EachEntryIntoTheMeleeStateStartsTheSwingItNamesOnce) {
    const Ref<engine::anim::Animator> animator = Animate();
    int attacks = 0;
    fists->PerformAttackEvent.Add([&](Ref<Game::Weapons::Weapon>) { ++attacks; });
    engine.RunFrames(2);
    // Both parameters are set before the next frame, so the number is in place when the state is
    // entered.
    animator->SetInteger("Melee", static_cast<int32_t>(Swing::PunchRight1));
    animator->SetBool("DoMelee", true);
    // Many frames pass inside the state, and the count must still be 1: the swing starts on entry,
    // not on update.
    engine.RunFor(0.5f);
    EXPECT_EQ(attacks, 1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Melee"));

    // Three frames with the flag cleared let the animator return to Idle; setting it again makes a
    // new entry, and the number still names the punch.
    animator->SetBool("DoMelee", false);
    engine.RunFrames(3);
    animator->SetBool("DoMelee", true);
    engine.RunFor(0.5f);
    EXPECT_EQ(attacks, 2);
}

}  // namespace
