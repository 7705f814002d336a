// The game scene. For now a test ground: flat ground, a few buildings and a ramp (all solid), a see-through
// awning, a deep pool (a trigger volume on the "Water" layer in a hole in the ground) under the sun and two
// street lights, with the scene's global settings; the game camera in its third-person mode, the on-screen
// control panels, the object pools and the point-sound player; the stat bars, the message log and the
// minimap, and the managers of the player's values, levels, game events and pickups; the player's body, the
// transformer robot, on the start point with its manager and forms; south of the start the vehicle yard
// (the car park, the test straight and the lake) and the car radio.

#include <cmath>
#include <memory>

#include "content/camera/GameCamera.h"
#include "content/scenes/CameraEventZones.h"
#include "content/scenes/CombatEffects.h"
#include "content/scenes/GamePlayer.h"
#include "content/scenes/MoveBlocks.h"
#include "content/scenes/SceneParts.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/Sky.h"
#include "content/scenes/WeaponTargets.h"
#include "content/settings/Layers.h"
#include "content/scenes/TestGroundNpcs.h"
#include "content/scenes/GangCamps.h"
#include "content/scenes/Helipad.h"
#include "content/scenes/ParkedPlane.h"
#include "content/scenes/NavigationMesh.h"
#include "content/scenes/RingRoad.h"
#include "content/scenes/ParkedDriver.h"
#include "content/scenes/TransformationGround.h"
#include "content/scenes/TankYard.h"
#include "content/scenes/TwoWheelers.h"
#include "content/scenes/VehicleYard.h"
#include "content/scenes/AmbientZones.h"
#include "content/scenes/MechYard.h"
#include "content/templates/Explosions.h"
#include "content/templates/Projectiles.h"
#include "content/templates/Pickups.h"
#include "content/templates/Sounds.h"
#include "content/ui/CarRadio.h"
#include "content/ui/DeadPanel.h"
#include "content/ui/ControlPanels.h"
#include "content/ui/GameScreen.h"
#include "content/ui/WeaponChoice.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/collision/TransparentCollision.h"
#include "game/core/scenes/GameManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/modes/events/GameEventManager.h"
#include "game/progression/stats/LevelManager.h"
#include "game/progression/values/PlayerInfoManager.h"
#include "game/weapons/ambient/SpeedEffect.h"
#include "game/world/traffic/TrafficManager.h"
#include "game/weapons/ambient/UnderwaterEffect.h"
#include "game/weapons/controller/WeaponController.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MakeRef;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;
using engine::physics::BoxCollider;
using namespace engine::render;

// The pool's basin: the hole in the ground, its floor and its surface (test-ground.md).
constexpr float kPoolX = 14.0f;
constexpr float kPoolZ = -4.0f;
constexpr float kPoolSize = 12.0f;
constexpr float kPoolFloor = -3.0f;
constexpr float kPoolSurface = -0.2f;
constexpr float kGroundSize = 200.0f;

// Drawn pieces of the ground, without colliders of their own.
void AddGroundPiece(const Ref<GameObject>& ground, const std::shared_ptr<Material>& material,
                    const Vector3& centre, const Vector3& size) {
    const Ref<GameObject> piece = GameObject::Create("Ground Piece", MakeRef(ground->transform()));
    piece->transform().SetPosition(centre);
    piece->transform().SetLocalScale(size);
    piece->AddComponent<MeshFilter>(PrimitiveMesh::Get(PrimitiveType::Cube));
    piece->AddComponent<MeshRenderer>(material);
    piece->SetStatic(true);
}

// 200 x 200 with its top at y = 0 and a hole for the pool, solid down to below the pool's floor so that
// the hole's sides are the pool's walls; the pool's floor belongs to the ground too.
Ref<GameObject> AddGround() {
    const Ref<GameObject> ground = GameObject::Create("Ground");
    ground->SetLayer(layers::Terrain);
    const auto material = std::make_shared<Material>("Diffuse");
    material->SetColor(Color(0.36f, 0.4f, 0.34f, 1.0f));
    const float depth = -kPoolFloor + 1.0f;
    const float half = kGroundSize * 0.5f;
    const float west = kPoolX - kPoolSize * 0.5f;
    const float east = kPoolX + kPoolSize * 0.5f;
    const float south = kPoolZ - kPoolSize * 0.5f;
    const float north = kPoolZ + kPoolSize * 0.5f;
    struct Slab {
        float x0, x1, z0, z1, top;
    };
    const Slab slabs[] = {
        {-half, west, -half, half, 0.0f},       {east, yard::kLakeWest, -half, half, 0.0f},
        {yard::kLakeEast, half, -half, half, 0.0f},
        {yard::kLakeWest, yard::kLakeEast, -half, yard::kLakeSouth, 0.0f},
        {yard::kLakeWest, yard::kLakeEast, yard::kLakeNorth, half, 0.0f},
        {west, east, -half, south, 0.0f},       {west, east, north, half, 0.0f},
        {west, east, south, north, kPoolFloor},
    };
    for (const Slab& slab : slabs) {
        const float thickness = slab.top == 0.0f ? depth : 1.0f;
        const Vector3 centre((slab.x0 + slab.x1) * 0.5f, slab.top - thickness * 0.5f,
                             (slab.z0 + slab.z1) * 0.5f);
        const Vector3 size(slab.x1 - slab.x0, thickness, slab.z1 - slab.z0);
        const Ref<BoxCollider> solid = ground->AddComponent<BoxCollider>();
        solid->center = centre;
        solid->size = size;
        AddGroundPiece(ground, material, centre, size);
    }
    ground->SetStatic(true);
    return ground;
}

void AddBuildings() {
    struct Building {
        Vector3 position;
        Vector3 size;
        Color color;
    };
    const Building buildings[] = {
        {{-18.0f, 0.0f, 22.0f}, {10.0f, 24.0f, 10.0f}, {0.62f, 0.6f, 0.58f, 1.0f}},
        {{-4.0f, 0.0f, 30.0f}, {12.0f, 14.0f, 8.0f}, {0.7f, 0.52f, 0.42f, 1.0f}},
        {{12.0f, 0.0f, 26.0f}, {8.0f, 32.0f, 8.0f}, {0.48f, 0.54f, 0.62f, 1.0f}},
        {{26.0f, 0.0f, 12.0f}, {9.0f, 10.0f, 14.0f}, {0.66f, 0.64f, 0.5f, 1.0f}},
    };
    const Ref<GameObject> block = GameObject::Create("Buildings");
    int number = 1;
    for (const Building& building : buildings) {
        // Boxes are centred: lift each by half its height so it stands on the ground.
        const Vector3 centre = building.position + Vector3(0.0f, building.size.y * 0.5f, 0.0f);
        const Ref<GameObject> house =
            parts::AddBox("Building " + std::to_string(number++), Ref<engine::Transform>(block->transform()),
                          centre, building.size, building.color);
        // Walls that bodies stand on, climb and hit in flight, and that the camera keeps out of.
        house->SetLayer(layers::ComplexStaticObject);
    }
}

void AddRamp() {
    // Rising towards +x, its high end 2.6 m above the ground.
    const Ref<GameObject> ramp = parts::AddBox("Ramp", nullptr, Vector3(-8.0f, 1.3f, 2.0f),
                                               Vector3(6.0f, 0.4f, 10.0f), Color(0.55f, 0.45f, 0.3f, 1.0f));
    ramp->transform().SetRotation(Quaternion::Euler(-15.0f, 90.0f, 0.0f));
    // On a layer the bodies' ground probes see, so that they stand on it.
    ramp->SetLayer(layers::SimpleStaticObject);
}

// The deep pool: water from y = -0.2 down to the floor at -3 in the ground's hole, with steps out on its
// -X side.
void AddPool() {
    const Ref<GameObject> steps = GameObject::Create("Pool Steps");
    // Risers no taller than a body walks over, from the ground down to the floor, so the way out is a
    // walk, for a swimmer as for a walker. A swimmer floats with its feet 1.6 below the surface and glides
    // only onto a step whose top lies less than about 0.15 above them (a taller riser holds it at the swim
    // height, where a walker would still step up): the seventh step's top, at -1.75, is its way out.
    constexpr int kSteps = 11;
    constexpr float kRise = 0.25f;
    constexpr float kTread = 0.4f;
    constexpr float kStepsWidth = 4.0f;
    const float west = kPoolX - kPoolSize * 0.5f;
    for (int i = 0; i < kSteps; ++i) {
        const float top = -kRise * static_cast<float>(i + 1);
        const Vector3 size(kTread, top - kPoolFloor, kStepsWidth);
        const Vector3 centre(west + kTread * (static_cast<float>(i) + 0.5f), (top + kPoolFloor) * 0.5f,
                             kPoolZ);
        const Ref<GameObject> step =
            parts::AddBox("Pool Step " + std::to_string(i + 1), MakeRef(steps->transform()), centre, size,
                          Color(0.55f, 0.55f, 0.52f, 1.0f));
        step->SetLayer(layers::Terrain);
    }

    const Ref<GameObject> water = GameObject::Create("Water");
    water->SetLayer(engine::LayerMask::NameToLayer("Water"));
    // Its origin is the surface: water sensors take the surface height from it.
    water->transform().SetPosition(Vector3(kPoolX, kPoolSurface, kPoolZ));
    water->AddComponent<MeshFilter>(PrimitiveMesh::Plane(kPoolSize, 4));
    const auto material = std::make_shared<Material>("Transparent/Diffuse");
    material->SetColor(Color(0.15f, 0.4f, 0.75f, 0.7f));
    water->AddComponent<MeshRenderer>(material);
    const float deep = kPoolSurface - kPoolFloor;
    const Ref<BoxCollider> volume = water->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->center = Vector3(0.0f, -deep * 0.5f, 0.0f);
    volume->size = Vector3(kPoolSize, deep, kPoolSize);
    water->SetStatic(true);

    // The view from under the surface: the pool's own blue, closing in within a few metres.
    const auto underwater =
        GameObject::Create("UnderwaterEffect")->AddComponent<Game::GlobalComponent::UnderwaterEffect>();
    underwater->FogColor = Color(0.08f, 0.25f, 0.45f, 1.0f);
    underwater->FogStartDistance = 8.0f;
}

// A roof on four posts at (-3, -6), 3 m high, that the camera sees through: one shared material, so the
// whole awning fades together.
void AddAwning() {
    const Ref<GameObject> awning = GameObject::Create("Awning");
    awning->transform().SetPosition(Vector3(-3.0f, 0.0f, -6.0f));
    const auto material = std::make_shared<Material>("Transparent/Diffuse");
    material->SetColor(Color(0.75f, 0.3f, 0.25f, 1.0f));
    const auto part = [&](const char* name, const Vector3& centre, const Vector3& size) {
        const Ref<GameObject> object = GameObject::Create(name, MakeRef(awning->transform()));
        object->transform().SetLocalPosition(centre);
        object->transform().SetLocalScale(size);
        object->AddComponent<MeshFilter>(PrimitiveMesh::Get(PrimitiveType::Cube));
        object->AddComponent<MeshRenderer>(material);
        object->AddComponent<BoxCollider>();
        object->AddComponent<Game::Character::CollisionSystem::TransparentCollision>();
        object->SetStatic(true);
    };
    constexpr float kRoof = 0.3f;
    constexpr float kHeight = 3.0f;
    constexpr float kPostHeight = kHeight - kRoof;
    part("Roof", Vector3(0.0f, kHeight - kRoof * 0.5f, 0.0f), Vector3(4.0f, kRoof, 4.0f));
    int number = 1;
    for (const float x : {-1.9f, 1.9f}) {
        for (const float z : {-1.9f, 1.9f}) {
            const std::string name = "Post " + std::to_string(number++);
            part(name.c_str(), Vector3(x, kPostHeight * 0.5f, z), Vector3(0.2f, kPostHeight, 0.2f));
        }
    }
}

void AddStreetLight(const Vector3& position) {
    const Ref<GameObject> lamp = GameObject::Create("Street Light");
    lamp->transform().SetPosition(position);
    const Ref<Light> light = lamp->AddComponent<Light>(LightType::Point);
    light->color = Color(1.0f, 0.85f, 0.6f, 1.0f);
    light->intensity = 1.5f;
    light->range = 14.0f;
}

// Thin streaks in a ring around the view, which the speed effect brings forward into sight at speed.
void AddSpeedLines(const Ref<engine::Transform>& lens) {
    const Ref<GameObject> holder = GameObject::Create("SpeedEffect", lens);
    const auto effect = holder->AddComponent<SpeedEffect>();
    holder->transform().SetLocalPosition(Vector3(0.0f, 0.0f, effect->minZPos));
    const auto material = std::make_shared<Material>("Unlit/Transparent");
    material->SetColor(Color(1.0f, 1.0f, 1.0f, 0.35f));
    constexpr int kLines = 10;
    constexpr float kRadius = 4.0f;
    for (int i = 0; i < kLines; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(kLines);
        const Ref<GameObject> line = GameObject::Create("Line", MakeRef(holder->transform()));
        line->transform().SetLocalPosition(
            Vector3(kRadius * std::cos(angle), kRadius * std::sin(angle), effect->lineLocalZPos));
        line->transform().SetLocalScale(Vector3(0.02f, 0.02f, 3.0f));
        line->AddComponent<MeshFilter>(PrimitiveMesh::Get(PrimitiveType::Cube));
        line->AddComponent<MeshRenderer>(material);
        effect->lines.push_back(MakeRef(line->transform()));
    }
}

// The game camera behind its target in the third-person mode, which places it from the first frame; the
// other modes wait beside it for the moves and forms that switch to them.
Ref<Camera> AddGameCamera(const Ref<engine::Transform>& target) {
    const Ref<GameObject> root = BuildGameCamera(target, [](const Ref<engine::Transform>& modes) {
        const auto start = AddThirdPersonModes(modes);
        AddGameCameraModes(modes);
        return start;
    });
    const Ref<Camera> lens = root->transform().Find("Camera")->gameObject().GetComponent<Camera>();
    lens->clearFlags = CameraClearFlags::SolidColor;
    lens->backgroundColor = Color(0.55f, 0.7f, 0.85f, 1.0f);
    AddSpeedLines(MakeRef(lens->transform()));
    return lens;
}

// "UI/Canvas/Game": a screen-space canvas with an element covering it, which holds the control panels.
Ref<engine::Transform> AddControls() {
    const Ref<GameObject> root = GameObject::Create("UI");
    const Ref<engine::ui::Canvas> canvas = engine::ui::DefaultControls::CreateCanvas("Canvas");
    canvas->transform().SetParent(MakeRef(root->transform()));
    const Ref<engine::ui::RectTransform> game =
        engine::ui::RectTransform::Create("Game", MakeRef(canvas->transform()));
    game->Stretch();
    ui::BuildControlPanels(MakeRef(game->transform()));
    ui::BuildWeaponChoice(MakeRef(game->transform()));
    ui::BuildCarRadio(MakeRef(game->transform()));
    return MakeRef(game->transform());
}

// The player's values come first: the level manager reads the level when it is set up. They are kept
// from the menu when the game was started from there, and this copy goes.
void AddProgression(const ui::GameScreen& screen) {
    GameObject::Create("PlayerInfoManager")->AddComponent<Game::Character::PlayerInfoManager>();
    GameObject::Create("LevelManager")->AddComponent<Game::Character::Stats::LevelManager>();
    const auto events =
        GameObject::Create("GameEventManager")->AddComponent<Game::GlobalComponent::Qwest::GameEventManager>();
    events->MapMarksListTransform = screen.MapMarks;
}

// The pools first: the point-sound player takes its sound objects from them.
void AddSounds() {
    GameObject::Create("PoolManager")->AddComponent<Game::GlobalComponent::PoolManager>();
    engine::Object::Instantiate(engine::Templates::Get(kPointSoundManagerTemplate));
}

// The counts of pedestrians, police and transformer cars that drivers and autopilots take and free.
void AddTraffic() {
    GameObject::Create("TrafficManager")->AddComponent<Game::Traffic::TrafficManager>();
}

}  // namespace

void BuildGame(engine::Scene&) {
    const Ref<Game::Managers::GameManager> settings =
        GameObject::Create("GameManager")->AddComponent<Game::Managers::GameManager>();
    settings->IsTransformersGame = true;
    // The player's robot turns into a car.
    settings->TransformationTypes = {Game::GlobalComponent::ControlsType::Car};

    parts::AddSun();
    AddStreetLight(Vector3(4.0f, 4.0f, 8.0f));
    AddStreetLight(Vector3(-12.0f, 4.0f, 12.0f));
    AddGround();
    AddBuildings();
    AddRamp();
    AddAwning();
    AddPool();
    moves::AddMoveBlocks();
    AddCameraEventZones();

    AddSounds();
    AddTraffic();
    AddCombatEffects();
    AddPickUpManager();
    AddWeaponTargets();
    const Ref<engine::Transform> game = AddControls();
    SetCameraExecutionOrders();
    const Ref<Game::Character::CharacterController::Player> player = AddPlayerBody();
    const Ref<Camera> camera = AddGameCamera(MakeRef(player->transform()));
    AddSky(camera);
    const ui::GameScreen screen = ui::BuildGameScreen(game, camera);
    AddProgression(screen);
    AddPlayerManagers(player, screen, game);
    AddPlayerWeapons(*player->WeaponController());
    AddProjectileWeapons(*player->WeaponController());
    AddTestGroundNpcs();
    AddGangCamps();
    AddNavigationMesh();
    yard::AddCarPark();
    yard::AddTestStraight();
    yard::AddLake();
    AddCombosAndFirePit(game, player);
    ui::AddPlayerDeath(game);
    transformation::AddAlley();
    transformation::WireTransformation(game, MakeRef(player->gameObject()));
    yard::AddTwoWheelers();
    yard::AddParkedDriver();
    AddHelipad(game);
    AddParkedPlane();
    AddAmbientSoundZones();
    yard::AddTank();
    ring::AddRingRoad();
    yard::AddMechYard();
}

}  // namespace content
