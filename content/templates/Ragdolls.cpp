/*
 * Builds the four templates that let a humanoid fall limp and get up again, and registers their
 * builders by name. The standing body refers to the ragdoll and the wake-up object, and the
 * wake-up object refers to the bone marker, so builders fetch other templates by name while they
 * run. The ragdoll and the standing body share one rig helper: the first leaves its animator off
 * and gives the bones to physics, the second plays its animator on a model object under the root.
 */
#include "content/templates/Ragdolls.h"

#include <string>

#include "content/animators/GetUpController.h"
#include "content/characters/HumanoidBoxes.h"
#include "content/settings/Layers.h"
#include "content/templates/CharacterBody.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/anim/RagdollBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Templates.h"
#include "engine/physics/SphereCollider.h"
#include "game/character/body/CharacterWaterSensor.h"
#include "game/character/body/Human.h"
#include "game/character/body/SurfaceSensor.h"
#include "game/character/ragdoll/RagdollStatus.h"
#include "game/character/ragdoll/RagdollWakeUper.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;

// Parts of the wake-up object and the bone markers are carried along, never posed by the get-up blend.
constexpr const char* kUntweakable = "Untweakable";

// The rig with its boxes under `root` and an animator on `root` with the humanoid avatar.
Ref<engine::anim::Animator> AddAnimatedRig(GameObject& root,
                                           std::shared_ptr<engine::anim::AnimatorController> controller) {
    // The boxes bring the bones, so they come before the avatar is set and before RagdollBuilder
    // works on the same root. The controller may be null, as it is for the ragdoll, which plays no
    // clips.
    characters::HumanoidBoxes::Build(Ref<Transform>(root.transform()));
    const auto animator = root.AddComponent<engine::anim::Animator>();
    animator->SetAvatar(engine::anim::HumanoidRig::CreateAvatar());
    animator->SetRuntimeAnimatorController(std::move(controller));
    return animator;
}

Ref<GameObject> BuildHumanoidRagdoll() {
    const Ref<GameObject> root = GameObject::Create(std::string(kHumanoidRagdollTemplate));
    root->SetLayer(layers::SmallDynamic);
    const auto animator = AddAnimatedRig(*root, nullptr);
    // Off, so that the animator doesn't pose bones that the rigid bodies move.
    animator->SetEnabled(false);
    engine::anim::RagdollSettings settings;
    // The root's own layer is set above and this one goes to the builder; keep the two equal.
    settings.layer = layers::SmallDynamic;
    engine::anim::RagdollBuilder::Build(*root, settings);
    return root;
}

Ref<GameObject> BuildBoneSource() {
    const Ref<GameObject> marker = GameObject::Create(std::string(kRagdollBoneSourceTemplate));
    marker->SetTag(kUntweakable);
    return marker;
}

Ref<GameObject> BuildWakeUp() {
    const Ref<GameObject> root = GameObject::Create(std::string(kRagdollWakeUpTemplate));
    root->SetTag(kUntweakable);
    root->SetLayer(layers::SmallDynamic);
    // A small sphere inside the hips' box: part of the hips' body, it lets the sensor feel water volumes.
    root->AddComponent<engine::physics::SphereCollider>()->radius = 0.05f;

    const auto wakeUper = root->AddComponent<Game::Enemy::RagdollWakeUper>();
    // The two lengths below belong to this controller's clips and must change with them.
    wakeUper->WakeUpAnimController = GetUpController();
    wakeUper->WakeUpFromBackAnimationLength = kGetUpFromBackLength;
    wakeUper->WakeUpFromChestAnimLength = kGetUpFromChestLength;
    // Only solid scenery: these rays pass through water and through the ragdoll's own parts on
    // SmallDynamic.
    wakeUper->RayLayerMask =
        engine::LayerMask::GetMask({"Terrain", "SimpleStaticObject", "ComplexStaticObject"});

    const auto sensor = root->AddComponent<Game::Character::CharacterWaterSensor>();
    const auto status = root->AddComponent<Game::Enemy::RagdollStatus>();
    status->BoneSource = engine::Templates::Get(kRagdollBoneSourceTemplate);
    status->WaterSensor = sensor;
    return root;
}

Ref<GameObject> BuildHumanoid() {
    const Ref<GameObject> root = GameObject::Create(std::string(kHumanoidTemplate));
    AddStandingBody(*root);

    // What is below the body: ground to stand and step on, water to swim and drown in.
    const auto sensor = root->AddComponent<Game::Character::SurfaceSensor>();
    sensor->SurfaceLayerMask =
        engine::LayerMask::GetMask({"Terrain", "SimpleStaticObject", "ComplexStaticObject", "Water"});
    sensor->TransformPositionOffset = {0.0f, 0.5f, 0.0f};

    // The rig sits on a child, so the visible model can be handled apart from the root that
    // carries the body and the sensor.
    const Ref<GameObject> model = GameObject::Create("Model", Ref<Transform>(root->transform()));
    AddAnimatedRig(*model, StandController("Stand"));

    const auto human = root->AddComponent<Game::Character::CharacterController::Human>();
    human->rootModel = model;
    human->Ragdoll = engine::Templates::Get(kHumanoidRagdollTemplate);
    human->RagdollWakeUper = engine::Templates::Get(kRagdollWakeUpTemplate);
    // The same layer that BuildHumanoidRagdoll gives the ragdoll, so a change there belongs here
    // too.
    human->LayerNumber = layers::SmallDynamic;
    return root;
}

}  // namespace

// Each name is registered after the ones its builder fetches: the marker before the wake-up
// object, and both the ragdoll and the wake-up object before the standing body. Keep that order
// when adding a template.
void RegisterRagdollTemplates() {
    engine::Templates::Register(std::string(kHumanoidRagdollTemplate), &BuildHumanoidRagdoll);
    engine::Templates::Register(std::string(kRagdollBoneSourceTemplate), &BuildBoneSource);
    engine::Templates::Register(std::string(kRagdollWakeUpTemplate), &BuildWakeUp);
    engine::Templates::Register(std::string(kHumanoidTemplate), &BuildHumanoid);
}

}  // namespace content
