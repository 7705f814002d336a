/*
 * Builds the templates for a car's damage, three grades of smoke and a burnt-out wreck with loose
 * wheels, and connects them to a car's status. SetUpCarDamage is the way in for a car: it makes
 * sure that the templates are registered, adds the point where the smoke rises and then hands the
 * status each template it will need. Shape and Plume are the shared building blocks, one for
 * coloured solid parts and one for particle plumes. The measures at the top tie the wreck's hull,
 * its wheels and the smoke point to the same car.
 */
#include "content/templates/Wrecks.h"

#include <memory>
#include <string>

#include "content/settings/Layers.h"
#include "content/templates/Explosions.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMesh.h"
#include "game/vehicles/DestroyedCar.h"
#include "game/vehicles/VehicleStatus.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using engine::render::ParticleSystem;
using engine::render::PrimitiveMesh;
using engine::render::PrimitiveType;
using Smoke = Game::Vehicle::VehicleStatus::SmokeState;

// The car's measures, as its template has them (metres).
constexpr float kCarLength = 4.2f;
constexpr float kCarWidth = 1.8f;
// Also serves as the height of the wheels' centres, so that the wheels just touch the ground at y
// = 0.
constexpr float kWheelRadius = 0.35f;

// Gives a part its mesh and its own material but no collider; BuildWreck adds those where it wants
// them.
Ref<GameObject> Shape(const Ref<GameObject>& parent, const char* name, PrimitiveType shape, const Vector3& at,
                      const Vector3& size, const Color& color) {
    const Ref<GameObject> part = GameObject::Create(name, engine::MakeRef(parent->transform()));
    part->transform().SetLocalPosition(at);
    part->transform().SetLocalScale(size);
    part->AddComponent<engine::render::MeshFilter>(PrimitiveMesh::Get(shape));
    const auto material = std::make_shared<engine::render::Material>("Diffuse");
    material->SetColor(color);
    part->AddComponent<engine::render::MeshRenderer>(material);
    return part;
}

// The plume is set not to play on waking, so it has to be started. A particle lives 1.5 s at speed
// 1.5 and so travels about 2.25 units, and the rate sets the density: 20 a second keeps about 30
// alive. Simulating in world space leaves the smoke behind a moving car instead of dragging it
// along.
Ref<ParticleSystem> Plume(const Ref<GameObject>& object, float rate, float size, const Color& color) {
    const auto plume = object->AddComponent<ParticleSystem>();
    plume->playOnAwake = false;
    plume->emissionRate = rate;
    plume->startLifetime = 1.5f;
    plume->startSpeed = 1.5f;
    plume->startSize = size;
    plume->startColor = color;
    plume->shapeAngle = 15.0f;
    plume->simulationSpace = engine::render::ParticleSystemSimulationSpace::World;
    return plume;
}

Ref<GameObject> BuildSmoke(std::string_view name, float rate, float size, const Color& color, bool fire) {
    const Ref<GameObject> root = GameObject::Create(std::string(name));
    Plume(root, rate, size, color);
    // The flames are a second plume on a child, since they need a rate, size and colour apart from
    // the smoke's.
    if (fire)
        Plume(GameObject::Create("Flames", engine::MakeRef(root->transform())), 25.0f, 0.5f,
              Color(1.0f, 0.5f, 0.1f, 0.9f));
    return root;
}

Ref<GameObject> BuildWreck() {
    const Ref<GameObject> root = GameObject::Create(std::string(kCarWreckTemplate));
    root->SetLayer(layers::BigDynamic);
    const auto body = root->AddComponent<engine::physics::Rigidbody>();
    body->mass = 1200.0f;
    const auto hull = root->AddComponent<engine::physics::BoxCollider>();
    // The box spans y = 0.4 to 1.4, which keeps it off the ground and clear of the lowest part of
    // the wheels.
    hull->center = Vector3(0.0f, 0.9f, 0.0f);
    hull->size = Vector3(kCarWidth, 1.0f, kCarLength);
    const Color burnt(0.15f, 0.13f, 0.12f, 1.0f);
    Shape(root, "Lower Body", PrimitiveType::Cube, Vector3(0.0f, 0.7f, 0.0f), Vector3(kCarWidth, 0.6f, kCarLength),
          burnt);
    Shape(root, "Cabin", PrimitiveType::Cube, Vector3(0.0f, 1.2f, -0.2f), Vector3(1.6f, 0.5f, 2.2f), burnt);
    const auto wreck = root->AddComponent<Game::Vehicle::DestroyedCar>();
    // A force for one physics step: some 8 m/s on a 20 kg wheel.
    wreck->WheelPushStrength = 8000.0f;
    struct Spot {
        const char* name;
        float x;
        float z;
    };
    for (const Spot& spot : {Spot{"Wheel FL", -0.8f, 1.3f}, Spot{"Wheel FR", 0.8f, 1.3f},
                             Spot{"Wheel RL", -0.8f, -1.3f}, Spot{"Wheel RR", 0.8f, -1.3f}}) {
        const Ref<GameObject> wheel =
            Shape(root, spot.name, PrimitiveType::Cylinder, Vector3(spot.x, kWheelRadius, spot.z),
                  Vector3(2.0f * kWheelRadius, 0.12f, 2.0f * kWheelRadius), Color(0.1f, 0.1f, 0.1f, 1.0f));
        // A cylinder's axis is its local Y; the quarter turn about Z lays it along X, as an axle
        // lies.
        wheel->transform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, 90.0f));
        wheel->SetLayer(layers::SmallDynamic);
        // The radius is in the wheel's local units: 0.5 times the scale of 0.7 gives the 0.35 of
        // kWheelRadius.
        wheel->AddComponent<engine::physics::SphereCollider>()->radius = 0.5f;
        // Each wheel has a body of its own, which is what lets it fly off. The sign of x then
        // sorts it: -0.8 goes to the left list and 0.8 to the right.
        const auto rim = wheel->AddComponent<engine::physics::Rigidbody>();
        rim->mass = 20.0f;
        (spot.x < 0.0f ? wreck->LeftWheels : wreck->RightWheels).push_back(rim);
    }
    return root;
}

}  // namespace

void RegisterWreckTemplates() {
    // The wreck is registered last, so finding it means that the others are there too. This makes
    // repeated calls harmless, which SetUpCarDamage relies on, as it calls this for each car.
    if (engine::Templates::IsRegistered(kCarWreckTemplate))
        return;
    // Needed for kVehicleExplosionTemplate, which SetUpCarDamage looks up.
    RegisterExplosionTemplates();
    engine::Templates::Register(std::string(kCarSmokeLowTemplate), [] {
        return BuildSmoke(kCarSmokeLowTemplate, 6.0f, 0.5f, Color(0.8f, 0.8f, 0.8f, 0.5f), false);
    });
    engine::Templates::Register(std::string(kCarSmokeMediumTemplate), [] {
        return BuildSmoke(kCarSmokeMediumTemplate, 12.0f, 0.8f, Color(0.45f, 0.45f, 0.45f, 0.6f), false);
    });
    engine::Templates::Register(std::string(kCarSmokeCriticalTemplate), [] {
        return BuildSmoke(kCarSmokeCriticalTemplate, 20.0f, 1.1f, Color(0.15f, 0.15f, 0.15f, 0.7f), true);
    });
    engine::Templates::Register(std::string(kCarWreckTemplate), &BuildWreck);
}

void SetUpCarDamage(Game::Vehicle::VehicleStatus& status, GameObject& car) {
    RegisterWreckTemplates();
    const Ref<GameObject> point = GameObject::Create("SmokePoint", engine::MakeRef(car.transform()));
    // 4.2 * 0.4 puts the point 1.68 ahead of the centre, 0.42 short of the front end at 2.1.
    point->transform().SetLocalPosition(Vector3(0.0f, 1.1f, kCarLength * 0.4f));
    status.SmokePoint = point;
    status.CarSmokes = {{Smoke::Low, engine::Templates::Get(kCarSmokeLowTemplate)},
                        {Smoke::Medium, engine::Templates::Get(kCarSmokeMediumTemplate)},
                        {Smoke::Critical, engine::Templates::Get(kCarSmokeCriticalTemplate)}};
    status.DestroyReplace = engine::Templates::Get(kCarWreckTemplate);
    status.Explosion = engine::Templates::Get(kVehicleExplosionTemplate);
    status.HitEffect = ::HitEffectType::Sparks;
}

}  // namespace content
