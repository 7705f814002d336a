/*
 * Builds three separate blocks of the vehicle test ground out of boxes: parked cars, a straight
 * with obstacles, and a lake with a deep shaft. Sizes and places are worked out from the constants
 * below, and from the lake's bounds in the header, so moving a block means changing those rather
 * than single calls. Boxes go through Solid, which sets the collision layer, and Slab feeds it
 * from two corners. Cars are not placed directly: each bay only tells its respawner which template
 * to use. AddCarPark, AddTestStraight and AddLake share no state and can run in any order.
 */
#include "content/scenes/VehicleYard.h"

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "content/scenes/SceneParts.h"
#include "content/settings/Layers.h"
#include "content/templates/Vehicles.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/Navigation.h"
#include "engine/render/PrimitiveMesh.h"
#include "game/world/respawn/ControlableObjectRespawner.h"
#include "game/world/sectors/SectorManager.h"

namespace content::yard {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MakeRef;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;
using namespace engine::render;

const Color kConcrete(0.5f, 0.5f, 0.48f, 1.0f);
const Color kWallColor(0.62f, 0.3f, 0.25f, 1.0f);

constexpr float kParkZ = -30.0f;
// AddCarPark pairs these with its list of cars by index, and the bay wall is measured from the
// last entry.
constexpr float kBayXs[] = {-6.0f, 0.0f, 6.0f};
// The blocked car's bay: the wall stands 0.3 m off the car's left side (+X, the car faces -Z).
constexpr float kBayWallGap = 0.3f;
constexpr float kBayWallThickness = 0.5f;

constexpr float kStraightZ = -40.0f;
// The basin is 2.3 m deep: from the surface at -0.2 down to the floor at -2.5.
constexpr float kLakeSurface = -0.2f;
constexpr float kLakeFloor = -2.5f;
constexpr float kShaftBottom = -18.0f;
// The shaft keeps 1 m off the lake's east edge (69 against 70) and south edge (-74 against -75),
// which is exactly the thickness of the shaft's walls, so they stay under the lake's own
// footprint.
constexpr float kShaftWest = 63.0f;
constexpr float kShaftEast = 69.0f;
constexpr float kShaftSouth = -74.0f;
constexpr float kShaftNorth = -68.0f;

Ref<GameObject> Solid(const std::string& name, const Ref<engine::Transform>& parent, const Vector3& centre,
                      const Vector3& size, const Color& color, int layer) {
    const Ref<GameObject> box = parts::AddBox(name, parent, centre, size, color);
    box->SetLayer(layer);
    return box;
}

// A box between two corners, for floors and walls.
Ref<GameObject> Slab(const std::string& name, const Ref<engine::Transform>& parent, const Vector3& from,
                     const Vector3& to) {
    // The first corner must be the lower one on every axis, or the size turns negative. The west
    // floor runs from (50, -3.5, -75) to (63, -2.5, -55), which gives the centre (56.5, -3, -65)
    // and the size (13, 1, 20).
    return Solid(name, parent, (from + to) * 0.5f, to - from, kConcrete, layers::Terrain);
}

// The grid whose active sectors keep pooled vehicles out of their pools, where the scene has none yet.
void AddSectors() {
    if (!engine::Object::FindObjectOfType<Game::GlobalComponent::SectorManager>(true))
        GameObject::Create("SectorManager")->AddComponent<Game::GlobalComponent::SectorManager>();
}

// The volume hangs under the surface point, its top depthBelow metres down, so two waters with the
// same surface height can be stacked. Bodies pass through it because it is a trigger.
void AddWater(const std::string& name, const Vector3& surfaceCentre, const Vector3& size, float depthBelow,
              bool drawn) {
    const Ref<GameObject> water = GameObject::Create(name);
    water->SetLayer(engine::LayerMask::NameToLayer("Water"));
    // Its origin is the surface: water sensors take the surface height from it.
    water->transform().SetPosition(surfaceCentre);
    // The shaft's water is not drawn: the lake's plane already covers it at the same height, and a
    // second transparent plane there would overlap it.
    if (drawn) {
        // The mesh is made from size.x alone; the one water that is drawn, the lake, measures 20 m
        // along both X and Z.
        water->AddComponent<MeshFilter>(PrimitiveMesh::Plane(size.x, 4));
        const auto material = std::make_shared<Material>("Transparent/Diffuse");
        material->SetColor(Color(0.12f, 0.35f, 0.6f, 0.7f));
        water->AddComponent<MeshRenderer>(material);
    }
    const Ref<engine::physics::BoxCollider> volume = water->AddComponent<engine::physics::BoxCollider>();
    volume->isTrigger = true;
    // For the shaft, depthBelow is 2.3 and size.y is 15.5, so the centre lies 10.05 m under the
    // surface and the box spans y -2.5 to -18.
    volume->center = Vector3(0.0f, -depthBelow - size.y * 0.5f, 0.0f);
    volume->size = size;
    water->SetStatic(true);
}

}  // namespace

// The templates are registered first because the bays look them up by name further down.
void AddCarPark() {
    RegisterVehicleTemplates();
    AddSectors();
    // One entry for each bay in kBayXs, in the same order; a longer kBayXs would make the loop
    // read past the end of this array.
    const std::string_view cars[] = {kCervoTemplate, kTaxiTemplate, kCervoTemplate};
    const Quaternion facing = Quaternion::Euler(0.0f, 180.0f, 0.0f);
    const Ref<GameObject> park = GameObject::Create("Car Park");
    for (size_t i = 0; i < std::size(kBayXs); ++i) {
        const Ref<GameObject> bay = GameObject::Create("Bay " + std::to_string(i + 1), MakeRef(park->transform()));
        bay->transform().SetPositionAndRotation(Vector3(kBayXs[i], 0.0f, kParkZ), facing);
        bay->AddComponent<Game::GlobalComponent::ControlableObjectRespawner>()->ObjectPrefab =
            engine::Templates::Get(cars[i]);
    }
    // The wall is placed by its centre, hence half its thickness on top of the gap: 6 + 0.3 + 0.25
    // = 6.55, plus the car's half width. Its near face then stands exactly kBayWallGap from the
    // car's side.
    const float wallX = kBayXs[2] + kCarHalfWidth + kBayWallGap + kBayWallThickness * 0.5f;
    Solid("Bay Wall", nullptr, Vector3(wallX, 0.75f, kParkZ), Vector3(kBayWallThickness, 1.5f, 6.0f), kWallColor,
          layers::SimpleStaticObject);
}

void AddTestStraight() {
    const Ref<GameObject> straight = GameObject::Create("Test Straight");
    const Ref<engine::Transform> at = MakeRef(straight->transform());
    // The lane is drawn on the ground, which carries it.
    const Ref<GameObject> lane = GameObject::Create("Lane", at);
    lane->SetLayer(layers::Terrain);
    // Centred on x = 30 and 100 m long, the lane reaches from -20 to 80; its 2 cm of height start
    // at y = 0, so it shows just above the ground.
    lane->transform().SetPosition(Vector3(30.0f, 0.01f, kStraightZ));
    lane->transform().SetLocalScale(Vector3(100.0f, 0.02f, 10.0f));
    lane->AddComponent<MeshFilter>(PrimitiveMesh::Get(PrimitiveType::Cube));
    const auto asphalt = std::make_shared<Material>("Diffuse");
    asphalt->SetColor(Color(0.22f, 0.22f, 0.24f, 1.0f));
    lane->AddComponent<MeshRenderer>(asphalt);
    lane->SetStatic(true);

    const Ref<GameObject> cone =
        Solid("Cone", at, Vector3(20.0f, 0.35f, kStraightZ), Vector3(0.4f, 0.7f, 0.4f), Color(1.0f, 0.45f, 0.05f, 1.0f),
              layers::SmallDynamic);
    // The cone is pushed about by physics, so it must not count as static.
    cone->SetStatic(false);
    cone->AddComponent<engine::physics::Rigidbody>()->mass = 2.0f;

    // 12 m long and rising 12 degrees towards +X, its low end flush with the ground.
    constexpr float kRampAngle = 12.0f;
    constexpr float kRampLength = 12.0f;
    constexpr float kRampThickness = 0.4f;
    // The 90 degree yaw turns the box's length, its local Z, onto +X; the negative pitch then
    // lifts that far end.
    const Quaternion slope = Quaternion::Euler(-kRampAngle, 90.0f, 0.0f);
    // Half of the ramp's climb: 6 * sin(12 degrees) is about 1.25. With the middle of the top face
    // at that height, the low end comes to y = 0 and the high end to about 2.49.
    const float rise = kRampLength * 0.5f * std::sin(kRampAngle * engine::Mathf::Deg2Rad);
    const Vector3 topMiddle(40.0f, rise, kStraightZ);
    // Solid wants the box's centre, so the point on the top face is moved half the thickness down
    // along the ramp's own normal, not straight down.
    const Ref<GameObject> ramp = Solid("Car Ramp", at, topMiddle - slope * Vector3::up() * (kRampThickness * 0.5f),
                                       Vector3(6.0f, kRampThickness, kRampLength), Color(0.55f, 0.5f, 0.4f, 1.0f),
                                       layers::SimpleStaticObject);
    ramp->transform().SetRotation(slope);

    Solid("Crash Wall", at, Vector3(80.0f, 1.5f, kStraightZ), Vector3(0.5f, 3.0f, 10.0f), kWallColor,
          layers::SimpleStaticObject);
}

void AddLake() {
    const Ref<GameObject> lake = GameObject::Create("Lake");
    const Ref<engine::Transform> at = MakeRef(lake->transform());
    // On the navigation mesh the whole basin is water: walkers keep out of it unless their areas allow it.
    const auto water = lake->AddComponent<engine::nav::NavMeshModifier>();
    water->overrideArea = true;
    water->area = engine::nav::Navigation::Instance().GetAreaFromName("Water");
    // The floor slabs are 1 m thick, down to -3.5, and the shaft's walls begin at that underside.
    const float floorBottom = kLakeFloor - 1.0f;
    // The floor round the shaft's mouth.
    Slab("Lake Floor West", at, {kLakeWest, floorBottom, kLakeSouth}, {kShaftWest, kLakeFloor, kLakeNorth});
    Slab("Lake Floor East", at, {kShaftEast, floorBottom, kLakeSouth}, {kLakeEast, kLakeFloor, kLakeNorth});
    // West and east slabs run the lake's full length in Z; this one and the next only fill the
    // strip between them, leaving the shaft's mouth open without overlaps.
    Slab("Lake Floor North", at, {kShaftWest, floorBottom, kShaftNorth}, {kShaftEast, kLakeFloor, kLakeNorth});
    Slab("Lake Floor South", at, {kShaftWest, floorBottom, kLakeSouth}, {kShaftEast, kLakeFloor, kShaftSouth});
    // The shaft's walls and floor.
    Slab("Shaft Wall West", at, {kShaftWest - 1.0f, kShaftBottom, kShaftSouth}, {kShaftWest, floorBottom, kShaftNorth});
    Slab("Shaft Wall East", at, {kShaftEast, kShaftBottom, kShaftSouth}, {kShaftEast + 1.0f, floorBottom, kShaftNorth});
    // The south and north walls reach 1 m further at both ends to close the corners beside the
    // west and east walls.
    Slab("Shaft Wall South", at, {kShaftWest - 1.0f, kShaftBottom, kShaftSouth - 1.0f},
         {kShaftEast + 1.0f, floorBottom, kShaftSouth});
    Slab("Shaft Wall North", at, {kShaftWest - 1.0f, kShaftBottom, kShaftNorth},
         {kShaftEast + 1.0f, floorBottom, kShaftNorth + 1.0f});
    Slab("Shaft Floor", at, {kShaftWest, kShaftBottom - 1.0f, kShaftSouth}, {kShaftEast, kShaftBottom, kShaftNorth});

    // The ramp down from the north rim, 6 m wide, its top face from the rim down to the floor.
    constexpr float kRampAngle = 10.0f;
    constexpr float kRampThickness = 0.4f;
    // The horizontal length needed to fall 2.5 m at 10 degrees: 2.5 / tan(10 degrees), about 14.2
    // m.
    const float run = -kLakeFloor / std::tan(kRampAngle * engine::Mathf::Deg2Rad);
    // The slanted length is about 14.4 m; the added 0.4 m puts 0.2 m past each end, so no gap
    // opens at the rim or at the floor.
    const float length = std::sqrt(run * run + kLakeFloor * kLakeFloor) + 0.4f;
    const Quaternion slope = Quaternion::Euler(-kRampAngle, 0.0f, 0.0f);
    const Vector3 topMiddle(54.0f, kLakeFloor * 0.5f, kLakeNorth - run * 0.5f);
    // Only the size counts here: the next line replaces the position that the zero corner gives.
    const Ref<GameObject> ramp = Slab("Lake Ramp", at, Vector3::zero(), Vector3(6.0f, kRampThickness, length));
    ramp->transform().SetPositionAndRotation(topMiddle - slope * Vector3::up() * (kRampThickness * 0.5f), slope);

    const float basinDepth = kLakeSurface - kLakeFloor;
    AddWater("Lake Water", Vector3((kLakeWest + kLakeEast) * 0.5f, kLakeSurface, (kLakeSouth + kLakeNorth) * 0.5f),
             Vector3(kLakeEast - kLakeWest, basinDepth, kLakeNorth - kLakeSouth), 0.0f, true);
    // Starts where the lake's volume ends, at -2.5, so the water is continuous from the surface to
    // the shaft's floor.
    AddWater("Lake Shaft Water",
             Vector3((kShaftWest + kShaftEast) * 0.5f, kLakeSurface, (kShaftSouth + kShaftNorth) * 0.5f),
             Vector3(kShaftEast - kShaftWest, kLakeFloor - kShaftBottom, kShaftNorth - kShaftSouth), basinDepth, false);
}

}  // namespace content::yard
