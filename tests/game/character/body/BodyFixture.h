#pragma once

#include <string>

#include "content/settings/Layers.h"
#include "content/templates/Ragdolls.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/body/Human.h"
#include "game/world/sectors/SectorManager.h"
#include "tests/game/character/damage/DamageFixture.h"

namespace game_test {

// The damage fixture on the game's layers, with pieces of ground and water to stand bodies in.
class BodyFixture : public DamageFixture {
protected:
    BodyFixture() {
        content::layers::SetUpLayers();
        content::RegisterRagdollTemplates();
    }

    // A standing humanoid of the given side, initialised as a pooled body would be.
    static engine::Ref<Game::Character::CharacterController::Human> AddHumanoid(
        const std::string& name, const engine::Vector3& position, Faction faction = Faction::Civilian) {
        const auto object = engine::Object::Instantiate(engine::Templates::Get(content::kHumanoidTemplate),
                                                        position, engine::Quaternion::identity());
        object->SetName(name);
        const auto human = object->GetComponent<Game::Character::CharacterController::Human>();
        human->Faction = faction;
        human->Initialization(true);
        return human;
    }

    // What a vehicle asks every fixed step: whether it stands in an active sector.
    static void AddSectorManager() {
        engine::GameObject::Create("SectorManager")->AddComponent<Game::GlobalComponent::SectorManager>();
    }

    // A static box whose top face is at `top`, centred on (x, z).
    static engine::Ref<engine::GameObject> AddGround(float top, float x = 0.0f, float z = 0.0f,
                                                     const engine::Vector3& size = {40.0f, 1.0f, 40.0f}) {
        const auto ground = engine::GameObject::Create("Ground");
        ground->SetLayer(content::layers::Terrain);
        ground->transform().SetPosition({x, top - size.y * 0.5f, z});
        ground->AddComponent<engine::physics::BoxCollider>()->size = size;
        return ground;
    }

    // A water volume whose origin (and top face) is the surface at `surface`, `depth` deep.
    static engine::Ref<engine::GameObject> AddWater(float surface, float depth, float x = 0.0f,
                                                    float z = 0.0f, const std::string& name = "Water") {
        const auto water = engine::GameObject::Create(name);
        water->SetLayer(engine::LayerMask::NameToLayer("Water"));
        water->transform().SetPosition({x, surface, z});
        const auto volume = water->AddComponent<engine::physics::BoxCollider>();
        volume->isTrigger = true;
        volume->center = {0.0f, -depth * 0.5f, 0.0f};
        volume->size = {10.0f, depth, 10.0f};
        return water;
    }

    // A floating box body (gravity off) that tests carry around by hand.
    static engine::Ref<engine::GameObject> AddProbe(const std::string& name,
                                                    const engine::Vector3& position) {
        const auto probe = engine::GameObject::Create(name);
        probe->SetLayer(content::layers::Character);
        probe->transform().SetPosition(position);
        probe->AddComponent<engine::physics::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
        probe->AddComponent<engine::physics::Rigidbody>()->useGravity = false;
        return probe;
    }
};

}  // namespace game_test
