#pragma once

#include <string_view>

#include "content/scenes/NavigationMesh.h"
#include "content/templates/SmartNPCs.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/npc/smart/SmartHumanoidController.h"
#include "tests/game/npc/NpcFixture.h"

namespace game_test {

// The NPC world with the fighting NPCs' templates, a static ground of 60 x 60 m under the origin and the
// navigation mesh over it.
class SmartNpcFixture : public NpcFixture {
protected:
    SmartNpcFixture() {
        content::RegisterSmartNpcTemplates();
        const auto ground = engine::GameObject::Create("Ground");
        ground->SetLayer(content::layers::Terrain);
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<engine::physics::BoxCollider>()->size = {60.0f, 1.0f, 60.0f};
        ground->SetStatic(true);
        content::BuildNavigationMesh();
    }

    // A fighter of the template, taken from its pool, with the controller it runs.
    static engine::Ref<Game::Enemy::SmartHumanoidController> Fighter(
        const engine::Vector3& position, std::string_view npcTemplate = content::kGangGunnerTemplate) {
        const auto npc = TakeNpc(position, npcTemplate);
        return npc->CurrentController().As<Game::Enemy::SmartHumanoidController>();
    }

    // A static wall of `size` centred at `centre`, on the layer the ground is on.
    static void AddWall(const engine::Vector3& centre, const engine::Vector3& size) {
        const auto wall = engine::GameObject::Create("Wall");
        wall->SetLayer(content::layers::ComplexStaticObject);
        wall->transform().SetPosition(centre);
        wall->AddComponent<engine::physics::BoxCollider>()->size = size;
        wall->SetStatic(true);
    }
};

}  // namespace game_test
