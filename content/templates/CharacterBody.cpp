/*
 * Assembles the parts that humanoid templates have in common: the physics body, the head's hit
 * trigger and a controller that only idles. The three functions are independent of each other. The
 * first returns what it adds, so that the caller can wire the capsule and the rigid body into its
 * own components.
 */
#include "content/templates/CharacterBody.h"

#include <string>

#include "content/settings/Layers.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/physics/SphereCollider.h"
#include "game/npc/status/BodyPartDamageReciever.h"

namespace content {

StandingBody AddStandingBody(engine::GameObject& root) {
    root.SetLayer(layers::Character);
    const auto capsule = root.AddComponent<engine::physics::CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    // Half the height, so the capsule spans y from 0 to 1.8; change the two together or the feet
    // leave the origin.
    capsule->center = {0.0f, 0.9f, 0.0f};
    const auto body = root.AddComponent<engine::physics::Rigidbody>();
    body->mass = 70.0f;
    body->constraints = engine::physics::RigidbodyConstraints::FreezeRotation;
    return {capsule, body};
}

void AddHeadPart(const engine::Ref<engine::GameObject>& head, const engine::Ref<HitEntity>& status) {
    // A missing bone or status adds nothing, and the caller is not told.
    if (!head || !status)
        return;
    const engine::Ref<engine::GameObject> part =
        engine::GameObject::Create("HeadPart", engine::MakeRef(head->transform()));
    part->SetLayer(layers::Character);
    const auto sphere = part->AddComponent<engine::physics::SphereCollider>();
    sphere->radius = kHeadPartRadius;
    sphere->isTrigger = true;
    const auto receiver = part->AddComponent<Game::Enemy::BodyPartDamageReciever>();
    receiver->RerouteEntity = status;
    receiver->DamageCounter = kHeadPartDamage;
}

std::shared_ptr<engine::anim::AnimatorController> StandController(std::string_view name) {
    auto controller = std::make_shared<engine::anim::AnimatorController>(std::string(name));
    controller->AddLayer("Base Layer")
        .stateMachine.AddState("Idle", engine::anim::HumanoidClips::Create().idle);
    return controller;
}

}  // namespace content
