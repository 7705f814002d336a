/*
 * Checks how guns share one stock of ammunition, and when that stock reaches the saved profile.
 * Three amounts are kept apart: the rounds in the gun's cartridge, the container's count in
 * memory, and the stored value that Stored() reads. Shots lower the first, a reload moves rounds
 * from the second to the first, and a purchase changes the third and reloads the second from it. A
 * gun with an energy cost in the default player's hands also writes the stock back after a reload.
 * Guns with no matching container, and those of NPCs, use their own reserve.
 */
#include "game/weapons/ammo/JointAmmoContainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/save/BaseProfile.h"
#include "game/progression/ammo/AmmoManager.h"
#include "game/progression/shop/GameItemAmmo.h"
#include "game/progression/shop/GameItemWeapon.h"
#include "game/progression/shop/ShopManager.h"
#include "game/weapons/ammo/EnergyAmmoContainer.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "tests/game/character/player/PlayerFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::Shop::GameItemAmmo;
using Game::Shop::ShopManager;
using Game::Weapons::AmmoTypes;
using Game::Weapons::EnergyAmmoContainer;
using Game::Weapons::RangedWeapon;
using Container = Game::Weapons::JointAmmoContainer;

constexpr int kAmmoId = 501;

// The robot as the default player body, an ammunition manager with a 9 mm stock of 12 in the store (packs
// of 30), and a 9 mm gun the test configures, taken in hand from slot 2.
class JointAmmoContainer : public game_test::PlayerFixture {
protected:
    JointAmmoContainer() {
        AddGround(0.0f);
        // The amount is stored before the manager exists, as the container takes its starting
        // count from the store.
        ShopManager::SetBIValue(kAmmoId, 12);
        item = GameObject::Create("mm9Ammo")->AddComponent<GameItemAmmo>();
        item->ID = kAmmoId;
        item->AmmoType = AmmoTypes::mm9;
        item->ShopVariables.PerStackAmount = 30;
        // Needs the item, which AddManager hands to the container.
        stock = AddManager();
        body = AddPlayer(content::kPlayerRobotTemplate, Vector3::zero());
        const auto hud = engine::ui::RectTransform::Create("Hud");
        body->WeaponController()->AmmoText =
            engine::ui::DefaultControls::CreateText(engine::MakeRef(hud->transform()), "AmmoText", "", 20);
    }

    // A manager with a 9 mm container of the item under it.
    Ref<Container> AddManager() {
        const auto manager = GameObject::Create("AmmoManager");
        manager->AddComponent<AmmoManager>();
        const auto object = GameObject::Create("mm9", engine::MakeRef(manager->transform()));
        const auto container = object->AddComponent<Container>();
        container->GameItemAmmo = item;
        return container;
    }

    // Puts a new gun into slot 2 and returns the one in hand, not its template. The optional
    // callback changes the template before it is equipped, so the gun in hand starts with those
    // values.
    Ref<RangedWeapon> Hold(const std::function<void(RangedWeapon&)>& setUp = {}) {
        // The counter gives each gun its own template name and item ID, TestGun1 with 601 first,
        // so a second Hold in one test does not meet the first one's registration.
        const std::string name = "TestGun" + std::to_string(++guns);
        engine::Templates::Register(name, [name] {
            const auto object = GameObject::Create(name);
            GameObject::Create("Muzzle", engine::MakeRef(object->transform()));
            const auto gun = object->AddComponent<RangedWeapon>();
            gun->Type = Game::Weapons::WeaponTypes::Bullet;
            gun->AmmoType = AmmoTypes::mm9;
            gun->AttackDelay = 0.05f;
            gun->RechargeDelay = 0.2f;
            gun->AmmoCartridgeCapacity = 5;
            gun->ammoInCartridgeCount = 5;
            gun->AmmoOutOfCartridgeCount = 100;
            return object;
        });
        const auto gun = engine::Templates::Get(name)->GetComponent<RangedWeapon>();
        if (setUp)
            setUp(*gun);
        const auto weaponItem = GameObject::Create(name + "Item")->AddComponent<Game::Shop::GameItemWeapon>();
        weaponItem->ID = 600 + guns;
        weaponItem->Weapon = gun;
        body->WeaponController()->EquipWeapon(*weaponItem, 2, false);
        return body->WeaponController()->CurrentWeapon().As<RangedWeapon>();
    }

    // The 0.1 s after a shot outlasts the 0.05 s attack delay, so the next one is not refused for
    // coming too early.
    void Shoot(int shots) {
        for (int i = 0; i < shots; ++i) {
            body->WeaponController()->Attack(Vector3::forward());
            body->WeaponController()->AttackWithWeapon();
            Seconds(0.1f);
        }
    }

    // Reads the saved array itself and not the container, which shows whether a change really
    // reached the store. The ammunition is the first item stored, hence index 0.
    static int32_t Stored() { return BaseProfile::ResolveArray<int32_t>("BoughtItemsValues").at(0); }

    Ref<GameItemAmmo> item;
    Ref<Container> stock;
    Ref<Player> body;
    int guns = 0;
};

TEST_F(JointAmmoContainer, ShotsAndReloadsLowerTheSharedStockInMemoryOnlyAndAPurchaseStoresAndReloadsIt) {
    const Ref<RangedWeapon> gun = Hold();
    ASSERT_EQ(gun->AmmoContainer, stock) << "a player's gun takes the stock of its kind";
    EXPECT_EQ(stock->AmmoCount(), 12) << "loaded from the stored amount";
    EXPECT_EQ(gun->AmmoCountText(), "5 / 12");

    // Five shots empty the cartridge and the sixth spends nothing. The reload then takes 5 of the
    // 12, leaving 7 in the stock.
    Shoot(6);
    Seconds(0.4f);
    EXPECT_EQ(gun->ammoInCartridgeCount, 5) << "the empty cartridge reloaded from the shared stock";
    EXPECT_EQ(stock->AmmoCount(), 7);
    // Two shots leave 3 in the cartridge, so the reload takes just the missing 2 and the stock
    // goes from 7 to 5.
    Shoot(2);
    gun->RechargeCall();
    Seconds(0.4f);
    EXPECT_EQ(stock->AmmoCount(), 5);
    EXPECT_EQ(body->WeaponController()->AmmoText->text(), "5 / 5") << "the counter shows the shared stock";
    EXPECT_EQ(gun->AmmoOutOfCartridgeCount, 100) << "the gun's own stock is not touched";
    EXPECT_EQ(Stored(), 12) << "nothing of that reached the store";

    // The pack of 30 is added to the stored 12, not to the 5 left in memory, which gives 42.
    ShopManager::Give(*item, true);
    EXPECT_EQ(Stored(), 42) << "a purchase adds a pack to the stored amount";
    EXPECT_EQ(stock->AmmoCount(), 42) << "and the stock is reloaded from it, losing what memory held apart";
    EXPECT_EQ(body->WeaponController()->AmmoText->text(), "5 / 42");

    // Shots alone leave the stock at 42; the reload after them takes the 3 spent rounds and leaves
    // 39.
    Shoot(3);
    EXPECT_EQ(stock->AmmoCount(), 42);
    gun->RechargeCall();
    Seconds(0.4f);
    EXPECT_EQ(stock->AmmoCount(), 39);
    // The next start of the game: a fresh process reads the store, and a new manager loads its stocks.
    Restart();
    ShopManager::LoadBI();
    const Ref<Container> next = AddManager();
    EXPECT_EQ(AmmoManager::Instance()->GetContainer(AmmoTypes::mm9), stock) << "the first manager is kept";
    // Called on the container directly, since the first manager stays the instance and the new one
    // is not reached through it.
    next->UpdateAmmo();
    EXPECT_EQ(next->AmmoCount(), 42) << "the stored amount, not what memory held";
}

TEST_F(JointAmmoContainer, OnlyTheDefaultPlayersStaminaGunsStoreTheirStockAfterAReload) {
    struct Case {
        const char* what;
        float energyCost;
        int32_t stored;
    };
    const Case cases[] = {
        {"a conventional gun stores nothing", 0.0f, 12},
        {"a gun with an energy cost stores its stock after a reload", 5.0f, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The turn before has lowered the stock and may have stored it, so both the store and the
        // container are set back to 12.
        ShopManager::SetBIValue(kAmmoId, 12);
        stock->UpdateAmmo();
        const Ref<RangedWeapon> gun = Hold([&](RangedWeapon& g) { g.EnergyCost = c.energyCost; });
        // Emptied by hand so that the reload takes a full 5, and 12 becomes 7 in both cases.
        gun->ammoInCartridgeCount = 0;
        gun->RechargeCall();
        Seconds(0.4f);
        EXPECT_EQ(stock->AmmoCount(), 7);
        EXPECT_EQ(Stored(), c.stored);
    }
    {
        SCOPED_TRACE("a discharge gives the cartridge back and stores it");
        // Still the gun of the last case, the one with an energy cost.
        const Ref<RangedWeapon> gun = body->WeaponController()->CurrentWeapon().As<RangedWeapon>();
        // The 4 rounds go back to the 7 in stock, which makes 11.
        gun->ammoInCartridgeCount = 4;
        gun->Discharge();
        EXPECT_EQ(stock->AmmoCount(), 11);
        EXPECT_EQ(Stored(), 11);
    }
    {
        SCOPED_TRACE("an NPC's gun draws on its own stock");
        const auto npc = DamageFixture::MakeBody("Npc", Faction::Gang);
        const auto object = GameObject::Create("NpcGun", engine::MakeRef(npc->transform()));
        const auto gun = object->AddComponent<RangedWeapon>();
        gun->AmmoType = AmmoTypes::mm9;
        gun->ammoInCartridgeCount = 0;
        gun->AmmoOutOfCartridgeCount = 3;
        // With the same energy cost as the player's gun, it differs in who holds it, and that
        // alone must keep it from the shared stock and the store.
        gun->EnergyCost = 5.0f;
        gun->Init();
        EXPECT_FALSE(gun->AmmoContainer);
        // Init draws one round from the gun's own 3, as its cartridge is empty.
        EXPECT_EQ(gun->AmmoOutOfCartridgeCount, 2);
        EXPECT_EQ(stock->AmmoCount(), 11);
        EXPECT_EQ(Stored(), 11);
    }
}

TEST_F(JointAmmoContainer, APackAddsToTheStockInMemoryAndAKindWithoutStockDrawsOnTheGunsOwn) {
    Hold();
    // One pack of 30 joins the 12 in memory, while the stored amount stays 12.
    AmmoManager::Instance()->AddAmmo(AmmoTypes::mm9);
    EXPECT_EQ(stock->AmmoCount(), 42);
    EXPECT_EQ(body->WeaponController()->AmmoText->text(), "5 / 42") << "the counter of the gun in hand";
    EXPECT_EQ(Stored(), 12);
    // Neither kind has a container here, so both calls must pass without changing the 9 mm stock.
    AmmoManager::Instance()->AddAmmo(AmmoTypes::None);
    AmmoManager::Instance()->AddAmmo(AmmoTypes::cal12);
    EXPECT_EQ(stock->AmmoCount(), 42);

    const Ref<RangedWeapon> shotgun = Hold([](RangedWeapon& g) { g.AmmoType = AmmoTypes::cal12; });
    EXPECT_FALSE(shotgun->AmmoContainer);
    EXPECT_EQ(shotgun->AmmoCountText(), "5 / 100");
}

TEST_F(JointAmmoContainer, AnEnergyStockReportsTheStaminaOfWhicheverBodyIsThePlayerNow) {
    const auto object = GameObject::Create("Battery");
    const auto energy = object->AddComponent<EnergyAmmoContainer>();
    energy->ammoCount = 50;
    EXPECT_EQ(energy->AmmoCount(), 50) << "not the player's: its own count";
    energy->IsPlayer = true;
    // The fraction is dropped, not rounded: 7.9 reads as 7 and, further down, 64.5 as 64.
    body->stats.stamina.Current = 7.9f;
    EXPECT_EQ(energy->AmmoCount(), 7);
    energy->SetAmmoCount(3);
    EXPECT_EQ(energy->AmmoCount(), 7) << "a write changes memory, the read stays the stamina";

    // The container must ask for the current player at each read; had it kept the first body, it
    // would go on reporting 7.
    manager->SwitchPlayer(engine::Templates::Get(content::kPlayerHumanoidTemplate));
    ASSERT_NE(manager->Player, body);
    manager->Player->stats.stamina.Current = 64.5f;
    EXPECT_EQ(energy->AmmoCount(), 64) << "the new body's stamina";
}

}  // namespace
