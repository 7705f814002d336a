#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "game/progression/shop/GameItemWeapon.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/melee/MeleeWeapon.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "tests/game/character/body/BodyFixture.h"

namespace game_test {

// Bodies armed through a weapon controller, on the game's layers, with the factions in the scene. The
// player body of the damage fixture stands at the origin facing +Z.
class WeaponFixture : public BodyFixture {
protected:
    using Controller = Game::Weapons::WeaponController;
    using Melee = Game::Weapons::MeleeWeapon;
    using Ranged = Game::Weapons::RangedWeapon;
    using SlotType = Game::Weapons::WeaponSlotTypes;

    WeaponFixture() { MakeFactions(); }

    // A gun template of that name (registered once per process) and its item.
    engine::Ref<Game::Shop::GameItemWeapon> GunItem(const std::string& name, int id,
                                                    const std::function<void(Ranged&)>& setUp = {}) {
        const std::string templateName = "Test" + name;
        if (!engine::Templates::IsRegistered(templateName)) {
            engine::Templates::Register(templateName, [name] {
                const auto object = engine::GameObject::Create(name);
                engine::GameObject::Create("Muzzle", engine::MakeRef(object->transform()));
                object->AddComponent<Ranged>()->Name = name;
                return object;
            });
        }
        const auto gun = engine::Templates::Get(templateName)->GetComponent<Ranged>();
        if (setUp)
            setUp(*gun);
        const auto item =
            engine::GameObject::Create(name + "Item")->AddComponent<Game::Shop::GameItemWeapon>();
        item->ID = id;
        item->Weapon = gun;
        return item;
    }

    // The controller on `body` with the fists in slot 0, a melee slot 1 and slots of the given types after.
    engine::Ref<Controller> Arm(HitEntity& body, std::initializer_list<SlotType> more = {
                                                     SlotType::Main, SlotType::Additional, SlotType::Heavy}) {
        const auto controller = body.gameObject().AddComponent<Controller>();
        const auto fistsObject = engine::GameObject::Create("Fists", engine::MakeRef(body.transform()));
        const auto fists = fistsObject->AddComponent<Melee>();
        fists->WeaponNameInList = WeaponNameList::Fists;
        controller->WeaponSet.Slots = {{SlotType::None, nullptr, fists}, {SlotType::Melee, nullptr}};
        for (const SlotType type : more)
            controller->WeaponSet.Slots.emplace_back(type, nullptr);
        controller->Initialization();
        return controller;
    }

    // A box body of that side on the character layer.
    engine::Ref<HitEntity> Target(const std::string& name, const engine::Vector3& position, Faction faction,
                                  const engine::Vector3& size = engine::Vector3::one()) {
        const engine::Ref<HitEntity> body = MakeBody(name, faction);
        body->transform().SetPosition(position);
        body->gameObject().SetLayer(engine::LayerMask::NameToLayer("Character"));
        body->gameObject().AddComponent<engine::physics::BoxCollider>()->size = size;
        return body;
    }
};

}  // namespace game_test
