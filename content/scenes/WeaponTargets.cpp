/*
 * Furnishes the test ground for fighting: two targets to hit, and the catalogue of items from
 * which the player is armed. AddPlayerWeapons creates the items under one catalogue object,
 * linking each weapon item to a weapon component of a template, then makes the ammunition stocks
 * and hands the same item references to the start loadout. The order matters, since the catalogue
 * has to be complete before it is activated. Nothing here registers templates, so the ones it
 * looks up must be registered before these functions run.
 */
#include "content/scenes/WeaponTargets.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/settings/Layers.h"
#include "content/templates/Ragdolls.h"
#include "content/templates/SpecialWeapons.h"
#include "content/templates/Vehicles.h"
#include "content/templates/Weapons.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "game/character/body/Human.h"
#include "game/character/damage/HitEntity.h"
#include "game/progression/ammo/AmmoManager.h"
#include "game/character/abilities/SuperKick.h"
#include "game/progression/items/GameItemSuperKick.h"
#include "game/progression/items/ItemsManager.h"
#include "game/progression/shop/GameItemAmmo.h"
#include "game/progression/shop/GameItemWeapon.h"
#include "game/progression/shop/StartLoadout.h"
#include "game/weapons/ammo/EnergyAmmoContainer.h"
#include "game/weapons/ammo/JointAmmoContainer.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/melee/MeleeWeapon.h"
#include "game/weapons/ranged/RangedWeapon.h"

namespace content {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;

namespace {

// The body comes from the humanoid template; the half turn makes it look along -Z, back at the
// start point.
void AddTargetHumanoid() {
    const Ref<GameObject> body =
        engine::Object::Instantiate(engine::Templates::Get(kHumanoidTemplate), Vector3(0.0f, 0.0f, 20.0f),
                                    Quaternion::Euler(0.0f, 180.0f, 0.0f));
    body->SetName("TargetHumanoid");
    const auto human = body->GetComponent<Game::Character::CharacterController::Human>();
    // The side is chosen before Initialization, so the body is initialized as a gang member.
    human->Faction = ::Faction::Gang;
    human->Initialization(true);
}

// Makes a loose 30 kg crate that can be shoved as well as damaged: the rigidbody gives it motion,
// the HitEntity its reaction to hits.
void AddTargetBox() {
    const Ref<GameObject> box = GameObject::Create("TargetBox");
    box->SetLayer(layers::SmallDynamic);
    // The cube is centred on its origin, so half its 1 m height puts it on the ground.
    box->transform().SetPosition(Vector3(3.0f, 0.5f, 20.0f));
    box->AddComponent<engine::render::MeshFilter>(
        engine::render::PrimitiveMesh::Get(engine::render::PrimitiveType::Cube));
    const auto material = std::make_shared<engine::render::Material>("Diffuse");
    material->SetColor(engine::Color(0.8f, 0.45f, 0.15f, 1.0f));
    box->AddComponent<engine::render::MeshRenderer>(material);
    const auto collider = box->AddComponent<engine::physics::BoxCollider>();
    box->AddComponent<engine::physics::Rigidbody>()->mass = 30.0f;
    const auto status = box->AddComponent<HitEntity>();
    status->MainCollider = collider;
    status->HitEffect = ::HitEffectType::Sparks;
    status->Faction = ::Faction::Civilian;
    // Comes last, once the collider, the hit effect and the side are in place.
    status->Initialization(true);
}

// Each item gets its own child object of the catalogue. The weapon is the template's component,
// not a copy in the player's hand, so changing it through the item would change the template.
Ref<Game::Shop::GameItemWeapon> AddItem(const Ref<GameObject>& catalogue, const char* name, int id,
                                        const Ref<Game::Weapons::Weapon>& weapon) {
    const Ref<GameObject> object = GameObject::Create(name, engine::MakeRef(catalogue->transform()));
    const auto item = object->AddComponent<Game::Shop::GameItemWeapon>();
    item->ID = id;
    item->Weapon = weapon;
    return item;
}

// The object's name is built from the ammunition's own name, and the pack size goes in as the
// item's amount per stack.
Ref<Game::Shop::GameItemAmmo> AddAmmoItem(const Ref<GameObject>& catalogue, Game::Weapons::AmmoTypes type,
                                          int id, int32_t pack) {
    const std::string name = std::string(Game::Weapons::NameOf(type)) + "Ammo";
    const Ref<GameObject> object = GameObject::Create(name, engine::MakeRef(catalogue->transform()));
    const auto item = object->AddComponent<Game::Shop::GameItemAmmo>();
    item->ID = id;
    item->AmmoType = type;
    item->ShopVariables.PerStackAmount = pack;
    return item;
}

// The shared stocks under the ammunition manager, one per item; the laser's kind reports the stamina.
void AddAmmoStocks(const std::vector<Ref<Game::Shop::GameItemAmmo>>& items) {
    const Ref<GameObject> manager = GameObject::Create("AmmoManager");
    // The stocks made below become children of this object, one child per ammunition item.
    manager->AddComponent<AmmoManager>();
    for (const Ref<Game::Shop::GameItemAmmo>& item : items) {
        const Ref<GameObject> object = GameObject::Create(std::string(Game::Weapons::NameOf(item->AmmoType)),
                                                          engine::MakeRef(manager->transform()));
        // Battery is the one kind that gets an energy container; of the four kinds
        // AddPlayerWeapons passes, the other three get an ordinary joint stock.
        if (item->AmmoType == Game::Weapons::AmmoTypes::Battery) {
            const auto container = object->AddComponent<Game::Weapons::EnergyAmmoContainer>();
            container->IsPlayer = true;
            container->GameItemAmmo = item;
        } else {
            object->AddComponent<Game::Weapons::JointAmmoContainer>()->GameItemAmmo = item;
        }
    }
}

// The kick's item shows and hides the button of the body's kick.
Ref<Game::Items::GameItemSuperKick> AddSuperKickItem(const Ref<GameObject>& catalogue,
                                                     const Game::Weapons::WeaponController& weapons) {
    const Ref<GameObject> object = GameObject::Create("SuperKickItem", engine::MakeRef(catalogue->transform()));
    const auto item = object->AddComponent<Game::Items::GameItemSuperKick>();
    item->ID = kSuperKickItemId;
    item->IsActive = true;
    item->ShopVariables.MaxAmount = 1;
    // A body without a kick is allowed: the item is still made and returned, only with no button
    // to show or hide.
    if (const auto kick = weapons.gameObject().GetComponentInChildren<Game::Character::SuperKick>(true))
        item->KickButton = kick->SuperKickButton;
    return item;
}

// The transformer form that scanning a taxi unlocks: given once.
void AddTaxiFormItem(const Ref<GameObject>& catalogue) {
    // Nothing is returned because the start loadout does not include this form; it just has to be
    // present in the catalogue under its identifier.
    const Ref<GameObject> object = GameObject::Create("TaxiFormItem", engine::MakeRef(catalogue->transform()));
    const auto item = object->AddComponent<Game::Shop::GameItem>();
    item->ID = kTaxiFormItemId;
    item->ShopVariables.Name = "Taxi robot";
    item->ShopVariables.MaxAmount = 1;
}

}  // namespace

// The controller must belong to the player's body: the kick is searched for among that object's
// children, and the loadout keeps a reference to the controller.
void AddPlayerWeapons(Game::Weapons::WeaponController& weapons) {
    // Inactive while it is filled: the catalogue reads its items when it wakes.
    const Ref<GameObject> catalogue = GameObject::Create("Items");
    catalogue->SetActive(false);
    // The template's result is used without a null test here and for the weapons below, so each
    // template has to exist and carry the weapon type asked for.
    const auto bat = AddItem(catalogue, "BatItem", kBatItemId,
                             engine::Templates::Get(kBatTemplate)->GetComponent<Game::Weapons::MeleeWeapon>());
    const auto pistol =
        AddItem(catalogue, "PistolItem", kPistolItemId,
                engine::Templates::Get(kPistolTemplate)->GetComponent<Game::Weapons::RangedWeapon>());
    const auto laser =
        AddItem(catalogue, "LaserItem", kLaserItemId,
                engine::Templates::Get(kLaserTemplate)->GetComponent<Game::Weapons::RangedWeapon>());
    const auto minigun =
        AddItem(catalogue, "MinigunItem", kMinigunItemId,
                engine::Templates::Get(kMinigunTemplate)->GetComponent<Game::Weapons::RangedWeapon>());
    const auto shotgun =
        AddItem(catalogue, "ShotgunItem", kShotgunItemId,
                engine::Templates::Get(kShotgunTemplate)->GetComponent<Game::Weapons::RangedWeapon>());
    const auto fireEyes =
        AddItem(catalogue, "FireEyesItem", kFireEyesItemId,
                engine::Templates::Get(kFireEyesTemplate)->GetComponent<Game::Weapons::RangedWeapon>());
    using Game::Weapons::AmmoTypes;
    // The last number is the size of one pack, such as 60 for mm9. The list is used twice, for the
    // stocks and for the loadout, so a kind added here reaches both.
    const std::vector<Ref<Game::Shop::GameItemAmmo>> ammo = {
        AddAmmoItem(catalogue, AmmoTypes::mm9, kMm9AmmoItemId, 60),
        AddAmmoItem(catalogue, AmmoTypes::cal12, kCal12AmmoItemId, 30),
        AddAmmoItem(catalogue, AmmoTypes::mm762, kMm762AmmoItemId, 360),
        AddAmmoItem(catalogue, AmmoTypes::Battery, kBatteryAmmoItemId, 40),
    };
    const auto superKick = AddSuperKickItem(catalogue, weapons);
    AddTaxiFormItem(catalogue);
    // Added after all the items, while the object is still inactive, so that waking it finds the
    // full set. A new item belongs above this line.
    catalogue->AddComponent<Game::Items::ItemsManager>();
    catalogue->SetActive(true);
    AddAmmoStocks(ammo);

    // The catalogue is already active here, so this component may wake before its fields are
    // filled. That works as long as the loadout is read later, on the scene's first frame.
    const auto start = catalogue->AddComponent<Game::Shop::StartLoadout>();
    start->WeaponController = engine::Ref<Game::Weapons::WeaponController>(&weapons);
    // The first number of each pair is the weapon slot, not the item's identifier: the bat, item
    // 1001, goes into slot 1. Slot 0 is left out because it belongs to the fists.
    start->Weapons = {{1, bat}, {2, pistol}, {3, laser}, {4, minigun}, {8, fireEyes}, {9, shotgun}};
    start->Ammo = ammo;
    // Ability slots count from 0, so this is the first active one.
    start->Abilities = {{0, superKick}};
}

void AddWeaponTargets() {
    AddTargetHumanoid();
    AddTargetBox();
    // The result is not kept: the manager simply lives on in the scene.
    engine::Object::Instantiate(engine::Templates::Get(kWeaponManagerTemplate));
}

}  // namespace content
