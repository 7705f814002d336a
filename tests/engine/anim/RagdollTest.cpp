#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AnimTestSupport.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/anim/Ragdoll.h"
#include "engine/anim/RagdollBuilder.h"
#include "engine/anim/RigSearch.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/Ground.h"

namespace engine::anim::test {
namespace {

using physics::BoxCollider;
using physics::CapsuleCollider;
using physics::CharacterJoint;
using physics::Collider;
using physics::Rigidbody;

constexpr int kRagdollLayer = 9;

float SignedDegrees(float radians) {
    float degrees = radians * Mathf::Rad2Deg;
    while (degrees > 180.0f) {
        degrees -= 360.0f;
    }
    while (degrees < -180.0f) {
        degrees += 360.0f;
    }
    return degrees;
}

// How far a bone has turned from its rest pose under the bone it hangs from: the twist about the
// joint's axis, and the angle of what is left over.
struct JointBend {
    float twist = 0.0f;
    float swing = 0.0f;
};

JointBend BendOf(const Quaternion& restRelative, const Quaternion& relative, const Vector3& axis) {
    const Quaternion turn = Quaternion::Normalize(Quaternion::Inverse(restRelative) * relative);
    const Vector3 v(turn.x, turn.y, turn.z);
    const float along = Vector3::Dot(v, axis);
    const Quaternion twist = Quaternion::Normalize({axis.x * along, axis.y * along, axis.z * along, turn.w});
    JointBend bend;
    bend.twist = SignedDegrees(2.0f * std::atan2(along, turn.w));
    bend.swing = Quaternion::Angle(twist, turn);
    return bend;
}

// Carries its object forward at a steady speed, one move per physics step.
class Carrier final : public Behaviour {
    ENGINE_COMPONENT(Carrier)

public:
    Carrier() = default;
    Carrier(const Carrier&) = default;
    float speed = 2.0f;
    void FixedUpdate() override {
        transform().SetPosition(transform().position() +
                                Vector3::forward() * (speed * Time::fixedDeltaTime()));
    }
};

class Ragdolls : public AnimatorFixture {
protected:
    Ragdolls() {
        test_support::CreateGround({100.0f, 1.0f, 100.0f});
    }

    // A standing humanoid playing its idle clip, made into a ragdoll.
    Ref<Ragdoll> MakeRagdoll(const Vector3& position) {
        const Ref<GameObject> body = GameObject::Create("Body");
        body->transform().SetPosition(position);
        AnimateHumanoid(*body, OneStateController("Idle", "Idle", clips.idle));
        RagdollSettings settings;
        settings.totalMass = 70.0f;
        settings.layer = kRagdollLayer;
        return RagdollBuilder::Build(*body, settings);
    }

    static Quaternion RelativeRotation(const CharacterJoint& joint) {
        return Quaternion::Inverse(joint.connectedBody->rotation()) * joint.transform().rotation();
    }

    HumanoidClips clips = HumanoidClips::Create();
};

TEST_F(Ragdolls, EveryPartGetsABodyAColliderAndAJointToItsParent) {
    const Ref<Ragdoll> ragdoll = MakeRagdoll(Vector3::zero());
    ASSERT_TRUE(ragdoll);
    ASSERT_EQ(ragdoll->parts.size(), HumanoidRig::RagdollParts().size());
    float mass = 0.0f;
    for (size_t i = 0; i < ragdoll->parts.size(); ++i) {
        const HumanoidRig::RagdollPart& part = HumanoidRig::RagdollParts()[i];
        const Rigidbody& body = *ragdoll->parts[i].body;
        const GameObject& bone = body.gameObject();
        EXPECT_EQ(bone.name(), part.bone);
        EXPECT_EQ(bone.layer(), kRagdollLayer);
        EXPECT_TRUE(body.isKinematic);
        EXPECT_NEAR(body.mass, 70.0f * part.massFraction, 1e-4f);
        mass += body.mass;
        const Ref<CharacterJoint> joint = bone.GetComponent<CharacterJoint>();
        ASSERT_EQ(static_cast<bool>(joint), !part.connectedTo.empty()) << part.bone;
        if (joint) {
            EXPECT_EQ(joint->connectedBody->gameObject().name(), part.connectedTo);
            EXPECT_EQ(joint->lowTwistLimit.limit, part.lowTwist);
            EXPECT_EQ(joint->highTwistLimit.limit, part.highTwist);
            EXPECT_EQ(joint->swing1Limit.limit, part.swing);
        }
    }
    EXPECT_NEAR(mass, 70.0f, 1e-3f);
    // Limbs are long and get capsules along their length; the trunk and the head get boxes.
    const Transform& body = ragdoll->transform();
    const Ref<CapsuleCollider> shin =
        RigSearch::FindDescendant(body, "shin.L")->GetComponent<CapsuleCollider>();
    ASSERT_TRUE(shin);
    EXPECT_EQ(shin->direction, 1);
    EXPECT_NEAR(shin->height, 0.42f, 1e-5f);
    EXPECT_NEAR(shin->radius, 0.055f, 1e-5f);
    EXPECT_TRUE(RigSearch::FindDescendant(body, "chest")->GetComponent<BoxCollider>());
    EXPECT_FALSE(RigSearch::FindDescendant(body, "hand.L")->GetComponent<Rigidbody>());
}

TEST_F(Ragdolls, ARigWithoutItsBonesIsRefusedAndARagdollIsBuiltOnce) {
    const Ref<GameObject> box = GameObject::Create("Crate");
    EXPECT_FALSE(RagdollBuilder::Build(*box));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "no bone 'hips'"));
    EXPECT_FALSE(box->GetComponent<Ragdoll>());

    const Ref<Ragdoll> ragdoll = MakeRagdoll(Vector3::zero());
    EXPECT_EQ(RagdollBuilder::Build(ragdoll->gameObject()), ragdoll);
    EXPECT_EQ(ragdoll->transform().Find("metarig/hips")->GetComponents<Rigidbody>().size(), 1u);
}

TEST_F(Ragdolls, ACopyIsARagdollOfItsOwn) {
    const Ref<Ragdoll> original = MakeRagdoll({0.0f, 0.3f, 0.0f});
    const Ref<GameObject> copied = Object::Instantiate(Ref<GameObject>(&original->gameObject()),
                                                       {3.0f, 0.3f, 0.0f}, Quaternion::identity());
    const Ref<Ragdoll> copy = copied->GetComponent<Ragdoll>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->animator, copied->GetComponent<Animator>());
    for (size_t i = 0; i < copy->parts.size(); ++i) {
        const Rigidbody& body = *copy->parts[i].body;
        EXPECT_EQ(body.transform().root().gameObject().name(), copied->name());
        if (const Ref<CharacterJoint> joint = body.GetComponent<CharacterJoint>()) {
            EXPECT_EQ(joint->connectedBody->transform().root().gameObject().name(), copied->name());
        }
    }
    copy->SetRagdolled(true);
    engine.RunFor(1.0f);
    EXPECT_TRUE(original->parts.front().body->isKinematic);
    EXPECT_TRUE(original->animator->enabled());
    EXPECT_LT(copy->parts.front().body->position().y, original->parts.front().body->position().y - 0.3f);
}

TEST_F(Ragdolls, ADroppedRagdollComesToRestOnTheGroundWithinItsJointLimits) {
    const Ref<Ragdoll> ragdoll = MakeRagdoll({0.0f, 0.3f, 0.0f});
    engine.RunFrames(2);
    std::vector<Quaternion> rest;
    for (const Ragdoll::Part& part : ragdoll->parts) {
        const Ref<CharacterJoint> joint = part.body->GetComponent<CharacterJoint>();
        rest.push_back(joint ? RelativeRotation(*joint) : Quaternion::identity());
    }
    ragdoll->SetRagdolled(true);
    // A push so that it falls over rather than folding up on the spot.
    ragdoll->parts.front().body->AddForce({0.0f, 0.0f, 2.0f}, physics::ForceMode::VelocityChange);
    engine.RunFor(6.0f);

    EXPECT_FALSE(ragdoll->animator->enabled());
    const float hipsHeight = ragdoll->parts.front().body->position().y;
    EXPECT_LT(hipsHeight, 0.5f) << "it lies down";
    for (size_t i = 0; i < ragdoll->parts.size(); ++i) {
        const Rigidbody& body = *ragdoll->parts[i].body;
        const std::string& name = body.gameObject().name();
        EXPECT_FALSE(body.isKinematic);
        EXPECT_LT(body.velocity().magnitude(), 0.05f) << name;
        EXPECT_GT(body.GetComponent<Collider>()->bounds().min().y, -0.03f)
            << name << " stays above the ground";
        const Ref<CharacterJoint> joint = body.GetComponent<CharacterJoint>();
        if (!joint) {
            continue;
        }
        const HumanoidRig::RagdollPart& part = HumanoidRig::RagdollParts()[i];
        const JointBend bend = BendOf(rest[i], RelativeRotation(*joint), joint->axis);
        constexpr float kSlack = 8.0f;
        EXPECT_GE(bend.twist, part.lowTwist - kSlack) << name;
        EXPECT_LE(bend.twist, part.highTwist + kSlack) << name;
        EXPECT_LE(bend.swing, part.swing * std::sqrt(2.0f) + kSlack) << name;
    }
}

TEST_F(Ragdolls, ABodyCarriedAlongGoesLimpAtTheSpeedItHad) {
    const Ref<Ragdoll> ragdoll = MakeRagdoll({0.0f, 0.3f, 0.0f});
    const Ref<Carrier> carrier = ragdoll->gameObject().AddComponent<Carrier>();
    engine.RunFor(0.5f);
    carrier->SetEnabled(false);
    ragdoll->SetRagdolled(true);
    engine.RunFrames(2);
    EXPECT_NEAR(ragdoll->parts.front().body->velocity().z, carrier->speed, 0.3f);
}

TEST_F(Ragdolls, BackToAnimatedTheBodiesAreKinematicAndFollowTheBones) {
    const Ref<Ragdoll> ragdoll = MakeRagdoll({0.0f, 0.3f, 0.0f});
    const Vector3 restHips = ragdoll->parts.front().restPosition;
    ragdoll->SetRagdolled(true);
    engine.RunFor(2.0f);
    ragdoll->SetRagdolled(false);
    EXPECT_TRUE(ragdoll->animator->enabled());
    for (const Ragdoll::Part& part : ragdoll->parts) {
        EXPECT_TRUE(part.body->isKinematic) << part.body->gameObject().name();
    }
    EXPECT_NEAR(Vector3::Distance(ragdoll->parts.front().body->transform().localPosition(), restHips), 0.0f,
                1e-5f);

    // The kinematic bodies go where the bones go: carried along with the body, the hips are still
    // there to be hit, and nothing falls.
    ragdoll->transform().SetPosition({5.0f, 0.0f, 0.0f});
    engine.RunFor(1.0f);
    const Vector3 hips = ragdoll->parts.front().body->position();
    EXPECT_NEAR(hips.x, 5.0f, 0.05f);
    EXPECT_NEAR(hips.y, restHips.y, 0.05f);
    physics::RaycastHit hit;
    ASSERT_TRUE(physics::Physics::Raycast(hips + Vector3::back() * 2.0f, Vector3::forward(), hit, 3.0f,
                                          1 << kRagdollLayer));
    EXPECT_EQ(hit.collider->gameObject().name(), "hips");
}

}  // namespace
}  // namespace engine::anim::test
