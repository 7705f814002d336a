#include "content/scenes/CameraEventZones.h"

#include "content/scenes/Helipad.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "game/camera/events/CameraEvent.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::Character::Events::CameraEvent;
using Game::Character::Events::EventType;

// The rope tower of the test ground's plan: 3 x 3 m at (-20, 0), 20 m high.
const Vector3 kTowerTop(-20.0f, 20.0f, 0.0f);
constexpr float kTowerSide = 3.0f;
// The zone starts just below the head of a body standing on the top, so that a body climbing over an edge
// is inside only once it stands there, with the camera back in its standing preset, which is the preset
// the zone changes.
constexpr float kZoneBottom = 1.75f;
constexpr float kZoneHeight = 1.5f;

// Over the helipad, from the pad's top up to a standing body's chest: a body on foot on the pad is inside,
// the helicopter's pilot seated above it is not.
constexpr float kHelipadZoneHeight = 1.2f;

Ref<CameraEvent> AddZone(const char* name, const Vector3& center, const Vector3& size) {
    const Ref<GameObject> zone = GameObject::Create(name);
    zone->transform().SetPosition(center);
    const Ref<engine::physics::BoxCollider> volume = zone->AddComponent<engine::physics::BoxCollider>();
    volume->isTrigger = true;
    volume->size = size;
    zone->SetStatic(true);
    return zone->AddComponent<CameraEvent>();
}

Ref<CameraEvent> AddTowerTopZone(const char* name) {
    return AddZone(name, kTowerTop + Vector3(0.0f, kZoneBottom + kZoneHeight * 0.5f, 0.0f),
                   Vector3(kTowerSide, kZoneHeight, kTowerSide));
}

}  // namespace

void AddCameraEventZones() {
    const Ref<CameraEvent> view = AddTowerTopZone("Tower Top View");
    view->Type = EventType::ConfigParam;
    view->StringParam0 = "Distance";
    view->ConfigParamValueType = Game::Character::Config::Config::ConfigValue::Range;
    view->ConfigParamFloat = kTowerTopCameraDistance;
    view->SmoothFloatParams = true;
    view->SmoothTimeout = 1.5f;
    view->RestoreOnExit = true;

    const Ref<CameraEvent> tremor = AddTowerTopZone("Tower Top Tremor");
    tremor->Type = EventType::Effect;
    tremor->CameraEffect = Game::Character::CameraEffects::Type::Earthquake;

    const Ref<CameraEvent> helipad =
        AddZone("Helipad View", Vector3(kHelipadX, kHelipadHeight + kHelipadZoneHeight * 0.5f, kHelipadZ),
                Vector3(kHelipadSize, kHelipadZoneHeight, kHelipadSize));
    helipad->Type = EventType::ConfigParam;
    helipad->StringParam0 = "Distance";
    helipad->ConfigParamValueType = Game::Character::Config::Config::ConfigValue::Range;
    helipad->ConfigParamFloat = kHelipadCameraDistance;
    helipad->SmoothFloatParams = true;
    helipad->SmoothTimeout = 1.0f;
    helipad->RestoreOnExit = true;
}

}  // namespace content
