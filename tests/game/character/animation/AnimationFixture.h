#pragma once

#include <memory>
#include <string>

#include "content/animators/HumanoidController.h"
#include "content/animators/HumanoidMovement.h"
#include "content/settings/Layers.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/body/SurfaceSensor.h"
#include "tests/game/character/body/BodyFixture.h"
#include "tests/support/Humanoids.h"

namespace game_test {

// Feeds one held input record to its body's controller every physics step, as the player's step does.
class InputDriver : public engine::Behaviour {
    ENGINE_COMPONENT(InputDriver)

public:
    engine::Ref<Game::Character::CharacterController::AnimationController> controller;
    Game::Character::CharacterController::AnimationController::Input input;
    // Jump is a press: it is sent in one step only.
    bool jumpOnce = false;

    void FixedUpdate() override {
        Game::Character::CharacterController::AnimationController::Input step = input;
        step.jump = input.jump || jumpOnce;
        jumpOnce = false;
        controller->Move(step);
    }
};

// A humanoid body as the game builds one: rigid body, capsule, ground sensor, rig, and the movement that
// content gives it (the humanoid controller in the physics step and the animation controller), driven by
// an input record.
class AnimationFixture : public BodyFixture {
protected:
    using AnimationController = Game::Character::CharacterController::AnimationController;

    static constexpr float kCapsuleHeight = 1.8f;

    struct Body {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::physics::Rigidbody> rigidbody;
        engine::Ref<engine::physics::CapsuleCollider> capsule;
        engine::Ref<engine::anim::Animator> animator;
        engine::Ref<AnimationController> controller;
        engine::Ref<InputDriver> driver;
    };

    Body AddBody(const engine::Vector3& position, const std::string& name = "Robot") {
        Body body;
        body.object = engine::GameObject::Create(name);
        body.object->SetLayer(content::layers::Character);
        body.object->transform().SetPosition(position);
        body.rigidbody = body.object->AddComponent<engine::physics::Rigidbody>();
        body.rigidbody->mass = 80.0f;
        body.rigidbody->constraints = engine::physics::RigidbodyConstraints::FreezeRotation;
        body.capsule = body.object->AddComponent<engine::physics::CapsuleCollider>();
        body.capsule->radius = 0.3f;
        body.capsule->height = kCapsuleHeight;
        body.capsule->center = {0.0f, kCapsuleHeight * 0.5f, 0.0f};

        const auto sensorObject =
            engine::GameObject::Create("Sensor", engine::Ref<engine::Transform>(body.object->transform()));
        const auto sensor = sensorObject->AddComponent<Game::Character::SurfaceSensor>();
        sensor->SurfaceLayerMask =
            content::HumanoidGroundLayers() | (1 << engine::LayerMask::NameToLayer("Water"));
        sensor->TransformPositionOffset = {0.0f, content::kMoverSensorOffset, 0.0f};
        sensor->CheckingRayLenght = content::kMoverSensorRay;

        body.animator = test_support::AnimateHumanoid(*body.object, nullptr);
        body.controller = content::AddHumanoidMovement(*body.object, *body.animator);
        body.controller->Initialization();

        body.driver = body.object->AddComponent<InputDriver>();
        body.driver->controller = body.controller;
        body.driver->input.lookPos = position + engine::Vector3(0.0f, 1.5f, 20.0f);
        return body;
    }

    // The stick held forward, in world axes and raw, at `amount`.
    static void HoldForward(Body& body, float amount, bool sprint = false) {
        body.driver->input.camMove = {0.0f, 0.0f, amount};
        body.driver->input.inputMove = {0.0f, amount, 0.0f};
        body.driver->input.sprint = sprint;
    }
};

}  // namespace game_test
