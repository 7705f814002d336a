#include "content/templates/Players.h"

#include <memory>
#include <initializer_list>
#include <string>
#include <vector>

#include "content/animators/HumanoidController.h"
#include "content/characters/HumanoidBoxes.h"
#include "content/characters/PlayerMoves.h"
#include "content/characters/PlayerStats.h"
#include "content/settings/Layers.h"
#include "content/templates/Ragdolls.h"
#include "content/templates/RobotTransformation.h"
#include "content/templates/ScanBeam.h"
#include "content/templates/Vehicles.h"
#include "content/templates/Explosions.h"
#include "content/templates/Weapons.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorUpdateMode.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Templates.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "game/camera/events/CameraTrigger.h"
#include "game/camera/modes/Type.h"
#include "game/character/abilities/ScanningAbility.h"
#include "game/character/abilities/SuperKick.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/animation/DontGoThroughThings.h"
#include "game/character/body/CharacterSource.h"
#include "game/character/ik/ShootinIKHandler.h"
#include "game/character/player/CharacterSensor.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInitializer.h"
#include "game/character/player/PlayerSetuperHelper.h"
#include "game/character/player/PlayerSurfaceSensor.h"
#include "game/npc/status/DriverStatus.h"
#include "game/progression/items/StuffHelper.h"
#include "game/weapons/controller/WeaponController.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using Game::Character::CharacterController::Player;

constexpr float kCapsuleRadius = 0.3f;
constexpr float kCapsuleHeight = 1.8f;
constexpr float kBodyMass = 80.0f;

struct BodySpec {
    std::string_view name;
    bool isTransformer = true;
    // Of the whole body and its capsule.
    float scale = 1.0f;
    float healthFactor = 1.0f;
    Game::Character::Modes::Type cameraMode = Game::Character::Modes::Type::ThirdPerson;
    engine::Color color;
};

std::shared_ptr<engine::physics::PhysicMaterial> Friction(const char* name, float friction) {
    auto material = std::make_shared<engine::physics::PhysicMaterial>(name);
    material->staticFriction = material->dynamicFriction = friction;
    return material;
}

std::vector<std::shared_ptr<engine::audio::AudioClip>> Clips(std::initializer_list<const char*> names) {
    std::vector<std::shared_ptr<engine::audio::AudioClip>> clips;
    for (const char* name : names)
        clips.push_back(engine::audio::ClipLibrary::Get(name));
    return clips;
}

int GroundLayers() {
    return engine::LayerMask::GetMask({"Terrain", "SimpleStaticObject", "ComplexStaticObject"});
}

constexpr std::string_view kPlayerDriverStatusTemplate = "PlayerDriverStatus";
// Metres round the body within which vehicles are reported as candidates to get into.
constexpr float kVehicleSensorRadius = 3.0f;

// The seat's stand-in for the driving body: hits on the seat reach the body through it.
Ref<GameObject> BuildDriverStatus() {
    const Ref<GameObject> root = GameObject::Create(std::string(kPlayerDriverStatusTemplate));
    const auto sphere = root->AddComponent<engine::physics::SphereCollider>();
    sphere->radius = 0.35f;
    sphere->isTrigger = true;
    root->AddComponent<Game::Enemy::DriverStatus>();
    return root;
}

// The proximity volume that reports the vehicles round the body, on a kinematic body of its own that rides
// along with the player.
void AddVehicleSensor(const Ref<GameObject>& root) {
    const Ref<GameObject> object = GameObject::Create("CharacterSensor", Ref<Transform>(root->transform()));
    // Out of the rays' way: shots and the aim would stop on the sphere round the body.
    object->SetLayer(engine::LayerMask::NameToLayer("Ignore Raycast"));
    object->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    const auto sphere = object->AddComponent<engine::physics::SphereCollider>();
    sphere->radius = kVehicleSensorRadius;
    sphere->isTrigger = true;
    object->AddComponent<engine::physics::Rigidbody>()->isKinematic = true;
    object->AddComponent<Game::Character::CharacterSensor>();
}

// The kick's zone in front of the body, on a kinematic body of its own that rides along, so that only the
// kick hears what enters it. Off until the superpower is equipped.
void AddSuperKick(const Ref<GameObject>& root,
                  const Ref<Game::Character::CharacterController::AnimationController>& animation) {
    const Ref<GameObject> object = GameObject::Create("SuperKick", Ref<Transform>(root->transform()));
    // Out of the shots' and the aim's rays, which would stop at it in front of the body.
    object->SetLayer(engine::LayerMask::NameToLayer("Ignore Raycast"));
    object->transform().SetLocalPosition({0.0f, 0.9f, 1.0f});
    const auto zone = object->AddComponent<engine::physics::BoxCollider>();
    zone->size = {1.2f, 1.6f, 1.4f};
    zone->isTrigger = true;
    object->AddComponent<engine::physics::Rigidbody>()->isKinematic = true;
    const auto kick = object->AddComponent<Game::Character::SuperKick>();
    kick->animationController = animation;
    kick->SetEnabled(false);
}

// Metres round the body within which vehicles are offered to scan.
constexpr float kScanZoneRadius = 8.0f;
constexpr float kScanBeamTargetHeight = 1.3f;

// The scanning ability's zone round the body, on a kinematic body of its own like the kick's.
Ref<Game::Character::ScanningAbility> AddScanningAbility(const Ref<GameObject>& root) {
    const Ref<GameObject> object = GameObject::Create("ScanningAbility", Ref<Transform>(root->transform()));
    object->SetLayer(engine::LayerMask::NameToLayer("Ignore Raycast"));
    object->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    const auto zone = object->AddComponent<engine::physics::SphereCollider>();
    zone->radius = kScanZoneRadius;
    zone->isTrigger = true;
    object->AddComponent<engine::physics::Rigidbody>()->isKinematic = true;
    const auto scan = object->AddComponent<Game::Character::ScanningAbility>();
    RegisterScanBeamTemplate();
    scan->ParticleSystemPrefab = engine::Templates::Get(kScanBeamTemplate);
    // The beam from the scanned vehicle ends at the chest.
    const Ref<GameObject> chest = GameObject::Create("ScanBeamTarget", Ref<Transform>(root->transform()));
    chest->transform().SetLocalPosition({0.0f, kScanBeamTargetHeight, 0.0f});
    scan->TargetForParticle = engine::MakeRef(chest->transform());
    return scan;
}

// The left hand's IK on the weapon in hand, with the two points on the body that the weapon's grip moves.
void AddHandIK(const Ref<GameObject>& root) {
    const auto handler = root->AddComponent<ShootinIKHandler>();
    const Ref<Transform> at(root->transform());
    handler->leftIKHandTarget = engine::MakeRef(GameObject::Create("LeftHandIKTarget", at)->transform());
    handler->leftIKHandHint = engine::MakeRef(GameObject::Create("LeftHandIKHint", at)->transform());
}

Ref<GameObject> BuildBody(const BodySpec& spec) {
    const Ref<GameObject> root = GameObject::Create(std::string(spec.name));
    root->SetLayer(layers::Character);
    // The player's own body: its rope looks past it, its camera sees through it, NPCs know it.
    root->SetTag("Player");
    const auto rigidbody = root->AddComponent<engine::physics::Rigidbody>();
    rigidbody->mass = kBodyMass * spec.scale * spec.scale * spec.scale;
    rigidbody->constraints = engine::physics::RigidbodyConstraints::FreezeRotation;
    const auto capsule = root->AddComponent<engine::physics::CapsuleCollider>();
    capsule->radius = kCapsuleRadius;
    capsule->height = kCapsuleHeight;
    capsule->center = {0.0f, kCapsuleHeight * 0.5f, 0.0f};
    // Quest points reached by vehicle know the player's collider by it.
    root->AddComponent<Game::Character::CharacterSource>();

    // What is below the body: ground to stand on, water to swim and drown in. The player's bodies carry
    // no character water sensor: a swimming body's origin sits deeper than that sensor's drowning depth.
    const auto sensor = root->AddComponent<Game::Character::PlayerSurfaceSensor>();
    sensor->SurfaceLayerMask = GroundLayers() | engine::LayerMask::GetMask({"Water"});
    sensor->TransformPositionOffset = {0.0f, 0.25f, 0.0f};
    sensor->CheckingRayLenght = 0.4f;
    // Just inside the capsule: a body resting on a ledge's edge stands on it.
    sensor->FootRadius = kCapsuleRadius - 0.05f;

    auto material = std::make_shared<engine::render::Material>("Diffuse");
    material->SetColor(spec.color);
    characters::HumanoidBoxes::Build(Ref<Transform>(root->transform()), material);
    const auto animator = root->AddComponent<engine::anim::Animator>();
    animator->SetAvatar(engine::anim::HumanoidRig::CreateAvatar());
    animator->SetRuntimeAnimatorController(HumanoidController(&CarryMeleeHits));
    animator->SetUpdateMode(engine::anim::AnimatorUpdateMode::AnimatePhysics);
    root->AddComponent<Game::Items::StuffHelper>();

    const auto animation = root->AddComponent<Game::Character::CharacterController::AnimationController>();
    animation->advancedSettings.GroundLayerMask = GroundLayers();
    animation->advancedSettings.zeroFrictionMaterial = Friction("ZeroFriction", 0.0f);
    animation->advancedSettings.highFrictionMaterial = Friction("HighFriction", 1.0f);
    animation->MainAnimator = animator;
    animation->SurfaceSensor = sensor;
    // A body flung or flying fast must not pass through thin walls between two steps.
    root->AddComponent<DontGoThroughThings>();

    const auto agent = root->AddComponent<engine::nav::NavMeshAgent>();
    agent->SetEnabled(false);
    const Ref<GameObject> warning = GameObject::Create("StaminaWarning", Ref<Transform>(root->transform()));
    const auto warningSource = warning->AddComponent<engine::audio::AudioSource>();
    warningSource->loop = true;

    // Camera event zones react to the player's body.
    root->AddComponent<Game::Character::Events::CameraTrigger>();
    const auto player = root->AddComponent<Player>();
    player->IsTransformer = spec.isTransformer;
    player->rootModel = root;
    player->Ragdoll = engine::Templates::Get(kHumanoidRagdollTemplate);
    player->RagdollWakeUper = engine::Templates::Get(kRagdollWakeUpTemplate);
    player->LayerNumber = layers::SmallDynamic;
    player->StaminaAduioSource = warningSource;
    player->footsteps = Clips({"footstep_1", "footstep_2", "footstep_3", "footstep_4"});
    player->SwimSplashes = Clips({"splash_1", "splash_2"});
    player->FlySounds = Clips({"fly_loop"});
    player->DriverStatusPrefab = engine::Templates::Get(kPlayerDriverStatusTemplate);
    player->BlockedLayerMask = GroundLayers();
    // The robot's forms sense vehicles too (their way in is the transformation: they get no get-in button).
    AddVehicleSensor(root);
    AddSuperKick(root, animation);
    AddHandIK(root);
    player->stats.upgradeValues = PlayerStatRows(PlayerForm::Robot);
    for (auto& row : player->stats.upgradeValues) {
        if (row.stat == Game::Character::Stats::StatsList::Health) {
            for (float& value : row.values)
                value *= spec.healthFactor;
        }
    }
    sensor->player = player;
    // Armed once the body is there, which the weapon controller takes as its owner; the body takes the
    // player's side after that, so the arming asks for no ammunition counter before the screen gives one.
    const auto weapons = ArmHumanoid(*root);
    // The transformer climbs, shoots the rope and flies; the humanoid body walks and swims.
    if (spec.isTransformer)
        AddPlayerMoves(*root, *animation);
    player->Faction = Faction::Player;

    const auto initializer = root->AddComponent<Game::Character::PlayerInitializer>();
    const auto helper = root->AddComponent<PlayerSetuperHelper>();
    helper->PlayerScript = player;
    helper->WeaponController = weapons;
    helper->AnimationController = animation;
    helper->Initializer = initializer;
    helper->CameraModeType = spec.cameraMode;
    helper->Rope = spec.isTransformer;
    helper->SuperFly = spec.isTransformer;
    helper->SuperKick = true;
    helper->ScanningAbilityScript = AddScanningAbility(root);
    if (spec.isTransformer)
        helper->TransformationControlsPanels = {Game::GlobalComponent::ControlsType::Car};
    if (spec.scale != 1.0f)
        root->transform().SetLocalScale(engine::Vector3::one() * spec.scale);
    return root;
}

using Game::Character::Modes::Type;

const engine::Color kRobotRed(0.75f, 0.2f, 0.15f, 1.0f);

Ref<GameObject> BuildRobot() {
    const Ref<GameObject> robot = BuildBody({kPlayerRobotTemplate, true, 1.0f, 1.0f, Type::ThirdPerson, kRobotRed});
    AddRobotTransformation(*robot);
    return robot;
}

Ref<GameObject> BuildHumanoid() {
    return BuildBody({kPlayerHumanoidTemplate, false, 1.0f, 1.0f, Type::ThirdPerson,
                      engine::Color(0.2f, 0.45f, 0.8f, 1.0f)});
}

Ref<GameObject> BuildBig() {
    return BuildBody({kPlayerRobotBigTemplate, true, 1.5f, 2.0f, Type::ThirdPersonBig, kRobotRed});
}

Ref<GameObject> BuildGiant() {
    const Ref<GameObject> giant =
        BuildBody({kPlayerRobotGiantTemplate, true, 2.5f, 3.0f, Type::ThirdPersonGiant, kRobotRed});
    // The giant smashes the ground where nobody stands in front of it.
    giant->GetComponent<Game::Character::CharacterController::AnimationController>()->SmashPrefab =
        engine::Templates::Get(kSmashExplosionTemplate);
    return giant;
}

Ref<GameObject> BuildTank() {
    return BuildBody({kPlayerRobotTankTemplate, true, 2.0f, 4.0f, Type::ThirdPersonTank,
                      engine::Color(0.35f, 0.4f, 0.3f, 1.0f)});
}

}  // namespace

void RegisterPlayerTemplates() {
    RegisterExplosionTemplates();
    RegisterVehicleTemplates();
    engine::Templates::Register(std::string(kPlayerDriverStatusTemplate), &BuildDriverStatus);
    engine::Templates::Register(std::string(kPlayerRobotTemplate), &BuildRobot);
    engine::Templates::Register(std::string(kPlayerHumanoidTemplate), &BuildHumanoid);
    engine::Templates::Register(std::string(kPlayerRobotBigTemplate), &BuildBig);
    engine::Templates::Register(std::string(kPlayerRobotGiantTemplate), &BuildGiant);
    engine::Templates::Register(std::string(kPlayerRobotTankTemplate), &BuildTank);
}

}  // namespace content
