/*
 * Builds the hostile NPCs of two sides, which share one body and differ in faction, colour and
 * template names, along with a ragdoll for each side. A Side record feeds both BuildNpc and
 * BuildRagdoll, so the living model and the ragdoll get the same boxes, avatar and colour.
 * BuildNpc gathers the capsule, model and components on one root, then links them to each other
 * and to the controllers, weapon kit and ragdoll it fetches by name. Those templates must
 * therefore be registered first, an order RegisterNpcTemplates keeps.
 */
#include "content/templates/NPCs.h"

#include <memory>
#include <string>

#include "content/characters/HumanoidBoxes.h"
#include "content/settings/Layers.h"
#include "content/templates/CharacterBody.h"
#include "content/templates/Ragdolls.h"
#include "content/templates/SmartNPCs.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/anim/RagdollBuilder.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "game/character/body/CharacterWaterSensor.h"
#include "game/character/factions/Faction.h"
#include "game/npc/controllers/BaseControllerNPC.h"
#include "game/npc/root/HumanoidNPC.h"
#include "game/npc/root/SpecificNPCLinks.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/npc/talking/TalkingObject.h"
#include "game/npc/weapons/WeaponForSmartHumanoidNPC.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using Game::Enemy::BaseNPC;

// Seconds a dead NPC's ragdoll lies before it goes back to its pool.
constexpr float kRagdollDestroyTime = 15.0f;

// Each side wears a colour of its own, apart from the player's red robot and blue humanoid: yellow for the
// gang, purple for the mafia.
struct Side {
    std::string_view name;
    // The side's own name with "Ragdoll" added; it is both the key the ragdoll is registered under
    // and the one BuildNpc looks up.
    std::string ragdoll;
    ::Faction faction;
    engine::Color color;
};

// Kept in a static, since the builders registered below hold a pointer to it long after
// registration.
const Side& Gang() {
    static const Side side{kGangNpcTemplate, std::string(kGangNpcTemplate) + "Ragdoll", ::Faction::Gang,
                           engine::Color(0.95f, 0.8f, 0.15f, 1.0f)};
    return side;
}

const Side& Mafia() {
    static const Side side{kMafiaNpcTemplate, std::string(kMafiaNpcTemplate) + "Ragdoll", ::Faction::Mafia,
                           engine::Color(0.6f, 0.2f, 0.75f, 1.0f)};
    return side;
}

// Makes a new material on every call, so the NPC and its ragdoll don't share one, and recolouring
// one leaves the other as it is.
std::shared_ptr<engine::render::Material> SideMaterial(const Side& side) {
    auto material = std::make_shared<engine::render::Material>("Standard");
    material->SetColor(side.color);
    return material;
}

Ref<GameObject> BuildController(std::string_view name) {
    const Ref<GameObject> root = GameObject::Create(std::string(name));
    root->AddComponent<Game::Enemy::BaseControllerNPC>();
    return root;
}

Ref<GameObject> BuildRagdoll(const Side& side) {
    const Ref<GameObject> root = GameObject::Create(side.ragdoll);
    root->SetLayer(layers::SmallDynamic);
    characters::HumanoidBoxes::Build(Ref<Transform>(root->transform()), SideMaterial(side));
    const auto animator = root->AddComponent<engine::anim::Animator>();
    animator->SetAvatar(engine::anim::HumanoidRig::CreateAvatar());
    // The animator is there for its avatar; switched off, it can't write poses over bones that the
    // physics moves.
    animator->SetEnabled(false);
    engine::anim::RagdollSettings settings;
    // The same layer as the root's, passed on for the parts the ragdoll builder makes.
    settings.layer = layers::SmallDynamic;
    engine::anim::RagdollBuilder::Build(*root, settings);
    return root;
}

// Looks a bone up by its path from the model's root, so the boxes must have been built under the
// model already. A bone that isn't found gives an empty reference.
Ref<GameObject> Bone(const Ref<GameObject>& model, std::string_view bone) {
    const Ref<Transform> found = model->transform().Find(engine::anim::HumanoidRig::PathOf(bone));
    return found ? Ref<GameObject>(found->gameObject()) : Ref<GameObject>();
}

Ref<GameObject> BuildNpc(const Side& side) {
    const Ref<GameObject> root = GameObject::Create(std::string(side.name));
    // The capsule and the rigid body are kept, as the links, the status and the NPC all refer to
    // them below.
    const auto [capsule, body] = AddStandingBody(*root);

    // The body's shapes go under a child of their own, so the animator sits where the bone paths
    // begin, while physics and logic stay on the root.
    const Ref<GameObject> model = GameObject::Create("Model", Ref<Transform>(root->transform()));
    characters::HumanoidBoxes::Build(Ref<Transform>(model->transform()), SideMaterial(side));
    const auto animator = model->AddComponent<engine::anim::Animator>();
    animator->SetAvatar(engine::anim::HumanoidRig::CreateAvatar());
    animator->SetRuntimeAnimatorController(NpcAnimatorController());

    const auto npc = root->AddComponent<Game::Enemy::HumanoidNPC>();
    const auto status = root->AddComponent<Game::Enemy::HumanoidStatusNPC>();
    const auto links = root->AddComponent<Game::Enemy::SpecificNPCLinks>();
    const auto water = root->AddComponent<Game::Character::CharacterWaterSensor>();
    // Has to run before NPCPhrases is set at the end, which fetches the TalkingObject from this
    // root.
    AddNpcVoice(*root);

    links->Hips = Bone(model, "hips");
    links->Head = Bone(model, "head");
    links->LeftHand = Bone(model, "hand.L");
    links->RightHand = Bone(model, "hand.R");
    // The standing capsule serves both as the model's collider here and as the status's main
    // collider below.
    links->ModelColliders = {capsule};
    links->SmartActionType = Game::Enemy::ActionType::Agressive;
    links->UsingWeapons =
        engine::Templates::Get(kNpcBatKitTemplate)->GetComponent<Game::Enemy::WeaponForSmartHumanoidNPC>();

    status->Faction = side.faction;
    status->BaseNPC = npc;
    status->WaterSensor = water;
    // A template, not an instance: the side's own ragdoll, so the body left behind keeps its
    // colour.
    status->Ragdoll = engine::Templates::Get(side.ragdoll);
    status->RagdollWakeUper = engine::Templates::Get(kRagdollWakeUpTemplate);
    status->RagdollDestroyTime = kRagdollDestroyTime;
    status->MainCollider = capsule;
    // Needs the head link set above, so the bones are looked up first.
    AddHeadPart(links->Head, status);

    npc->Controllers = {
        {BaseNPC::NPCControllerType::Simple,
         engine::Templates::Get(kNpcQuietControllerTemplate)->GetComponent<Game::Enemy::BaseControllerNPC>()},
        {BaseNPC::NPCControllerType::Smart,
         engine::Templates::Get(kNpcSmartControllerTemplate)->GetComponent<Game::Enemy::BaseControllerNPC>()},
    };
    // Must be one of the keys of Controllers above.
    npc->QuietControllerType = BaseNPC::NPCControllerType::Simple;
    npc->NPCRigidbody = body;
    npc->NPCAnimator = animator;
    npc->RootModel = model;
    npc->SpecificNpcLinks = links;
    npc->StatusNpc = status;
    npc->WaterSensor = water;
    npc->NPCPhrases = root->GetComponent<Game::Enemy::TalkingObject>();
    return root;
}

// Checks name by name, so a template registered elsewhere stays as it is and the others are still
// added. The name is moved from after the check has read it.
void RegisterOnce(std::string name, engine::Templates::Builder builder) {
    if (!engine::Templates::IsRegistered(name))
        engine::Templates::Register(std::move(name), std::move(builder));
}

}  // namespace

void RegisterNpcTemplates() {
    // The humanoid's wake-up object comes with the ragdoll templates.
    if (!engine::Templates::IsRegistered(kRagdollWakeUpTemplate))
        RegisterRagdollTemplates();
    RegisterOnce(std::string(kNpcQuietControllerTemplate),
                 [] { return BuildController(kNpcQuietControllerTemplate); });
    // BuildNpc takes its bat kit from the registry, so the kits come before the NPCs.
    RegisterNpcKitTemplates();
    RegisterOnce(std::string(kNpcSmartControllerTemplate), [] { return BuildSmartController(); });
    // The ragdoll goes in ahead of the NPC that looks it up. The lambdas copy a pointer to a
    // static Side, which outlives this loop.
    for (const Side* side : {&Gang(), &Mafia()}) {
        RegisterOnce(side->ragdoll, [side] { return BuildRagdoll(*side); });
        RegisterOnce(std::string(side->name), [side] { return BuildNpc(*side); });
    }
}

}  // namespace content
