/*
 * Builds humanoid skeletons in a running engine and checks that animators find, drive and release
 * their bones. Most tests start from a body with a rig and a single walking state, then vary one
 * thing: the avatar, the skeleton's parent, or whether the rig exists before the animator. The
 * walk serves as a probe, since a thigh that has turned away from identity proves the bones are
 * bound. The remaining tests check the ragdoll part table and the starter clips as plain data.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/BoneShape.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidRig.h"

namespace engine::anim::test {
namespace {

// Within these tests the bare name HumanoidRig means this fixture and hides the engine's class, so
// the latter must be written anim::HumanoidRig.
class HumanoidRig : public AnimatorFixture {
protected:
    // The rig is built before the animator is added, and no avatar is set: bones can be found by
    // path at once, but a test that looks them up by role must call SetAvatar first.
    Ref<Animator> MakeBody(const std::string& name) {
        const Ref<GameObject> body = GameObject::Create(name);
        anim::HumanoidRig::Build(Ref<Transform>(&body->transform()));
        const Ref<Animator> animator = body->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(OneStateController("Body", "Grounded", HumanoidClips::Create().walk));
        return animator;
    }
};

TEST_F(HumanoidRig, BonesAreFoundByPathAndByRole) {
    const Ref<Animator> animator = MakeBody("Player");
    const Transform& root = animator->transform();
    for (const char* path :
         {"metarig/hips", "metarig/hips/spine/chest/neck/head",
          "metarig/hips/spine/chest/shoulder.R/upper_arm.R/forearm.R/hand.R",
          "metarig/hips/spine/chest/shoulder.L/upper_arm.L/forearm.L/hand.L",
          "metarig/hips/thigh.L/shin.L/foot.L/toe.L", "metarig/hips/thigh.R/shin.R/foot.R/toe.R"}) {
        const Ref<Transform> bone = root.Find(path);
        // The assert ends the test on a missing bone, since the next line dereferences it.
        ASSERT_TRUE(bone) << path;
        EXPECT_TRUE(bone->GetComponent<BoneShape>()) << path;
    }
    EXPECT_EQ(anim::HumanoidRig::PathOf("hand.L"),
              "metarig/hips/spine/chest/shoulder.L/upper_arm.L/forearm.L/hand.L");
    // An unknown bone yields an empty path rather than an error; the ragdoll test uses this to
    // detect part names that are not in the rig.
    EXPECT_EQ(anim::HumanoidRig::PathOf("tail"), "");

    // Without an avatar there is no humanoid map; with one every role finds its bone.
    EXPECT_FALSE(animator->GetBoneTransform(HumanBodyBones::Hips));
    animator->SetAvatar(anim::HumanoidRig::CreateAvatar());
    EXPECT_TRUE(animator->isHuman());
    const struct {
        HumanBodyBones role;
        const char* name;
    } roles[] = {{HumanBodyBones::Hips, "hips"},       {HumanBodyBones::Head, "head"},
                 {HumanBodyBones::LeftFoot, "foot.L"}, {HumanBodyBones::RightFoot, "foot.R"},
                 {HumanBodyBones::LeftToes, "toe.L"},  {HumanBodyBones::RightToes, "toe.R"},
                 {HumanBodyBones::LeftHand, "hand.L"}, {HumanBodyBones::RightLowerArm, "forearm.R"}};
    for (const auto& r : roles) {
        const Ref<Transform> bone = animator->GetBoneTransform(r.role);
        ASSERT_TRUE(bone) << r.name;
        EXPECT_EQ(bone->name(), r.name);
    }
    // The rig stands on the ground: toes near the floor, head near 1.8 m.
    EXPECT_NEAR(animator->GetBoneTransform(HumanBodyBones::LeftToes)->position().y, 0.02f, 0.03f);
    EXPECT_GT(animator->GetBoneTransform(HumanBodyBones::Head)->position().y, 1.55f);
}

TEST_F(HumanoidRig, AChildAnimatorHandsItsAvatarToTheMainOne) {
    const Ref<Animator> main = MakeBody("Player");
    const Ref<GameObject> model = GameObject::Create("Model", Ref<Transform>(&main->transform()));
    const Ref<Animator> child = model->AddComponent<Animator>();
    child->SetAvatar(anim::HumanoidRig::CreateAvatar());
    // The avatar has to be taken before the child animator is destroyed. The checks afterwards
    // show that the main animator's humanoid map does not depend on the component that supplied
    // it, and that it resolves to bones under the main body.
    main->SetAvatar(child->avatar());
    Object::DestroyImmediate(Ref<Object>(child.Get()));
    EXPECT_TRUE(main->isHuman());
    EXPECT_EQ(main->GetBoneTransform(HumanBodyBones::Head)->name(), "head");
}

TEST_F(HumanoidRig, RebindAfterTheRigIsReparented) {
    const Ref<Animator> bike = MakeBody("Bike");
    const Ref<Animator> rider = MakeBody("Rider");
    rider->SetAvatar(anim::HumanoidRig::CreateAvatar());
    // Lets the walk move the bones and advance the state first; otherwise the later checks for
    // rest pose and time zero would pass without Rebind doing anything.
    engine.RunFor(0.3f);
    // The rider's skeleton moves under the bike's seat and back, as the bicycle does with it.
    const Ref<Transform> skeleton = rider->transform().Find("metarig");
    const Ref<GameObject> seat = GameObject::Create("Seat", Ref<Transform>(&bike->transform()));
    skeleton->SetParent(Ref<Transform>(&seat->transform()), false);
    rider->Rebind();
    engine.Step();
    // The skeleton now hangs under the other body, so after rebinding the rider has no hips to
    // find, even though its avatar is still set.
    EXPECT_FALSE(rider->GetBoneTransform(HumanBodyBones::Hips));
    skeleton->SetParent(Ref<Transform>(&rider->transform()), false);
    rider->Rebind();
    // Rebinding puts the bones back to their rest pose and starts the state machine over.
    const Ref<Transform> thigh = rider->GetBoneTransform(HumanBodyBones::LeftUpperLeg);
    // No engine step lies between Rebind and these checks, because a step would advance the walk
    // and turn the thigh again.
    ASSERT_TRUE(thigh);
    EXPECT_TRUE(thigh->localRotation() == Quaternion::identity());
    EXPECT_NEAR(rider->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-6f);
    // Rest pose alone would also hold for bones that are no longer driven; a turn of more than 5
    // degrees shows the walk reaches them again.
    engine.RunFor(0.25f);
    EXPECT_GT(Quaternion::Angle(thigh->localRotation(), Quaternion::identity()), 5.0f);
}

TEST_F(HumanoidRig, ARigBuiltAfterTheAnimatorIsBoundAtTheFirstStep) {
    const Ref<GameObject> body = GameObject::Create("Body");
    const Ref<Animator> animator = body->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(OneStateController("Late rig", "Grounded", HumanoidClips::Create().walk));
    anim::HumanoidRig::Build(Ref<Transform>(&body->transform()));
    engine.RunFor(0.25f);
    // The thigh is looked up by path because this body has no avatar, and without one there is no
    // lookup by role.
    EXPECT_GT(Quaternion::Angle(body->transform().Find("metarig/hips/thigh.L")->localRotation(),
                                Quaternion::identity()),
              5.0f);
}

TEST_F(HumanoidRig, RagdollPartsCoverTheHitBonesAndHangTogether) {
    const auto& parts = anim::HumanoidRig::RagdollParts();
    float mass = 0.0f;
    // Holds the parts in table order, so a part can only be connected to one listed before it. It
    // follows that the first part must have an empty connectedTo.
    std::vector<std::string> seen;
    for (const auto& part : parts) {
        mass += part.massFraction;
        EXPECT_FALSE(anim::HumanoidRig::PathOf(part.bone).empty()) << part.bone;
        if (!part.connectedTo.empty()) {
            // The connected body is an earlier part and an ancestor of the bone.
            EXPECT_NE(std::find(seen.begin(), seen.end(), part.connectedTo), seen.end()) << part.bone;
            // The slashes make the match cover a whole name and leave out the bone itself, which
            // ends the path without a slash. For "hand.L", "/chest/" is found in its path but
            // "/hand.L/" is not.
            EXPECT_NE(anim::HumanoidRig::PathOf(part.bone).find("/" + part.connectedTo + "/"),
                      std::string::npos)
                << part.bone;
        }
        seen.push_back(part.bone);
    }
    EXPECT_NEAR(mass, 1.0f, 1e-5f);
    for (const char* bone :
         {"hips", "head", "chest", "upper_arm.L", "upper_arm.R", "thigh.L", "thigh.R", "shin.L", "shin.R"}) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), bone), seen.end()) << bone;
    }
}

TEST_F(HumanoidRig, StarterClipsHaveThePartsTheCharactersNeed) {
    const HumanoidClips clips = HumanoidClips::Create();
    struct Case {
        // A reference into clips, which therefore has to outlive the case table.
        const std::shared_ptr<AnimationClip>& clip;
        bool loop;
        float speed;
    };
    const Case cases[] = {{clips.idle, true, 0.0f},
                          {clips.walk, true, HumanoidClips::kWalkSpeed},
                          {clips.run, true, HumanoidClips::kRunSpeed},
                          {clips.sprint, true, HumanoidClips::kSprintSpeed},
                          {clips.strafeLeft, true, HumanoidClips::kStrafeSpeed},
                          {clips.strafeRight, true, HumanoidClips::kStrafeSpeed},
                          {clips.crouchIdle, true, 0.0f},
                          {clips.crouchWalk, true, HumanoidClips::kCrouchSpeed},
                          {clips.jumpUp, false, 0.0f},
                          {clips.fall, true, 0.0f},
                          {clips.land, false, 0.0f}};
    for (const Case& c : cases) {
        ASSERT_TRUE(c.clip);
        EXPECT_EQ(c.clip->isLooping(), c.loop) << c.clip->name;
        // Magnitude ignores direction, so both strafes pass with the same speed; the sign of x
        // after the loop is what tells that the left one moves towards negative x.
        EXPECT_NEAR(c.clip->averageVelocity().magnitude(), c.speed, 1e-3f) << c.clip->name;
        EXPECT_FALSE(c.clip->boneTracks().empty()) << c.clip->name;
    }
    EXPECT_LT(clips.strafeLeft->averageVelocity().x, 0.0f);
}

}  // namespace
}  // namespace engine::anim::test
