/*
 * Feeds attack input to an animated body and checks which animation the controller picks, an
 * ordinary strike or a ground smash, and where the smash effect appears. The input is written to
 * the body's driver, the engine runs a short while, and the result is read back from the
 * animator's parameters and current state. A smash needs SmashPrefab to be set before the attack
 * arrives and no robot or player ahead. The attack is then withdrawn to see the body leave it.
 */
#include "game/character/animation/AnimationController.h"

#include <gtest/gtest.h>

#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "tests/game/character/animation/AnimationFixture.h"

namespace {

using engine::Vector3;
using Game::Character::CharacterController::AttackState;
using Game::Character::CharacterController::MeleeAttackState;
using MeleeKind = Game::Weapons::MeleeWeapon::MeleeWeaponType;

class AnimationControllerAttack : public game_test::AnimationFixture {
protected:
    AnimationControllerAttack() {
        AddGround(0.0f, 0.0f, 0.0f, {60.0f, 1.0f, 60.0f});
        // The effect carries a tag of its own, so a test can find the placed copy without holding
        // a reference to it.
        engine::Templates::Register("SmashEffect", [] {
            const auto effect = engine::GameObject::Create("SmashEffect");
            effect->SetTag("SmashEffect");
            return effect;
        });
    }

    // A right-hand punch with bare hands. The ranged fields are set to None explicitly, so the
    // controller sees a melee attack only.
    static AttackState Punch() {
        AttackState attack;
        attack.MeleeAttackState = MeleeAttackState::PunchRight1;
        attack.MeleeWeaponType = MeleeKind::Hand;
        attack.RangedAttackState = Game::Character::CharacterController::RangedAttackState::None;
        attack.RangedWeaponType = Game::Weapons::RangedWeaponType::None;
        return attack;
    }

    // The box is 2 m tall, so a centre at height 1 stands it on the ground. Its tag is what the
    // controller's choice depends on.
    static void AddTaggedBox(const Vector3& position, const char* tag) {
        const auto box = engine::GameObject::Create(tag);
        box->SetTag(tag);
        box->transform().SetPosition(position);
        box->AddComponent<engine::physics::BoxCollider>()->size = {1.0f, 2.0f, 1.0f};
    }
};

TEST_F(AnimationControllerAttack, APunchIsAStrikeUnlessASmashIsSetAndNoRobotStandsAhead) {
    struct Case {
        const char* name;
        bool smashSet;
        // Tag of a box 2 m ahead; none without one.
        const char* ahead;
        bool smash;
    };
    // The first case shows that no smash happens without the template. The last shows that a body
    // ahead blocks the smash by its tag, not merely by being there.
    const Case cases[] = {
        {"no smash template", false, nullptr, false},
        {"smash with nothing ahead", true, nullptr, true},
        {"smash with a robot ahead", true, "Robot", false},
        {"smash with the player ahead", true, "Player", false},
        {"smash with a plain body ahead", true, "Untagged", true},
    };
    float x = -20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bodies stand 8 m apart, from x = -12 to x = 20, so the box of one case is not ahead of
        // another body.
        x += 8.0f;
        if (c.ahead != nullptr)
            AddTaggedBox({x, 1.0f, 2.0f}, c.ahead);
        Body body = AddBody({x, 0.0f, 0.0f});
        if (c.smashSet)
            body.controller->SmashPrefab = engine::Templates::Get("SmashEffect");
        body.driver->input.AttackState = Punch();
        engine.RunFor(0.1f);
        // Exactly one of the two flags may be set, and looking with IK is switched off only for
        // the smash.
        EXPECT_EQ(body.animator->GetBool("DoSmash"), c.smash);
        EXPECT_EQ(body.animator->GetBool("DoMelee"), !c.smash);
        EXPECT_EQ(body.controller->useIKLook, !c.smash);
        if (!c.smash) {
            EXPECT_EQ(body.animator->GetInteger("Melee"), static_cast<int>(MeleeAttackState::PunchRight1));
            EXPECT_TRUE(body.animator->GetCurrentAnimatorStateInfo(0).IsName(
                content::MeleeStateName(MeleeKind::Hand, MeleeAttackState::PunchRight1)));
        } else {
            EXPECT_TRUE(body.animator->GetCurrentAnimatorStateInfo(0).IsName("GroundSmash"));
        }
        // Withdrawing the attack must clear DoMelee, or the body would go on striking.
        body.driver->input.AttackState->MeleeAttackState = MeleeAttackState::None;
        engine.RunFor(0.1f);
        EXPECT_FALSE(body.animator->GetBool("DoMelee"));
        body.object->SetActive(false);
    }
}

TEST_F(AnimationControllerAttack, TheSmashClipPlacesTheEffectAheadOfTheBody) {
    Body body = AddBody({0.0f, 0.0f, 0.0f});
    body.controller->SmashPrefab = engine::Templates::Get("SmashEffect");
    body.controller->SmashOffset = {0.0f, 0.0f, 1.5f};
    // The body stands at the origin, so an offset of 1.5 along z should put the effect at world z
    // = 1.5.
    AttackState attack = Punch();
    body.driver->input.AttackState = attack;
    engine.RunFor(0.1f);
    // The attack is released after 0.1 s, then 1.5 s pass for the clip to place its effect and the
    // body to return to Grounded.
    body.driver->input.AttackState->MeleeAttackState = MeleeAttackState::None;
    engine.RunFor(1.5f);
    engine::Ref<engine::GameObject> effect;
    for (const auto& object : engine::GameObject::FindGameObjectsWithTag("SmashEffect")) {
        // Only an active object counts as the placed effect, so inactive ones with the same tag
        // are passed over.
        if (object->activeSelf())
            effect = object;
    }
    ASSERT_TRUE(effect);
    EXPECT_NEAR(effect->transform().position().z, 1.5f, 0.05f);
    EXPECT_TRUE(body.animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
}

}  // namespace
