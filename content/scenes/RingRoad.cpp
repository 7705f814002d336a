/*
 * Lays four flat lanes around the origin, fills in the chasing-car settings of a traffic manager
 * that must already be in the scene, and places a garage spot with a taxi respawner. Each step
 * registers the templates it needs before it looks them up by name. The manager receives
 * templates, marker transforms and a driver table; no car is created here. Without a traffic
 * manager that step ends early, while the road and the garage are still built.
 */
#include "content/scenes/RingRoad.h"

#include <memory>
#include <string>
#include <vector>

#include "content/settings/Layers.h"
#include "content/templates/Autopilots.h"
#include "content/templates/Drivers.h"
#include "content/templates/Vehicles.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "game/character/factions/FactionsManager.h"
#include "game/vehicles/police/GarageSensor.h"
#include "game/world/respawn/ControlableObjectRespawner.h"
#include "game/world/traffic/TrafficManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/drivers/DummyDriver.h"
#include "game/vehicles/drivers/VehicleDriversWeight.h"

namespace content::ring {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MakeRef;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;
using namespace engine::render;

// Centre line of the south lane, z = -90. The police spawn point lies on it.
constexpr float kRoadZ = -kRingHalfSize;
// Metres from a corner to the tour's points on either side of it.
constexpr float kCornerCut = 15.0f;

// An empty child object serves as a marker: only its pose matters. The pose is set in world space
// after parenting, so the parent's own position does not shift it. A heading of 0 looks along +Z,
// 90 along +X.
Ref<engine::Transform> Point(const Ref<GameObject>& parent, const std::string& name, const Vector3& at,
                             float heading) {
    const Ref<GameObject> point = GameObject::Create(name, MakeRef(parent->transform()));
    point->transform().SetPositionAndRotation(at, Quaternion::Euler(0.0f, heading, 0.0f));
    return MakeRef(point->transform());
}

// Round the ring in the order the tour drives it: the middle of each side and, at each corner, a point on
// either side of it, so that the car turns in before it reaches the corner.
std::vector<Ref<engine::Transform>> Tour(const Ref<GameObject>& parent) {
    const float r = kRingHalfSize;
    // 90 - 15 = 75, so the south-east corner at (90, -90) is cut by the points (75, -90) and (90,
    // -75).
    const float in = r - kCornerCut;
    // The order is the route: from the middle of the south side east, then north, west and south
    // again, three points to a side. The last point, (-75, -90), leads back to the first, which
    // closes the loop. Reordering or mirroring them changes the driving direction, which the
    // transformer spawn's heading has to match.
    const Vector3 points[] = {{0.0f, 0.0f, -r}, {in, 0.0f, -r}, {r, 0.0f, -in}, {r, 0.0f, 0.0f},
                              {r, 0.0f, in},    {in, 0.0f, r},  {0.0f, 0.0f, r}, {-in, 0.0f, r},
                              {-r, 0.0f, in},   {-r, 0.0f, 0.0f}, {-r, 0.0f, -in}, {-in, 0.0f, -r}};
    std::vector<Ref<engine::Transform>> tour;
    // Names run from Tour 1 to Tour 12 in driving order. The markers all keep heading 0, so their
    // rotation says nothing about the direction of travel.
    int number = 1;
    for (const Vector3& at : points)
        tour.push_back(Point(parent, "Tour " + std::to_string(number++), at, 0.0f));
    return tour;
}

// The sides regard the player's robot as the police and the gangs do: the enemy transformers fight him.
void MakeTransformersHostile() {
    const auto factions = engine::Object::FindObjectOfType<FactionsManager>(true);
    if (!factions)
        return;
    // Appended rather than assigned, so the relations already listed for other factions stay. Each
    // call adds another entry.
    factions->PlayerDefaultRelations.push_back({Faction::Transformer, PlayerRelations::HostileRelationsTreshold});
}

void AddRoad() {
    const Ref<GameObject> road = GameObject::Create("Ring Road");
    // One material is shared by the four lanes, so a change of its colour shows on the whole ring.
    const auto asphalt = std::make_shared<Material>("Diffuse");
    asphalt->SetColor(Color(0.22f, 0.22f, 0.24f, 1.0f));
    const float r = kRingHalfSize;
    // 2 * 90 + 10 = 190, so a lane runs from -95 to 95. The extra half lane width at each end
    // fills the outer corner squares, which would be left bare if the lanes stopped at 90.
    const float length = 2.0f * r + kLaneWidth;
    struct Lane {
        const char* name;
        Vector3 centre;
        Vector3 size;
    };
    // A slab 0.02 thick centred at 0.01 has its underside at ground level and its top 2 cm above
    // it. The pieces get a mesh but no collider.
    const Lane lanes[] = {
        {"Lane South", {0.0f, 0.01f, -r}, {length, 0.02f, kLaneWidth}},
        {"Lane East", {r, 0.01f, 0.0f}, {kLaneWidth, 0.02f, length}},
        {"Lane North", {0.0f, 0.01f, r}, {length, 0.02f, kLaneWidth}},
        {"Lane West", {-r, 0.01f, 0.0f}, {kLaneWidth, 0.02f, length}},
    };
    // Drawn on the ground, which carries them.
    for (const Lane& lane : lanes) {
        const Ref<GameObject> piece = GameObject::Create(lane.name, MakeRef(road->transform()));
        piece->SetLayer(layers::Terrain);
        piece->transform().SetPosition(lane.centre);
        piece->transform().SetLocalScale(lane.size);
        piece->AddComponent<MeshFilter>(PrimitiveMesh::Get(PrimitiveType::Cube));
        piece->AddComponent<MeshRenderer>(asphalt);
        piece->SetStatic(true);
    }
}

void AddChasingTraffic() {
    // Both registrations come before the Templates::Get calls below, which look the templates up
    // by name.
    RegisterVehicleTemplates();
    RegisterAutopilotTemplates();
    MakeTransformersHostile();
    const auto traffic = engine::Object::FindObjectOfType<Game::Traffic::TrafficManager>(true);
    if (!traffic)
        return;
    // Created only once the manager is found, so a scene without traffic gets no stray marker
    // object.
    const Ref<GameObject> points = GameObject::Create("Chasing Traffic");
    traffic->AutopilotPrefab = engine::Templates::Get(kAutopilotTemplate);
    traffic->TransformerAutopilotPrefab = engine::Templates::Get(kTransformerAutopilotTemplate);
    // These assignments replace whole lists: whatever vehicles or spawn points the manager held
    // before are dropped.
    traffic->CopVehiclesPrefab = {engine::Templates::Get(kPoliceCarTemplate)};
    traffic->TransformerVehiclesPrefab = {engine::Templates::Get(kEnemyTransformerCarTemplate)};
    // A heading of -90 turns +Z to -X, so the car at (80, -90) faces west along the south lane.
    traffic->CopSpawnPoints = {Point(points, "Cop Spawn", Vector3(kCopSpawnX, 0.0f, kRoadZ), -90.0f)};
    // A heading of 180 faces -Z. From (-90, -60) the car looks down the west lane at the tour
    // point (-90, -75), so it joins the tour in its driving direction.
    traffic->TransformerSpawnPoints = {
        Point(points, "Transformer Spawn", Vector3(-kRingHalfSize, 0.0f, kTransformerSpawnZ), 180.0f)};
    traffic->TransformerTour = Tour(points);
    // The driver table sits on the traffic manager's own object and is handed to the manager at
    // the end, once it is filled.
    const auto drivers = traffic->gameObject().AddComponent<Game::Traffic::VehicleDriversWeight>();
    drivers->DefaultDriver = engine::Templates::Get(kCarDriverTemplate)->GetComponent<Game::Vehicle::DummyDriver>();
    Game::Traffic::VehicleDriversWeight::VehicleDistribution police;
    // The key is the component on the police car template itself, the same template that stands in
    // CopVehiclesPrefab, not one on a spawned car.
    police.Vehicle = engine::Templates::Get(kPoliceCarTemplate)->GetComponent<Game::Vehicle::DrivableVehicle>();
    // A single entry of weight 1, so the police driver is the only choice in this distribution.
    police.Distribution.Prefabs = {{engine::Templates::Get(kPoliceDriverTemplate), 1.0f}};
    drivers->VehicleDistributions = {police};
    traffic->VehicleDriversWeight = drivers;
    // A bit mask with one bit per layer number: layer 8, for example, would contribute 1 << 8 =
    // 256. Layers are joined with |, not added to a list.
    traffic->CollisionDetectionLayes = (1 << layers::BigDynamic) | (1 << layers::Character);
}

void AddGarageSpot() {
    // Registered here as well, so the taxi lookup below does not rely on AddChasingTraffic having
    // run first.
    RegisterVehicleTemplates();
    const Ref<GameObject> spot = GameObject::Create("Garage Spot");
    spot->transform().SetPositionAndRotation(Vector3(kGarageX, 0.0f, kGarageZ), Quaternion::Euler(0.0f, 180.0f, 0.0f));
    const auto respawner = spot->AddComponent<Game::GlobalComponent::ControlableObjectRespawner>();
    respawner->ObjectPrefab = engine::Templates::Get(kTaxiTemplate);
    // The volume over the spot, clear of the ground, as long and wide as a car with room round it.
    const Ref<GameObject> volume = GameObject::Create("Garage Sensor", MakeRef(spot->transform()));
    // With a height of 2 the box reaches from 0.2 to 2.2 above the spot. The offset is local, so
    // the volume follows the spot if that is moved or turned.
    volume->transform().SetLocalPosition(Vector3(0.0f, 1.2f, 0.0f));
    const auto box = volume->AddComponent<engine::physics::BoxCollider>();
    // A trigger reports what enters it without blocking it, so a car can drive into the volume.
    box->isTrigger = true;
    box->size = Vector3(3.0f, 2.0f, 5.5f);
    // The sensor and the spot share one respawner; the sensor must point at the one that fills
    // this spot.
    volume->AddComponent<Game::Vehicle::GarageSensor>()->GarageRespawner = respawner;
}

}  // namespace

void AddRingRoad() {
    AddRoad();
    AddChasingTraffic();
    AddGarageSpot();
}

}  // namespace content::ring
