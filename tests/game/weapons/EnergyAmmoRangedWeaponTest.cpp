/*
 * Checks what a shot of the stamina gun costs and whom. In the player's hands a gun with a cost
 * per shot counts its ammo from the player's stamina, one without a cost spends its cartridge, and
 * an NPC's gun spends neither. The player's guns go through the weapon controller, from a
 * registered template to a shop item to the equipped weapon, while the NPC's gun is built and
 * fired directly.
 */
#include "game/weapons/ranged/EnergyAmmoRangedWeapon.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/progression/shop/GameItemWeapon.h"
#include "game/weapons/controller/WeaponController.h"
#include "tests/game/character/player/PlayerFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Laser = Game::Weapons::EnergyAmmoRangedWeapon;
using State = Game::Character::CharacterController::RangedAttackState;

// The robot with a stamina gun of the test's cost per shot in hand (a cartridge of 4 for other uses).
class EnergyAmmoRangedWeapon : public game_test::PlayerFixture {
protected:
    EnergyAmmoRangedWeapon() {
        AddGround(0.0f);
        body = AddPlayer(content::kPlayerRobotTemplate, Vector3::zero());
    }

    // Puts a new gun into the player's hand and returns the one the controller holds, not the
    // template's, so that the tests read the gun that really fires.
    Ref<Laser> Hold(float energyPerShot) {
        // The counter gives each gun its own template name and item ID (701 for the first), so a
        // second call cannot meet the first one's entries.
        const std::string name = "TestLaser" + std::to_string(++guns);
        // Name and cost are captured by value because the registered function can outlive this
        // call.
        engine::Templates::Register(name, [name, energyPerShot] {
            const auto object = GameObject::Create(name);
            GameObject::Create("Muzzle", engine::MakeRef(object->transform()));
            const auto gun = object->AddComponent<Laser>();
            gun->Type = Game::Weapons::WeaponTypes::Energy;
            gun->EnergyPerShot = energyPerShot;
            gun->AttackDelay = 0.05f;
            gun->AmmoCartridgeCapacity = 4;
            gun->ammoInCartridgeCount = 4;
            gun->AmmoOutOfCartridgeCount = 0;
            return object;
        });
        const auto item = GameObject::Create(name + "Item")->AddComponent<Game::Shop::GameItemWeapon>();
        item->ID = 700 + guns;
        item->Weapon = engine::Templates::Get(name)->GetComponent<Laser>();
        body->WeaponController()->EquipWeapon(*item, 3, false);
        return body->WeaponController()->CurrentWeapon().As<Laser>();
    }

    // One shot request carried out, then a little more than the cooldown.
    void Fire() {
        body->WeaponController()->Attack(Vector3::forward());
        body->WeaponController()->AttackWithWeapon();
        Seconds(0.1f);
    }

    // Returns a reference, so the tests both read the player's stamina and set it through this.
    float& Stamina() const { return body->stats.stamina.Current; }

    Ref<Player> body;
    int guns = 0;
};

TEST_F(EnergyAmmoRangedWeapon, APlayersShotsAreTheStaminaItPaysForAndAtZeroItWaitsWithoutReloading) {
    const Ref<Laser> laser = Hold(2.0f);
    // With regeneration off, shots are the only thing that changes the stamina, and the sums below
    // stay exact.
    body->stats.stamina.RegenPerSecond = 0.0f;
    // 7.9 / 2 = 3.95, and only whole shots count: 3. They leave 5.9, 3.9 and then 1.9, which no
    // longer pays for a fourth.
    Stamina() = 7.9f;
    EXPECT_EQ(laser->AmmoInCartridgeCount(), 3);
    EXPECT_EQ(laser->AmmoCount(), 3);
    EXPECT_EQ(laser->AmmoCountText(), "3");
    for (int shot = 1; shot <= 3; ++shot) {
        Fire();
        EXPECT_NEAR(Stamina(), 7.9f - 2.0f * static_cast<float>(shot), 1e-4f) << shot;
    }
    EXPECT_EQ(laser->AmmoCountText(), "0");
    for (int i = 0; i < 5; ++i) {
        Fire();
        EXPECT_EQ(laser->GetRangedAttackState(), State::Idle);
    }
    EXPECT_NEAR(Stamina(), 1.9f, 1e-4f) << "nothing more is spent";
    EXPECT_FALSE(laser->IsRecharging) << "and no reload starts";
    // The field is the real cartridge; the method of nearly the same name gave the shots that the
    // stamina allows.
    EXPECT_EQ(laser->ammoInCartridgeCount, 4) << "the cartridge is not what a player's shots spend";
    Stamina() = 0.0f;
    EXPECT_EQ(laser->GetRangedAttackState(), State::Idle);
    // Exactly one shot's cost is enough: the limit itself still fires.
    Stamina() = 2.0f;
    EXPECT_EQ(laser->GetRangedAttackState(), State::Shoot) << "a shot's worth fires again";
}

TEST_F(EnergyAmmoRangedWeapon, WithoutACostPerShotThePlayersCartridgeCountsAndIsSpent) {
    // A cost of zero gives no number of shots to work out from stamina, so the cartridge counts: 4
    // less two shots is 2.
    const Ref<Laser> laser = Hold(0.0f);
    Stamina() = 50.0f;
    EXPECT_EQ(laser->AmmoCountText(), "4");
    Fire();
    Fire();
    EXPECT_EQ(laser->AmmoInCartridgeCount(), 2);
    EXPECT_FLOAT_EQ(Stamina(), 50.0f);
}

TEST_F(EnergyAmmoRangedWeapon, AnNpcHoldingOneNeverRunsOut) {
    const auto npc = DamageFixture::MakeBody("Npc", Faction::Gang);
    const auto object = GameObject::Create("NpcLaser", engine::MakeRef(npc->transform()));
    GameObject::Create("Muzzle", engine::MakeRef(object->transform()));
    const auto laser = object->AddComponent<Laser>();
    laser->EnergyPerShot = 10.0f;
    laser->AttackDelay = 0.05f;
    // Two rounds against twenty shots, so a gun that spent its cartridge would stop early.
    laser->ammoInCartridgeCount = 2;
    laser->Init();
    const float stamina = Stamina();
    int shots = 0;
    laser->PerformAttackEvent.Add([&](Ref<Game::Weapons::Weapon>) { ++shots; });
    for (int i = 0; i < 20; ++i) {
        laser->Attack(Ref<HitEntity>(npc), Vector3::forward());
        // Twice the attack delay, so each of the twenty requests finds the gun ready.
        Seconds(0.1f);
    }
    EXPECT_EQ(shots, 20);
    EXPECT_EQ(laser->AmmoInCartridgeCount(), 2);
    EXPECT_EQ(laser->GetRangedAttackState(), State::Shoot);
    EXPECT_FLOAT_EQ(Stamina(), stamina) << "the player's stamina pays for nobody else";
    // The cartridge still holds its 2, and 2 + 3 = 5.
    laser->ChangeAmmo(3);
    EXPECT_EQ(laser->AmmoInCartridgeCount(), 5) << "a positive change fills the cartridge";
}

}  // namespace
