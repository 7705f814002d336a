/*
 * Checks how a weapon controller picks, switches and removes the weapons in its list, records
 * attack requests and reloads on getting up. The fixture hangs a knife, an empty gun and a loaded
 * gun under one body and lists them in that order, which the tests rely on. No weapon is in hand
 * at first, so a test has to activate one before it can expect an attack to be recorded. The
 * checks follow the calls directly, without stepping the engine.
 */
#include "game/weapons/controller/WeaponController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/weapons/melee/MeleeWeapon.h"
#include "game/weapons/ranged/RangedWeapon.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using Game::Weapons::MeleeWeapon;
using Game::Weapons::RangedWeapon;
using Game::Weapons::Weapon;
using Game::Weapons::WeaponArchetype;

class WeaponController : public testing::Test {
protected:
    WeaponController() {
        const auto body = GameObject::Create("Body");
        controller = body->AddComponent<Game::Weapons::WeaponController>();
        knife = Add<MeleeWeapon>("Knife");
        emptyGun = Add<RangedWeapon>("Empty gun");
        gun = Add<RangedWeapon>("Gun");
        gun->ammoInCartridgeCount = 3;
        // The empty gun stands before the loaded one, so a search by kind that ignored ammunition
        // would stop at the wrong gun.
        controller->Weapons = {knife, emptyGun, gun};
    }

    template <class T>
    Ref<T> Add(const std::string& name) {
        // Each weapon gets its own object below the controller's, so it can be shown or hidden
        // without touching the body.
        return GameObject::Create(name, Ref<Transform>(controller->transform()))->AddComponent<T>();
    }

    engine::Engine engine;
    Ref<Game::Weapons::WeaponController> controller;
    Ref<MeleeWeapon> knife;
    Ref<RangedWeapon> emptyGun;
    Ref<RangedWeapon> gun;
};

TEST_F(WeaponController, ARosterPutsTheFirstWeaponOfAKindInHandAGunOnlyWhenLoaded) {
    EXPECT_TRUE(controller->ActivateWeaponByType(WeaponArchetype::Ranged));
    EXPECT_EQ(controller->CurrentWeapon(), Ref<Weapon>(gun));
    EXPECT_TRUE(gun->gameObject().activeSelf());
    // No grenade is listed, so the request fails and the gun stays in hand for the switch that
    // follows.
    EXPECT_FALSE(controller->ActivateWeaponByType(WeaponArchetype::Grenade));
    controller->SwitchWeapon(true);
    EXPECT_EQ(controller->CurrentWeapon(), Ref<Weapon>(knife)) << "wraps round to the first";
    EXPECT_FALSE(gun->gameObject().activeSelf()) << "the weapon put away is hidden";
    controller->SwitchWeapon(false);
    EXPECT_EQ(controller->CurrentWeapon(), Ref<Weapon>(gun)) << "and back round to the last";
    // Removing the weapon in hand must also choose another, or the controller would go on holding
    // one that has left its list.
    controller->RemoveWeaponFromList(gun);
    EXPECT_EQ(controller->CurrentWeapon(), Ref<Weapon>(knife));
    EXPECT_EQ(controller->Weapons.size(), 2u);
    EXPECT_EQ(controller->GetWeapon("Empty gun"), Ref<Weapon>(emptyGun));
    // An unknown name gives the knife, here both the first in the list and the one in hand, and
    // not an empty reference.
    EXPECT_EQ(controller->GetWeapon("Bazooka"), Ref<Weapon>(knife));

    controller->Weapons = {knife};
    EXPECT_FALSE(controller->ActivateWeaponByType(WeaponArchetype::Melee))
        << "a single weapon is not switched";
}

TEST_F(WeaponController, AttackRequestsAreRecordedOnlyWithAWeaponInHand) {
    // Nothing has been activated yet, so the request is dropped and the method stays None.
    controller->Attack();
    EXPECT_EQ(controller->AttackParameters().Method, Game::Weapons::AttackMethod::None);
    controller->ActivateWeaponByType(WeaponArchetype::Melee);
    controller->Attack(engine::Vector3::forward());
    EXPECT_EQ(controller->AttackParameters().Method, Game::Weapons::AttackMethod::AttackByDirection);
    controller->Attack();
    EXPECT_EQ(controller->AttackParameters().Method, Game::Weapons::AttackMethod::Attack);
    EXPECT_EQ(controller->AttackParameters().Direction, engine::Vector3::forward())
        << "the last direction stays";
}

TEST_F(WeaponController, GettingUpReloadsAnEmptyGunInHandAtOnce) {
    // The cartridge starts empty with four rounds in reserve. The reload moves all four, leaving
    // none outside, and needs no time to pass.
    emptyGun->AmmoOutOfCartridgeCount = 4;
    controller->Weapons = {emptyGun};
    controller->InitWeapon(0);
    controller->CheckReloadOnWakeUp();
    EXPECT_EQ(emptyGun->ammoInCartridgeCount, 4);
    EXPECT_EQ(emptyGun->AmmoOutOfCartridgeCount, 0);
}

}  // namespace
