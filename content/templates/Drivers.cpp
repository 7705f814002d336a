/*
 * Builds and registers the templates of a car's driver, from the seated figure to the person who
 * steps out. BuildDriver joins the other three by putting their templates into one DummyDriver.
 * The walking NPC is the largest: its components are all added first and then pointed at each
 * other, because the NPC and its status each hold the other. Weapons, controllers and ragdolls are
 * fetched from templates registered elsewhere, so RegisterDriverTemplates registers those before
 * its own.
 */
#include "content/templates/Drivers.h"

#include <memory>
#include <string>

#include "content/characters/HumanoidBoxes.h"
#include "content/templates/CharacterBody.h"
#include "content/templates/NPCs.h"
#include "content/templates/Ragdolls.h"
#include "content/templates/SmartNPCs.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "game/character/body/CharacterWaterSensor.h"
#include "game/character/factions/Faction.h"
#include "game/character/ik/RealFixedJoint.h"
#include "game/npc/controllers/BaseControllerNPC.h"
#include "game/npc/root/HumanoidNPC.h"
#include "game/npc/root/SpecificNPCLinks.h"
#include "game/npc/status/DriverStatus.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/npc/talking/TalkingObject.h"
#include "game/npc/weapons/WeaponForSmartHumanoidNPC.h"
#include "game/vehicles/drivers/DummyDriver.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using Game::Enemy::BaseNPC;

// Seconds a driver's dead body lies before it goes.
constexpr float kRagdollDestroyTime = 15.0f;

// Each call makes a new material, so the seated model and the walking NPC look alike but share no
// material: recolouring one leaves the other as it is.
std::shared_ptr<engine::render::Material> CivilianMaterial() {
    auto material = std::make_shared<engine::render::Material>("Standard");
    material->SetColor(engine::Color(0.3f, 0.6f, 0.35f, 1.0f));
    return material;
}

// Looks the bone up by its path from the model's root, so the humanoid must be built under `model`
// first. A bone that is not found gives an empty Ref, which callers that dereference the result
// must rule out.
Ref<GameObject> Bone(const Ref<GameObject>& model, std::string_view bone) {
    const Ref<Transform> found = model->transform().Find(engine::anim::HumanoidRig::PathOf(bone));
    return found ? Ref<GameObject>(found->gameObject()) : Ref<GameObject>();
}

// Each arm can reach for a point of the seat, as the seat's pose does: the driver sets them as it sits down,
// and they rest on a seat whose pose reaches for nothing.
void AddArmReaches(const Ref<GameObject>& model) {
    const Ref<GameObject> hips = Bone(model, "hips");
    for (const char* side : {"L", "R"}) {
        // The side becomes a suffix: "L" gives ".L", hence "upper_arm.L", "forearm.L", "hand.L"
        // and the target "Grip.L".
        const std::string s = std::string(".") + side;
        const Ref<GameObject> upper = Bone(model, std::string("upper_arm") + s);
        const auto arm = upper->AddComponent<Game::GlobalComponent::RealFixedJoint>();
        arm->Forearm = engine::MakeRef(Bone(model, std::string("forearm") + s)->transform());
        arm->Hand = engine::MakeRef(Bone(model, std::string("hand") + s)->transform());
        // The target hangs from the model's root and not from a bone, so the arm's own movement
        // does not carry it along.
        arm->Target = engine::MakeRef(GameObject::Create("Grip" + s, Ref<Transform>(model->transform()))->transform());
        arm->RooTransform = engine::MakeRef(hips->transform());
        // Starts switched off, since the target still lies at the model's origin and an active
        // joint would have no real point to reach for.
        arm->SetEnabled(false);
    }
}

Ref<GameObject> BuildModel() {
    const Ref<GameObject> root = GameObject::Create(std::string(kCarDriverModelTemplate));
    characters::HumanoidBoxes::Build(Ref<Transform>(root->transform()), CivilianMaterial());
    AddArmReaches(root);
    return root;
}

// Hit through the car's windows: a trigger round the driver's chest.
Ref<GameObject> BuildSeat() {
    const Ref<GameObject> root = GameObject::Create(std::string(kCarDriverSeatTemplate));
    const auto sphere = root->AddComponent<engine::physics::SphereCollider>();
    sphere->radius = 0.35f;
    sphere->isTrigger = true;
    const auto status = root->AddComponent<Game::Enemy::DriverStatus>();
    // The status is given the same trigger that shots meet; a second collider added here would not
    // be known to it.
    status->MainCollider = sphere;
    return root;
}

Ref<GameObject> BuildNpc() {
    const Ref<GameObject> root = GameObject::Create(std::string(kCarDriverNpcTemplate));
    // Unpacked by position: StandingBody declares the capsule first and the body second.
    const auto [capsule, body] = AddStandingBody(*root);
    // Physics and game components sit on the root, while the boxes, the bones and the animator sit
    // on this child; the bone lookups below therefore start from `model`.
    const Ref<GameObject> model = GameObject::Create("Model", Ref<Transform>(root->transform()));
    characters::HumanoidBoxes::Build(Ref<Transform>(model->transform()), CivilianMaterial());
    const auto animator = model->AddComponent<engine::anim::Animator>();
    animator->SetAvatar(engine::anim::HumanoidRig::CreateAvatar());
    animator->SetRuntimeAnimatorController(NpcAnimatorController());

    const auto npc = root->AddComponent<Game::Enemy::HumanoidNPC>();
    const auto status = root->AddComponent<Game::Enemy::HumanoidStatusNPC>();
    const auto links = root->AddComponent<Game::Enemy::SpecificNPCLinks>();
    const auto water = root->AddComponent<Game::Character::CharacterWaterSensor>();
    AddNpcVoice(*root);

    links->Hips = Bone(model, "hips");
    links->Head = Bone(model, "head");
    links->LeftHand = Bone(model, "hand.L");
    links->RightHand = Bone(model, "hand.R");
    links->ModelColliders = {capsule};
    // A driver fights back and runs once badly hurt.
    links->SmartActionType = Game::Enemy::ActionType::Neutral;
    // This is the component on the kit's template itself, not a copy made for this driver, so a
    // change made through it here would reach whoever else uses the kit.
    links->UsingWeapons =
        engine::Templates::Get(kNpcBatKitTemplate)->GetComponent<Game::Enemy::WeaponForSmartHumanoidNPC>();

    status->Faction = ::Faction::Civilian;
    // Closes the loop with StatusNpc below: status and NPC refer to each other, which is why both
    // are added before either is wired.
    status->BaseNPC = npc;
    status->WaterSensor = water;
    status->Ragdoll = engine::Templates::Get(kHumanoidRagdollTemplate);
    status->RagdollWakeUper = engine::Templates::Get(kRagdollWakeUpTemplate);
    status->RagdollDestroyTime = kRagdollDestroyTime;
    status->MainCollider = capsule;

    const auto quiet =
        engine::Templates::Get(kNpcQuietControllerTemplate)->GetComponent<Game::Enemy::BaseControllerNPC>();
    // Until the city's walkers come, a driver on foot walks as calmly as it stands.
    npc->Controllers = {
        {BaseNPC::NPCControllerType::Simple, quiet},
        {BaseNPC::NPCControllerType::Smart,
         engine::Templates::Get(kNpcSmartControllerTemplate)->GetComponent<Game::Enemy::BaseControllerNPC>()},
        {BaseNPC::NPCControllerType::Pedestrian, quiet},
    };
    // Must name a key of the Controllers map above. Simple and Pedestrian both lead to the same
    // quiet controller, so switching between those two changes nothing yet.
    npc->QuietControllerType = BaseNPC::NPCControllerType::Simple;
    npc->NPCRigidbody = body;
    npc->NPCAnimator = animator;
    npc->RootModel = model;
    npc->SpecificNpcLinks = links;
    npc->StatusNpc = status;
    npc->WaterSensor = water;
    // Read back from the root, so this has to stay after AddNpcVoice.
    npc->NPCPhrases = root->GetComponent<Game::Enemy::TalkingObject>();
    return root;
}

Ref<GameObject> BuildDriver() {
    const Ref<GameObject> root = GameObject::Create(std::string(kCarDriverTemplate));
    const auto driver = root->AddComponent<Game::Vehicle::DummyDriver>();
    driver->DriverModel = engine::Templates::Get(kCarDriverModelTemplate);
    driver->DriverNPC = engine::Templates::Get(kCarDriverNpcTemplate);
    driver->DriverVehStatusPrefab = engine::Templates::Get(kCarDriverSeatTemplate);
    return root;
}

// Checks each name by itself, so a name that is already taken keeps its builder while the others
// are still registered.
void RegisterOnce(std::string_view name, engine::Templates::Builder builder) {
    if (!engine::Templates::IsRegistered(name))
        engine::Templates::Register(std::string(name), std::move(builder));
}

}  // namespace

// The NPC kits, controllers and ragdolls come first because BuildNpc fetches them; BuildDriver
// comes last because it fetches the three templates registered just before it.
void RegisterDriverTemplates() {
    RegisterNpcTemplates();
    if (!engine::Templates::IsRegistered(kHumanoidRagdollTemplate))
        RegisterRagdollTemplates();
    RegisterOnce(kCarDriverModelTemplate, &BuildModel);
    RegisterOnce(kCarDriverSeatTemplate, &BuildSeat);
    RegisterOnce(kCarDriverNpcTemplate, &BuildNpc);
    RegisterOnce(kCarDriverTemplate, &BuildDriver);
}

}  // namespace content
