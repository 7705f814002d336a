/*
 * Builds a flyable helicopter out of boxes and components, and registers it with the templates it
 * depends on. BuildHelicopter creates the root, the trigger and the status box, then hands its
 * DrivableHelicopter to the Add functions, which hang shapes and points under the root and store
 * them in its fields. The pilot's controller, the cabin interior and the guns are templates of
 * their own, which the helicopter only refers to. Positions are in the root's frame, with y = 0
 * under the skids and the nose towards positive z, so shapes, colliders and points have to move
 * together.
 */
#include "content/templates/Helicopter.h"

#include <memory>
#include <string>

#include "content/animators/HelicopterCabinController.h"
#include "content/settings/Layers.h"
#include "content/templates/Explosions.h"
#include "content/templates/Projectiles.h"
#include "content/templates/Wrecks.h"
#include "content/templates/VehicleParts.h"
#include "engine/anim/Animator.h"
#include "engine/anim/BoneShape.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "game/character/body/WaterSensor.h"
#include "game/vehicles/VehicleSource.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/controllers/HelicopterController.h"
#include "game/vehicles/guns/HelicopterGunController.h"
#include "game/vehicles/kinds/DrivableHelicopter.h"
#include "game/vehicles/kinds/HelicopterSpecific.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"
#include "game/weapons/ranged/RangedWeapon.h"

namespace content {
namespace {

using vehicle_parts::Child;
using vehicle_parts::Paint;
using vehicle_parts::Shape;

using engine::Color;
using engine::GameObject;
using engine::MakeRef;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;
using engine::render::Material;
using engine::render::MeshFilter;
using engine::render::MeshRenderer;
using engine::render::PrimitiveMesh;
using engine::render::PrimitiveType;
using Game::Vehicle::DrivableHelicopter;

// Metres, in the helicopter's frame. The cabin sits on the skids; the tail boom reaches back from it.
constexpr float kCabinBottom = 0.45f;
// With the bottom at 0.45 the cabin is 1.9 high and its middle lies at 1.4, the height used for
// both the visible box and the status box.
constexpr float kCabinTop = 2.35f;
constexpr float kCabinWidth = 2.2f;
constexpr float kCabinLength = 4.2f;
// The cabin is centred on the origin, so its back is at z = -2.1 and the boom runs from there to
// -7.1; its middle is -(4.2 + 5.0) / 2 = -4.6.
constexpr float kTailLength = 5.0f;
constexpr float kRotorHeight = 2.7f;
constexpr float kRotorRadius = 5.0f;
// Kilograms.
constexpr float kMass = 1800.0f;
// Used twice in BuildInterior, for the door object and for the controller that animates it. Both
// need the same value, or the door would jump when the animation takes over.
const Vector3 kCabinDoor(kHelicopterDoorX + 0.62f, 1.35f, 0.4f);

const Color kPaint(0.2f, 0.32f, 0.22f, 1.0f);
const Color kDark(0.12f, 0.12f, 0.13f, 1.0f);
const Color kGlass(0.55f, 0.7f, 0.8f, 1.0f);

Ref<GameObject> BuildController() {
    const Ref<GameObject> root = GameObject::Create(std::string(kHelicopterControllerTemplate));
    const auto pilot = root->AddComponent<Game::Vehicle::HelicopterController>();
    pilot->VehicleType = Game::Vehicle::VehicleType::Copter;
    pilot->ConfigName = "Helicopter";
    // The layers are indices, so each is shifted into a bit of the mask; the helicopter's own
    // layer, BigDynamic, is left out, so it cannot take itself for ground.
    pilot->GroundLayerMask = (1 << layers::Terrain) | (1 << layers::SimpleStaticObject) |
                             (1 << layers::ComplexStaticObject);
    return root;
}

// The seated pose the pilot's skeleton blends onto, as in the cars: hips on the cushion, thighs forward.
void AddSeatSkeleton(const Ref<engine::Transform>& seat) {
    const Ref<engine::Transform> rig = engine::anim::HumanoidRig::Build(seat);
    rig->SetLocalPosition(Vector3(0.0f, -0.85f, 0.0f));
    // The rig is wanted for its transforms only. Its visible shapes go at once, inactive ones
    // included, so that no second figure shows in the seat.
    for (const Ref<engine::anim::BoneShape>& shape : rig->GetComponentsInChildren<engine::anim::BoneShape>(true))
        engine::Object::DestroyImmediate(shape);
    // The shin is a child of the thigh, so its 90 degrees cancel the thigh's -90: the thigh points
    // forward and the shin hangs straight down again. A bone that is not found is skipped.
    for (const char* side : {".L", ".R"}) {
        if (const Ref<engine::Transform> thigh = rig->Find(std::string("hips/thigh") + side))
            thigh->SetLocalRotation(Quaternion::Euler(-90.0f, 0.0f, 0.0f));
        if (const Ref<engine::Transform> shin = rig->Find(std::string("hips/thigh") + side + "/shin" + side))
            shin->SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    }
}

Ref<GameObject> BuildInterior() {
    const Ref<GameObject> root = GameObject::Create(std::string(kHelicopterInteriorTemplate));
    root->SetLayer(layers::BigDynamic);
    const auto part = root->AddComponent<Game::Vehicle::HelicopterSpecific>();
    part->Name = Game::Vehicle::VehicleList::Helicopter;
    part->Skeleton = MakeRef(Child(root, "Seat", Vector3(-0.45f, 1.15f, 0.5f))->transform());
    // Slightly lower and further back than the live seat. It stays an empty point: only the live
    // seat gets a skeleton.
    part->SkeletonDead = MakeRef(Child(root, "Seat Dead", Vector3(-0.45f, 1.1f, 0.4f))->transform());
    AddSeatSkeleton(part->Skeleton);
    part->PlayerDriverStatusPosition = Vector3(-0.45f, 1.5f, 0.5f);
    // Cabin and boom together, 4.2 + 5.0 = 9.2. The height below stops at the cabin's roof and
    // leaves out the rotor at 2.7 and the tail fin.
    part->MaxLength = kCabinLength + kTailLength;
    part->MaxHeight = kCabinTop;
    part->MaxWidth = kCabinWidth;
    part->HasRadio = false;
    Shape(root, "Stick", Vector3(-0.45f, 1.15f, 1.0f), Vector3(0.05f, 0.5f, 0.05f), Paint(kDark));
    // The panel sits at the door's origin, so moving the door object carries it along.
    const Ref<GameObject> door = Child(root, "CabinDoor", kCabinDoor);
    Shape(door, "CabinDoor Panel", Vector3::zero(), Vector3(0.06f, 1.2f, 1.2f), Paint(kPaint, "Body Helicopter"));
    part->CabinAnimator = root->AddComponent<engine::anim::Animator>();
    part->CabinAnimator->SetRuntimeAnimatorController(HelicopterCabinController(kCabinDoor));
    // The same constant should time the door's animation and the getting out; a separate number
    // here could let them drift apart.
    part->GetOutAnimationTime = kHelicopterCabinSeconds;
    return root;
}

// The guns carry no models of their own: the helicopter's nose gun and pylons are theirs.
Ref<GameObject> BuildMinigun() {
    const Ref<GameObject> object = GameObject::Create(std::string(kHelicopterMinigunTemplate));
    // An empty child under the name that RangedWeapon itself defines; a muzzle spelled by hand
    // could stop matching it.
    GameObject::Create(std::string(Game::Weapons::RangedWeapon::MuzzleName), MakeRef(object->transform()));
    const auto gun = object->AddComponent<Game::Weapons::RangedWeapon>();
    gun->Name = "HelicopterMinigun";
    gun->RangedWeaponType = Game::Weapons::RangedWeaponType::Minigun;
    gun->SoundAttack = engine::audio::ClipLibrary::Get("gunshot_heavy");
    gun->SoundHit = engine::audio::ClipLibrary::Get("bullet_hit");
    gun->Damage = 12.0f;
    gun->AttackDistance = 120.0f;
    gun->AttackDelay = 0.08f;
    gun->ScatterAngle = 1.5f;
    gun->IsFiniteAmmo = false;
    // Capacity and count are equal, so the gun starts full. At a shot every 0.08 seconds, 100
    // rounds last 8 seconds of steady fire before the 2-second recharge.
    gun->AmmoCartridgeCapacity = 100;
    gun->ammoInCartridgeCount = 100;
    gun->RechargeDelay = 2.0f;
    gun->ShootAlarmRange = 20.0f;
    return object;
}

Ref<GameObject> BuildRocketLauncher() {
    const Ref<GameObject> object = GameObject::Create(std::string(kHelicopterRocketLauncherTemplate));
    GameObject::Create(std::string(Game::Weapons::RangedWeapon::MuzzleName), MakeRef(object->transform()));
    const auto launcher = object->AddComponent<Game::Weapons::RangeWeaponProjectile>();
    launcher->Name = "HelicopterRockets";
    launcher->SoundAttack = engine::audio::ClipLibrary::Get("rocket_launch");
    // Names the rocket by its template, which is why registration below makes sure that the
    // projectile templates exist.
    vehicle_parts::SetLauncherShots(*launcher, {std::string(kRocketTemplate), 50.0f, 150.0f, 0.6f, 0.5f});
    return object;
}

Ref<GameObject> BuildGuns() {
    const Ref<GameObject> root = GameObject::Create(std::string(kHelicopterGunsTemplate));
    const auto audio = root->AddComponent<engine::audio::AudioSource>();
    audio->playOnAwake = false;
    audio->spatialBlend = 0.5f;
    const auto guns = root->AddComponent<Game::Vehicle::HelicopterGunController>();
    // Both guns are handed over as components of their templates, so their templates are
    // registered before this one.
    guns->MinigunPrefab = engine::Templates::Get(kHelicopterMinigunTemplate)->GetComponent<Game::Weapons::RangedWeapon>();
    guns->LauncherPrefab =
        engine::Templates::Get(kHelicopterRocketLauncherTemplate)->GetComponent<Game::Weapons::RangeWeaponProjectile>();
    return root;
}

void AddBody(const Ref<GameObject>& root, DrivableHelicopter& helicopter) {
    const auto paint = Paint(kPaint, "Body Helicopter");
    const Ref<GameObject> shell = Child(root, "Body", Vector3::zero());
    const float cabinMiddle = (kCabinBottom + kCabinTop) * 0.5f;
    // Only the cabin is listed as a body renderer. The boom and the fin share its material object
    // but are not in the list.
    helicopter.BodyRenderers = {Shape(shell, "Cabin", Vector3(0.0f, cabinMiddle, 0.0f),
                                      Vector3(kCabinWidth, kCabinTop - kCabinBottom, kCabinLength), paint)};
    Shape(shell, "Canopy", Vector3(0.0f, cabinMiddle + 0.2f, kCabinLength * 0.5f), Vector3(1.9f, 1.2f, 0.2f),
          Paint(kGlass));
    Shape(shell, "Tail Boom", Vector3(0.0f, 1.9f, -(kCabinLength + kTailLength) * 0.5f),
          Vector3(0.4f, 0.4f, kTailLength), paint);
    // Centred at z = -6.8 and 0.6 deep, so its rear edge ends flush with the boom at -7.1. The
    // small rotor uses the same z, 0.25 to the side.
    Shape(shell, "Tail Fin", Vector3(0.0f, 2.5f, -kCabinLength * 0.5f - kTailLength + 0.3f), Vector3(0.1f, 1.2f, 0.6f),
          paint);
    const auto metal = Paint(kDark);
    for (const float side : {-1.0f, 1.0f}) {
        Shape(shell, side < 0.0f ? "Skid Left" : "Skid Right", Vector3(side * 0.95f, 0.05f, 0.0f),
              Vector3(0.1f, 0.1f, 3.6f), metal);
        // The skids carry it: solid, under the cabin's status box.
        const Ref<GameObject> skid = Child(root, side < 0.0f ? "Skid Collider Left" : "Skid Collider Right",
                                           Vector3(side * 0.95f, 0.2f, 0.0f));
        // Taller than the visible skid: it spans y from 0 to 0.4, ending just below the status box
        // at 0.45, so the two solid boxes do not overlap.
        skid->AddComponent<engine::physics::BoxCollider>()->size = Vector3(0.2f, 0.4f, 3.6f);
    }
    Shape(shell, "Nose Gun", Vector3(0.0f, 0.45f, kCabinLength * 0.5f), Vector3(0.15f, 0.15f, 0.6f), metal);
    for (const float side : {-1.0f, 1.0f})
        Shape(shell, side < 0.0f ? "Pylon Left" : "Pylon Right", Vector3(side * 1.45f, 0.9f, 0.4f),
              Vector3(0.25f, 0.25f, 1.2f), metal);
}

void AddRotors(const Ref<GameObject>& root, DrivableHelicopter& helicopter) {
    const auto blade = Paint(kDark);
    // The two crossed bars are centred on this object, so turning it about its y axis spins both,
    // each 2 * 5.0 = 10 metres from tip to tip.
    const Ref<GameObject> main = Child(root, "BigBlade", Vector3(0.0f, kRotorHeight, 0.0f));
    Shape(main, "Blade A", Vector3::zero(), Vector3(2.0f * kRotorRadius, 0.05f, 0.3f), blade);
    Shape(main, "Blade B", Vector3::zero(), Vector3(0.3f, 0.05f, 2.0f * kRotorRadius), blade);
    helicopter.BigBlade = main;
    const Ref<GameObject> tail =
        Child(root, "SmallBlade", Vector3(0.25f, 2.5f, -kCabinLength * 0.5f - kTailLength + 0.3f));
    Shape(tail, "Tail Blade", Vector3::zero(), Vector3(0.04f, 1.4f, 0.2f), blade);
    helicopter.SmallBlade = tail;
    const Ref<engine::audio::AudioSource> sound = main->AddComponent<engine::audio::AudioSource>();
    sound->SetClip(engine::audio::ClipLibrary::Get("helicopter_blades"));
    // Silent until something starts it; once started, it loops.
    sound->playOnAwake = false;
    sound->loop = true;
    sound->spatialBlend = 1.0f;
}

void AddPoints(const Ref<GameObject>& root, DrivableHelicopter& helicopter) {
    const Ref<GameObject> points = Child(root, "Points", Vector3::zero());
    const auto point = [&points](const std::string& name, const Vector3& at) {
        return MakeRef(Child(points, name, at)->transform());
    };
    // Below the cabin's middle at 1.4, which makes the body harder to tip than a centre derived
    // from the box would.
    helicopter.VehiclePoints.CenterOfMass = point("CenterOfMass", Vector3(0.0f, 1.1f, 0.0f));
    // The order is kept: entry 0 becomes "EnterFrom 0" and the first element of the list. Only
    // entry 1 uses the mirrored x, for the far side.
    const Vector3 entries[] = {{kHelicopterDoorX, 0.0f, 0.5f}, {-kHelicopterDoorX, 0.0f, 0.5f},
                               {kHelicopterDoorX - 0.3f, 0.0f, -0.6f}, {kHelicopterDoorX, 0.0f, 1.0f},
                               {kHelicopterDoorX - 0.6f, 0.0f, -0.2f}};
    int index = 0;
    for (const Vector3& at : entries)
        helicopter.VehiclePoints.EnterFromPositions.push_back(point("EnterFrom " + std::to_string(index++), at));
    helicopter.VehiclePoints.JumpOutPosition = point("JumpOut", Vector3(kHelicopterDoorX - 0.4f, 0.6f, 0.3f));
    // The nose gun ends at z = 2.4 and this point is at 2.5, just ahead of the barrel. The rocket
    // points likewise sit at 1.1, in front of pylons that end at 1.0.
    helicopter.MinigunPoint = Child(root, "MinigunPoint", Vector3(0.0f, 0.45f, kCabinLength * 0.5f + 0.4f));
    helicopter.RocketsPoints = {Child(root, "RocketPoint Left", Vector3(-1.45f, 0.9f, 1.1f)),
                                Child(root, "RocketPoint Right", Vector3(1.45f, 0.9f, 1.1f))};
}

// Round the tail boom, which the source box leaves out: the walk to the door goes round it.
void AddTailObstacle(const Ref<GameObject>& root, DrivableHelicopter& helicopter) {
    const Ref<GameObject> tail = Child(root, "AdditionalObstacles", Vector3(0.0f, 1.0f, -(kCabinLength + kTailLength) * 0.5f));
    const auto obstacle = tail->AddComponent<engine::nav::NavMeshObstacle>();
    obstacle->shape = engine::nav::NavMeshObstacleShape::Box;
    obstacle->size = Vector3(1.0f, 2.0f, kTailLength);
    obstacle->carving = true;
    // Left inactive, so it carves nothing out of the navigation mesh until it is switched on.
    tail->SetActive(false);
    helicopter.AdditionalObstacles = tail;
}

Ref<GameObject> BuildHelicopter() {
    const Ref<GameObject> root = GameObject::Create(std::string(kHelicopterTemplate));
    root->SetLayer(layers::BigDynamic);
    const auto body = root->AddComponent<engine::physics::Rigidbody>();
    body->mass = kMass;
    body->angularDrag = Game::Vehicle::HelicopterController::ParkedAngularDrag;
    const auto helicopter = root->AddComponent<DrivableHelicopter>();

    const float cabinMiddle = (kCabinBottom + kCabinTop) * 0.5f;
    const Ref<GameObject> source = Child(root, "Source", Vector3(0.0f, kCabinTop * 0.5f, 0.0f));
    const auto outline = source->AddComponent<engine::physics::BoxCollider>();
    // Reaches 0.2 beyond each side of the cabin and down to the ground: centred at half of 2.35,
    // it spans y from 0 to 2.35. As a trigger it blocks nothing.
    outline->size = Vector3(kCabinWidth + 0.4f, kCabinTop, kCabinLength);
    outline->isTrigger = true;
    source->AddComponent<Game::Vehicle::VehicleSource>();

    const Ref<GameObject> statusObject = Child(root, "Status", Vector3(0.0f, cabinMiddle, 0.0f));
    // Solid, unlike the source box: this is the cabin's collision shape as well as the place where
    // the status sits.
    statusObject->AddComponent<engine::physics::BoxCollider>()->size =
        Vector3(kCabinWidth, kCabinTop - kCabinBottom, kCabinLength);
    const auto status = statusObject->AddComponent<Game::Vehicle::VehicleStatus>();
    status->Health.Max = 1500.0f;
    status->Health.Current = 1500.0f;
    // Has to run before the smoke templates are fetched a few lines below.
    RegisterWreckTemplates();
    const Ref<GameObject> smoke = Child(root, "SmokePoint", Vector3(0.0f, kCabinTop, -kCabinLength * 0.3f));
    status->SmokePoint = smoke;
    using Smoke = Game::Vehicle::VehicleStatus::SmokeState;
    status->CarSmokes = {{Smoke::Low, engine::Templates::Get(kCarSmokeLowTemplate)},
                         {Smoke::Medium, engine::Templates::Get(kCarSmokeMediumTemplate)},
                         {Smoke::Critical, engine::Templates::Get(kCarSmokeCriticalTemplate)}};
    status->HitEffect = ::HitEffectType::Sparks;
    helicopter->WaterSensor = statusObject->AddComponent<Game::Character::WaterSensor>();

    // The helpers write straight into the component, so it must already exist; among themselves
    // they do not depend on order.
    AddBody(root, *helicopter);
    AddRotors(root, *helicopter);
    AddPoints(root, *helicopter);
    AddTailObstacle(root, *helicopter);
    helicopter->VehicleControllerPrefab = engine::Templates::Get(kHelicopterControllerTemplate);
    // Asked for by the base type, which finds the HelicopterSpecific that BuildInterior added.
    helicopter->VehicleSpecificPrefab =
        engine::Templates::Get(kHelicopterInteriorTemplate)->GetComponent<Game::Vehicle::VehicleSpecific>();
    helicopter->GunController =
        engine::Templates::Get(kHelicopterGunsTemplate)->GetComponent<Game::Vehicle::HelicopterGunController>();
    helicopter->ExitLeftMinDistance = 1.6f;
    helicopter->ExitRightMinDistance = 1.6f;
    return root;
}

}  // namespace

// One name stands for the whole group: the helicopter is registered last, so finding it means that
// the ones before it are there too. Parts come before the templates that fetch them: the two
// weapons before the guns, and everything before the helicopter.
void RegisterHelicopterTemplates() {
    if (engine::Templates::IsRegistered(kHelicopterTemplate))
        return;
    RegisterExplosionTemplates();
    if (!engine::Templates::IsRegistered(kRocketTemplate))
        RegisterProjectileTemplates();
    engine::Templates::Register(std::string(kHelicopterControllerTemplate), &BuildController);
    engine::Templates::Register(std::string(kHelicopterInteriorTemplate), &BuildInterior);
    engine::Templates::Register(std::string(kHelicopterMinigunTemplate), &BuildMinigun);
    engine::Templates::Register(std::string(kHelicopterRocketLauncherTemplate), &BuildRocketLauncher);
    engine::Templates::Register(std::string(kHelicopterGunsTemplate), &BuildGuns);
    engine::Templates::Register(std::string(kHelicopterTemplate), &BuildHelicopter);
}

}  // namespace content
