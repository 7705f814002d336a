/*
 * Checks that root motion in an animation clip moves and turns the animated object through its
 * Rigidbody, for dynamic and kinematic bodies alike. The fixture lays the ground, and MakeWalker
 * stands a rigged character on it whose one-state controller plays the given clip. The tests run
 * the engine for a set time and compare the body's pose with the clip's root speed multiplied by
 * that time. Each walker is destroyed before the next one is made on the same spot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AnimTestSupport.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/Ground.h"

namespace engine::anim::test {
namespace {

using physics::BoxCollider;
using physics::CapsuleCollider;
using physics::PhysicMaterial;
using physics::Rigidbody;
using physics::RigidbodyConstraints;

// A humanoid standing on a ground box, with a capsule and a rigid body on the animated object. The
// frames last 1/60 s and the physics steps 1/50 s, so animator steps and physics steps do not pair up.
class RigidbodyRootMotion : public AnimatorFixture {
protected:
    RigidbodyRootMotion() {
        test_support::CreateGround({100.0f, 1.0f, 100.0f});
    }

    Ref<Rigidbody> MakeWalker(const std::shared_ptr<AnimationClip>& clip, bool kinematic) {
        const Ref<GameObject> body = GameObject::Create("Body");
        HumanoidRig::Build(Ref<Transform>(&body->transform()));
        const Ref<CapsuleCollider> capsule = body->AddComponent<CapsuleCollider>();
        // Half of the 1.8 height is 0.9, so this centre puts the capsule's lowest point at the
        // object's own origin. A walker standing on the ground is therefore expected at y = 0.
        capsule->center = {0.0f, 0.9f, 0.0f};
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        // A character's capsule slides: friction would eat into the speed the clip gives.
        auto slippery = std::make_shared<PhysicMaterial>("Character");
        slippery->dynamicFriction = slippery->staticFriction = 0.0f;
        // Minimum takes the lower friction of the two touching surfaces, so the zero here wins
        // whatever the ground's material says.
        slippery->frictionCombine = PhysicMaterial::Combine::Minimum;
        capsule->sharedMaterial = slippery;
        const Ref<Rigidbody> rigidbody = body->AddComponent<Rigidbody>();
        rigidbody->mass = 70.0f;
        rigidbody->isKinematic = kinematic;
        // Keeps contacts from tipping the capsule over. The turn in the clip must still reach the
        // body, which the turning test checks.
        rigidbody->constraints = RigidbodyConstraints::FreezeRotation;
        const Ref<Animator> animator = body->AddComponent<Animator>();
        animator->SetAvatar(HumanoidRig::CreateAvatar());
        animator->SetRuntimeAnimatorController(OneStateController("Walker", "Move", clip));
        return rigidbody;
    }

    HumanoidClips clips = HumanoidClips::Create();
};

TEST_F(RigidbodyRootMotion, AWalkerMovesAtTheClipSpeedAndStaysOnTheGround) {
    struct Case {
        bool kinematic;
        AnimatorUpdateMode mode;
    };
    const Case cases[] = {{false, AnimatorUpdateMode::Normal},
                          {true, AnimatorUpdateMode::Normal},
                          {false, AnimatorUpdateMode::AnimatePhysics},
                          {true, AnimatorUpdateMode::AnimatePhysics}};
    for (const Case& c : cases) {
        const Ref<Rigidbody> body = MakeWalker(clips.walk, c.kinematic);
        body->GetComponent<Animator>()->SetUpdateMode(c.mode);
        engine.RunFor(2.0f);
        const Vector3 position = body->position();
        const std::string label = std::string(c.kinematic ? "kinematic" : "dynamic") +
                                  (c.mode == AnimatorUpdateMode::Normal ? " in the frame" : " in the step");
        EXPECT_NEAR(position.z, 2.0f * HumanoidClips::kWalkSpeed, 0.05f) << label;
        EXPECT_NEAR(position.x, 0.0f, 0.01f) << label;
        EXPECT_NEAR(position.y, 0.0f, 0.02f) << label;
        // A dynamic body must also report the walking speed as its velocity, not just arrive at
        // the right place.
        if (!c.kinematic) {
            EXPECT_NEAR(body->velocity().z, HumanoidClips::kWalkSpeed, 0.01f) << label;
        }
        // The next walker starts at the same origin, so this one has to be gone at once or the two
        // capsules would collide.
        Object::DestroyImmediate(Ref<Object>(&body->gameObject()));
    }
}

TEST_F(RigidbodyRootMotion, TurnsReachTheBodyAndAStopHaltsIt) {
    auto turning = std::make_shared<AnimationClip>("TurnWalk", 1.0f, true);
    // One unit per second forward and 90 degrees per second of turn: after the one second run
    // below, the body should face 90 degrees away from where it started.
    turning->SetRootVelocity(Vector3(0.0f, 0.0f, 1.0f), 90.0f);
    for (const bool kinematic : {false, true}) {
        const Ref<Rigidbody> body = MakeWalker(turning, kinematic);
        engine.RunFor(1.0f);
        EXPECT_NEAR(Quaternion::Angle(body->rotation(), Quaternion::identity()), 90.0f, 2.0f)
            << "kinematic " << kinematic;
        body->GetComponent<Animator>()->SetSpeed(0.0f);
        // The first half second lets the halt take effect; the drift is measured over the second
        // one.
        engine.RunFor(0.5f);
        const Vector3 stopped = body->position();
        engine.RunFor(0.5f);
        EXPECT_LT(Vector3::Distance(body->position(), stopped), 0.01f) << "kinematic " << kinematic;
        Object::DestroyImmediate(Ref<Object>(&body->gameObject()));
    }
}

}  // namespace
}  // namespace engine::anim::test
