/*
 * Builds the pickup templates from two tables, one of health packs and one of ammunition types,
 * and fills a pickup manager with them. Both tables are walked twice, once to register a builder
 * under each name and once to get the templates by those same names, so a new row reaches both
 * places. Registration therefore has to come before AddPickUpManager. The builders share Root for
 * the drawn box and then add the component that makes it a health or a bullets pickup.
 */
#include "content/templates/Pickups.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "game/weapons/AmmoTypes.h"
#include "game/world/pickups/BulletsPickup.h"
#include "game/world/pickups/HealthPickup.h"
#include "game/world/pickups/PickUpManager.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::GlobalComponent::BulletsPickup;
using Game::GlobalComponent::HealthPickup;
using Game::GlobalComponent::PickUpManager;
using Game::Weapons::AmmoTypes;

struct HealthRow {
    std::string_view name;
    PickUpManager::HealthPackType size;
    // Side of the drawn cube, which also sets how far it is lifted.
    float edge;
};

// The registered builders keep references to these rows, so the table must have static lifetime.
constexpr HealthRow kHealthPacks[] = {
    {kHealthPackSmallTemplate, PickUpManager::HealthPackType::Small, 0.3f},
    {kHealthPackMediumTemplate, PickUpManager::HealthPackType::Medium, 0.4f},
    {kHealthPackLargeTemplate, PickUpManager::HealthPackType::Large, 0.5f},
};

// The ammunition of the guns a body can carry.
constexpr AmmoTypes kBullets[] = {AmmoTypes::mm9, AmmoTypes::cal12, AmmoTypes::mm762};

// Registration, the object's name and the manager's lookup all go through here, so they cannot
// drift apart.
std::string BulletsTemplate(AmmoTypes type) {
    return "Bullets_" + std::string(Game::Weapons::NameOf(type));
}

// The drawn box, lifted so that it lies on the ground the pickup is placed on.
Ref<GameObject> Root(std::string_view name, float edge, const Color& color) {
    const Ref<GameObject> root = GameObject::Create(std::string(name));
    const Ref<GameObject> model = GameObject::Create("Model", Ref<engine::Transform>(root->transform()));
    // Half the edge puts the underside at the root's height: an edge of 0.4 lifts the centre to
    // 0.2. Scale and lift stay on the child, leaving the root unscaled.
    model->transform().SetLocalPosition(Vector3(0.0f, edge * 0.5f, 0.0f));
    model->transform().SetLocalScale(Vector3(edge, edge, edge));
    model->AddComponent<engine::render::MeshFilter>(
        engine::render::PrimitiveMesh::Get(engine::render::PrimitiveType::Cube));
    const auto material = std::make_shared<engine::render::Material>("Diffuse");
    material->SetColor(color);
    model->AddComponent<engine::render::MeshRenderer>(material);
    return root;
}

Ref<GameObject> BuildHealthPack(const HealthRow& row) {
    const Ref<GameObject> root = Root(row.name, row.edge, Color(0.95f, 0.95f, 0.95f, 1.0f));
    root->AddComponent<HealthPickup>()->HealthPackType = row.size;
    return root;
}

Ref<GameObject> BuildBullets(AmmoTypes type) {
    const Ref<GameObject> root = Root(BulletsTemplate(type), 0.3f, Color(0.45f, 0.5f, 0.2f, 1.0f));
    root->AddComponent<BulletsPickup>()->BulletType = type;
    return root;
}

}  // namespace

void RegisterPickupTemplates() {
    for (const HealthRow& row : kHealthPacks)
        engine::Templates::Register(std::string(row.name), [&row] { return BuildHealthPack(row); });
    // The type is captured by value because the loop variable is gone after its turn, unlike a
    // table row.
    for (const AmmoTypes type : kBullets)
        engine::Templates::Register(BulletsTemplate(type), [type] { return BuildBullets(type); });
}

Ref<GameObject> AddPickUpManager() {
    const Ref<GameObject> object = GameObject::Create("PickUpManager");
    // Inactive while its templates are set: the manager files them when it wakes.
    object->SetActive(false);
    const auto manager = object->AddComponent<PickUpManager>();
    for (const HealthRow& row : kHealthPacks)
        manager->Pickups.push_back(engine::Templates::Get(row.name));
    for (const AmmoTypes type : kBullets)
        manager->Pickups.push_back(engine::Templates::Get(BulletsTemplate(type)));
    object->SetActive(true);
    return object;
}

}  // namespace content
