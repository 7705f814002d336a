#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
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
// Seconds from a body knocked over to its ragdoll asleep: it falls, lands and comes to rest in about two
// and a half, though how long its limbs tremble varies from drop to drop (from under two to about five
// seconds for pushes a few per cent apart; the physics library alone keeps this one awake for six); a heap
// of three bodies takes about five (thirteen).
constexpr float kSleepBound = 5.5f;
constexpr float kHeapSleepBound = 8.0f;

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

    // Knocked over where it stands, with a push so that it falls over rather than folding up on the spot.
    Ref<Ragdoll> DropRagdoll(const Vector3& position) {
        const Ref<Ragdoll> ragdoll = MakeRagdoll(position);
        engine.RunFrames(2);
        ragdoll->SetRagdolled(true);
        ragdoll->parts.front().body->AddForce({0.0f, 0.0f, 2.0f}, physics::ForceMode::VelocityChange);
        return ragdoll;
    }

    // Steps until every ragdoll sleeps; the seconds it took, or a negative number when it took longer
    // than `limit`.
    float SecondsUntilAsleep(std::initializer_list<Ref<Ragdoll>> ragdolls, float limit) {
        const float start = Time::time();
        while (Time::time() - start <= limit) {
            bool asleep = true;
            for (const Ref<Ragdoll>& ragdoll : ragdolls) {
                asleep = asleep && ragdoll->isAsleep();
            }
            if (asleep) {
                return Time::time() - start;
            }
            engine.Step();
        }
        return -1.0f;
    }

    static std::vector<Vector3> PartPositions(const Ragdoll& ragdoll) {
        std::vector<Vector3> positions;
        for (const Ragdoll::Part& part : ragdoll.parts) {
            positions.push_back(part.body->position());
        }
        return positions;
    }

    static float LargestMove(const Ragdoll& ragdoll, const std::vector<Vector3>& from) {
        float largest = 0.0f;
        for (size_t i = 0; i < from.size(); ++i) {
            largest = std::max(largest, Vector3::Distance(ragdoll.parts[i].body->position(), from[i]));
        }
        return largest;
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

// The physics library alone keeps a lying body awake for many seconds while its limbs tremble at their
// joint limits: the ragdoll goes to sleep as a whole soon after it has come to rest, and stays exactly
// where it lay.
TEST_F(Ragdolls, ALyingRagdollSleepsAsAWholeSoonAfterItComesToRest) {
    const Ref<Ragdoll> ragdoll = DropRagdoll({0.0f, 0.3f, 0.0f});
    const float seconds = SecondsUntilAsleep({ragdoll}, 10.0f);
    ASSERT_GE(seconds, 0.0f);
    EXPECT_LT(seconds, kSleepBound);
    for (const Ragdoll::Part& part : ragdoll->parts) {
        EXPECT_TRUE(part.body->IsSleeping()) << part.body->gameObject().name();
        EXPECT_EQ(part.body->velocity(), Vector3::zero());
    }
    const std::vector<Vector3> lying = PartPositions(*ragdoll);
    engine.RunFor(3.0f);
    EXPECT_TRUE(ragdoll->isAsleep());
    EXPECT_EQ(PartPositions(*ragdoll), lying);
}

// Bodies that fell onto each other wake each other while any of them moves, and sleep once all have
// come to rest.
TEST_F(Ragdolls, AHeapOfRagdollsSleepsOnceEveryBodyInItHasComeToRest) {
    const Ref<Ragdoll> bottom = DropRagdoll({0.0f, 0.3f, 0.0f});
    const Ref<Ragdoll> middle = DropRagdoll({0.2f, 0.9f, 0.8f});
    const Ref<Ragdoll> top = DropRagdoll({-0.2f, 1.5f, 0.4f});
    const float seconds = SecondsUntilAsleep({bottom, middle, top}, 20.0f);
    ASSERT_GE(seconds, 0.0f);
    EXPECT_LT(seconds, kHeapSleepBound);
}

// A push on a limb, a blast and a box that falls onto it: each wakes every part of a sleeping ragdoll at
// once and moves it; at rest again, it goes back to sleep.
TEST_F(Ragdolls, WhateverMovesASleepingRagdollWakesItWholeAndItSleepsAgainAtRest) {
    struct Case {
        const char* name;
        std::function<void(Ragdoll&)> disturb;
        float moves;
    };
    const Case cases[] = {
        {"a push on a forearm",
         [](Ragdoll& r) {
             r.parts[5].body->AddForce({0.0f, 3.0f, 0.0f}, physics::ForceMode::VelocityChange);
         },
         0.03f},
        {"a blast beside it",
         [](Ragdoll& r) {
             const Vector3 centre = r.parts.front().body->position() + Vector3(1.0f, 0.0f, 0.0f);
             for (const Ragdoll::Part& part : r.parts) {
                 part.body->AddExplosionForce(30.0f, centre, 5.0f, 1.0f, physics::ForceMode::Impulse);
             }
         },
         0.1f},
        {"a box dropped onto its chest",
         [](Ragdoll& r) {
             const Ref<GameObject> box = GameObject::Create("Box");
             box->transform().SetPosition(r.parts[1].body->position() + Vector3(0.0f, 1.5f, 0.0f));
             box->AddComponent<BoxCollider>()->size = Vector3::one() * 0.4f;
             box->AddComponent<Rigidbody>()->mass = 30.0f;
         },
         0.01f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<Ragdoll> ragdoll = DropRagdoll({x += 6.0f, 0.3f, 0.0f});
        ASSERT_GE(SecondsUntilAsleep({ragdoll}, 2.0f * kSleepBound), 0.0f);
        const std::vector<Vector3> lying = PartPositions(*ragdoll);
        c.disturb(*ragdoll);
        bool woken = false;
        float moved = 0.0f;
        for (int step = 0; step < 40; ++step) {
            engine.Step();
            if (!woken && !ragdoll->isAsleep()) {
                woken = true;
                for (const Ragdoll::Part& part : ragdoll->parts) {
                    EXPECT_FALSE(part.body->IsSleeping()) << part.body->gameObject().name();
                }
            }
            moved = std::max(moved, LargestMove(*ragdoll, lying));
        }
        EXPECT_TRUE(woken);
        EXPECT_GT(moved, c.moves);
        EXPECT_GE(SecondsUntilAsleep({ragdoll}, 2.0f * kSleepBound), 0.0f) << "asleep again at rest";
    }
}

}  // namespace
}  // namespace engine::anim::test
