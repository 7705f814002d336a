#include "content/scenes/TestGroundNpcs.h"

#include <string>
#include <string_view>

#include "content/templates/NPCs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "game/character/factions/FactionsManager.h"
#include "game/npc/spawn/NPCSpawnPoint.h"
#include "game/world/sectors/SectorManager.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Each side is friendly to itself and hostile to the other.
void AddFactions() {
    if (engine::Object::FindObjectOfType<FactionsManager>(true))
        return;
    const auto object = GameObject::Create("FactionsManager");
    // Inactive while its designer values are set: the manager reads them when it wakes.
    object->SetActive(false);
    object->AddComponent<FactionsManager>()->NpcRelationsList = {
        {Faction::Gang, Faction::Gang, Relations::Friendly},
        {Faction::Mafia, Faction::Mafia, Relations::Friendly},
        {Faction::Gang, Faction::Mafia, Relations::Hostile},
    };
    // Both sides start hostile to the player: their fighters shoot on sight.
    object->GetComponent<FactionsManager>()->PlayerDefaultRelations = {
        {Faction::Gang, PlayerRelations::HostileRelationsTreshold},
        {Faction::Mafia, PlayerRelations::HostileRelationsTreshold},
    };
    object->SetActive(true);
}

// The default grid (10 x 10 sectors of 100 m around the origin) holds the whole ground, and the camera's
// block of 3 x 3 sectors around it keeps every NPC on it active.
void AddSectors() {
    if (!engine::Object::FindObjectOfType<Game::GlobalComponent::SectorManager>(true))
        GameObject::Create("SectorManager")->AddComponent<Game::GlobalComponent::SectorManager>();
}

void AddSide(const engine::Ref<GameObject>& npcs, std::string_view npcTemplate, const Vector3& spot,
             const Vector3& towards) {
    const Vector3 offsets[] = {{0.0f, 0.0f, 1.5f}, {-1.5f, 0.0f, -1.0f}, {1.5f, 0.0f, -1.0f}};
    const Vector3 facing(towards.x - spot.x, 0.0f, towards.z - spot.z);
    const Quaternion rotation = Quaternion::LookRotation(facing.normalized());
    int number = 1;
    for (const Vector3& offset : offsets) {
        const auto point = GameObject::Create(std::string(npcTemplate) + " Spot " + std::to_string(number++),
                                              engine::MakeRef(npcs->transform()));
        point->transform().SetPositionAndRotation(spot + offset, rotation);
        point->AddComponent<Game::Enemy::NPCSpawnPoint>()->NPCPrefab = engine::Templates::Get(npcTemplate);
    }
}

}  // namespace

void AddTestGroundNpcs() {
    RegisterNpcTemplates();
    AddFactions();
    AddSectors();
    const Vector3 gangSpot(-14.0f, 0.0f, -14.0f);
    const Vector3 mafiaSpot(18.0f, 0.0f, -18.0f);
    const auto npcs = GameObject::Create("NPCs");
    AddSide(npcs, kGangNpcTemplate, gangSpot, mafiaSpot);
    AddSide(npcs, kMafiaNpcTemplate, mafiaSpot, gangSpot);
}

}  // namespace content
