/*
 * Builds two camps of NPC spawn points under one "Camps" object. The NPC templates are registered
 * first, then each camp is laid out from the same six-post table, with its own spot and template
 * names. Each post becomes a child object whose spawn point is handed the prefab to use; no NPC is
 * created here.
 */
#include "content/scenes/GangCamps.h"

#include <string>
#include <string_view>

#include "content/templates/SmartNPCs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "game/npc/spawn/NPCSpawnPoint.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

struct Post {
    std::string_view npcTemplate;
    Vector3 offset;
};

// A ring of 3 m round the camp's spot, everyone facing out.
void AddCamp(const engine::Ref<GameObject>& camps, std::string_view name, const Vector3& spot,
             std::string_view gunner, std::string_view batter, std::string_view coward, std::string_view robot) {
    // Each offset is about 3 m long, for example sqrt(2.6² + 1.5²) ≈ 3.0, so the six posts sit 60
    // degrees apart.
    const Post posts[] = {
        {gunner, {0.0f, 0.0f, 3.0f}},    {gunner, {2.6f, 0.0f, -1.5f}},  {batter, {-2.6f, 0.0f, -1.5f}},
        {batter, {0.0f, 0.0f, -3.0f}},   {robot, {2.6f, 0.0f, 1.5f}},    {coward, {-2.6f, 0.0f, 1.5f}},
    };
    const engine::Ref<GameObject> camp = GameObject::Create(std::string(name), engine::MakeRef(camps->transform()));
    camp->transform().SetPosition(spot);
    int number = 1;
    for (const Post& post : posts) {
        const auto point = GameObject::Create(std::string(post.npcTemplate) + " Post " + std::to_string(number++),
                                              engine::MakeRef(camp->transform()));
        // These are world coordinates, so the camp's spot is added: the gang's first gunner stands
        // at (-50, 0, 23) and looks along +Z.
        point->transform().SetPositionAndRotation(spot + post.offset,
                                                  engine::Quaternion::LookRotation(post.offset.normalized()));
        point->AddComponent<Game::Enemy::NPCSpawnPoint>()->NPCPrefab = engine::Templates::Get(post.npcTemplate);
    }
}

}  // namespace

void AddGangCamps() {
    // AddCamp looks the templates up by name, so they are registered first.
    RegisterSmartNpcTemplates();
    const auto camps = GameObject::Create("Camps");
    AddCamp(camps, "Gang Camp", Vector3(-50.0f, 0.0f, 20.0f), kGangGunnerTemplate, kGangBatterTemplate,
            kGangCowardTemplate, kGangRobotTemplate);
    AddCamp(camps, "Mafia Camp", Vector3(60.0f, 0.0f, 20.0f), kMafiaGunnerTemplate, kMafiaBatterTemplate,
            kMafiaCowardTemplate, kMafiaRobotTemplate);
}

}  // namespace content
