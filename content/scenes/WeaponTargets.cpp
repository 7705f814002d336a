#include "content/scenes/WeaponTargets.h"

#include <memory>

#include "content/settings/Layers.h"
#include "content/templates/Ragdolls.h"
#include "content/templates/SpecialWeapons.h"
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
#include "game/progression/items/ItemsManager.h"
#include "game/progression/shop/GameItemWeapon.h"
#include "game/progression/shop/StartLoadout.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/melee/MeleeWeapon.h"
#include "game/weapons/ranged/RangedWeapon.h"

namespace content {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;

namespace {

void AddTargetHumanoid() {
    const Ref<GameObject> body =
        engine::Object::Instantiate(engine::Templates::Get(kHumanoidTemplate), Vector3(0.0f, 0.0f, 20.0f),
                                    Quaternion::Euler(0.0f, 180.0f, 0.0f));
    body->SetName("TargetHumanoid");
    const auto human = body->GetComponent<Game::Character::CharacterController::Human>();
    human->Faction = ::Faction::Gang;
    human->Initialization(true);
}

void AddTargetBox() {
    const Ref<GameObject> box = GameObject::Create("TargetBox");
    box->SetLayer(layers::SmallDynamic);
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
    status->Initialization(true);
}

Ref<Game::Shop::GameItemWeapon> AddItem(const Ref<GameObject>& catalogue, const char* name, int id,
                                        const Ref<Game::Weapons::Weapon>& weapon) {
    const Ref<GameObject> object = GameObject::Create(name, engine::MakeRef(catalogue->transform()));
    const auto item = object->AddComponent<Game::Shop::GameItemWeapon>();
    item->ID = id;
    item->Weapon = weapon;
    return item;
}

}  // namespace

void AddPlayerWeapons(Game::Weapons::WeaponController& weapons) {
    // Inactive while it is filled: the catalogue reads its items when it wakes.
    const Ref<GameObject> catalogue = GameObject::Create("Items");
    catalogue->SetActive(false);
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
    const auto fireEyes =
        AddItem(catalogue, "FireEyesItem", kFireEyesItemId,
                engine::Templates::Get(kFireEyesTemplate)->GetComponent<Game::Weapons::RangedWeapon>());
    catalogue->AddComponent<Game::Items::ItemsManager>();
    catalogue->SetActive(true);

    const auto start = catalogue->AddComponent<Game::Shop::StartLoadout>();
    start->WeaponController = engine::Ref<Game::Weapons::WeaponController>(&weapons);
    start->Weapons = {{1, bat}, {2, pistol}, {3, laser}, {4, minigun}, {8, fireEyes}};
}

void AddWeaponTargets() {
    AddTargetHumanoid();
    AddTargetBox();
    engine::Object::Instantiate(engine::Templates::Get(kWeaponManagerTemplate));
}

}  // namespace content
