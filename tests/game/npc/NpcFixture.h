#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "content/settings/Layers.h"
#include "content/templates/NPCs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "game/character/player/PlayerManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/root/HumanoidNPC.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/world/sectors/SectorManager.h"
#include "tests/game/character/damage/DamageFixture.h"

namespace game_test {

// The game's NPC templates on the game's layers, with the two sides' relations, the player's line of
// sight and the sector grid around the origin (active from -150 to 150 m while the scene has no camera).
class NpcFixture : public DamageFixture {
protected:
    NpcFixture() {
        content::layers::SetUpLayers();
        content::RegisterNpcTemplates();
        factions = MakeFactions({{Faction::Gang, Faction::Gang, Relations::Friendly},
                                 {Faction::Mafia, Faction::Mafia, Relations::Friendly},
                                 {Faction::Gang, Faction::Mafia, Relations::Hostile}});
        engine::GameObject::Create("PlayerManager")
            ->AddComponent<Game::Character::CharacterController::PlayerManager>()
            ->PlayerSignlineMask = 1 << content::layers::ComplexStaticObject;
        engine::GameObject::Create("SectorManager")->AddComponent<Game::GlobalComponent::SectorManager>();
        engine.RunFrames(1);
    }

    static Game::GlobalComponent::PoolManager& Pool() {
        return Game::GlobalComponent::PoolManager::Instance();
    }

    // An NPC of the template taken from its pool, as a spawner takes one.
    static engine::Ref<Game::Enemy::HumanoidNPC> TakeNpc(
        const engine::Vector3& position, std::string_view npcTemplate = content::kGangNpcTemplate) {
        const auto object =
            Pool().GetFromPool(engine::Templates::Get(npcTemplate), position, engine::Quaternion::identity());
        return object->GetComponent<Game::Enemy::HumanoidNPC>();
    }

    static engine::Ref<Game::Enemy::HumanoidStatusNPC> StatusOf(
        const engine::Ref<Game::Enemy::HumanoidNPC>& npc) {
        return npc->gameObject().GetComponent<Game::Enemy::HumanoidStatusNPC>();
    }

    static bool InUse(const engine::Ref<Game::Enemy::HumanoidNPC>& npc) {
        return static_cast<bool>(Pool().PrefabOf(engine::Ref<engine::GameObject>(npc->gameObject())));
    }

    static bool KnockedDown(const engine::Ref<Game::Enemy::HumanoidNPC>& npc) {
        return !npc->gameObject().activeSelf() && static_cast<bool>(StatusOf(npc)->CurrentRagdoll());
    }

    // A static box whose top face is at y = 0 under (x, z).
    static void AddGround(float x = 0.0f, float z = 0.0f) {
        const auto ground = engine::GameObject::Create("Ground");
        ground->SetLayer(content::layers::Terrain);
        ground->transform().SetPosition({x, -0.5f, z});
        ground->AddComponent<engine::physics::BoxCollider>()->size = {60.0f, 1.0f, 60.0f};
    }

    engine::Ref<FactionsManager> factions;
};

}  // namespace game_test
