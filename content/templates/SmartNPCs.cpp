/*
 * Builds the armed fighters of two camps, the weapon kits they carry and the smart controller that
 * drives them, and registers the kits and fighters as templates. A table row gives a fighter's
 * name, faction, temper and kit; BuildFighter turns it into a standing body with rig, status,
 * links and voice, then hands it its controllers. Parts are fetched by name, so ragdolls, kits and
 * controllers must be registered before a fighter is built. The fighters share one animator
 * controller, made on first use. Sight and contact sensors hang under the smart controller and
 * report to it, not to the body.
 */
#include "content/templates/SmartNPCs.h"

#include <memory>
#include <string>

#include "content/animators/HumanoidController.h"
#include "content/characters/HumanoidBoxes.h"
#include "content/settings/Layers.h"
#include "content/templates/CharacterBody.h"
#include "content/templates/Explosions.h"
#include "content/templates/NPCs.h"
#include "content/templates/Ragdolls.h"
#include "content/templates/Weapons.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Templates.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "game/character/body/CharacterWaterSensor.h"
#include "game/character/factions/Faction.h"
#include "game/npc/animation/ForceGetOutReset.h"
#include "game/npc/animation/SmashEventRelay.h"
#include "game/npc/controllers/BaseControllerNPC.h"
#include "game/npc/root/HumanoidNPC.h"
#include "game/npc/root/SpecificNPCLinks.h"
#include "game/npc/sensors/NPCSensor.h"
#include "game/npc/smart/SmartHumanoidAnimationController.h"
#include "game/npc/smart/SmartHumanoidCollisionTrigger.h"
#include "game/npc/smart/SmartHumanoidController.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/npc/talking/TalkingObject.h"
#include "game/npc/weapons/NPCMeleeHitAssistant.h"
#include "game/npc/weapons/NPCShootingAssistant.h"
#include "game/npc/weapons/SmartHumanoidWeaponController.h"
#include "game/npc/weapons/WeaponForSmartHumanoidNPC.h"
#include "game/weapons/melee/MeleeWeapon.h"
#include "game/weapons/ranged/RangedWeapon.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using Game::Enemy::ActionType;
using Game::Enemy::BaseNPC;
using Sensor = Game::Enemy::SmartHumanoidCollisionTrigger::HumanoidSensorType;

// Metres within which a fighter sees what comes near it.
constexpr float kSightRadius = 25.0f;
// Metres from which a fighter opens fire with its pistol.
constexpr float kPistolFireDistance = 18.0f;
// An NPC's pistol is the player's, fired slower, wider and much weaker: a camp of six shoots back without
// felling the player in a breath.
constexpr float kNpcPistolDamage = 0.6f;
constexpr float kNpcPistolDelay = 1.5f;
constexpr float kNpcPistolScatter = 4.0f;
// Likewise the bat.
constexpr float kNpcBatDamage = 2.0f;
constexpr float kNpcBatDelay = 1.5f;
// Layer 2 of every physics world: what no ray looks for, so shots and sight lines pass the sensors.
constexpr int kSensorLayer = 2;
constexpr float kRagdollDestroyTime = 15.0f;

// Solid scenery that counts as ground for the animation controller. Water is left out, as are
// characters and moving bodies.
int GroundLayers() {
    return engine::LayerMask::GetMask({"Terrain", "SimpleStaticObject", "ComplexStaticObject"});
}

// Sets static and dynamic friction to the same value, so a body holds and slides with equal grip.
// Each call makes a new material, so changing one doesn't touch another.
std::shared_ptr<engine::physics::PhysicMaterial> Friction(const char* name, float friction) {
    auto material = std::make_shared<engine::physics::PhysicMaterial>(name);
    material->staticFriction = material->dynamicFriction = friction;
    return material;
}

// Hangs a trigger box at one side of the controller and tells it which side it watches. The centre
// and size are in metres in the space of the parent.
void AddContactSensor(const Ref<Transform>& parent, const Ref<Game::Enemy::SmartHumanoidController>& controller,
                      Sensor type, const Vector3& centre, const Vector3& size) {
    // Indexed by the sensor type's value, so the enumerators must run Front, Right, Left from 0. A
    // new type needs its name at the matching place.
    static const char* const names[] = {"FrontSensor", "RightSensor", "LeftSensor"};
    const Ref<GameObject> object = GameObject::Create(names[static_cast<int>(type)], parent);
    object->SetLayer(kSensorLayer);
    object->transform().SetLocalPosition(centre);
    const auto box = object->AddComponent<engine::physics::BoxCollider>();
    // A trigger reports what enters it but pushes nothing, so the sensor can overlap walls without
    // stopping the fighter.
    box->isTrigger = true;
    box->size = size;
    const auto trigger = object->AddComponent<Game::Enemy::SmartHumanoidCollisionTrigger>();
    trigger->SensorType = type;
    trigger->HumanoidController = controller;
}

// A trigger sphere centred 1 m above the controller's origin. With a radius of 25 m it reaches
// from 24 m below that origin to 26 m above it, so bodies on other floors enter it too.
void AddSight(const Ref<Transform>& parent, const Ref<Game::Enemy::SmartHumanoidController>& controller) {
    const Ref<GameObject> object = GameObject::Create("Sight", parent);
    object->SetLayer(kSensorLayer);
    const auto sphere = object->AddComponent<engine::physics::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = kSightRadius;
    sphere->center = Vector3(0.0f, 1.0f, 0.0f);
    object->AddComponent<Game::Enemy::NPCSensor>()->SmartNpcController = controller;
}

// A weapon template's copy under a holder of the kit, lying along the hand.
Ref<GameObject> HoldWeapon(std::string_view weaponTemplate, const Ref<GameObject>& holder) {
    // A copy, so the damage and delay that BuildKit writes afterwards stay on the NPC's weapon and
    // leave the player's template as it was.
    const Ref<GameObject> weapon = engine::Object::Instantiate(engine::Templates::Get(weaponTemplate));
    // False keeps the local pose, so the weapon takes its place relative to the holder and not its
    // old place in the world.
    weapon->transform().SetParent(engine::MakeRef(holder->transform()), false);
    // Switched on explicitly, so the result doesn't depend on whether the template itself is
    // active.
    weapon->SetActive(true);
    return weapon;
}

// A kit holds a bat, and with a gun also a pistol placed before it. Both hang under the right
// hand's holder; the left holder is made but stays empty.
Ref<GameObject> BuildKit(std::string_view name, bool withGun) {
    const Ref<GameObject> root = GameObject::Create(std::string(name));
    const auto kit = root->AddComponent<Game::Enemy::WeaponForSmartHumanoidNPC>();
    kit->RightHandWeaponPlaceholder = GameObject::Create("RightHand", engine::MakeRef(root->transform()));
    kit->LeftHandWeaponPlaceholder = GameObject::Create("LeftHand", engine::MakeRef(root->transform()));
    if (withGun) {
        const Ref<GameObject> pistol = HoldWeapon(kPistolTemplate, kit->RightHandWeaponPlaceholder);
        const auto gun = pistol->GetComponent<Game::Weapons::RangedWeapon>();
        // 18 m lies inside the 25 m sight radius, so a fighter can notice an approaching body
        // about 7 m before it comes within pistol range.
        gun->RangedFireDistanceNPC = kPistolFireDistance;
        gun->Damage = kNpcPistolDamage;
        gun->AttackDelay = kNpcPistolDelay;
        gun->ScatterAngle = kNpcPistolScatter;
    }
    const auto bat = HoldWeapon(kBatTemplate, kit->RightHandWeaponPlaceholder)->GetComponent<Game::Weapons::MeleeWeapon>();
    bat->SetDamage(kNpcBatDamage);
    bat->AttackDelay = kNpcBatDelay;
    return root;
}

// What the fighters of one camp have in common. The ragdoll is kept as a template name and looked
// up only when a fighter is built.
struct Side {
    std::string_view prefix;
    ::Faction faction;
    engine::Color color;
    std::string ragdoll;
};

// Gang gets its own entry and any other faction gets the Mafia's, so a third faction still has a
// colour and a ragdoll. The entries are static, which keeps the returned reference valid.
const Side& SideOf(::Faction faction) {
    // Nothing here registers the name made by adding "Ragdoll", so it must exist by the time
    // BuildFighter asks for it.
    static const Side gang{"Gang", ::Faction::Gang, engine::Color(0.8f, 0.3f, 0.2f, 1.0f),
                           std::string(kGangNpcTemplate) + "Ragdoll"};
    static const Side mafia{"Mafia", ::Faction::Mafia, engine::Color(0.25f, 0.35f, 0.75f, 1.0f),
                            std::string(kMafiaNpcTemplate) + "Ragdoll"};
    return faction == ::Faction::Gang ? gang : mafia;
}

// One row of the fighter table. The name and kit are views that own no text, so they must point at
// strings that outlive the row, as the template constants do.
struct Fighter {
    std::string_view name;
    ::Faction faction;
    ActionType temper;
    std::string_view kit;
    // False by default, so only the robots' rows need to give it.
    bool robot = false;
};

// Finds a bone by its path in the rig. A missing bone gives an empty reference, which then lands
// in the links unreported, so check the bone names whenever the rig changes.
Ref<GameObject> Bone(const Ref<GameObject>& model, std::string_view bone) {
    const Ref<Transform> found = model->transform().Find(engine::anim::HumanoidRig::PathOf(bone));
    return found ? Ref<GameObject>(found->gameObject()) : Ref<GameObject>();
}

// Order matters here: the rig is built before its bones are looked up, the components are added
// before they are linked to each other, and the controllers come last.
Ref<GameObject> BuildFighter(const Fighter& fighter) {
    const Side& side = SideOf(fighter.faction);
    const Ref<GameObject> root = GameObject::Create(std::string(fighter.name));
    if (fighter.robot)
        root->SetTag("Robot");
    // The capsule serves below as both the model's collider and the status's main collider; the
    // body becomes the NPC's rigid body.
    const auto [capsule, body] = AddStandingBody(*root);

    const Ref<GameObject> model = GameObject::Create("Model", Ref<Transform>(root->transform()));
    // For a Gang robot the mix below turns 0.8, 0.3, 0.2 into 0.75, 0.5, 0.45: half the side's
    // colour plus 0.35 of grey. Alpha gets 0.5 added to its own half, so it stays 1.
    auto material = std::make_shared<engine::render::Material>("Standard");
    // A robot shows its side in a metallic shade.
    material->SetColor(fighter.robot ? side.color * 0.5f + engine::Color(0.35f, 0.35f, 0.35f, 0.5f) : side.color);
    characters::HumanoidBoxes::Build(Ref<Transform>(model->transform()), material);
    const auto animator = model->AddComponent<engine::anim::Animator>();
    animator->SetAvatar(engine::anim::HumanoidRig::CreateAvatar());
    animator->SetRuntimeAnimatorController(NpcAnimatorController());
    // The smash clip's event reaches the animator's object; the NPC that acts on it is the root.
    if (fighter.robot)
        model->AddComponent<Game::Enemy::SmashEventRelay>();

    const auto npc = root->AddComponent<Game::Enemy::HumanoidNPC>();
    const auto status = root->AddComponent<Game::Enemy::HumanoidStatusNPC>();
    const auto links = root->AddComponent<Game::Enemy::SpecificNPCLinks>();
    const auto water = root->AddComponent<Game::Character::CharacterWaterSensor>();
    // Must come before NPCPhrases is set at the end, which looks up the TalkingObject added here.
    AddNpcVoice(*root);

    // Bones come from the finished model; the head is used again below, when AddHeadPart ties it
    // to the status.
    links->Hips = Bone(model, "hips");
    links->Head = Bone(model, "head");
    links->LeftHand = Bone(model, "hand.L");
    links->RightHand = Bone(model, "hand.R");
    links->ModelColliders = {capsule};
    links->SmartActionType = fighter.temper;
    // The component of the kit's template, not of a copy made here, so fighters with the same kit
    // refer to the same one.
    links->UsingWeapons =
        engine::Templates::Get(fighter.kit)->GetComponent<Game::Enemy::WeaponForSmartHumanoidNPC>();

    status->Faction = side.faction;
    status->BaseNPC = npc;
    status->WaterSensor = water;
    status->Ragdoll = engine::Templates::Get(side.ragdoll);
    status->RagdollWakeUper = engine::Templates::Get(kRagdollWakeUpTemplate);
    status->RagdollDestroyTime = kRagdollDestroyTime;
    status->MainCollider = capsule;
    AddHeadPart(links->Head, status);
    status->ExperienceForAKill = kCampNpcExperience;
    // The robot flag also raises health to 200; for the others this function leaves the status's
    // own starting health alone.
    status->IsTransformer = fighter.robot;
    if (fighter.robot)
        status->Health = Game::Character::Stats::CharacterStat{"Health", 200.0f, 0.0f, 0.0f};

    const auto smart =
        engine::Templates::Get(kNpcSmartControllerTemplate)->GetComponent<Game::Enemy::BaseControllerNPC>();
    // Controllers are listed by type, and QuietControllerType below must name a type that is in
    // this list.
    npc->Controllers = {
        {BaseNPC::NPCControllerType::Simple,
         engine::Templates::Get(kNpcQuietControllerTemplate)->GetComponent<Game::Enemy::BaseControllerNPC>()},
        {BaseNPC::NPCControllerType::Smart, smart},
    };
    // A camp keeps watch: its NPCs fight what they see from the moment they stand there.
    npc->QuietControllerType = BaseNPC::NPCControllerType::Smart;
    npc->NPCRigidbody = body;
    npc->NPCAnimator = animator;
    npc->RootModel = model;
    npc->SpecificNpcLinks = links;
    npc->StatusNpc = status;
    npc->WaterSensor = water;
    npc->NPCPhrases = root->GetComponent<Game::Enemy::TalkingObject>();
    return root;
}

// Does nothing when the name is taken, so the first builder stays and the registering functions
// can run again, as they do on each call of BuildSideFighter. The name is tested before it is
// moved away.
void RegisterOnce(std::string name, engine::Templates::Builder builder) {
    if (!engine::Templates::IsRegistered(name))
        engine::Templates::Register(std::move(name), std::move(builder));
}

}  // namespace

// Made on the first call and shared by whoever asks after that, so a change to the returned
// controller shows on every animator that uses it.
std::shared_ptr<engine::anim::AnimatorController> NpcAnimatorController() {
    static const std::shared_ptr<engine::anim::AnimatorController> controller = [] {
        // HumanoidController passes its strike and shooting states to these two callbacks, which
        // attach the NPC behaviours that go with the clips.
        auto built = HumanoidController(
            [](engine::anim::AnimatorState& strike) {
                strike.AddStateMachineBehaviour<Game::Enemy::NPCMeleeHitAssistant>();
            },
            [](engine::anim::AnimatorState& shooting) {
                shooting.AddStateMachineBehaviour<Game::Enemy::NPCShootingAssistant>();
            });
        // Looked up by name in the first layer only. A state that isn't found is skipped, so a
        // renamed state would lose its reset without an error.
        for (const char* state : {"GetOut", "JumpOut"}) {
            if (engine::anim::AnimatorState* found = built->layers.front().stateMachine.FindState(state))
                found->AddStateMachineBehaviour<Game::Enemy::ForceGetOutReset>();
        }
        return built;
    }();
    return controller;
}

// Gives a body a voice: a source that is fully positional, so it fades with distance, and one clip
// for each of four phrase types. A type's clips are a list, so more can be added beside the first.
void AddNpcVoice(GameObject& body) {
    const auto source = body.AddComponent<engine::audio::AudioSource>();
    source->spatialBlend = 1.0f;
    const auto voice = body.AddComponent<Game::Enemy::TalkingObject>();
    using Phrase = Game::Enemy::TalkingObject::PhraseType;
    using engine::audio::ClipLibrary;
    voice->Phrases = {
        {Phrase::Greeting, {ClipLibrary::Get("npc_greeting")}, 1.0f},
        {Phrase::Alarm, {ClipLibrary::Get("npc_alarm")}, 0.5f},
        {Phrase::RunOut, {ClipLibrary::Get("npc_run_out")}, 1.0f},
        {Phrase::Attack, {ClipLibrary::Get("npc_attack")}, 0.3f},
    };
}

// Builds the controller as an object of its own with animation, weapons, navigation and sensors.
// The controller component is made first because the sensors need a reference to it.
Ref<GameObject> BuildSmartController() {
    const Ref<GameObject> root = GameObject::Create(std::string(kNpcSmartControllerTemplate));
    const Ref<Transform> at(&root->transform());
    const auto controller = root->AddComponent<Game::Enemy::SmartHumanoidController>();
    // Forward 0.8 is the body's run and 1 its sprint.
    controller->RunSpeed = 0.8f;
    // On the same scale as RunSpeed, so walking is half the run.
    controller->WalkSpeed = 0.4f;
    // Close enough that a bat reaches: the NPC stops 0.6 m short of its target's body, within the swing of
    // its own bat and of the player's.
    controller->MeleeAttackDistance = 2.6f;
    const auto animation = root->AddComponent<Game::Enemy::SmartHumanoidAnimationController>();
    animation->GroundLayerMask = GroundLayers();
    animation->ZeroFrictionMaterial = Friction("ZeroFriction", 0.0f);
    animation->HighFrictionMaterial = Friction("HighFriction", 1.0f);
    // Only a robot's body smashes the ground (the controller reads the tag of the body it drives).
    animation->SmashPrefab = engine::Templates::Get(kSmashExplosionTemplate);
    const auto weapons = root->AddComponent<Game::Enemy::SmartHumanoidWeaponController>();
    // The weapons' own source, separate from the one AddNpcVoice puts on the body, so shots and
    // phrases don't compete for one source.
    const auto audio = root->AddComponent<engine::audio::AudioSource>();
    audio->spatialBlend = 1.0f;
    weapons->WeaponAudio = audio;
    const auto agent = root->AddComponent<engine::nav::NavMeshAgent>();
    // Starts off: a running agent moves the object it sits on, which here is the controller's and
    // not the fighter's body.
    agent->SetEnabled(false);
    controller->AnimationController = animation;
    controller->WeaponController = weapons;
    controller->NavMeshAgent = agent;

    AddSight(at, controller);
    // Above the ground and below the head, so the floor is no obstacle and a low wall is.
    AddContactSensor(at, controller, Sensor::Front, Vector3(0.0f, 1.0f, 0.75f), Vector3(0.6f, 1.2f, 0.6f));
    // The side boxes mirror each other in x: the right one spans 0.4 to 0.8 m and the left one
    // -0.8 to -0.4 m. Both reach from 0.2 m behind the origin to 0.6 m ahead, and from 0.4 to 1.6
    // m in height, like the front one.
    AddContactSensor(at, controller, Sensor::Right, Vector3(0.6f, 1.0f, 0.2f), Vector3(0.4f, 1.2f, 0.8f));
    AddContactSensor(at, controller, Sensor::Left, Vector3(-0.6f, 1.0f, 0.2f), Vector3(0.4f, 1.2f, 0.8f));
    return root;
}

// Builds an aggressive fighter with a gun for any faction and returns it directly, without
// registering a template under its name.
Ref<GameObject> BuildSideFighter(std::string_view name, ::Faction faction, bool robot) {
    // First, because BuildFighter fetches the kit, ragdoll and controllers by name.
    RegisterSmartNpcTemplates();
    const Fighter fighter{name, faction, ActionType::Agressive, kNpcGunKitTemplate, robot};
    // The local row is enough here, since the fighter is built before it goes out of scope.
    const Ref<GameObject> root = BuildFighter(fighter);
    // The colours are the second camp's; the side is the one asked for.
    root->GetComponent<Game::Enemy::HumanoidStatusNPC>()->Faction = faction;
    return root;
}

// The pistol's name stands for the whole weapon set: if it is registered, the set is taken as
// present. Weapons and explosions come before the kits, whose builders copy the pistol and the
// bat.
void RegisterNpcKitTemplates() {
    if (!engine::Templates::IsRegistered(kPistolTemplate))
        RegisterWeaponTemplates();
    // The robots' ground smash.
    RegisterExplosionTemplates();
    RegisterOnce(std::string(kNpcGunKitTemplate), [] { return BuildKit(kNpcGunKitTemplate, true); });
    RegisterOnce(std::string(kNpcBatKitTemplate), [] { return BuildKit(kNpcBatKitTemplate, false); });
}

// Registers a gunner, a batter, a coward and a robot for each of the two camps, all under names
// that are skipped if already taken.
void RegisterSmartNpcTemplates() {
    RegisterNpcTemplates();
    // Must stay static: the builders registered below capture rows by reference and may run long
    // after this function has returned.
    static const Fighter fighters[] = {
        {kGangGunnerTemplate, ::Faction::Gang, ActionType::Agressive, kNpcGunKitTemplate},
        {kGangBatterTemplate, ::Faction::Gang, ActionType::Agressive, kNpcBatKitTemplate},
        {kGangCowardTemplate, ::Faction::Gang, ActionType::Coward, kNpcGunKitTemplate},
        {kGangRobotTemplate, ::Faction::Gang, ActionType::Agressive, kNpcGunKitTemplate, true},
        {kMafiaGunnerTemplate, ::Faction::Mafia, ActionType::Agressive, kNpcGunKitTemplate},
        {kMafiaBatterTemplate, ::Faction::Mafia, ActionType::Agressive, kNpcBatKitTemplate},
        {kMafiaCowardTemplate, ::Faction::Mafia, ActionType::Coward, kNpcGunKitTemplate},
        {kMafiaRobotTemplate, ::Faction::Mafia, ActionType::Agressive, kNpcGunKitTemplate, true},
    };
    // The loop variable is a reference, so each builder captures the table's row itself and not a
    // copy that ends with the iteration.
    for (const Fighter& fighter : fighters)
        RegisterOnce(std::string(fighter.name), [&fighter] { return BuildFighter(fighter); });
}

}  // namespace content
