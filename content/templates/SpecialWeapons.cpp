/*
 * Assembles the template of a gun that fires from two eyes: the visible spheres, a muzzle at each,
 * the firing component, its beam tracer, the kill-combo buffs with their effects, and a cloth
 * ribbon. BuildFireEyes makes the weapon first and then passes it to AddCombos, which links the
 * combo controller to it. The parts hang under the weapon's root transform and so move with it.
 * The laser line's template has to be registered before the builder runs, because the tracer takes
 * its line from there.
 */
#include "content/templates/SpecialWeapons.h"

#include <memory>
#include <string>

#include "content/templates/Weapons.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Cloth.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/TrailRenderer.h"
#include "game/weapons/combos/CloakResetter.h"
#include "game/weapons/combos/DamageBurstCombo.h"
#include "game/weapons/combos/DefenceBurstCombo.h"
#include "game/weapons/combos/EnrageCombo.h"
#include "game/weapons/combos/ExperienceBurstCombo.h"
#include "game/weapons/combos/HPRegenCombo.h"
#include "game/weapons/combos/ImuneToFallCombo.h"
#include "game/weapons/combos/SpecialWeaponComboController.h"
#include "game/weapons/combos/SpeedBurstCombo.h"
#include "game/weapons/effects/BaseComboVFX.h"
#include "game/weapons/effects/BaseGameObjectsVFX.h"
#include "game/weapons/effects/TrailedComboVFX.h"
#include "game/weapons/ranged/FireEyes.h"
#include "game/weapons/ranged/FireEyesTracer.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using engine::render::ParticleSystem;

// Half the distance between the eyes.
constexpr float kEyeSpacing = 0.06f;

// The sign of x picks the side. Each eye gets a material of its own, so recolouring one leaves the
// other alone.
void AddEye(const Ref<Transform>& root, const char* name, float x) {
    const Ref<GameObject> eye = GameObject::Create(name, root);
    eye->transform().SetLocalPosition(Vector3(x, 0.0f, 0.0f));
    eye->transform().SetLocalScale(Vector3(0.05f, 0.05f, 0.05f));
    eye->AddComponent<engine::render::MeshFilter>(
        engine::render::PrimitiveMesh::Get(engine::render::PrimitiveType::Sphere));
    const auto material = std::make_shared<engine::render::Material>("Diffuse");
    material->SetColor(Color(1.0f, 0.35f, 0.1f, 1.0f));
    eye->AddComponent<engine::render::MeshRenderer>(material);
}

// Uses the same x as the matching eye but sits 0.05 further forward, so a shot starts in front of
// the sphere and not at its centre.
Ref<Transform> AddMuzzle(const Ref<Transform>& root, const char* name, float x) {
    const Ref<GameObject> muzzle = GameObject::Create(name, root);
    muzzle->transform().SetLocalPosition(Vector3(x, 0.0f, 0.05f));
    return engine::MakeRef(muzzle->transform());
}

// Particles that only the buff's effect plays.
Ref<ParticleSystem> AddParticles(const Ref<Transform>& root, const char* name, const Color& color,
                                 float rate) {
    // Each effect gets a child object under the weapon's root, not under the object that holds the
    // effect component.
    const Ref<GameObject> object = GameObject::Create(name, root);
    const auto particles = object->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->startColor = color;
    particles->startSize = 0.08f;
    particles->startSpeed = 0.6f;
    particles->startLifetime = 0.5f;
    // With a lifetime of 0.5 s, about half the rate is alive at once: 10 particles for the sparks
    // at 20 a second, 20 for the flames at 40.
    particles->emissionRate = rate;
    return particles;
}

// A pale blue glow around the eyes, shown while the defence buff runs.
Ref<BaseGameObjectsVFX> AddShieldGlow(const Ref<Transform>& root) {
    const Ref<GameObject> glow = GameObject::Create("ShieldGlow", root);
    glow->transform().SetLocalScale(Vector3(0.3f, 0.2f, 0.2f));
    glow->AddComponent<engine::render::MeshFilter>(
        engine::render::PrimitiveMesh::Get(engine::render::PrimitiveType::Sphere));
    const auto material = std::make_shared<engine::render::Material>("Diffuse");
    material->SetColor(Color(0.4f, 0.7f, 1.0f, 0.35f));
    glow->AddComponent<engine::render::MeshRenderer>(material);
    // Hidden from the start, so the glow does not show before the buff has run.
    glow->SetActive(false);
    // The effect component lives on a separate object beside the glow, so hiding the glow does not
    // also disable the component that has to show it again.
    const auto look = GameObject::Create("DefenceGlow", root)->AddComponent<BaseGameObjectsVFX>();
    look->GameObjects = {glow};
    return look;
}

// Works for any component with MaxStacks and EffectDuration. The health and experience bursts are
// added without it and keep their own defaults.
template <class Buff>
Ref<Buff> AddBuff(GameObject& object, int32_t maxStacks, float duration) {
    const auto buff = object.AddComponent<Buff>();
    buff->MaxStacks = maxStacks;
    buff->EffectDuration = duration;
    return buff;
}

// Puts the controller and all buffs on the weapon object itself, then lists the buffs by combo
// count. A new buff needs both steps: a component that is missing from the table is never handed
// to the controller.
void AddCombos(GameObject& object, const Ref<Game::Weapons::FireEyes>& eyes) {
    const Ref<Transform> root = engine::MakeRef(object.transform());
    const auto controller = object.AddComponent<SpecialWeaponComboController>();
    controller->LinkedWeapon = eyes;

    const auto damage = AddBuff<DamageBurstCombo>(object, 3, 6.0f);
    const auto sparks = GameObject::Create("DamageSparks", root)->AddComponent<BaseComboVFX>();
    sparks->ParticleEffects = {AddParticles(root, "Sparks", Color(1.0f, 0.8f, 0.2f, 1.0f), 20.0f)};
    damage->VFX = sparks;

    const auto speed = AddBuff<SpeedBurstCombo>(object, 3, 6.0f);
    const auto health = object.AddComponent<HPRegenCombo>();
    const auto defence = AddBuff<DefenceBurstCombo>(object, 3, 6.0f);
    // Set for each damage type separately; types not named here keep the component's initial
    // value. At 0.1 a stack, the cap of three stacks adds up to 0.3.
    defence->DefencePerStack.SetValue(DamageType::Bullet, 0.1f);
    defence->DefencePerStack.SetValue(DamageType::MeleeHit, 0.1f);
    defence->VFX = AddShieldGlow(root);
    // One stack is enough, since the immunities are on-off flags with nothing to add up.
    const auto steady = AddBuff<ImuneToFallCombo>(object, 1, 6.0f);
    steady->CollisionInvul = true;
    steady->ExplosionInvul = true;
    const auto experience = object.AddComponent<ExperienceBurstCombo>();

    const auto rage = AddBuff<EnrageCombo>(object, 1, 8.0f);
    // Marks this buff as the one that closes the combo; it is also the highest entry in the table
    // below.
    rage->IsFinisher = true;
    const auto flames = GameObject::Create("RageFlames", root)->AddComponent<TrailedComboVFX>();
    flames->ParticleEffects = {AddParticles(root, "Flames", Color(1.0f, 0.3f, 0.05f, 1.0f), 40.0f)};
    const Ref<GameObject> trailObject = GameObject::Create("RageTrail", root);
    const auto trail = trailObject->AddComponent<engine::render::TrailRenderer>();
    trail->time = 0.4f;
    trail->startWidth = 0.1f;
    // The trail's object starts inactive so that nothing is drawn behind the weapon until the rage
    // effect turns it on. The effect itself sits on the flames' object, which stays active.
    trailObject->SetActive(false);
    flames->Trails = {trail};
    rage->VFX = flames;

    // Keyed by the number of kills in a row. There is no entry for 4, so the step between the
    // third kill and the finisher at the fifth introduces no buff of its own.
    controller->comboEffectTriggers = {
        {1, {damage}},
        {2, {speed, health}},
        {3, {defence, steady, experience}},
        {5, {rage}},
    };
}

// A cloth ribbon hanging behind the eyes. It rests for a few frames each time the weapon comes into the hand,
// so that it does not fly after the jump from wherever the weapon waited.
void AddRibbon(const Ref<Transform>& root) {
    const Ref<GameObject> ribbon = GameObject::Create("Ribbon", root);
    ribbon->transform().SetLocalPosition(Vector3(0.0f, -0.1f, -0.1f));
    // Upright, so that its top row is the highest and stays pinned.
    ribbon->transform().SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    ribbon->AddComponent<engine::render::MeshFilter>(engine::render::PrimitiveMesh::Plane(0.2f, 4));
    const auto material = std::make_shared<engine::render::Material>("Diffuse");
    material->SetColor(Color(0.8f, 0.15f, 0.1f, 1.0f));
    ribbon->AddComponent<engine::render::MeshRenderer>(material);
    // Added after the mesh and its renderer, and before the resetter, so that each component finds
    // what it works on already in place.
    ribbon->AddComponent<engine::render::Cloth>();
    ribbon->AddComponent<CloakResetter>()->Frames = 2;
}

// The eyes and muzzles share kEyeSpacing with opposite signs, which keeps every shot lined up with
// its eye; the two muzzles are 0.12 apart.
Ref<GameObject> BuildFireEyes() {
    const Ref<GameObject> object = GameObject::Create(std::string(kFireEyesTemplate));
    const Ref<Transform> root = engine::MakeRef(object->transform());
    AddEye(root, "LeftEye", -kEyeSpacing);
    AddEye(root, "RightEye", kEyeSpacing);
    const Ref<Transform> first = AddMuzzle(root, "Muzzle", -kEyeSpacing);
    const auto eyes = object->AddComponent<Game::Weapons::FireEyes>();
    eyes->Muzzle = first;
    eyes->SecondMuzzle = AddMuzzle(root, "SecondMuzzle", kEyeSpacing);
    eyes->Name = "FireEyes";
    // The weapon type, the list name, the ranged type and the shot effect are separate
    // classifications, and they do not follow from one another. Changing one leaves the others as
    // they are.
    eyes->Type = Game::Weapons::WeaponTypes::Rocket;
    eyes->WeaponNameInList = WeaponNameList::Blaster;
    eyes->RangedWeaponType = Game::Weapons::RangedWeaponType::Lasergun;
    eyes->ShotSfx = Game::Weapons::ShotSFXType::Laser;
    eyes->SoundAttack = engine::audio::ClipLibrary::Get("gunshot_rifle");
    eyes->SoundHit = engine::audio::ClipLibrary::Get("bullet_hit");
    // The endless supply comes from this flag, not from the counts below: the cartridge starts
    // full at 30 with nothing in reserve.
    eyes->IsFiniteAmmo = false;
    eyes->Damage = 50.0f;
    eyes->AttackDistance = 60.0f;
    // At 50 damage a shot, one shot every 0.3 s comes to roughly 167 damage a second.
    eyes->AttackDelay = 0.3f;
    eyes->AmmoCartridgeCapacity = 30;
    eyes->ammoInCartridgeCount = 30;
    eyes->AmmoOutOfCartridgeCount = 0;
    eyes->RechargeDelay = 1.0f;
    const auto tracer = object->AddComponent<Game::Weapons::FireEyesTracer>();
    // The lookup's result is dereferenced at once, so the laser line must already be registered.
    // The tracer receives the line component, not the whole object.
    tracer->LaserPrefab =
        engine::Templates::Get(kLaserLineTemplate)->GetComponent<engine::render::LineRenderer>();
    AddCombos(*object, eyes);
    AddRibbon(root);
    return object;
}

}  // namespace

// Registers only the builder's name; the weapon templates it draws on are left to the caller.
void RegisterSpecialWeaponTemplates() {
    engine::Templates::Register(std::string(kFireEyesTemplate), &BuildFireEyes);
}

}  // namespace content
