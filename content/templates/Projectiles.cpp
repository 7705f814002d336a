/*
 * Builds the flying shots, the smoke and plasma they leave, the launchers that fire them and the
 * items that give those launchers to a weapon controller. The templates are linked by name when a
 * builder runs: a launcher gets its shot, and a shot gets its explosion and its smoke or pool. The
 * explosion templates are only looked up here, so they must be registered before a shot is built.
 * AddProjectileWeapons reads the finished launcher templates and so comes after
 * RegisterProjectileTemplates.
 */
#include "content/templates/Projectiles.h"

#include <memory>
#include <string>

#include "content/settings/Layers.h"
#include "content/templates/Explosions.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMesh.h"
#include "game/progression/shop/GameItemWeapon.h"
#include "game/progression/shop/StartLoadout.h"
#include "game/weapons/areas/DamageOverTimeArea.h"
#include "game/weapons/areas/EffectAreaProjectile.h"
#include "game/weapons/effects/AreaVFX.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/projectiles/BallisticProjectile.h"
#include "game/weapons/projectiles/HomingProjectile.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using engine::render::PrimitiveMesh;
using engine::render::PrimitiveType;
using Game::Weapons::RangeWeaponProjectile;

// Makes one drawn part without a collider and returns it so that the caller can turn or hide it.
// Each call creates its own material, so recolouring one part leaves the others alone.
Ref<GameObject> Shape(const char* name, const Ref<Transform>& parent, PrimitiveType shape, const Vector3& position,
                      const Vector3& scale, const Color& color) {
    const Ref<GameObject> part = GameObject::Create(name, parent);
    part->transform().SetLocalPosition(position);
    part->transform().SetLocalScale(scale);
    part->AddComponent<engine::render::MeshFilter>(PrimitiveMesh::Get(shape));
    const auto material = std::make_shared<engine::render::Material>("Diffuse");
    material->SetColor(color);
    part->AddComponent<engine::render::MeshRenderer>(material);
    return part;
}

Ref<GameObject> BuildRocketSmoke() {
    const Ref<GameObject> object = GameObject::Create(std::string(kRocketSmokeTemplate));
    const auto emitter = object->AddComponent<engine::render::ParticleEmitter>();
    // The template itself is silent: no smoke comes out until emit is switched on.
    emitter->emit = false;
    // Equal limits give a steady rate, while energy and size below vary from particle to particle.
    emitter->minEmission = emitter->maxEmission = 40.0f;
    emitter->minEnergy = 0.8f;
    emitter->maxEnergy = 1.4f;
    emitter->minSize = 0.15f;
    emitter->maxSize = 0.3f;
    emitter->sizeGrow = 1.0f;
    emitter->rndVelocity = Vector3::one() * 0.3f;
    // All five entries are alike, so a puff keeps the same grey and opacity throughout its life.
    emitter->colorAnimation = std::vector<Color>(5, Color(0.75f, 0.75f, 0.75f, 0.6f));
    return object;
}

// A flying shot: its model, a glow shown while it flies, and a small trigger sphere that meets nothing
// physically; what it strikes it finds by sweeping its way each step.
Ref<GameObject> ShotBody(std::string_view name, float radius, float mass, bool gravity, const Color& color) {
    const Ref<GameObject> object = GameObject::Create(std::string(name));
    const Ref<Transform> root(&object->transform());
    Shape("Model", root, PrimitiveType::Capsule, Vector3::zero(), Vector3(radius, radius, radius * 3.0f) * 2.0f,
          color)
        ->transform()
        .SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    // The glow sits behind the model, three radii back along z: for a radius of 0.1 it is at -0.3
    // and 0.15 wide. AddShot finds it by the name "Trail", so the two must change together.
    const Ref<GameObject> trail = Shape("Trail", root, PrimitiveType::Sphere, Vector3(0.0f, 0.0f, -radius * 3.0f),
                                        Vector3::one() * radius * 1.5f, Color(1.0f, 0.7f, 0.2f, 1.0f));
    trail->SetActive(false);
    const auto sphere = object->AddComponent<engine::physics::SphereCollider>();
    sphere->radius = radius;
    sphere->isTrigger = true;
    const auto body = object->AddComponent<engine::physics::Rigidbody>();
    body->mass = mass;
    // The rocket and the homing missile pass false here; the grenade and the plasma ball pass true
    // and fall in an arc.
    body->useGravity = gravity;
    return object;
}

// Adds the projectile component and fills the fields that the shot types share. The object must
// come from ShotBody, or at least have a "Trail" child, because the result of the search is used
// directly. Shot can be any component type with these explosion and trail fields.
template <class Shot>
Ref<Shot> AddShot(GameObject& object, std::string_view explosion, float range, float damage, float force) {
    const auto shot = object.AddComponent<Shot>();
    shot->ExplosionPrefab = engine::Templates::Get(explosion);
    shot->Trail = Ref<GameObject>(object.transform().Find("Trail")->gameObject());
    shot->ExplosionRange = range;
    shot->ExplosionDamage = damage;
    shot->ExplosionForce = force;
    return shot;
}

Ref<GameObject> BuildRocket() {
    const Ref<GameObject> object = ShotBody(kRocketTemplate, 0.1f, 5.0f, false, Color(0.4f, 0.45f, 0.35f, 1.0f));
    const auto rocket = AddShot<Game::Weapons::BallisticProjectile>(*object, kRocketExplosionTemplate, 6.0f,
                                                                    120.0f, 20.0f);
    rocket->DetachedTrail = engine::Templates::Get(kRocketSmokeTemplate);
    // Slightly more than the smoke's longest particle energy of 1.4, so the last puffs can fade
    // before the trail's time is up. Raise both together.
    rocket->DetachedTrailLifeTime = 1.5f;
    return object;
}

Ref<GameObject> BuildGrenade() {
    const Ref<GameObject> object = ShotBody(kGrenadeTemplate, 0.08f, 1.0f, true, Color(0.25f, 0.35f, 0.2f, 1.0f));
    AddShot<Game::Weapons::BallisticProjectile>(*object, kGrenadeExplosionTemplate, 5.0f, 100.0f, 18.0f);
    return object;
}

Ref<GameObject> BuildHomingMissile() {
    const Ref<GameObject> object =
        ShotBody(kHomingMissileTemplate, 0.1f, 5.0f, false, Color(0.7f, 0.7f, 0.75f, 1.0f));
    // Uses the rocket's explosion template, but with 100 damage instead of 120 and no force: these
    // numbers belong to the shot, not to the explosion template.
    const auto missile =
        AddShot<Game::Weapons::HomingProjectile>(*object, kRocketExplosionTemplate, 6.0f, 100.0f, 0.0f);
    missile->FirstPoint = Vector3(0.0f, 1.5f, 3.0f);
    missile->Speed = 25.0f;
    return object;
}

// Plasma spilt where a plasma ball struck: it spreads from 1 m to 2.5 m and burns the bodies standing in
// it once a second until it cools down.
Ref<GameObject> BuildPlasmaPool() {
    const Ref<GameObject> object = GameObject::Create(std::string(kPlasmaPoolTemplate));
    const Ref<Transform> root(&object->transform());
    const Ref<GameObject> flames = GameObject::Create("Flames", root);
    // Emitting upwards from a disc of the pool's radius on the ground.
    flames->transform().SetLocalEulerAngles(Vector3(-90.0f, 0.0f, 0.0f));
    const auto particles = flames->AddComponent<engine::render::ParticleSystem>();
    particles->startColor = Color(0.45f, 1.0f, 0.35f, 0.9f);
    particles->startSize = 0.35f;
    particles->startSpeed = 1.2f;
    // At a speed of 1.2 a particle rises about 0.84 in its 0.7 of life, which sets the height of
    // the flames.
    particles->startLifetime = 0.7f;
    particles->emissionRate = 40.0f;
    // A disc of radius 1, so a scale equal to the trigger's radius makes the flames cover the pool
    // exactly.
    particles->shapeRadius = 1.0f;

    // One collider serves two components: the area uses it as its trigger and the visual effect
    // samples it, which keeps the flames matched to the zone that burns. Its radius is not set
    // here; the limits are given to the area below.
    const auto trigger = object->AddComponent<engine::physics::SphereCollider>();
    const auto look = object->AddComponent<AreaVFX>();
    look->GameObjects = {flames};
    look->SampleCollider = trigger;
    // The disc is the emitter's own x and y.
    look->ScaleMultiplier = Vector3(1.0f, 1.0f, 0.0f);
    const auto area = object->AddComponent<DamageOverTimeArea>();
    area->TriggerCollider = trigger;
    // A mask, not a layer number: the shift sets the single bit of the Character layer.
    area->AffectedLayers = 1 << layers::Character;
    area->EffectDuration = kPlasmaPoolDuration;
    area->MinRadius = 1.0f;
    area->MaxRadius = 2.5f;
    // Growing from 1 to 2.5 at 0.5 per second takes 3 seconds, so a pool with a shorter duration
    // would never reach its full size.
    area->GrowPerSecond = 0.5f;
    area->TicPeriod = 1.0f;
    area->DamagePerTic = kPlasmaPoolDamagePerTic;
    area->DamageType = ::DamageType::Energy;
    area->VisualEffects = look;
    return object;
}

Ref<GameObject> BuildPlasmaBall() {
    const Ref<GameObject> object = ShotBody(kPlasmaBallTemplate, 0.12f, 1.0f, true, Color(0.5f, 1.0f, 0.4f, 1.0f));
    // The strike itself is weak, with 30 damage within 3, because the pool it leaves goes on
    // hurting.
    const auto ball =
        AddShot<Game::Weapons::EffectAreaProjectile>(*object, kGrenadeExplosionTemplate, 3.0f, 30.0f, 0.0f);
    ball->AreaEffectPrefab = engine::Templates::Get(kPlasmaPoolTemplate);
    return object;
}

// One row of the launcher table. Rows are filled by position, and neighbouring fields share a type
// (length, speed and curve; cartridge and stock), so swapped values would still compile.
struct Launcher {
    std::string_view name;
    std::string_view shot;
    WeaponNameList weaponName;
    Game::Weapons::RangedWeaponType kind;
    Game::Weapons::AmmoTypes ammo;
    float length;
    float speed;
    float curve;
    int32_t cartridge;
    // Rounds carried besides those already loaded.
    int32_t stock;
    Color color;
};

Ref<GameObject> BuildLauncher(const Launcher& spec) {
    const Ref<GameObject> object = GameObject::Create(std::string(spec.name));
    const Ref<Transform> root(&object->transform());
    // The tube is centred at 0.4 of the length and reaches half a length each way, so its front
    // end is at 0.9, where the muzzle is put. For a length of 1.1 it runs from -0.11 to 0.99. The
    // quarter turn lays the upright cylinder along z.
    Shape("Tube", root, PrimitiveType::Cylinder, Vector3(0.0f, 0.05f, spec.length * 0.4f),
          Vector3(0.12f, spec.length * 0.5f, 0.12f), spec.color)
        ->transform()
        .SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    GameObject::Create(std::string(Game::Weapons::RangedWeapon::MuzzleName), root)
        ->transform()
        .SetLocalPosition(Vector3(0.0f, 0.05f, spec.length * 0.9f));
    const auto launcher = object->AddComponent<RangeWeaponProjectile>();
    launcher->Name = std::string(spec.name);
    launcher->Type = Game::Weapons::WeaponTypes::Rocket;
    launcher->AmmoType = spec.ammo;
    launcher->WeaponNameInList = spec.weaponName;
    launcher->RangedWeaponType = spec.kind;
    launcher->ShotSfx = Game::Weapons::ShotSFXType::Gun;
    launcher->SoundAttack = engine::audio::ClipLibrary::Get("rocket_launch");
    launcher->RechargeSound = engine::audio::ClipLibrary::Get("reload");
    // Looked up when the launcher is built, so the shot's template must be registered by then.
    launcher->Projectile = engine::Templates::Get(spec.shot);
    launcher->ProjectileSpeedRate = spec.speed;
    launcher->CurveRate = spec.curve;
    // The same for all four launchers; the damage of the blast is set on each shot by AddShot.
    launcher->Damage = 40.0f;
    launcher->WeaponDamageType = ::DamageType::Explosion;
    launcher->AttackDistance = 100.0f;
    launcher->AttackDelay = 1.0f;
    launcher->FireKickPower = 3.0f;
    launcher->AmmoCartridgeCapacity = spec.cartridge;
    // Starts fully loaded, with the stock on top: the grenade launcher has 4 and 16, so 20 shots
    // in all.
    launcher->ammoInCartridgeCount = spec.cartridge;
    launcher->AmmoOutOfCartridgeCount = spec.stock;
    launcher->RechargeDelay = 1.5f;
    return object;
}

using Game::Weapons::AmmoTypes;
using Game::Weapons::RangedWeaponType;

// The registered builders refer to these rows, so they must outlive registration. The two
// launchers with a curve of 0.2 fire the shots that have gravity, and the two with 0 fire those
// without; keep that pairing when changing a row. Note that the plain rocket launcher is listed as
// RPG, while RocketLauncher is the list name of the homing one.
const Launcher kLaunchers[] = {
    {kRocketLauncherTemplate, kRocketTemplate, WeaponNameList::RPG, RangedWeaponType::RocketLauncher,
     AmmoTypes::Rocket, 1.1f, 40.0f, 0.0f, 1, 10, Color(0.3f, 0.38f, 0.25f, 1.0f)},
    {kGrenadeLauncherTemplate, kGrenadeTemplate, WeaponNameList::Launcher, RangedWeaponType::Launcher,
     AmmoTypes::Grenade, 0.6f, 12.0f, 0.2f, 4, 16, Color(0.35f, 0.3f, 0.2f, 1.0f)},
    {kHomingLauncherTemplate, kHomingMissileTemplate, WeaponNameList::RocketLauncher,
     RangedWeaponType::RocketLauncher, AmmoTypes::HomingRocket, 1.0f, 20.0f, 0.0f, 2, 8,
     Color(0.5f, 0.5f, 0.55f, 1.0f)},
    {kPlasmaLauncherTemplate, kPlasmaBallTemplate, WeaponNameList::PlasmaLauncher, RangedWeaponType::Launcher,
     AmmoTypes::HVBattery, 0.8f, 12.0f, 0.2f, 3, 12, Color(0.3f, 0.5f, 0.35f, 1.0f)},
};

Ref<Game::Shop::GameItemWeapon> Item(const Ref<GameObject>& list, std::string_view launcher, int id) {
    const Ref<GameObject> object =
        GameObject::Create(std::string(launcher) + "Item", Ref<Transform>(&list->transform()));
    const auto item = object->AddComponent<Game::Shop::GameItemWeapon>();
    item->ID = id;
    // Points at the weapon component of the launcher's template; no launcher is instantiated here.
    // The launcher must be a template built by BuildLauncher, since the component is looked for by
    // its type.
    item->Weapon = engine::Templates::Get(launcher)->GetComponent<RangeWeaponProjectile>();
    return item;
}

}  // namespace

// Registers what is needed before what needs it: smoke before the rocket, the pool before the
// plasma ball, and the shots before the launchers. Each builder's lookups then succeed whenever it
// is run.
void RegisterProjectileTemplates() {
    engine::Templates::Register(std::string(kRocketSmokeTemplate), &BuildRocketSmoke);
    engine::Templates::Register(std::string(kRocketTemplate), &BuildRocket);
    engine::Templates::Register(std::string(kGrenadeTemplate), &BuildGrenade);
    engine::Templates::Register(std::string(kHomingMissileTemplate), &BuildHomingMissile);
    engine::Templates::Register(std::string(kPlasmaPoolTemplate), &BuildPlasmaPool);
    engine::Templates::Register(std::string(kPlasmaBallTemplate), &BuildPlasmaBall);
    for (const Launcher& launcher : kLaunchers)
        engine::Templates::Register(std::string(launcher.name), [&launcher] { return BuildLauncher(launcher); });
}

// Creates one object holding an item for each launcher as its children, and puts the starting
// loadout on that same object.
void AddProjectileWeapons(Game::Weapons::WeaponController& weapons) {
    const Ref<GameObject> list = GameObject::Create("ProjectileItems");
    const auto grenades = Item(list, kGrenadeLauncherTemplate, kGrenadeLauncherItemId);
    const auto rockets = Item(list, kRocketLauncherTemplate, kRocketLauncherItemId);
    const auto homing = Item(list, kHomingLauncherTemplate, kHomingLauncherItemId);
    const auto plasma = Item(list, kPlasmaLauncherTemplate, kPlasmaLauncherItemId);
    const auto start = list->AddComponent<Game::Shop::StartLoadout>();
    start->WeaponController = Ref<Game::Weapons::WeaponController>(&weapons);
    // Each item is paired with its number explicitly, so neither the order of the launcher table
    // nor that of the calls above matters.
    start->Weapons = {{5, grenades}, {6, rockets}, {7, homing}, {10, plasma}};
}

}  // namespace content
