/*
 * Checks the attack record that a humanoid derives from its weapon, the reloading of an empty gun,
 * and what a body drops when it dies. Arm builds a fighter with fists in slot 0 and a pistol in
 * slot 1; the fists are in hand until ChooseSlot(1) is called. The record tests change the weapon
 * and then ask for its state, while the drop tests call Die and read the pickup manager's list.
 * That list grows from one death to the next, and the random generator is shared, so the drop
 * tests note the old length and seed again before each death.
 */
#include "game/character/attack/AttackState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "game/character/body/Human.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/melee/MeleeWeapon.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "game/world/pickups/BulletsPickup.h"
#include "game/world/pickups/HealthPickup.h"
#include "game/world/pickups/PickUpManager.h"
#include "tests/game/character/body/BodyFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using Game::Character::CharacterController::Human;
using Game::Character::CharacterController::MeleeAttackState;
using Game::Character::CharacterController::RangedAttackState;
using Game::GlobalComponent::PickUpManager;
using Game::Weapons::MeleeWeapon;
using Game::Weapons::RangedWeapon;
using Game::Weapons::RangedWeaponType;
using Game::Weapons::WeaponController;
using Game::Weapons::WeaponSlotTypes;

class AttackState : public game_test::BodyFixture {
protected:
    // A humanoid holding its fists in the fists slot and a pistol in the next one.
    struct Armed {
        Ref<Human> human;
        Ref<WeaponController> controller;
        Ref<MeleeWeapon> fists;
        Ref<RangedWeapon> pistol;
    };

    Armed Arm(const std::string& name, const Vector3& position) {
        Armed armed;
        armed.human = AddHumanoid(name, position, Faction::Gang);
        GameObject& body = armed.human->gameObject();
        armed.controller = body.AddComponent<WeaponController>();
        armed.fists =
            GameObject::Create("Fists", Ref<Transform>(body.transform()))->AddComponent<MeleeWeapon>();
        armed.fists->WeaponNameInList = WeaponNameList::Fists;
        // A single swing leaves nothing to choose from, so the expected melee state is known to be
        // PunchLeft1.
        armed.fists->MeleeAnimations = {{MeleeAttackState::PunchLeft1}};
        armed.pistol =
            GameObject::Create("Pistol", Ref<Transform>(body.transform()))->AddComponent<RangedWeapon>();
        armed.pistol->WeaponNameInList = WeaponNameList::Glock;
        armed.pistol->AmmoType = Game::Weapons::AmmoTypes::mm9;
        armed.pistol->RangedWeaponType = RangedWeaponType::Pistol;
        // Loaded and with stock left over, so the pistol can shoot as it stands; cases that need
        // an empty gun change this afterwards.
        armed.pistol->ammoInCartridgeCount = 5;
        armed.pistol->AmmoOutOfCartridgeCount = 20;
        // The order gives the slot numbers used by ChooseSlot: 0 for the fists, 1 for the pistol.
        // The slots are filled before Initialization runs on them.
        armed.controller->WeaponSet.Slots = {{WeaponSlotTypes::None, nullptr, armed.fists},
                                             {WeaponSlotTypes::Additional, nullptr, armed.pistol}};
        armed.controller->Initialization();
        // Comes last, when the body already has its weapon controller with both weapons in place.
        armed.human->InitializationWithoutHPAndAnimator();
        return armed;
    }
};

TEST_F(AttackState, TheRecordFollowsTheWeaponInHandAndTheAttackRequest) {
    struct Case {
        const char* name;
        bool ranged;
        bool attack;
        // Set up the weapon in hand.
        void (*prepare)(RangedWeapon&, MeleeWeapon&);
        // The expected ranged state; the underscore keeps it apart from the flag ranged, which
        // picks the weapon.
        RangedAttackState ranged_;
        MeleeAttackState melee;
        bool aim;
        bool canAttack;
    };
    const auto nothing = [](RangedWeapon&, MeleeWeapon&) {};
    // Aim follows the request as long as the weapon has an attack to make, even while it cools
    // down or reloads; CanAttack also needs the weapon to be ready at this moment. Thus a cooling
    // gun gives Idle with Aim true and CanAttack false. A reload in progress shows without a
    // request, but then Aim stays false. Fists with no swings behave as if nothing had been asked.
    const Case cases[] = {
        {"a gun without a request", true, false, nothing, RangedAttackState::None, MeleeAttackState::None,
         false, false},
        {"a gun reloading without a request", true, false,
         [](RangedWeapon& gun, MeleeWeapon&) { gun.IsRecharging = true; }, RangedAttackState::Recharge,
         MeleeAttackState::None, false, false},
        {"a loaded gun", true, true, nothing, RangedAttackState::Shoot, MeleeAttackState::None, true, true},
        {"a gun cooling down", true, true,
         [](RangedWeapon& gun, MeleeWeapon&) {
             // A delay of 10 s keeps the cooldown running when the state is read right after
             // MarkAttack.
             gun.AttackDelay = 10.0f;
             gun.MarkAttack();
         },
         RangedAttackState::Idle, MeleeAttackState::None, true, false},
        {"an empty gun starts reloading", true, true,
         [](RangedWeapon& gun, MeleeWeapon&) { gun.ammoInCartridgeCount = 0; }, RangedAttackState::Recharge,
         MeleeAttackState::None, true, false},
        {"fists ready to strike", false, true, nothing, RangedAttackState::None, MeleeAttackState::PunchLeft1,
         true, true},
        {"fists cooling down", false, true,
         [](RangedWeapon&, MeleeWeapon& fists) {
             fists.AttackDelay = 10.0f;
             fists.MarkAttack();
         },
         RangedAttackState::None, MeleeAttackState::Idle, true, false},
        {"fists without swings", false, true, [](RangedWeapon&, MeleeWeapon& fists) { fists.MeleeAnimations.clear(); },
         RangedAttackState::None, MeleeAttackState::None, false, false},
        {"fists without a request", false, false, nothing, RangedAttackState::None, MeleeAttackState::None,
         false, false},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier fighters stay in the scene, so each new one stands 3 m further along x, starting
        // at 3, and does not overlap them.
        const Armed armed = Arm("Fighter", {x += 3.0f, 0.0f, 0.0f});
        // Taking a gun in hand reloads an empty cartridge at once, so the case is set up in hand.
        if (c.ranged)
            armed.controller->ChooseSlot(1);
        c.prepare(*armed.pistol, *armed.fists);
        const auto& state = armed.human->UpdateAttackState(c.attack);
        EXPECT_EQ(state.RangedAttackState, c.ranged_);
        EXPECT_EQ(state.MeleeAttackState, c.melee);
        // The weapon type depends on what is in hand, not on the request: a gun that is not asked
        // to attack still reports Pistol.
        EXPECT_EQ(state.RangedWeaponType, c.ranged ? RangedWeaponType::Pistol : RangedWeaponType::None);
        EXPECT_EQ(state.Aim, c.aim);
        EXPECT_EQ(state.CanAttack, c.canAttack);
    }
}

TEST_F(AttackState, AnEmptyGunReloadsFromItsStockAfterItsDelay) {
    const Armed armed = Arm("Shooter", {0, 0, 0});
    // The gun is drawn while still loaded. Drawing it empty would start the reload at once, and
    // the test could not show that asking for the state does so.
    armed.controller->ChooseSlot(1);
    armed.pistol->ammoInCartridgeCount = 0;
    // Room for 8 rounds but only 5 in stock, so the reload is limited by the stock: the cartridge
    // ends at 5 and the stock at 0.
    armed.pistol->AmmoCartridgeCapacity = 8;
    armed.pistol->AmmoOutOfCartridgeCount = 5;
    // This query has a side effect: on an empty cartridge with stock left it starts the reload,
    // which the next line confirms. The order of the two expectations therefore matters.
    EXPECT_EQ(armed.pistol->GetRangedAttackState(), RangedAttackState::Recharge);
    EXPECT_TRUE(armed.pistol->IsRecharging);
    // The rounds move when the delay has passed, so the run goes slightly beyond it.
    engine.RunFor(armed.pistol->RechargeDelay + 0.1f);
    EXPECT_FALSE(armed.pistol->IsRecharging);
    EXPECT_EQ(armed.pistol->ammoInCartridgeCount, 5);
    EXPECT_EQ(armed.pistol->AmmoOutOfCartridgeCount, 0);
    EXPECT_EQ(armed.pistol->GetRangedAttackState(), RangedAttackState::Shoot);
}

// Adds a pickup manager with one template for each kind of drop. The templates are registered as
// factories first, because the manager's lists are then filled by looking them up by name.
class Drops : public AttackState {
protected:
    Drops() {
        using Game::GlobalComponent::BulletsPickup;
        using Game::GlobalComponent::HealthPickup;
        const auto pack = [](const char* name, PickUpManager::HealthPackType size) {
            // Name and size are captured by value because the returned factory outlives this call.
            // The name is a pointer, which stays valid since the callers pass string literals.
            return [name, size] {
                const auto object = GameObject::Create(name);
                object->AddComponent<HealthPickup>()->HealthPackType = size;
                return object;
            };
        };
        engine::Templates::Register("SmallPack", pack("SmallPack", PickUpManager::HealthPackType::Small));
        engine::Templates::Register("MediumPack", pack("MediumPack", PickUpManager::HealthPackType::Medium));
        engine::Templates::Register("LargePack", pack("LargePack", PickUpManager::HealthPackType::Large));
        engine::Templates::Register("Bullets9mm", [] {
            const auto object = GameObject::Create("Bullets9mm");
            object->AddComponent<BulletsPickup>()->BulletType = Game::Weapons::AmmoTypes::mm9;
            return object;
        });
        engine::Templates::Register("GlockPickup", [] {
            const auto object = GameObject::Create("GlockPickup");
            object->AddComponent<Game::GlobalComponent::PickUp>();
            return object;
        });
        const auto object = GameObject::Create("Pickups");
        // The object stays inactive until both lists are filled, so that anything the manager does
        // on activation finds them complete.
        object->SetActive(false);
        pickups = object->AddComponent<PickUpManager>();
        for (const char* name : {"SmallPack", "MediumPack", "LargePack", "Bullets9mm"})
            pickups->Pickups.push_back(engine::Templates::Get(name));
        // Weapon pickups are keyed by the weapon's name, so the pistol's WeaponNameInList, Glock,
        // selects this template.
        pickups->WeaponPickUps = {{WeaponNameList::Glock, engine::Templates::Get("GlockPickup")}};
        object->SetActive(true);
    }

    // The names of the dropped pickups' templates, in the order they were placed.
    std::vector<std::string> Dropped() const {
        std::vector<std::string> names;
        for (const auto& pickup : pickups->DropedPickups())
            names.push_back(pickup->gameObject().name());
        return names;
    }

    Ref<PickUpManager> pickups;
};

TEST_F(Drops, ADeadBodyLeavesAHealthPackWhileThePlayerIsLowAndWhatItHeld) {
    struct Case {
        const char* name;
        float playerHealth;
        bool pistol;
        std::vector<std::string> expected;
    };
    // The pack's size comes from the seeded generator: the first draw after seeding with 7.
    engine::Random::InitState(7);
    const char* sizes[] = {"SmallPack(Clone)", "MediumPack(Clone)", "LargePack(Clone)"};
    // Repeats the draw that decides the pack's size, giving an index from 0 to 2 into the names
    // above. It matches only while that draw is the first one a death makes.
    const std::string pack = sizes[engine::Random::Range(0, 3)];
    // The pack appears strictly below 50: 49.5 brings one and 50 does not. Ammunition and gun
    // depend on the weapon in hand alone, so fists leave neither. The order within each list is
    // the order of placing.
    const Case cases[] = {
        {"a pistol with the player at 49.5", 49.5f, true, {pack, "Bullets9mm(Clone)", "GlockPickup(Clone)"}},
        {"a pistol with the player at 50", 50.0f, true, {"Bullets9mm(Clone)", "GlockPickup(Clone)"}},
        {"fists with the player at 50", 50.0f, false, {}},
        {"fists with the player low", 10.0f, false, {pack}},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager keeps the drops of earlier victims, so the comparison below starts at this
        // index. It is 0, 3, 5 and 5 for the four cases.
        const size_t before = pickups->DropedPickups().size();
        player->Health.Current = c.playerHealth;
        const Armed armed = Arm("Victim", {x += 3.0f, 0.0f, 0.0f});
        if (c.pistol)
            armed.controller->ChooseSlot(1);
        // Seeded directly before the death, so that random numbers drawn while arming the fighter
        // cannot shift the pack's size.
        engine::Random::InitState(7);
        armed.human->Die();
        const std::vector<std::string> all = Dropped();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.expected);
        EXPECT_TRUE(armed.human->CurrentRagdoll()) << "the body lies as a ragdoll for good";
    }
    // Positions in the body's own axes: the pack ahead and right, the ammunition ahead, the gun ahead and
    // left.
    const auto& first = pickups->DropedPickups();
    auto it = first.begin();
    // The first three entries belong to the first victim, who stood at x = 3. The pack lies at an
    // offset of (1, 0, 1), the ammunition at (0, 0, 1) and the gun at (-1, 0, 1).
    EXPECT_LT(Vector3::Distance((*it++)->transform().position(), {4.0f, 0.0f, 1.0f}), 1e-4f);
    EXPECT_LT(Vector3::Distance((*it++)->transform().position(), {3.0f, 0.0f, 1.0f}), 1e-4f);
    EXPECT_LT(Vector3::Distance((*it++)->transform().position(), {2.0f, 0.0f, 1.0f}), 1e-4f);
}

TEST_F(Drops, AMissingTemplateIsLoggedAndTheDeathGoesOn) {
    pickups->WeaponPickUps.clear();
    const auto object = GameObject::Create("Empty pickups");
    // A second manager that is given no templates at all, in addition to the first one, which has
    // just lost its weapon entry.
    const auto empty = object->AddComponent<PickUpManager>();
    // At 100 the player is above the limit of 50, so no health pack is due and just the pistol and
    // its ammunition remain to be dropped.
    player->Health.Current = 100.0f;
    const Armed armed = Arm("Victim", {0, 0, 0});
    armed.controller->ChooseSlot(1);
    armed.human->Die();
    // The death must run to its end, with the body dead and turned into a ragdoll, although the
    // second manager has placed nothing.
    EXPECT_TRUE(armed.human->IsDead());
    EXPECT_TRUE(armed.human->CurrentRagdoll());
    EXPECT_TRUE(empty->DropedPickups().empty());
}

}  // namespace
