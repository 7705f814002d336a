/*
 * Exercises the weapon controller both with a set of slots and with a plain roster of weapons, and
 * the weapon manager's muzzle flash. The slot tests arm bodies with Arm and compare the weapon in
 * hand, the instance in the slot and the recorded loadout; the roster tests fill Weapons directly
 * and switch among them. An attack takes two steps, a request through Attack and its execution
 * through AttackWithWeapon, while hits come back through InflictDamageEvent. The loadout is static
 * and shared by the controllers, so the fixture clears it before each test.
 */
#include "game/weapons/controller/WeaponController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "game/core/save/BaseProfile.h"
#include "game/progression/shop/PlayerStoreProfile.h"
#include "game/weapons/controller/WeaponManager.h"
#include "tests/game/weapons/WeaponFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::Shop::PlayerStoreProfile;
using Game::Weapons::Weapon;
using Game::Weapons::WeaponManager;

// Counts the attacks the controller hands it.
class CountingWeapon : public Weapon {
    ENGINE_COMPONENT(CountingWeapon)

public:
    // Each overload has its own counter, so a test can tell which form of request the controller
    // passed on. None of them does any damage.
    void Attack(const Ref<HitEntity>&) override { ++plain; }
    void Attack(const Ref<HitEntity>&, const Vector3& direction) override {
        ++byDirection;
        lastDirection = direction;
    }
    void Attack(const Ref<HitEntity>&, const Ref<HitEntity>& victim) override {
        ++atEntity;
        lastVictim = victim;
    }

    int plain = 0;
    int byDirection = 0;
    int atEntity = 0;
    Vector3 lastDirection;
    Ref<HitEntity> lastVictim;
};

class WeaponController : public game_test::WeaponFixture {
protected:
    WeaponController() { PlayerStoreProfile::CurrentLoadout = {}; }

    // A body armed with a roster instead of slots: a knife, an empty gun and a loaded one.
    struct Roster {
        Ref<Controller> controller;
        Ref<Melee> knife;
        Ref<Ranged> emptyGun;
        Ref<Ranged> gun;
    };
    Roster MakeRoster() {
        Roster roster;
        const auto body = MakeBody("Body", Faction::Gang);
        // Arm is not used here: there are no slots and no Initialization call, so nothing is in
        // hand until a test activates a weapon.
        roster.controller = body->gameObject().AddComponent<Controller>();
        const auto holder = engine::MakeRef(body->transform());
        roster.knife = GameObject::Create("Knife", holder)->AddComponent<Melee>();
        roster.emptyGun = GameObject::Create("Empty gun", holder)->AddComponent<Ranged>();
        roster.emptyGun->ammoInCartridgeCount = 0;
        roster.emptyGun->AmmoOutOfCartridgeCount = 0;
        roster.gun = GameObject::Create("Gun", holder)->AddComponent<Ranged>();
        roster.gun->AmmoCartridgeCapacity = roster.gun->ammoInCartridgeCount = 3;
        // The order matters. The empty gun stands before the loaded one, so a choice by kind has
        // to pass over it, and the knife and the loaded gun are the two ends for the wrap-round
        // checks.
        roster.controller->Weapons = {roster.knife, roster.emptyGun, roster.gun};
        return roster;
    }

    static Ref<Weapon> InSlot(const Controller& controller, int slot) {
        return controller.WeaponSet.Slots[static_cast<size_t>(slot)].WeaponInstance;
    }
};

TEST_F(WeaponController, EquippingTakesTheNewWeaponInHandOnlyFromTheHandToHandSlots) {
    const auto pistol = GunItem("Pistol", 11);
    const auto rifle = GunItem("Rifle", 12);
    struct Case {
        const char* name;
        // Before the call: the pistol equipped into slot 3 (or not), then this slot chosen.
        bool pistolInThree;
        int hold;
        bool locked;
        int equipInto;
        // What EquipWeapon returns: the id recorded for that slot before the call (11 for the
        // pistol), 0 if there was none, or -1 if the call is refused.
        int answer;
        // The slot whose instance is in hand afterwards.
        int inHand;
    };
    // Arm makes slots 0 to 4, so 5 is the first index past the set. With a gun in hand, only
    // equipping into that gun's own slot changes the weapon in hand.
    const Case cases[] = {
        {"the fists in hand", false, 0, false, 2, 0, 2},
        {"the empty melee slot in hand", false, 1, false, 2, 0, 2},
        {"a gun in slot 3 in hand", true, 3, false, 2, 0, 3},
        {"over the gun in hand", true, 3, false, 3, 11, 3},
        {"an index past the set", true, 3, false, 5, -1, 3},
        {"a locked set", true, 3, true, 2, -1, 3},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ids are recorded by slot whichever body equips, so without this reset an earlier row's
        // rifle or pistol would show up in a later row's answer.
        PlayerStoreProfile::CurrentLoadout = {};
        const auto body = MakeBody("Body" + std::to_string(n++), Faction::Gang);
        const auto controller = Arm(*body);
        if (c.pistolInThree)
            controller->EquipWeapon(*pistol, 3, false);
        controller->ChooseSlot(c.hold);
        // Kept to see later whether slot 3 got another instance; it is null in the rows without
        // the pistol.
        const Ref<Weapon> oldPistol = InSlot(*controller, 3);
        // Locked only now, because a locked set would refuse the equipping and choosing above.
        controller->WeaponSet.Locked = c.locked;

        EXPECT_EQ(controller->EquipWeapon(*rifle, c.equipInto, false), c.answer);

        ASSERT_TRUE(controller->CurrentWeapon());
        EXPECT_EQ(controller->CurrentWeapon(), InSlot(*controller, c.inHand));
        EXPECT_TRUE(controller->CurrentWeapon()->gameObject().activeSelf());
        // Counts the active instances over the whole set: a weapon that is no longer current must
        // also be hidden, or two would show at once.
        const int active = static_cast<int>(std::count_if(
            controller->WeaponSet.Slots.begin(), controller->WeaponSet.Slots.end(), [](const auto& slot) {
                return slot.WeaponInstance && slot.WeaponInstance->gameObject().activeSelf();
            }));
        EXPECT_EQ(active, 1);
        if (c.answer == 11) {
            EXPECT_NE(InSlot(*controller, 3), oldPistol);
            EXPECT_EQ(controller->CurrentWeapon()->Name, "Rifle");
            EXPECT_FALSE(oldPistol->gameObject().activeSelf()) << "back in its pool";
        }
        if (c.answer == -1) {
            EXPECT_EQ(InSlot(*controller, 3), oldPistol);
            EXPECT_TRUE(controller->WeaponSlotIsEmpty(2));
        }
    }
}

TEST_F(WeaponController, AWeaponWhosePoolIsAtItsLimitIsKeptInItsSlotWithoutAnInstance) {
    // A hundred bodies hold the pistol pool's every instance: the next one's slot stays without one.
    const auto pistol = GunItem("Pistol", 11);
    for (int i = 0; i < 100; ++i)
        Arm(*MakeBody("Holder" + std::to_string(i), Faction::Gang))->EquipWeapon(*pistol, 3, false);
    const auto controller = Arm(*MakeBody("Late", Faction::Gang));
    // The answer is 11 although this body's slot was empty: the earlier holders have already
    // recorded the pistol for slot 3 in the shared loadout.
    EXPECT_EQ(controller->EquipWeapon(*pistol, 3, false), 11);
    EXPECT_FALSE(InSlot(*controller, 3));
    // The slot can still be chosen, but it leaves nothing in hand, so code that uses CurrentWeapon
    // has to expect null.
    controller->ChooseSlot(3);
    EXPECT_FALSE(controller->CurrentWeapon());
}

TEST_F(WeaponController, UnequippingTheWeaponInHandPutsTheFistsInHandAndAWeaponEquippedLaterIsTaken) {
    const auto body = MakeBody("Body", Faction::Gang);
    const auto controller = Arm(*body);
    controller->EquipWeapon(*GunItem("Pistol", 11), 3, false);
    ASSERT_EQ(controller->GetCurrentSlot(), 3);

    controller->UnEquipWeapon(3);
    ASSERT_TRUE(controller->CurrentWeapon());
    EXPECT_EQ(controller->CurrentWeapon()->gameObject().name(), "Fists");
    EXPECT_TRUE(controller->WeaponSlotIsEmpty(3));
    EXPECT_FALSE(InSlot(*controller, 3));
    // Unequipping writes 0 under the slot's key instead of removing the key, both in memory and in
    // the saved text.
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Weapons.at("WeaponSlot3"), 0);
    EXPECT_NE(Stored("Loadout").find("WeaponSlot3:0"), std::string::npos) << Stored("Loadout");

    // Equipping into another slot re-reads the current slot: it must find a weapon, not the emptied slot.
    controller->EquipWeapon(*GunItem("Rifle", 12), 4, false);
    ASSERT_TRUE(controller->CurrentWeapon());
    EXPECT_EQ(controller->CurrentWeapon(), InSlot(*controller, controller->GetCurrentSlot()));
    EXPECT_TRUE(controller->CurrentWeapon()->gameObject().activeSelf());

    // A locked set refuses to unequip as well, so the rifle stays in slot 4.
    controller->LockWeponSet();
    controller->UnEquipWeapon(4);
    EXPECT_FALSE(controller->WeaponSlotIsEmpty(4));
}

TEST_F(WeaponController, ATemporaryGunNeverRunsOutAndLeavesTheStoredLoadoutAlone) {
    const auto body = MakeBody("Body", Faction::Gang);
    const auto controller = Arm(*body);
    controller->EquipWeapon(*GunItem("Pistol", 11), 3, false);
    // Read after the pistol was saved, so that the comparison at the end shows the temporary rifle
    // wrote nothing.
    const std::string stored = Stored("Loadout");

    EXPECT_EQ(controller->EquipWeapon(*GunItem("Rifle", 12), 3, true), 11);
    const Ref<Ranged> rifle = InSlot(*controller, 3).As<Ranged>();
    ASSERT_TRUE(rifle);
    EXPECT_FALSE(rifle->IsFiniteAmmo);
    // The loadout in memory does take the rifle's id, 12; only the saved text still has the
    // pistol's.
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Weapons.at("WeaponSlot3"), 12);
    EXPECT_EQ(Stored("Loadout"), stored);
}

TEST_F(WeaponController, OnlyTheAnimationsCallbackCarriesOutThePendingRequest) {
    const auto body = MakeBody("Body", Faction::Gang);
    const auto controller = body->gameObject().AddComponent<Controller>();
    const auto weapon =
        GameObject::Create("Fists", engine::MakeRef(body->transform()))->AddComponent<CountingWeapon>();
    // One slot built by hand, since Arm would put a real melee weapon where the counting one is
    // needed.
    controller->WeaponSet.Slots = {{SlotType::None, nullptr, weapon}};
    controller->Initialization();

    // With no request recorded yet the callback must do nothing, or plain would already be 1 at
    // the first check.
    controller->AttackWithWeapon();
    controller->Attack();
    controller->Attack();
    EXPECT_EQ(weapon->plain, 0);
    // Carrying out a request does not use it up: three callbacks give three attacks, although
    // Attack was called only twice before them.
    for (int i = 0; i < 3; ++i)
        controller->AttackWithWeapon();
    EXPECT_EQ(weapon->plain, 3);

    // A new request replaces the last one, so this callback reaches the direction overload and
    // plain is still 3 at the end.
    controller->Attack(Vector3(1, 0, 0));
    controller->AttackWithWeapon();
    EXPECT_EQ(weapon->byDirection, 1);
    EXPECT_EQ(weapon->lastDirection, Vector3(1, 0, 0));
    controller->Attack(Ref<HitEntity>(player));
    controller->AttackWithWeapon();
    EXPECT_EQ(weapon->atEntity, 1);
    EXPECT_EQ(weapon->lastVictim, Ref<HitEntity>(player));
    EXPECT_EQ(weapon->plain, 3);
}

TEST_F(WeaponController, ARosterPutsTheFirstWeaponOfAKindInHandAGunOnlyWhenLoaded) {
    const Roster r = MakeRoster();
    const Ref<Controller>& controller = r.controller;
    // Of the two guns, the empty one at index 1 is passed over and the loaded one at index 2 is
    // taken.
    EXPECT_TRUE(controller->ActivateWeaponByType(Game::Weapons::WeaponArchetype::Ranged));
    EXPECT_EQ(controller->CurrentWeapon(), Ref<Weapon>(r.gun));
    EXPECT_TRUE(r.gun->gameObject().activeSelf());
    // The roster has no grenade, so the gun stays in hand; the next switch relies on that to go
    // from index 2 round to 0.
    EXPECT_FALSE(controller->ActivateWeaponByType(Game::Weapons::WeaponArchetype::Grenade));
    controller->SwitchWeapon(true);
    EXPECT_EQ(controller->CurrentWeapon(), Ref<Weapon>(r.knife)) << "wraps round to the first";
    EXPECT_FALSE(r.gun->gameObject().activeSelf()) << "the weapon put away is hidden";
    controller->SwitchWeapon(false);
    EXPECT_EQ(controller->CurrentWeapon(), Ref<Weapon>(r.gun)) << "and back round to the last";
    // Removing the weapon in hand puts another one in its place, so the hand is not left empty.
    controller->RemoveWeaponFromList(r.gun);
    EXPECT_EQ(controller->CurrentWeapon(), Ref<Weapon>(r.knife));
    EXPECT_EQ(controller->Weapons.size(), 2u);
    EXPECT_EQ(controller->GetWeapon("Empty gun"), Ref<Weapon>(r.emptyGun));
    // An unknown name gives a weapon and not null. The knife is both the first in the roster and
    // the one in hand at this point.
    EXPECT_EQ(controller->GetWeapon("Bazooka"), Ref<Weapon>(r.knife));

    controller->Weapons = {r.knife};
    EXPECT_FALSE(controller->ActivateWeaponByType(Game::Weapons::WeaponArchetype::Melee))
        << "a single weapon is not switched";
}

TEST_F(WeaponController, AttackRequestsAreRecordedOnlyWithAWeaponInHand) {
    const Roster r = MakeRoster();
    const Ref<Controller>& controller = r.controller;
    // Nothing is in hand yet, so this request is dropped and the method stays None.
    controller->Attack();
    EXPECT_EQ(controller->AttackParameters().AttackMethod, Game::Weapons::AttackMethod::None);
    controller->ActivateWeaponByType(Game::Weapons::WeaponArchetype::Melee);
    controller->Attack(Vector3::forward());
    EXPECT_EQ(controller->AttackParameters().AttackMethod, Game::Weapons::AttackMethod::AttackByDirection);
    controller->Attack();
    EXPECT_EQ(controller->AttackParameters().AttackMethod, Game::Weapons::AttackMethod::Attack);
    EXPECT_EQ(controller->AttackParameters().Direction, Vector3::forward()) << "the last direction stays";
}

TEST_F(WeaponController, GettingUpReloadsAnEmptyGunInHandAtOnce) {
    const Roster r = MakeRoster();
    r.emptyGun->AmmoCartridgeCapacity = 8;
    r.controller->Weapons = {r.emptyGun};
    // Taken by index, because a choice by kind would pass over a gun without ammunition.
    r.controller->GetWeapon(0);
    // The spare rounds come only after the gun is in hand, so it is CheckReloadOnWakeUp that loads
    // them. The cartridge has room for 8, so all 4 move over and none are left.
    r.emptyGun->AmmoOutOfCartridgeCount = 4;
    r.controller->CheckReloadOnWakeUp();
    EXPECT_EQ(r.emptyGun->ammoInCartridgeCount, 4);
    EXPECT_EQ(r.emptyGun->AmmoOutOfCartridgeCount, 0);
}

TEST_F(WeaponController, AHitReportedByAGunIsAppliedThroughTheControllerAtItsDamageLessTheReducedDefence) {
    const auto body = MakeBody("Body", Faction::Player);
    const auto controller = Arm(*body);
    controller->EquipWeapon(*GunItem("Pistol", 11, [](Ranged& gun) { gun.Damage = 10.0f; }), 3, false);
    const Ref<Weapon> gun = controller->CurrentWeapon();
    gun->DefenceIgnorence = 0.3f;
    struct Case {
        float defence;
        float loss;
    };
    // The gun's 0.3 is taken off the victim's defence first: 0.5 - 0.3 = 0.2 leaves 10 * (1 - 0.2)
    // = 8. For 0.2 the difference would be negative and counts as zero, so the loss is the full 10
    // and not 11.
    for (const Case c : {Case{0.5f, 8.0f}, Case{0.2f, 10.0f}}) {
        const auto victim = MakeBody("Victim", Faction::Gang);
        victim->Defence.SetValue(DamageType::Bullet, c.defence);
        // The event is raised by hand, as a gun reports a hit, so aiming plays no part and only
        // the controller's handling of the damage is measured.
        gun->InflictDamageEvent.Invoke(gun, body, victim, Vector3::zero(), Vector3::forward(),
                                       gun->DefenceIgnorence);
        EXPECT_FLOAT_EQ(victim->Health.Max - victim->Health.Current, c.loss) << c.defence;
    }
}

TEST_F(WeaponController, TheFlashGoesOutOnTheFirstFrameAfterItsDuration) {
    const auto object = GameObject::Create("WeaponManager");
    // Inactive until the light is assigned, so the manager finds it on activation and turns it
    // down to 0.
    object->SetActive(false);
    const auto manager = object->AddComponent<WeaponManager>();
    manager->FlashLight = GameObject::Create("Flash", engine::MakeRef(object->transform()))
                              ->AddComponent<engine::render::Light>();
    object->SetActive(true);
    EXPECT_EQ(manager->FlashLight->intensity, 0.0f);

    const auto muzzle = GameObject::Create("Muzzle");
    manager->StartShootSFX(engine::MakeRef(muzzle->transform()), Game::Weapons::ShotSFXType::Gun);
    EXPECT_EQ(manager->FlashLight->intensity, 1.0f);
    // The manager's single light is moved under the muzzle that fired.
    EXPECT_EQ(&manager->FlashLight->transform().parent()->gameObject(), muzzle.Get());
    // The flash is still lit after 0.04 + 0.04 = 0.08 s and out after the third step, at 0.12 s.
    engine.Step(0.04f);
    engine.Step(0.04f);
    EXPECT_TRUE(manager->IsFlashing());
    engine.Step(0.04f);
    EXPECT_FALSE(manager->IsFlashing());
    EXPECT_EQ(manager->FlashLight->intensity, 0.0f);
}

}  // namespace
