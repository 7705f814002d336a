/*
 * Sets up two mech respawners and a tilted ramp under one "Mech Yard" object. Templates are
 * registered before the spots look them up, and a sector manager is ensured before any respawner
 * exists. The yard object is never moved from the origin, so its children can be given plain world
 * coordinates.
 */
#include "content/scenes/MechYard.h"

#include <cmath>

#include "content/scenes/SceneParts.h"
#include "content/settings/Layers.h"
#include "content/templates/Mechs.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "game/world/respawn/ControlableObjectRespawner.h"
#include "game/world/sectors/SectorManager.h"

namespace content::yard {
namespace {

using engine::GameObject;
using engine::MakeRef;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;

// The grid whose active sectors keep pooled vehicles out of their pools, where the scene has none yet.
void AddSectors() {
    // At most one manager is wanted per scene, so one that another block has already added is
    // kept.
    if (!engine::Object::FindObjectOfType<Game::GlobalComponent::SectorManager>(true))
        GameObject::Create("SectorManager")->AddComponent<Game::GlobalComponent::SectorManager>();
}

void AddSpot(const Ref<GameObject>& yard, const char* name, std::string_view mech, const Vector3& at) {
    const Ref<GameObject> spot = GameObject::Create(name, MakeRef(yard->transform()));
    spot->transform().SetPosition(at);
    spot->AddComponent<Game::GlobalComponent::ControlableObjectRespawner>()->ObjectPrefab =
        engine::Templates::Get(mech);
}

void AddSlope(const Ref<GameObject>& yard) {
    constexpr float kLength = 10.0f;
    constexpr float kThickness = 0.4f;
    const Quaternion slope = Quaternion::Euler(kMechSlopeAngle, 0.0f, 0.0f);
    // Half the length times the sine of the angle: 5 * sin(15°) ≈ 1.29. With the middle of the top
    // face at that height, its low edge is at 0 and its high edge at about 2.59.
    const float rise = kLength * 0.5f * std::sin(kMechSlopeAngle * engine::Mathf::Deg2Rad);
    const Vector3 topMiddle(kMechSlopeX, rise, kMechSlopeZ);
    // The box is placed by its centre, half a thickness below the top face along the slope's own
    // normal, not straight down.
    const Ref<GameObject> ramp =
        parts::AddBox("Mech Slope", MakeRef(yard->transform()), topMiddle - slope * Vector3::up() * (kThickness * 0.5f),
                      Vector3(10.0f, kThickness, kLength), engine::Color(0.5f, 0.45f, 0.38f, 1.0f));
    ramp->SetLayer(layers::SimpleStaticObject);
    // Turning the box about its centre leaves the position worked out above valid.
    ramp->transform().SetRotation(slope);
}

}  // namespace

void AddMechYard() {
    RegisterMechTemplates();
    AddSectors();
    const Ref<GameObject> yard = GameObject::Create("Mech Yard");
    AddSpot(yard, "Bigfoot Spot", kMechBigfootTemplate, Vector3(kMechX, 0.0f, kMechZ));
    AddSpot(yard, "Spider Spot", kMechSpiderTemplate, Vector3(kSpiderX, kSpiderOriginHeight, kSpiderZ));
    AddSlope(yard);
}

}  // namespace content::yard
