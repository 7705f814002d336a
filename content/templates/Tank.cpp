/*
 * Builds a drivable tank out of primitive shapes, together with the objects it refers to: dust and
 * exhaust emitters, the driving controller, the turret's gun with its cannon and shell, and the
 * interior's description. The links run by template name: the tank takes the controller, interior
 * and gun, the gun takes the cannon, and the cannon names the shell, which takes an explosion.
 * RegisterTankTemplates therefore registers the parts first and the tank last. BuildTankOf is
 * shared by the ordinary tank and the transformer's, which differ only in their vehicle component
 * and name.
 */
#include "content/templates/Tank.h"

#include <memory>
#include <string>
#include <vector>

#include "content/settings/Layers.h"
#include "content/templates/Explosions.h"
#include "content/templates/Wrecks.h"
#include "content/templates/VehicleParts.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/PrimitiveMesh.h"
#include "game/camera/modes/Type.h"
#include "game/character/body/WaterSensor.h"
#include "game/vehicles/VehicleSource.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/controllers/TankController.h"
#include "game/vehicles/guns/TankGunController.h"
#include "game/vehicles/kinds/DrivableTank.h"
#include "game/vehicles/kinds/DrivableTankForTransformer.h"
#include "game/weapons/projectiles/BallisticProjectile.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"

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
using engine::Transform;
using engine::Vector3;
using engine::audio::SoundSynth;
using engine::render::Material;
using engine::render::MeshFilter;
using engine::render::MeshRenderer;
using engine::render::ParticleEmitter;
using engine::render::PrimitiveMesh;
using engine::render::PrimitiveType;
using Game::Vehicle::DrivableTank;

const Color kOlive(0.33f, 0.38f, 0.22f, 1.0f);
const Color kDarkOlive(0.22f, 0.26f, 0.15f, 1.0f);
const Color kRubber(0.08f, 0.08f, 0.08f, 1.0f);
const Color kSteel(0.3f, 0.3f, 0.32f, 1.0f);

// Metres, in the tank's frame.
constexpr float kWheelRadius = 0.4f;
// Axle height with the suspension pressed in. The wheel's lower edge is then at 0.7 - 0.4 = 0.3,
// and the 0.3 of suspension travel lets it reach down to the tank's zero height.
constexpr float kWheelY = 0.7f;
// Distance from the middle to either row of wheels, so the rows are 2.7 apart.
constexpr float kWheelX = 1.35f;
// Also the length of a track pad, which makes neighbouring pads meet end to end.
constexpr float kWheelSpacing = 1.3f;
constexpr float kHullBottom = 0.55f;
// With the bottom at 0.55 this gives a hull 1.0 high, centred at 1.05.
constexpr float kHullTop = 1.55f;
// The turret's box starts at this height, 0.05 above the hull's, so the two solid boxes do not
// begin in contact.
constexpr float kTowerY = 1.6f;
constexpr float kBarrelLength = 3.2f;
// Kilograms.
constexpr float kTankMass = 8000.0f;
// Comes on top of the hull's mass, since the turret is a body of its own: 8,600 kg in all.
constexpr float kTowerMass = 600.0f;

// A cylinder lying across the tank, as wheels and gears turn.
Ref<MeshRenderer> Roller(const Ref<GameObject>& parent, const std::string& name, float radius, float width,
                         const Color& color) {
    const Ref<MeshRenderer> roller = Shape(parent, name, Vector3::zero(), Vector3(2.0f * radius, width, 2.0f * radius),
                                           color, PrimitiveType::Cylinder);
    // The quarter turn lays the cylinder's long axis sideways. It is applied to this child and not
    // to the parent, so the parent keeps a plain rotation and can be spun as the wheel.
    roller->transform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    return roller;
}

Ref<GameObject> Emitter(std::string_view name, const Color& color, float emission, float size, float lifetime,
                        const Vector3& velocity) {
    const Ref<GameObject> root = GameObject::Create(std::string(name));
    const Ref<ParticleEmitter> emitter = root->AddComponent<ParticleEmitter>();
    // Silent until something switches it on, so a fresh copy does not puff by itself.
    emitter->emit = false;
    emitter->minEmission = emitter->maxEmission = emission;
    emitter->minSize = size * 0.7f;
    emitter->maxSize = size;
    emitter->minEnergy = lifetime * 0.6f;
    emitter->maxEnergy = lifetime;
    emitter->sizeGrow = 1.2f;
    emitter->localVelocity = velocity;
    emitter->rndVelocity = Vector3::one() * 0.4f;
    // The same colour at all five steps, so a particle keeps its tint and opacity for its whole
    // life.
    emitter->colorAnimation = std::vector<Color>(5, color);
    return root;
}

// Thrown backwards and slightly up; at 20 a second and at most 1.2 s each, no more than about 24
// particles hang in the air.
Ref<GameObject> BuildDust() {
    return Emitter(kTankDustTemplate, Color(0.55f, 0.48f, 0.36f, 0.5f), 20.0f, 0.5f, 1.2f, Vector3(0.0f, 0.5f, -1.0f));
}

Ref<GameObject> BuildExhaust() {
    return Emitter(kTankExhaustTemplate, Color(0.6f, 0.6f, 0.62f, 0.35f), 6.0f, 0.25f, 1.5f, Vector3(0.0f, 0.6f, -0.4f));
}

// Darker, larger and about four times as dense as the normal exhaust, with 25 particles a second
// against 6.
Ref<GameObject> BuildHeavyExhaust() {
    return Emitter(kTankExhaustHeavyTemplate, Color(0.15f, 0.15f, 0.15f, 0.6f), 25.0f, 0.45f, 2.0f,
                   Vector3(0.0f, 1.2f, -0.8f));
}

// Holds the driving values apart from the tank's body. The tank refers to this template through
// VehicleControllerPrefab.
Ref<GameObject> BuildController() {
    const Ref<GameObject> root = GameObject::Create(std::string(kTankControllerTemplate));
    const Ref<Game::Vehicle::TankController> tank = root->AddComponent<Game::Vehicle::TankController>();
    tank->VehicleType = Game::Vehicle::VehicleType::Tank;
    tank->CameraModeType = Game::Character::Modes::Type::ThirdPersonVehicle;
    tank->ConfigName = "Tank";
    const Ref<engine::audio::AudioSource> engineSound = root->AddComponent<engine::audio::AudioSource>();
    // The engine loop must not start with the object: the controller holds both the source and the
    // clip, and the clip is not assigned to the source here.
    engineSound->playOnAwake = false;
    engineSound->loop = true;
    engineSound->spatialBlend = 0.5f;
    tank->EngineRunningAudioSource = engineSound;
    tank->EngineRunningAudioClip = SoundSynth::EngineHum("tank_engine", 42.0f, 2.0f);
    // Full torque from rest, falling away towards the top speed.
    tank->EngineTorqueCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 60.0f, 0.4f);
    // The peak value, which the curve above scales: halfway along, at 30, the factor is 0.7,
    // leaving 1,540.
    tank->EngineTorque = 2200.0f;
    tank->BrakeTorque = 3000.0f;
    tank->SteerTorque = 3.0f;
    tank->TrackOffset = 0.05f;
    tank->TrackScrollSpeedMultipler = 1.0f;
    // These three lookups are why the emitters are registered ahead of the controller.
    tank->WheelSlipPrefab = engine::Templates::Get(kTankDustTemplate);
    tank->NormalExhaustGas = engine::Templates::Get(kTankExhaustTemplate);
    tank->HeavyExhaustGas = engine::Templates::Get(kTankExhaustHeavyTemplate);
    return root;
}

// The projectile: a small trigger sphere on a body, with the visible model and the trail as
// separate children so that the trail can be switched without touching the model.
Ref<GameObject> BuildShell() {
    const Ref<GameObject> object = GameObject::Create(std::string(kTankShellTemplate));
    const Ref<GameObject> model = Child(object, "Model", Vector3::zero());
    model->SetLayer(0);
    // A capsule stands along its y axis; the quarter turn about x points it along z, the way the
    // shell flies.
    Shape(model, "Shell", Vector3::zero(), Vector3(0.16f, 0.25f, 0.16f), kSteel, PrimitiveType::Capsule)
        ->transform()
        .SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    const Ref<GameObject> trail = Child(object, "Trail", Vector3(0.0f, 0.0f, -0.3f));
    trail->SetLayer(0);
    Shape(trail, "Glow", Vector3::zero(), Vector3::one() * 0.2f, Color(1.0f, 0.75f, 0.3f, 1.0f), PrimitiveType::Sphere);
    // Starts hidden; the projectile component gets a reference to it below.
    trail->SetActive(false);
    object->SetLayer(0);
    const auto sphere = object->AddComponent<engine::physics::SphereCollider>();
    sphere->radius = 0.1f;
    // A trigger reports what it touches without being pushed away by it, so a hit does not bounce
    // the shell.
    sphere->isTrigger = true;
    const auto body = object->AddComponent<engine::physics::Rigidbody>();
    body->mass = 10.0f;
    // The physics engine applies no fall, so any drop in the flight path has to come from the
    // projectile component.
    body->useGravity = false;
    const auto shell = object->AddComponent<Game::Weapons::BallisticProjectile>();
    shell->ExplosionPrefab = engine::Templates::Get(kRocketExplosionTemplate);
    shell->Trail = trail;
    shell->ExplosionRange = 6.0f;
    shell->ExplosionDamage = 150.0f;
    shell->ExplosionForce = 25.0f;
    return object;
}

Ref<GameObject> BuildCannon() {
    const Ref<GameObject> object = GameObject::Create(std::string(kTankCannonTemplate));
    // The child is not stored anywhere, so it can be found only by this name; keep using the
    // weapon class's constant.
    GameObject::Create(std::string(Game::Weapons::RangedWeapon::MuzzleName), MakeRef(object->transform()));
    const auto cannon = object->AddComponent<Game::Weapons::RangeWeaponProjectile>();
    cannon->Name = std::string(kTankCannonTemplate);
    cannon->Type = Game::Weapons::WeaponTypes::Rocket;
    cannon->ShotSfx = Game::Weapons::ShotSFXType::Gun;
    cannon->SoundAttack = SoundSynth::Gunshot("tank_cannon", 1.4f, 0.25f);
    // A shell a reload, without end.
    vehicle_parts::SetLauncherShots(*cannon, {std::string(kTankShellTemplate), 80.0f, 150.0f, 1.0f, 2.5f});
    cannon->ShootAlarmRange = 30.0f;
    return object;
}

// The gun controller refers to the cannon by template, so the cannon has to be registered before
// this builder runs.
Ref<GameObject> BuildGun() {
    const Ref<GameObject> root = GameObject::Create(std::string(kTankGunTemplate));
    const Ref<Game::Vehicle::TankGunController> gun = root->AddComponent<Game::Vehicle::TankGunController>();
    gun->LauncherPrefab = engine::Templates::Get(kTankCannonTemplate);
    gun->RotationTorque = 2500;
    gun->FirekickForce = 2;
    gun->MaximumAngularVelocity = 1.0f;
    return root;
}

Ref<GameObject> BuildInterior() {
    const Ref<GameObject> root = GameObject::Create(std::string(kTankInteriorTemplate));
    const auto part = root->AddComponent<Game::Vehicle::VehicleSpecific>();
    part->HasRadio = false;
    // Taken from the same constants as the tank's outer trigger box, so the stated size and the
    // box stay equal when the dimensions change.
    part->MaxLength = kTankLength;
    part->MaxHeight = kTankHeight;
    part->MaxWidth = 2.0f * kTankHalfWidth;
    part->PlayerDriverStatusPosition = Vector3(0.0f, 1.2f, 0.0f);
    return root;
}

// Builds the running gear of one side, with side -1 for left and +1 for right. It is called once
// for each; a second call for the same side would append duplicates to the tank's lists.
void AddSide(const Ref<GameObject>& wheels, DrivableTank& tank, float side) {
    const bool left = side < 0.0f;
    const std::string name = left ? "Left" : "Right";
    // These references select the side's lists once, so the rest of the function is the same for
    // left and right.
    auto& colliders = left ? tank.WheelCollidersLeft : tank.WheelCollidersRight;
    auto& models = left ? tank.WheelTransformLeft : tank.WheelTransformsRight;
    auto& bones = left ? tank.TrackBoneTransformsLeft : tank.TrackBoneTransformsRight;
    auto& gears = left ? tank.UselessGearTransformsLeft : tank.UselessGearTransformsRight;
    // Centres the row on the tank: five wheels, for example, would run from 2.6 at the front to
    // -2.6 at the back.
    const float front = kWheelSpacing * static_cast<float>(kTankWheelsPerSide - 1) * 0.5f;
    for (int i = 0; i < kTankWheelsPerSide; ++i) {
        const float z = front - kWheelSpacing * static_cast<float>(i);
        const std::string index = std::to_string(i);
        // The collider and the visible wheel are siblings at the same spot, not parent and child.
        // All three lists are filled in the same pass, so one index means the same wheel, model
        // and pad, counted from the front.
        const Ref<GameObject> object = Child(wheels, "Wheel " + name + " " + index, Vector3(side * kWheelX, kWheelY, z));
        const auto wheel = object->AddComponent<engine::physics::WheelCollider>();
        wheel->radius = kWheelRadius;
        wheel->mass = 80.0f;
        wheel->suspensionDistance = 0.3f;
        // The wheels carry hull and turret together, so a change to either mass affects how far
        // these springs sink.
        wheel->suspensionSpring = engine::physics::JointSpring{140000.0f, 12000.0f, 0.5f};
        wheel->forwardFriction.stiffness = 1.5f;
        wheel->sidewaysFriction.stiffness = 1.0f;
        colliders.push_back(wheel);
        const Ref<GameObject> model = Child(wheels, "Road Wheel " + name + " " + index, Vector3(side * kWheelX, kWheelY, z));
        Roller(model, "Rim", kWheelRadius, 0.3f, kSteel);
        models.push_back(MakeRef(model->transform()));
        // At 0.05 high and 0.08 thick, the pad spans 0.01 to 0.09, just above the tank's zero
        // height.
        const Ref<GameObject> pad = Child(wheels, "Track Pad " + name + " " + index, Vector3(side * kWheelX, 0.05f, z));
        Shape(pad, "Pad", Vector3::zero(), Vector3(0.55f, 0.08f, kWheelSpacing), kRubber);
        bones.push_back(MakeRef(pad->transform()));
    }
    // Sits 0.715 ahead of the front wheel and 0.25 higher. It gets no wheel collider and goes into
    // a list of its own, so it does not disturb the matching indices of the road wheels.
    const Ref<GameObject> idler =
        Child(wheels, "Idler " + name, Vector3(side * kWheelX, kWheelY + 0.25f, front + kWheelSpacing * 0.55f));
    Roller(idler, "Sprocket", 0.3f, 0.32f, kDarkOlive);
    gears.push_back(MakeRef(idler->transform()));
    // The track's upper run, scrolled by the wheels' turning.
    const Ref<MeshRenderer> track = Shape(wheels, "Track " + name, Vector3(side * kWheelX, kWheelY + kWheelRadius + 0.05f, 0.0f),
                                          Vector3(0.55f, 0.1f, kTankLength - 0.4f), kRubber);
    (left ? tank.TrackObjectLeft : tank.TrackObjectRight) = track;
}

// The turret is a separate rigid body hinged to the hull, which lets torque turn it while the hull
// stays put. The gun and its muzzle are plain children and follow the turret's rotation.
void AddTurret(const Ref<GameObject>& root, DrivableTank& tank, const Ref<engine::physics::Rigidbody>& hull) {
    const Ref<GameObject> tower = Child(root, "Tower", Vector3(0.0f, kTowerY, -0.3f));
    Shape(tower, "Turret", Vector3(0.0f, 0.35f, 0.0f), Vector3(2.2f, 0.7f, 2.6f), kDarkOlive);
    tower->AddComponent<engine::physics::BoxCollider>()->size = Vector3(2.2f, 0.7f, 2.6f);
    tower->GetComponent<engine::physics::BoxCollider>()->center = Vector3(0.0f, 0.35f, 0.0f);
    const auto body = tower->AddComponent<engine::physics::Rigidbody>();
    body->mass = kTowerMass;
    // Damps the turning, so the turret slows down once the torque stops.
    body->angularDrag = 3.0f;
    const auto hinge = tower->AddComponent<engine::physics::HingeJoint>();
    // Ties the joint to the hull; without a connected body, a hinge holds its object to a fixed
    // point in the world.
    hinge->connectedBody = hull;
    // The upright axis leaves the turret only its turn to left and right.
    hinge->axis = Vector3::up();
    const Ref<GameObject> gun = Child(tower, "MainGun", Vector3(0.0f, 0.4f, 1.2f));
    // The cylinder primitive is two units tall, so half the length is the right scale. The equal
    // forward offset puts the barrel's rear end at the gun's pivot and its front end at 3.2.
    Shape(gun, "Barrel", Vector3(0.0f, 0.0f, kBarrelLength * 0.5f), Vector3(0.22f, kBarrelLength * 0.5f, 0.22f), kSteel,
          PrimitiveType::Cylinder)
        ->transform()
        .SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    // At 3.5, the exit point lies 0.3 beyond the barrel's end, so a shell does not appear inside
    // it.
    const Ref<GameObject> muzzle = Child(gun, "MainGunOut", Vector3(0.0f, 0.0f, kBarrelLength + 0.3f));
    tank.Tower = tower;
    tank.MainGun = gun;
    tank.MainGunOut = muzzle;
}

void AddPoints(const Ref<GameObject>& root, DrivableTank& tank) {
    const Ref<GameObject> points = Child(root, "Points", Vector3::zero());
    // Low in the hull, just above its bottom at 0.55, which makes the tank harder to tip over.
    tank.VehiclePoints.CenterOfMass = MakeRef(Child(points, "CenterOfMass", Vector3(0.0f, 0.6f, 0.0f))->transform());
    // The hatch on the turret's top: the body goes in there and is hidden.
    tank.VehiclePoints.EnterFromPositions.push_back(MakeRef(Child(points, "Hatch", Vector3(0.0f, 1.2f, 0.0f))->transform()));
    // To the left, well clear of the track, whose outer edge is at 1.35 + 0.275 = 1.625.
    tank.VehiclePoints.JumpOutPosition = MakeRef(Child(points, "JumpOut", Vector3(-2.8f, 0.0f, 0.0f))->transform());
}

// Kind must be DrivableTank or derive from it, because the helpers that fill in wheels, turret and
// points take a DrivableTank reference.
template <class Kind>
Ref<GameObject> BuildTankOf(std::string_view name) {
    // Done in every build, so the wreck templates are registered whichever kind of tank is being
    // made.
    RegisterWreckTemplates();
    const Ref<GameObject> root = GameObject::Create(std::string(name));
    root->SetLayer(layers::BigDynamic);
    const auto body = root->AddComponent<engine::physics::Rigidbody>();
    body->mass = kTankMass;
    body->angularDrag = 1.0f;
    const Ref<Kind> tank = root->AddComponent<Kind>();

    // A box around the whole tank, raised by half its height so that it starts at the ground. As a
    // trigger it only detects overlap and blocks nothing.
    const Ref<GameObject> source = Child(root, "Source", Vector3(0.0f, kTankHeight * 0.5f, 0.0f));
    const auto outline = source->AddComponent<engine::physics::BoxCollider>();
    outline->size = Vector3(2.0f * kTankHalfWidth, kTankHeight, kTankLength);
    outline->isTrigger = true;
    source->AddComponent<Game::Vehicle::VehicleSource>();

    const Ref<GameObject> statusObject = Child(root, "Status", Vector3(0.0f, (kHullBottom + kHullTop) * 0.5f, 0.0f));
    // The solid box, unlike the trigger above, covers the hull alone, from 0.55 to 1.55; the space
    // beneath is left to the wheels.
    statusObject->AddComponent<engine::physics::BoxCollider>()->size =
        Vector3(2.0f * kTankHalfWidth, kHullTop - kHullBottom, kTankLength);
    const auto status = statusObject->AddComponent<Game::Vehicle::VehicleStatus>();
    status->Health.Max = 3000.0f;
    // Set along with the maximum so that the tank starts at full health.
    status->Health.Current = 3000.0f;
    SetUpCarDamage(*status, *root);
    tank->WaterSensor = statusObject->AddComponent<Game::Character::WaterSensor>();

    const Ref<GameObject> hull = Child(root, "Hull", Vector3::zero());
    const Ref<MeshRenderer> plates = Shape(hull, "Plates", Vector3(0.0f, (kHullBottom + kHullTop) * 0.5f, 0.0f),
                                           Vector3(2.0f * kTankHalfWidth - 0.5f, kHullTop - kHullBottom, kTankLength), kOlive);
    Shape(hull, "Glacis", Vector3(0.0f, kHullTop - 0.2f, kTankLength * 0.5f - 0.3f), Vector3(2.0f * kTankHalfWidth, 0.3f, 0.8f),
          kOlive);
    // Only the main plates are listed; the front plate keeps its own look if the body renderers
    // are changed.
    tank->BodyRenderers = {plates};

    const Ref<GameObject> wheels = Child(root, "Running Gear", Vector3::zero());
    AddSide(wheels, *tank, -1.0f);
    AddSide(wheels, *tank, 1.0f);
    // Needs the hull's body, which is why that was created before the parts.
    AddTurret(root, *tank, body);
    AddPoints(root, *tank);
    tank->ExhaustGasPoint = Child(root, "Exhaust", Vector3(0.9f, kHullTop, -kTankLength * 0.5f));

    // The controller is linked as a whole object, while the interior and the gun are linked by
    // component. Those two lookups are dereferenced at once, so their templates must be registered
    // before a tank is built.
    tank->VehicleControllerPrefab = engine::Templates::Get(kTankControllerTemplate);
    tank->VehicleSpecificPrefab =
        engine::Templates::Get(kTankInteriorTemplate)->GetComponent<Game::Vehicle::VehicleSpecific>();
    tank->GunController = engine::Templates::Get(kTankGunTemplate)->GetComponent<Game::Vehicle::TankGunController>();
    // A speed value (m/s times three): 15 m/s forward.
    tank->MaxSpeed = 45.0f;
    tank->SpeedForImpact = 7.0f;
    tank->DamagingFromCollision = false;
    // Both distances match the jump-out point's 2.8 to the side; move them together.
    tank->ExitLeftMinDistance = 2.8f;
    tank->ExitRightMinDistance = 2.8f;
    tank->MaxAcceptableWaterHigh = 1.4f;
    return root;
}

}  // namespace

// The tank is registered last, so finding its name means the parts were registered too, and a
// repeated call returns at once.
void RegisterTankTemplates() {
    if (engine::Templates::IsRegistered(kTankTemplate))
        return;
    // The shell's builder looks up the rocket explosion, so the explosions go first.
    RegisterExplosionTemplates();
    engine::Templates::Register(std::string(kTankDustTemplate), &BuildDust);
    engine::Templates::Register(std::string(kTankExhaustTemplate), &BuildExhaust);
    engine::Templates::Register(std::string(kTankExhaustHeavyTemplate), &BuildHeavyExhaust);
    engine::Templates::Register(std::string(kTankControllerTemplate), &BuildController);
    engine::Templates::Register(std::string(kTankShellTemplate), &BuildShell);
    engine::Templates::Register(std::string(kTankCannonTemplate), &BuildCannon);
    engine::Templates::Register(std::string(kTankGunTemplate), &BuildGun);
    engine::Templates::Register(std::string(kTankInteriorTemplate), &BuildInterior);
    // The lambda supplies the name, since the registry's builders take no arguments.
    engine::Templates::Register(std::string(kTankTemplate), [] { return BuildTankOf<DrivableTank>(kTankTemplate); });
}

// Makes a new tank on each call without registering it under a name. The registration comes first
// because the build looks up the controller, interior and gun.
Ref<GameObject> BuildTransformerTank() {
    RegisterTankTemplates();
    return BuildTankOf<PalmoraGame::Vehicle::DrivableTankForTransformer>("TransformerTank");
}

}  // namespace content
