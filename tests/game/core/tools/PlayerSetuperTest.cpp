/*
 * Swaps the model of a body built by hand and checks what moves along. The old humanoid model
 * hangs under the body, a weapons placeholder sits in its right hand, and the helper leads to the
 * animation controller whose MainAnimator belongs to the old model. One SwitchModel call then has
 * to place the new model, rehang the placeholder and tell the controller.
 */
#include "game/core/tools/PlayerSetuper.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/player/PlayerSetuperHelper.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

// The path starts below the model's root, so one string finds the hand in both the old and the new
// model.
constexpr const char* kRightHand = "metarig/hips/spine/chest/shoulder.R/upper_arm.R/forearm.R/hand.R";

Ref<GameObject> Model(const char* name) {
    const Ref<GameObject> model = GameObject::Create(name);
    engine::anim::HumanoidRig::Build(Ref<Transform>(model->transform()));
    model->AddComponent<engine::anim::Animator>()->SetAvatar(engine::anim::HumanoidRig::CreateAvatar());
    return model;
}

TEST(PlayerSetuper, SwitchModelMovesTheHandsPlaceholdersToTheNewModelAndHandsItToTheAnimation) {
    engine::Engine engine;
    engine::Log::SetConsoleEnabled(false);
    engine::Templates::Register("NewRobotModel", [] { return Model("NewRobotModel"); });
    const Ref<GameObject> body = GameObject::Create("Body");
    const Ref<GameObject> old = Model("OldModel");
    old->transform().SetParent(Ref<Transform>(body->transform()));
    // The offset is not zero, so a new model left at the body's origin would be 0.1 away and fail
    // the position check below.
    old->transform().SetLocalPosition({0.0f, 0.1f, 0.0f});
    const Ref<GameObject> placeholder =
        GameObject::Create("WeaponsPlaceholder", old->transform().Find(kRightHand));
    placeholder->transform().SetLocalPosition({0.05f, 0.1f, 0.0f});

    const auto animation = body->AddComponent<Game::Character::CharacterController::AnimationController>();
    animation->MainAnimator = old->GetComponent<engine::anim::Animator>();
    const auto helper = body->AddComponent<PlayerSetuperHelper>();
    helper->AnimationController = animation;

    const Ref<GameObject> model = Game::Tools::PlayerSetuper::SwitchModel(
        *helper, engine::Templates::Get("NewRobotModel"), Ref<Transform>(old->transform()));

    ASSERT_TRUE(model);
    EXPECT_EQ(model->transform().parent(), Ref<Transform>(body->transform()));
    EXPECT_LT(Vector3::Distance(model->transform().position(), old->transform().position()), 1e-5f);
    // The hand is looked up in the new model; together with the unchanged local position this
    // shows that the placeholder kept its grip offset.
    EXPECT_EQ(placeholder->transform().parent(), model->transform().Find(kRightHand));
    EXPECT_LT(Vector3::Distance(placeholder->transform().localPosition(), {0.05f, 0.1f, 0.0f}), 1e-5f);
    EXPECT_EQ(animation->CharacterModel, model);
    EXPECT_TRUE(old) << "the old model stays";
}

}  // namespace
