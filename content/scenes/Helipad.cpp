/*
 * Puts a pad, a painted mark and a helicopter respawner into the scene, and connects the get-out
 * button of the helicopter's panel. The pad's constants place all three objects, so moving or
 * raising the pad carries the mark and the respawner along. Template registration comes before the
 * respawner is given its prefab.
 */
#include "content/scenes/Helipad.h"

#include "content/scenes/SceneParts.h"
#include "content/settings/Layers.h"
#include "content/templates/Helicopter.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Button.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/world/respawn/ControlableObjectRespawner.h"
#include "game/world/sectors/SectorManager.h"

namespace content {
namespace {

using engine::GameObject;
using engine::MakeRef;
using engine::Ref;
using engine::Vector3;

// Each step of the lookup may come back null, and then the function returns quietly, leaving the
// button without a listener.
void WireGetOutButton(const Ref<engine::Transform>& game) {
    const Ref<engine::Transform> out = game ? game->Find("Controls/Copter/GetOutButton") : nullptr;
    const Ref<engine::ui::Button> button = out ? out->GetComponent<engine::ui::Button>() : nullptr;
    if (!button)
        return;
    // The interactions manager is looked up at each click, not captured here, so the listener
    // holds no stale pointer, and a click without a current manager does nothing.
    button->onClick.AddListener([] {
        if (auto* interactions = Game::Character::PlayerInteractionsManager::Current())
            interactions->GetOutFromVehicle(false);
    });
}

}  // namespace

void AddHelipad(const Ref<engine::Transform>& game) {
    RegisterHelicopterTemplates();
    // The grid whose active sectors keep pooled vehicles out of their pools.
    if (!engine::Object::FindObjectOfType<Game::GlobalComponent::SectorManager>(true))
        GameObject::Create("SectorManager")->AddComponent<Game::GlobalComponent::SectorManager>();
    // A box is placed by its centre, so half the height, 0.1, puts its underside on the ground and
    // its top at 0.2.
    const Ref<GameObject> pad = parts::AddBox("Helipad", nullptr, Vector3(kHelipadX, kHelipadHeight * 0.5f, kHelipadZ),
                                              Vector3(kHelipadSize, kHelipadHeight, kHelipadSize),
                                              engine::Color(0.35f, 0.36f, 0.38f, 1.0f));
    pad->SetLayer(layers::SimpleStaticObject);
    // Beside the pad rather than under it: the pad's scale would stretch them.
    const Ref<GameObject> mark = parts::AddBox("Helipad Mark", nullptr,
                                               Vector3(kHelipadX, kHelipadHeight + 0.005f, kHelipadZ),
                                               Vector3(1.0f, 0.01f, 5.0f), engine::Color(0.9f, 0.9f, 0.85f, 1.0f));
    mark->SetLayer(layers::SimpleStaticObject);
    const Ref<GameObject> spot = GameObject::Create("Helicopter Spot");
    // At the height of the pad's top, so the helicopter's place is on the surface and not inside
    // the box.
    spot->transform().SetPosition(Vector3(kHelipadX, kHelipadHeight, kHelipadZ));
    spot->AddComponent<Game::GlobalComponent::ControlableObjectRespawner>()->ObjectPrefab =
        engine::Templates::Get(kHelicopterTemplate);
    WireGetOutButton(game);
}

}  // namespace content
