// A fighting NPC's weapons: the kit it draws and re-arms, the weapon it takes by archetype, and the
// animator's shooting and melee states that fire once per attack animation.

#include "game/npc/weapons/SmartHumanoidWeaponController.h"

#include <gtest/gtest.h>

#include "content/templates/Weapons.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "game/npc/root/SpecificNPCLinks.h"
#include "game/npc/weapons/NPCMeleeHitAssistant.h"
#include "game/npc/weapons/NPCShootingAssistant.h"
#include "game/npc/weapons/WeaponForSmartHumanoidNPC.h"
#include "game/weapons/melee/MeleeWeapon.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "tests/game/npc/SmartNpcFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Enemy::SmartHumanoidWeaponController;
using Game::Enemy::WeaponForSmartHumanoidNPC;
using Game::Weapons::RangedWeapon;
using Game::Weapons::WeaponArchetype;

// Tests pick a kit by its template's name, let ArmedWith start a fighter with it, and then work on
// the weapon controller it returns.
class SmartHumanoidWeaponControllerTest : public SmartNpcFixture {
protected:
    // Registered in the constructor, so the template exists before a test body asks for it by
    // name.
    SmartHumanoidWeaponControllerTest() {
        // Two pistols, of which the first has no ammunition at all.
        engine::Templates::Register("TwoGunKit", [] {
            const auto root = engine::GameObject::Create("TwoGunKit");
            const auto kit = root->AddComponent<WeaponForSmartHumanoidNPC>();
            // The weapons hang under placeholders for the two hands; this kit fills only the right
            // one.
            kit->RightHandWeaponPlaceholder = engine::GameObject::Create("Right", engine::MakeRef(root->transform()));
            kit->LeftHandWeaponPlaceholder = engine::GameObject::Create("Left", engine::MakeRef(root->transform()));
            // The order matters: the empty gun comes first, so a choice that simply took the first
            // weapon would be caught.
            for (const char* name : {"Empty", "Loaded"}) {
                const auto gun = engine::Object::Instantiate(engine::Templates::Get(content::kPistolTemplate));
                gun->SetName(name);
                gun->transform().SetParent(engine::MakeRef(kit->RightHandWeaponPlaceholder->transform()), false);
                // Wrapped in a string_view to compare the text; == on two char pointers would
                // compare addresses. Both counts are cleared, since a gun with rounds in reserve
                // would still have ammunition.
                if (std::string_view(name) == "Empty") {
                    const auto ranged = gun->GetComponent<RangedWeapon>();
                    ranged->ammoInCartridgeCount = 0;
                    ranged->AmmoOutOfCartridgeCount = 0;
                }
            }
            return root;
        });
    }

    // A camp's fighter carrying the kit, its controller started again with it.
    Ref<SmartHumanoidWeaponController> ArmedWith(std::string_view kit, const Vector3& at = {0.0f, 0.0f, 0.0f}) {
        npc = TakeNpc(at, content::kGangBatterTemplate);
        // The kit is taken up when the fighting controller starts, so the NPC leaves that
        // controller, gets the new kit, and only then enters it again. Setting UsingWeapons alone
        // would leave the old weapons in place.
        npc->ChangeController(Game::Enemy::BaseNPC::NPCControllerType::Simple);
        npc->SpecificNpcLinks->UsingWeapons = engine::Templates::Get(kit)->GetComponent<WeaponForSmartHumanoidNPC>();
        npc->ChangeController(Game::Enemy::BaseNPC::NPCControllerType::Smart);
        return npc->CurrentController().As<Game::Enemy::SmartHumanoidController>()->WeaponController;
    }

    // Kept for the tests that need the NPC's hand, its animator, or the NPC itself to give back to
    // the pool.
    engine::Ref<Game::Enemy::HumanoidNPC> npc;
};

TEST_F(SmartHumanoidWeaponControllerTest, AKitOfOneWeaponKeepsItForAnyRange) {
    const auto weapons = ArmedWith(content::kNpcBatKitTemplate);
    ASSERT_TRUE(weapons->CurrentWeapon());
    EXPECT_EQ(weapons->CurrentArchetype(), WeaponArchetype::Melee);
    // Asking for an archetype that the kit lacks returns false and leaves the weapon in hand as it
    // was.
    EXPECT_FALSE(weapons->ActivateWeaponByType(WeaponArchetype::Ranged));
    EXPECT_EQ(weapons->CurrentArchetype(), WeaponArchetype::Melee);
    EXPECT_TRUE(weapons->CurrentWeapon()->gameObject().activeInHierarchy());
    EXPECT_TRUE(weapons->CurrentWeapon()->transform().IsChildOf(npc->SpecificNpcLinks->RightHand->transform()))
        << "the holder hangs in the right hand";
}

TEST_F(SmartHumanoidWeaponControllerTest, AGunAndABatStartWithTheGunAndTakeTheBatByArchetype) {
    const auto weapons = ArmedWith(content::kNpcGunKitTemplate);
    EXPECT_EQ(weapons->CurrentArchetype(), WeaponArchetype::Ranged);
    // Held before the switch, as CurrentWeapon names the bat afterwards.
    const Ref<Game::Weapons::Weapon> gun = weapons->CurrentWeapon();
    EXPECT_TRUE(weapons->ActivateWeaponByType(WeaponArchetype::Melee));
    EXPECT_EQ(weapons->CurrentArchetype(), WeaponArchetype::Melee);
    EXPECT_FALSE(gun->gameObject().activeSelf()) << "the gun is put away";
}

// Each switch of the weapon in hand changes what the state and the ammunition check answer from.
TEST_F(SmartHumanoidWeaponControllerTest, TheAttackStateAndTheAmmunitionCheckFollowTheWeaponNowInHand) {
    using Game::Weapons::MeleeWeapon;
    const auto weapons = ArmedWith(content::kNpcGunKitTemplate);
    const auto gun = weapons->CurrentWeapon().As<RangedWeapon>();
    ASSERT_TRUE(gun);
    // Emptied so that the two weapons give opposite answers to the ammunition check: false for the
    // gun, true for the bat, which needs none.
    gun->ammoInCartridgeCount = 0;
    gun->AmmoOutOfCartridgeCount = 0;
    // take is the weapon to put in hand; the other three are the answers expected with it there.
    struct Step {
        const char* name;
        WeaponArchetype take;
        bool aim;
        bool ranged;
        bool ammo;
    };
    const Step steps[] = {
        {"the bat", WeaponArchetype::Melee, false, false, true},
        {"the empty gun", WeaponArchetype::Ranged, true, true, false},
    };
    // The second round reaches the bat again from the empty gun, so an answer kept from an earlier
    // weapon would show up in either direction.
    for (int round = 0; round < 2; ++round) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            // Switches by weapon and not by archetype, so the gun comes to hand although it is
            // empty. The bat is taken as the last of the kit's weapons, which holds as long as the
            // kit lists it after the gun.
            weapons->ChangeWeapon(step.take == WeaponArchetype::Ranged ? Ref<Game::Weapons::Weapon>(gun)
                                                                       : weapons->Weapons.back());
            ASSERT_EQ(weapons->CurrentArchetype(), step.take);
            const auto& state = weapons->UpdateAttackState(true);
            EXPECT_EQ(state.Aim, step.aim);
            // A ranged type of None is how the state says that no gun is in hand.
            EXPECT_EQ(state.RangedWeaponType != Game::Weapons::RangedWeaponType::None, step.ranged);
            if (!step.ranged) {
                EXPECT_EQ(state.MeleeWeaponType, weapons->CurrentWeapon().As<MeleeWeapon>()->MeleeType);
            }
            EXPECT_EQ(weapons->CheckCurrentWeaponAmmoExist(), step.ammo);
        }
    }
    // Takes the weapon away altogether: the state must fall back to no aim and no ranged type
    // instead of keeping the gun's.
    weapons->DeInitWeapon();
    const auto& unarmed = weapons->UpdateAttackState(true);
    EXPECT_FALSE(unarmed.Aim);
    EXPECT_EQ(unarmed.RangedWeaponType, Game::Weapons::RangedWeaponType::None);
    EXPECT_TRUE(weapons->CheckCurrentWeaponAmmoExist()) << "empty hands need no ammunition";
}

TEST_F(SmartHumanoidWeaponControllerTest, OfTwoGunsTheFirstWithoutAmmunitionIsPassedOver) {
    const auto weapons = ArmedWith("TwoGunKit");
    ASSERT_TRUE(weapons->CurrentWeapon());
    EXPECT_EQ(weapons->CurrentWeapon()->gameObject().name(), "Loaded");
}

TEST_F(SmartHumanoidWeaponControllerTest, AKitTakenAgainComesBackWithTheStockOfItsFirstUse) {
    // Filled by the first round and only compared after that; the test does not depend on how much
    // ammunition the template holds.
    int32_t firstStock = -1;
    for (int use = 0; use < 3; ++use) {
        SCOPED_TRACE(use);
        const auto weapons = ArmedWith(content::kNpcGunKitTemplate);
        const auto gun = weapons->CurrentWeapon().As<RangedWeapon>();
        ASSERT_TRUE(gun);
        if (use == 0)
            firstStock = gun->AmmoOutOfCartridgeCount;
        EXPECT_EQ(gun->AmmoOutOfCartridgeCount, firstStock);
        // Used up on purpose: if the kit came back as it was left, the next round would read 3
        // instead of the first stock.
        gun->AmmoOutOfCartridgeCount = 3;
        // Exactly two, so weapons added a second time to a reused kit would be noticed.
        EXPECT_EQ(weapons->Weapons.size(), 2u);
        Pool().ReturnToPool(Ref<engine::GameObject>(npc->gameObject()));
        EXPECT_TRUE(weapons->Weapons.empty()) << "the kit goes back with the controller";
    }
}

TEST_F(SmartHumanoidWeaponControllerTest, WithoutAKitTheNpcNeitherSwitchesNorAttacks) {
    npc = TakeNpc({0.0f, 0.0f, 0.0f}, content::kGangBatterTemplate);
    npc->ChangeController(Game::Enemy::BaseNPC::NPCControllerType::Simple);
    // Cleared between the two controller switches, for the same reason as in ArmedWith: the kit is
    // read on entering the fighting controller.
    npc->SpecificNpcLinks->UsingWeapons = nullptr;
    npc->ChangeController(Game::Enemy::BaseNPC::NPCControllerType::Smart);
    const auto weapons = npc->CurrentController().As<Game::Enemy::SmartHumanoidController>()->WeaponController;
    EXPECT_FALSE(weapons->CurrentWeapon());
    EXPECT_FALSE(weapons->ActivateWeaponByType(WeaponArchetype::Melee));
    EXPECT_FALSE(weapons->UpdateAttackState(true).CanAttack);
    // These three calls have nothing to check afterwards; the point is that they return without a
    // weapon to act on.
    weapons->Attack(MakeBody("Enemy", Faction::Mafia));
    weapons->InvokedAttack();
    weapons->MeleeWeaponAttack(30);
}

TEST_F(SmartHumanoidWeaponControllerTest, TheShootingStateFiresOncePerEntryAndAgainOnEachUpdatePastNineTenths) {
    const auto weapons = ArmedWith(content::kNpcGunKitTemplate);
    const auto gun = weapons->CurrentWeapon().As<RangedWeapon>();
    // Set before the state is entered, because entering turns it into the animation's speed: 1 /
    // 0.5 s = 2 cycles a second.
    gun->AttackDelay = 0.5f;
    int shots = 0;
    // Counts the attacks the gun really performs, not the calls made to it, so a call that the
    // gun's own delay swallowed would not count.
    gun->PerformAttackEvent.Add([&shots](Ref<Game::Weapons::Weapon>) { ++shots; });
    weapons->Attack(MakeBody("Enemy", Faction::Mafia));
    Game::Enemy::NPCShootingAssistant assistant;
    engine::anim::Animator& animator = *npc->NPCAnimator;
    engine::anim::AnimatorStateInfo info;
    assistant.OnStateEnter(animator, info, 1);
    EXPECT_FLOAT_EQ(animator.GetFloat("ShootSpeed"), 2.0f) << "one cycle per attack delay of 0.5 s";
    // The gun's own delay bounds the rate: a frame apart is far enough for this one.
    gun->AttackDelay = 0.001f;
    struct Update {
        float normalizedTime;
        int shotsAfter;
    };
    // Each row gives the animation's progress and the total of shots after it. The first update
    // makes the entry's one shot, and those up to 0.85 add none. 0.95 is the first past nine
    // tenths and still adds none; from then on each update adds one, giving 2 at 0.97 and 3 at
    // 0.99.
    const Update updates[] = {{0.1f, 1}, {0.4f, 1}, {0.85f, 1}, {0.95f, 1}, {0.97f, 2}, {0.99f, 3}};
    for (const Update& update : updates) {
        // Lets game time move on by more than the shortened delay before each update.
        engine.RunFrames(1);
        info.normalizedTime = update.normalizedTime;
        assistant.OnStateUpdate(animator, info, 1);
        EXPECT_EQ(shots, update.shotsAfter) << update.normalizedTime;
    }
    engine.RunFrames(1);
    // The total stood at 3, so exactly one more shot is due, although the progress of 0.05 is far
    // below nine tenths.
    assistant.OnStateEnter(animator, info, 1);
    info.normalizedTime = 0.05f;
    assistant.OnStateUpdate(animator, info, 1);
    EXPECT_EQ(shots, 4) << "a new entry re-arms one call";
}

TEST_F(SmartHumanoidWeaponControllerTest, AMeleeStateStrikesOncePerEntry) {
    const auto weapons = ArmedWith(content::kNpcBatKitTemplate);
    const auto bat = weapons->CurrentWeapon().As<Game::Weapons::MeleeWeapon>();
    ASSERT_TRUE(bat);
    // Almost no delay of its own, so a second blow within one entry would really land and be
    // counted instead of being held back by the bat.
    bat->AttackDelay = 0.001f;
    int blows = 0;
    bat->PerformAttackEvent.Add([&blows](Ref<Game::Weapons::Weapon>) { ++blows; });
    engine::anim::Animator& animator = *npc->NPCAnimator;
    // The test never calls Attack, so the animator's choice of melee animation is set by hand, to
    // the first that the bat has.
    animator.SetInteger("Melee", static_cast<int32_t>(bat->MeleeAnimations.front().AnimationState));
    Game::Enemy::NPCMeleeHitAssistant assistant;
    engine::anim::AnimatorStateInfo info;
    for (int entry = 1; entry <= 2; ++entry) {
        assistant.OnStateEnter(animator, info, 0);
        // The last step lies past nine tenths, where the shooting state would begin to repeat; the
        // melee state must not.
        for (const float t : {0.1f, 0.5f, 0.95f}) {
            engine.RunFrames(1);
            info.normalizedTime = t;
            assistant.OnStateUpdate(animator, info, 0);
        }
        // Checked after all three updates: one blow after the first entry and two after the
        // second, so an entry gives one blow and the next entry allows another.
        EXPECT_EQ(blows, entry);
    }
}

}  // namespace
}  // namespace game_test
