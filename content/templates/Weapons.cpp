/*
 * Builds guns, a bat, a laser line and the shot-effect manager from coloured primitives and
 * components, and fits a humanoid body with fists and weapon slots. RegisterWeaponTemplates files
 * each builder under its template name, and a builder returns the finished object. The gun
 * builders share one path: GunBody makes the model, muzzle and left-hand points, AddGun adds the
 * component and sounds, then the builder writes its own figures. The bat and the fists both get
 * their hit triggers from StrikeVolume, which hands them over switched off. BuildLaser looks up
 * another template while it runs, so that one must be registered first.
 */
#include "content/templates/Weapons.h"

#include <memory>
#include <string>
#include <vector>

#include "content/settings/Layers.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Color.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/PrimitiveMesh.h"
#include "game/character/ik/IKPointOnGun.h"
#include "game/character/attack/MeleeAttackState.h"
#include "game/weapons/controller/GunSFX.h"
#include "game/weapons/controller/TraceSFX.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/controller/WeaponManager.h"
#include "engine/anim/AnimatorState.h"
#include "game/weapons/melee/MeleeDamageTrigger.h"
#include "game/weapons/melee/MeleeHitAssistant.h"
#include "game/weapons/melee/MeleeWeapon.h"
#include "game/weapons/ranged/EnergyAmmoRangedWeapon.h"
#include "game/weapons/ranged/LaserTracer.h"
#include "game/weapons/ranged/MinigunRangedWeapon.h"
#include "game/weapons/ranged/RangedWeapon.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using engine::audio::ClipLibrary;
using engine::render::PrimitiveMesh;
using engine::render::PrimitiveType;
using Game::Weapons::MeleeDamageTrigger;
using Game::Weapons::MeleeWeapon;
using Game::Weapons::RangedWeapon;
using Swing = Game::Character::CharacterController::MeleeAttackState;

// A coloured primitive under `parent`, without a collider: weapons in hand must not push their holder.
Ref<GameObject> Part(const char* name, const Ref<Transform>& parent, PrimitiveType shape,
                     const Vector3& position, const Vector3& scale, const Color& color) {
    const Ref<GameObject> part = GameObject::Create(name, parent);
    part->transform().SetLocalPosition(position);
    part->transform().SetLocalScale(scale);
    part->AddComponent<engine::render::MeshFilter>(PrimitiveMesh::Get(shape));
    // Each part gets a material of its own, so colouring one part cannot tint another.
    const auto material = std::make_shared<engine::render::Material>("Diffuse");
    material->SetColor(color);
    part->AddComponent<engine::render::MeshRenderer>(material);
    return part;
}

// A gun's object with its body, grip and a muzzle at the barrel's end (the gun points along +Z).
Ref<GameObject> GunBody(std::string_view name, float length, const Color& color) {
    const Ref<GameObject> gun = GameObject::Create(std::string(name));
    const Ref<Transform> root(&gun->transform());
    // The body is centred half its length ahead of the root, so it runs from the root to the
    // muzzle: a pistol of length 0.22 has its centre at z = 0.11 and its front end at z = 0.22,
    // where the muzzle node goes.
    Part("Body", root, PrimitiveType::Cube, Vector3(0.0f, 0.0f, length * 0.5f), Vector3(0.07f, 0.09f, length),
         color);
    Part("Grip", root, PrimitiveType::Cube, Vector3(0.0f, -0.08f, 0.03f), Vector3(0.05f, 0.12f, 0.05f),
         Color(0.15f, 0.15f, 0.15f, 1.0f));
    // The muzzle is a bare node without a mesh. Its name comes from RangedWeapon's own constant,
    // so the model and the weapon class cannot drift apart.
    GameObject::Create(std::string(RangedWeapon::MuzzleName), root)
        ->transform()
        .SetLocalPosition(Vector3(0.0f, 0.0f, length));
    // The left hand holds the body ahead of the grip, its elbow out to the left and down.
    const Ref<GameObject> grip = GameObject::Create("LeftHandGrip", root);
    // Scales with the gun: 60% along the body is z = 0.42 on the 0.7 shotgun and z = 0.132 on the
    // 0.22 pistol.
    grip->transform().SetLocalPosition(Vector3(0.0f, -0.03f, length * 0.6f));
    const Ref<GameObject> hint = GameObject::Create("LeftHandHint", root);
    hint->transform().SetLocalPosition(Vector3(-0.4f, -0.3f, 0.0f));
    // The component sits on the grip node and refers to the hint, its sibling. Both hang under the
    // gun's root, so they follow the gun wherever it is held.
    grip->AddComponent<IKanimations::IKPointOnGun>()->LeftHandHintOnWeapon = engine::MakeRef(hint->transform());
    return gun;
}

// Adds the gun component and the sounds, of which only the shot differs between guns. Gun appears
// in no parameter, so it cannot be deduced: a caller names the class or gets RangedWeapon. The
// result keeps the exact type, which lets BuildMinigun and BuildLaser set fields such as
// RotatedObject and EnergyPerShot.
template <class Gun = RangedWeapon>
Ref<Gun> AddGun(GameObject& object, const char* shot) {
    const auto gun = object.AddComponent<Gun>();
    gun->SoundAttack = ClipLibrary::Get(shot);
    gun->SoundHit = ClipLibrary::Get("bullet_hit");
    gun->RechargeSound = ClipLibrary::Get("reload");
    // The gun's own object is its tracer by default. A builder that wants none has to clear this
    // after the call, as BuildLaser does.
    gun->Tracer = Ref<GameObject>(&object);
    return gun;
}

Ref<GameObject> BuildPistol() {
    const Ref<GameObject> object = GunBody(kPistolTemplate, 0.22f, Color(0.25f, 0.25f, 0.28f, 1.0f));
    const auto gun = AddGun(*object, "gunshot_pistol");
    gun->Name = "Pistol";
    gun->Type = Game::Weapons::WeaponTypes::Bullet;
    gun->AmmoType = Game::Weapons::AmmoTypes::mm9;
    gun->WeaponNameInList = WeaponNameList::Glock;
    gun->RangedWeaponType = Game::Weapons::RangedWeaponType::Pistol;
    gun->Damage = 20.0f;
    gun->AttackDistance = 60.0f;
    gun->AttackDelay = 0.3f;
    gun->ScatterAngle = 1.0f;
    gun->FireKickPower = 1.0f;
    // The cartridge starts full, so the loaded count has to match the capacity. With 12 loaded and
    // 60 outside, the pistol has five further cartridges.
    gun->AmmoCartridgeCapacity = 12;
    gun->ammoInCartridgeCount = 12;
    gun->AmmoOutOfCartridgeCount = 60;
    gun->RechargeDelay = 1.2f;
    return object;
}

Ref<GameObject> BuildShotgun() {
    // A length of 0.7 puts the muzzle at z = 0.7, and the left hand follows from the same number.
    const Ref<GameObject> object = GunBody(kShotgunTemplate, 0.7f, Color(0.35f, 0.22f, 0.12f, 1.0f));
    const auto gun = AddGun(*object, "gunshot_shotgun");
    gun->Name = "Shotgun";
    gun->Type = Game::Weapons::WeaponTypes::Bullet;
    gun->AmmoType = Game::Weapons::AmmoTypes::cal12;
    gun->WeaponNameInList = WeaponNameList::Shotgun;
    gun->RangedWeaponType = Game::Weapons::RangedWeaponType::Shotgun;
    gun->ShotgunBulletsCount = 8;
    gun->Damage = 8.0f;
    gun->AttackDistance = 25.0f;
    gun->AttackDelay = 0.9f;
    gun->ScatterAngle = 6.0f;
    gun->FireKickPower = 4.0f;
    // Six loaded and 30 outside make five refills, the same number of refills as the pistol has.
    gun->AmmoCartridgeCapacity = 6;
    gun->ammoInCartridgeCount = 6;
    gun->AmmoOutOfCartridgeCount = 30;
    gun->RechargeDelay = 2.0f;
    return object;
}

Ref<GameObject> BuildMinigun() {
    const Ref<GameObject> object = GunBody(kMinigunTemplate, 0.8f, Color(0.3f, 0.32f, 0.3f, 1.0f));
    // The barrel is a separate part because the gun component below takes it as its RotatedObject,
    // while body and grip stay still. The name matters as well: the loop below finds "Body",
    // "Grip" and "Barrel" by name under the gun and uses each result directly, so a part renamed
    // here or in GunBody must be renamed in that list too.
    const Ref<GameObject> barrel =
        Part("Barrel", Ref<Transform>(&object->transform()), PrimitiveType::Cylinder,
             Vector3(0.0f, 0.0f, 0.5f), Vector3(0.12f, 0.35f, 0.12f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    // A cylinder's axis is its local Y, so the 0.35 in the middle of its scale sets its length,
    // and a quarter turn about X lays that length along the gun's Z.
    barrel->transform().SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    const auto gun = AddGun<Game::Weapons::MinigunRangedWeapon>(*object, "gunshot_heavy");
    gun->Name = "Minigun";
    gun->Type = Game::Weapons::WeaponTypes::Rocket;
    gun->AmmoType = Game::Weapons::AmmoTypes::mm762;
    gun->WeaponNameInList = WeaponNameList::Minigun;
    gun->RangedWeaponType = Game::Weapons::RangedWeaponType::Minigun;
    gun->BigGun = true;
    gun->Damage = 9.0f;
    gun->AttackDistance = 70.0f;
    gun->AttackDelay = 0.08f;
    gun->ScatterAngle = 3.0f;
    gun->FireKickPower = 0.5f;
    // With 120 loaded and 360 outside, the minigun has three further cartridges.
    gun->AmmoCartridgeCapacity = 120;
    gun->ammoInCartridgeCount = 120;
    gun->AmmoOutOfCartridgeCount = 360;
    gun->RechargeDelay = 3.0f;
    gun->RotatedObject = barrel;
    // Shown only while the gun is in use.
    for (const char* part : {"Body", "Grip", "Barrel"})
        gun->WeaponObjects.push_back(Ref<GameObject>(&object->transform().Find(part)->gameObject()));
    gun->RotateToShooting = 10.0f;
    gun->CrankingCounter = 20.0f;
    return object;
}

Ref<GameObject> BuildLaser() {
    const Ref<GameObject> object = GunBody(kLaserTemplate, 0.5f, Color(0.2f, 0.45f, 0.8f, 1.0f));
    // Fed by the player body's stamina: ten shots from full, then one as each tenth regenerates.
    const auto gun = AddGun<Game::Weapons::EnergyAmmoRangedWeapon>(*object, "gunshot_rifle");
    // This figure gives the ten shots named above: 10 a shot from a full 100. A value of 20 would
    // leave five.
    gun->EnergyPerShot = 10.0f;
    gun->Name = "Laser";
    gun->Type = Game::Weapons::WeaponTypes::Energy;
    gun->AmmoType = Game::Weapons::AmmoTypes::Battery;
    gun->WeaponNameInList = WeaponNameList::Lasergun;
    gun->RangedWeaponType = Game::Weapons::RangedWeaponType::Lasergun;
    gun->ShotSfx = Game::Weapons::ShotSFXType::Laser;
    // Undoes what AddGun has just set, so it must come after that call. The beam is drawn by the
    // LaserTracer added below instead.
    gun->Tracer = nullptr;
    gun->Damage = 30.0f;
    gun->AttackDistance = 80.0f;
    gun->AttackDelay = 0.5f;
    gun->FireKickPower = 1.5f;
    gun->AmmoCartridgeCapacity = 20;
    gun->ammoInCartridgeCount = 20;
    gun->AmmoOutOfCartridgeCount = 40;
    gun->RechargeDelay = 1.5f;
    // The tracer is pointed at the LineRenderer of the laser line template, not at a line made
    // here. The lookup happens while the laser is being built, so kLaserLineTemplate must already
    // be registered, and that template must carry a LineRenderer.
    const auto beam = object->AddComponent<Game::Weapons::LaserTracer>();
    beam->LaserPrefab =
        engine::Templates::Get(kLaserLineTemplate)->GetComponent<engine::render::LineRenderer>();
    return object;
}

Ref<GameObject> BuildLaserLine() {
    const Ref<GameObject> object = GameObject::Create(std::string(kLaserLineTemplate));
    const auto line = object->AddComponent<engine::render::LineRenderer>();
    // The beam narrows from 0.05 to 0.02 along its length, while its colour goes from blue to
    // nearly white.
    line->SetWidth(0.05f, 0.02f);
    line->SetColors(Color(0.4f, 0.8f, 1.0f, 1.0f), Color(0.9f, 0.95f, 1.0f, 1.0f));
    return object;
}

// The trigger volume of one striking part, switched off until a swing opens it. The kinematic body lets it
// meet static targets.
Ref<MeleeDamageTrigger> StrikeVolume(const Ref<Transform>& parent, const Vector3& centre,
                                     const Vector3& size) {
    // Returns the trigger component rather than the object, since that is what an entry of
    // MeleeAnimations holds. A caller that needs the object reaches it through the component, as
    // BuildBat does.
    const Ref<GameObject> object = GameObject::Create("DamageTrigger", parent);
    object->SetLayer(layers::Character);
    object->transform().SetLocalPosition(centre);
    const auto volume = object->AddComponent<engine::physics::BoxCollider>();
    // A trigger reports overlaps without pushing, so a swing does not shove what it passes
    // through.
    volume->isTrigger = true;
    volume->size = size;
    // Only the collider is switched off here; the object itself stays active unless the caller
    // deactivates it.
    volume->SetEnabled(false);
    object->AddComponent<engine::physics::Rigidbody>()->isKinematic = true;
    // Added last, so the collider and the body are already on the object when the trigger
    // component joins them.
    return object->AddComponent<MeleeDamageTrigger>();
}

Ref<GameObject> BuildBat() {
    const Ref<GameObject> object = GameObject::Create(std::string(kBatTemplate));
    const Ref<Transform> root(&object->transform());
    // Handle and blade are both cylinders, turned a quarter about X so that their long axis
    // follows the bat's Z.
    Part("Handle", root, PrimitiveType::Cylinder, Vector3(0.0f, 0.0f, 0.15f), Vector3(0.04f, 0.15f, 0.04f),
         Color(0.2f, 0.12f, 0.06f, 1.0f))
        ->transform()
        .SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    Part("Blade", root, PrimitiveType::Cylinder, Vector3(0.0f, 0.0f, 0.6f), Vector3(0.08f, 0.3f, 0.08f),
         Color(0.75f, 0.55f, 0.3f, 1.0f))
        ->transform()
        .SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    // Shares the blade's centre but is larger than the blade: 0.7 long about z = 0.6 covers z =
    // 0.25 to 0.95, and 0.2 across is well over the blade's 0.08. The handle nearest the hand is
    // left out.
    const auto blade = StrikeVolume(root, Vector3(0.0f, 0.0f, 0.6f), Vector3(0.2f, 0.2f, 0.7f));
    // Inactive until a controller binds the bat.
    blade->gameObject().SetActive(false);
    const auto bat = object->AddComponent<MeleeWeapon>();
    bat->Name = "Bat";
    bat->Type = Game::Weapons::WeaponTypes::Melee;
    bat->WeaponNameInList = WeaponNameList::Bat;
    bat->MeleeType = MeleeWeapon::MeleeWeaponType::DoubleHand;
    bat->Damage = 25.0f;
    bat->AttackDistance = 1.5f;
    bat->AttackDelay = 0.8f;
    bat->SoundAttack = ClipLibrary::Get("melee_swing");
    bat->SoundHit = ClipLibrary::Get("hit_punch");
    // Each entry joins a swing, the trigger it opens and the swing's length. All three swings
    // strike with the same blade, so they share one trigger.
    bat->MeleeAnimations = {{Swing::DoubleArmHit1, blade, 0.8f},
                            {Swing::DoubleArmHit2, blade, 0.8f},
                            {Swing::DoubleArmHit3, blade, 0.9f}};
    return object;
}

// Bursts of a few short-lived particles.
Ref<Game::Weapons::GunSFX> AddBurst(const Ref<Transform>& parent, const char* name, const Color& color,
                                    bool trace) {
    // The flag picks between two looks. A trace is exactly one particle that lives 0.15 at a speed
    // of 120, so it covers about 18 units. A muzzle burst is 6 to 10 particles that live 0.05 to
    // 0.1 at a speed of 2, so they stay within some 0.2 units, give or take the random velocity.
    const Ref<GameObject> object = GameObject::Create(name, parent);
    const Ref<GameObject> particles = GameObject::Create("Particles", Ref<Transform>(&object->transform()));
    const auto emitter = particles->AddComponent<engine::render::ParticleEmitter>();
    // The emitter releases nothing by itself; the emission has to be asked for. The effect
    // component goes on the outer object, with the emitter on its child.
    emitter->emit = false;
    emitter->minEmission = trace ? 1.0f : 6.0f;
    emitter->maxEmission = trace ? 1.0f : 10.0f;
    emitter->minEnergy = trace ? 0.15f : 0.05f;
    emitter->maxEnergy = trace ? 0.15f : 0.1f;
    emitter->minSize = trace ? 0.05f : 0.08f;
    emitter->maxSize = trace ? 0.05f : 0.15f;
    emitter->localVelocity = Vector3(0.0f, 0.0f, trace ? 120.0f : 2.0f);
    emitter->rndVelocity = Vector3(0.5f, 0.5f, 0.5f);
    // Five equal entries keep one colour for the whole of a particle's life, with no fade.
    emitter->colorAnimation = std::vector<Color>(5, color);
    if (trace)
        return object->AddComponent<Game::Weapons::TraceSFX>();
    return object->AddComponent<Game::Weapons::GunSFX>();
}

Ref<GameObject> BuildWeaponManager() {
    const Ref<GameObject> object = GameObject::Create(std::string(kWeaponManagerTemplate));
    const Ref<Transform> root(&object->transform());
    const Ref<GameObject> flash = GameObject::Create("FlashLight", root);
    const auto light = flash->AddComponent<engine::render::Light>(engine::render::LightType::Point);
    light->color = Color(1.0f, 0.85f, 0.5f, 1.0f);
    light->range = 6.0f;
    const auto manager = object->AddComponent<Game::Weapons::WeaponManager>();
    manager->FlashLight = light;
    manager->GunShotSfx = AddBurst(root, "GunShot", Color(1.0f, 0.8f, 0.3f, 1.0f), false);
    manager->LaserShotSfx = AddBurst(root, "LaserShot", Color(0.4f, 0.8f, 1.0f, 1.0f), false);
    manager->AlternativeLaserShotSfx =
        AddBurst(root, "AlternativeLaserShot", Color(1.0f, 0.3f, 0.4f, 1.0f), false);
    // The returned reference is dropped on purpose: the effect stays alive as the child "Traces"
    // of the root, and no manager field is set to it here.
    AddBurst(root, "Traces", Color(1.0f, 0.95f, 0.7f, 1.0f), true);
    return object;
}

// The first transform of that name below `root`.
Ref<Transform> FindBone(const Transform& root, std::string_view name) {
    // Searches depth first: a child's whole subtree is tried before its next sibling, so of two
    // equal names the one in the earlier branch wins. The root itself is not compared. Null means
    // that no descendant matches, and ArmHumanoid then falls back to the body's root.
    for (int i = 0; i < root.childCount(); ++i) {
        Transform& child = root.GetChild(i);
        if (child.gameObject().name() == name)
            return Ref<Transform>(&child);
        if (const Ref<Transform> found = FindBone(child, name))
            return found;
    }
    return nullptr;
}

}  // namespace

void RegisterWeaponTemplates() {
    // The line comes first because BuildLaser asks for it by name.
    engine::Templates::Register(std::string(kLaserLineTemplate), &BuildLaserLine);
    engine::Templates::Register(std::string(kPistolTemplate), &BuildPistol);
    engine::Templates::Register(std::string(kShotgunTemplate), &BuildShotgun);
    engine::Templates::Register(std::string(kMinigunTemplate), &BuildMinigun);
    engine::Templates::Register(std::string(kLaserTemplate), &BuildLaser);
    engine::Templates::Register(std::string(kBatTemplate), &BuildBat);
    engine::Templates::Register(std::string(kWeaponManagerTemplate), &BuildWeaponManager);
}

// The behaviour belongs to the one state passed in, so each strike state needs its own call.
void CarryMeleeHits(engine::anim::AnimatorState& strike) {
    strike.AddStateMachineBehaviour<Game::Weapons::MeleeHitAssistant>();
}

// Works in a fixed order: fists, then the controller, then the slots, then the controller's
// initialization. The skeleton must already hang under the body, because the bones are looked up
// once, here. Call it once for a body, as each call adds another "Fists" object and another
// controller.
Ref<Game::Weapons::WeaponController> ArmHumanoid(GameObject& body) {
    using Game::Weapons::WeaponSlotTypes;
    const Ref<Transform> root(&body.transform());
    const Ref<GameObject> fistsObject = GameObject::Create("Fists", root);
    // Kept inactive until its fields and its list of strikes are filled, so that the weapon wakes
    // with its settings in place.
    fistsObject->SetActive(false);
    const auto fists = fistsObject->AddComponent<MeleeWeapon>();
    fists->Name = "Fists";
    fists->WeaponNameInList = WeaponNameList::Fists;
    fists->MeleeType = MeleeWeapon::MeleeWeaponType::Hand;
    fists->Damage = 10.0f;
    fists->AttackDistance = 1.0f;
    fists->AttackDelay = 0.5f;
    fists->SoundAttack = ClipLibrary::Get("melee_swing");
    fists->SoundHit = ClipLibrary::Get("hit_punch");
    // One row for each strike: the bone that carries the trigger, the swing that uses it and that
    // swing's length. Unlike the bat's, these swings each have a trigger of their own, so a punch
    // with the left hand cannot hit with the right foot.
    const struct {
        const char* bone;
        Swing swing;
        float length;
    } strikes[] = {
        {"hand.L", Swing::PunchLeft1, 0.6f},
        {"hand.R", Swing::PunchRight1, 0.6f},
        {"foot.L", Swing::LowKickLeft1, 0.8f},
        {"foot.R", Swing::HighKickRight1, 0.9f},
    };
    for (const auto& strike : strikes) {
        const Ref<Transform> bone = FindBone(body.transform(), strike.bone);
        // A body that lacks the bone gets the trigger at its root instead, so the list keeps its
        // four entries on any skeleton. The box is a 0.25 cube centred on the bone.
        const auto trigger = StrikeVolume(bone ? bone : root, Vector3::zero(), Vector3(0.25f, 0.25f, 0.25f));
        fists->MeleeAnimations.emplace_back(strike.swing, trigger, strike.length);
    }
    fistsObject->SetActive(true);

    const auto controller = body.AddComponent<Game::Weapons::WeaponController>();
    // The weapons of the other slots are held in the right hand.
    const Ref<Transform> hand = FindBone(body.transform(), "hand.R");
    // All ten slots after the fists share this one node, so whatever they hold appears in the same
    // place. A slot is known by its position in the list below, from 0 for the fists to 10 for the
    // plasma launcher: inserting one in the middle would shift the ones after it.
    const Ref<GameObject> hold = GameObject::Create("WeaponHold", hand ? hand : root);
    // The fists' slot names the fists as its weapon too, so that its slot button shows them and takes them in
    // hand like any other weapon; nothing equips over them, as the slot is never empty.
    controller->WeaponSet.Slots = {{WeaponSlotTypes::None, fists, fists},
                                   {WeaponSlotTypes::Melee, nullptr, nullptr, hold},
                                   {WeaponSlotTypes::Additional, nullptr, nullptr, hold},
                                   {WeaponSlotTypes::Main, nullptr, nullptr, hold},
                                   {WeaponSlotTypes::Heavy, nullptr, nullptr, hold},
                                   // The launchers' slots.
                                   {WeaponSlotTypes::Heavy, nullptr, nullptr, hold},
                                   {WeaponSlotTypes::Heavy, nullptr, nullptr, hold},
                                   {WeaponSlotTypes::Heavy, nullptr, nullptr, hold},
                                   // The special weapons' slot.
                                   {WeaponSlotTypes::Universal, nullptr, nullptr, hold},
                                   // A second bullet gun's, last so that the slots before it keep their keys.
                                   {WeaponSlotTypes::Additional, nullptr, nullptr, hold},
                                   // The plasma launcher's slot.
                                   {WeaponSlotTypes::Heavy, nullptr, nullptr, hold}};
    // Comes last, so that the controller starts with the fists and the complete slot list in
    // place.
    controller->Initialization();
    return controller;
}

}  // namespace content
