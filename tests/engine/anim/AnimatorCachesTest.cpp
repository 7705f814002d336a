/*
 * Runs pairs of animators, one with step caches and one without, through the same scripted inputs
 * and requires bit-identical states, clip weights and bone poses after each step. Both animators
 * of a pair share one controller, so a difference can only come from the caches. A script sets its
 * inputs on both, one engine step advances them together, and the test ends at the first step that
 * differs. The frames in which clip events arrived are compared once a script is over. A second
 * test checks that the loop script really passes through its states.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "engine/anim/BlendTree.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/core/Time.h"

namespace engine::anim::test {
namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Stricter than ==: 0.0f and -0.0f differ here, while two NaNs with the same bits are equal. It
// suits types without padding, whose bytes are all value.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Hears the clips' events and runs the look-at pass while `lookAt` is set.
class Listener : public Behaviour {
    ENGINE_COMPONENT(Listener)
public:
    // The name must match the one in the event that Controller puts on the Strike clip, or the
    // clip would not reach this method.
    Listener() { RegisterOperation("Step", &Listener::Step); }
    Listener(const Listener& other) : Behaviour(other) {}
    void Step() { steps.push_back(Time::frameCount()); }
    void OnAnimatorIK(int) override {
        if (lookAt) {
            Animator& animator = *GetComponent<Animator>();
            animator.SetLookAtWeight(1.0f, 0.4f, 1.0f, 0.0f, 0.3f);
            animator.SetLookAtPosition(target);
        }
    }
    std::vector<int> steps;
    bool lookAt = false;
    Vector3 target{2.0f, 1.5f, 3.0f};
};

// A clip that holds each bone at one pose whatever the time.
std::shared_ptr<AnimationClip> Still(const std::string& name, std::initializer_list<const char*> bones,
                                     float degrees) {
    auto clip = std::make_shared<AnimationClip>(name, 1.0f, true);
    for (const char* bone : bones) {
        clip->SetRotationKeys(bone, {{0.0f, Quaternion::Euler(degrees, 0.0f, degrees * 0.5f)}});
    }
    // Added whichever bones are named, so each still clip places the hips as well as turning its
    // own bones.
    clip->SetPositionKeys("hips", {{0.0f, Vector3(0.0f, 0.9f, 0.0f)}});
    return clip;
}

// Every kind of state and transition a step can keep something of: still and moving clips, a blend
// tree, a one-shot with an exit time and an event, an exit time on a loop, any-state transitions on
// a trigger and an int, interruptions, a masked override layer and an additive one.
std::shared_ptr<AnimatorController> Controller(const HumanoidClips& clips) {
    auto controller = std::make_shared<AnimatorController>("Cached");
    controller->AddParameter("Forward", Type::Float);
    controller->AddParameter("Moving", Type::Bool);
    controller->AddParameter("Hit", Type::Trigger);
    // One int steers two layers. On the base layer 1 enters Loop, 2 lets it leave and 4 enters
    // Pose; on the upper layer 3 enters Wave and 5 enters Guard. No condition asks for 0, so it
    // serves as rest.
    controller->AddParameter("Kind", Type::Int);
    controller->AddParameter("Lean", Type::Float);

    AnimatorControllerLayer& baseLayer = controller->AddLayer("Base Layer");
    // The first layer poses every bone whatever its mask says.
    baseLayer.mask = {"hips", "spine", "chest", "neck", "head", "thigh.L", "shin.L"};
    AnimatorStateMachine& base = baseLayer.stateMachine;
    base.AddState("Idle", Still("Idle", {"thigh.L", "thigh.R", "spine"}, 10.0f));
    auto move = std::make_shared<BlendTree>("Move");
    // The scripts pick values between the thresholds: 0.8 lies between walk at 0.5 and run at 1.0,
    // and 0.3 between crouchIdle at 0.0 and walk.
    move->blendParameter = "Forward";
    move->AddChild(clips.crouchIdle, 0.0f);
    move->AddChild(clips.walk, 0.5f);
    move->AddChild(clips.run, 1.0f);
    base.AddState("Move", move);
    auto strike = TurnClip("Strike", "upper_arm.R", 0.5f, 80.0f, false);
    strike->AddEvent({0.25f, "Step"});
    base.AddState("Strike", strike);
    base.AddState("Loop", clips.walk);
    auto pose = std::make_shared<BlendTree>("Pose");
    pose->blendParameter = "Forward";
    // Each of the two clips turns a thigh that the other has no track for, so the blend also
    // covers bones driven by a single child.
    pose->AddChild(Still("Low", {"spine", "thigh.L"}, 10.0f), 0.0f);
    pose->AddChild(Still("High", {"spine", "thigh.R"}, 40.0f), 1.0f);
    base.AddState("Pose", pose);

    AnimatorStateTransition& start = base.FindState("Idle")->AddTransition("Move");
    start.AddCondition(Mode::If, 0.0f, "Moving");
    start.duration = 0.2f;
    start.interruptionSource = TransitionInterruptionSource::SourceThenDestination;
    AnimatorStateTransition& stop = base.FindState("Move")->AddTransition("Idle");
    stop.AddCondition(Mode::IfNot, 0.0f, "Moving");
    stop.duration = 0.15f;
    stop.interruptionSource = TransitionInterruptionSource::Destination;
    AnimatorStateTransition& back = base.FindState("Strike")->AddTransition("Idle");
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    AnimatorStateTransition& leave = base.FindState("Loop")->AddTransition("Idle");
    // Both the exit time and the condition must hold, so setting Kind to 2 does not end the loop
    // at once; it goes on until the exit time is met.
    leave.hasExitTime = true;
    leave.exitTime = 0.5f;
    leave.AddCondition(Mode::Equals, 2.0f, "Kind");
    AnimatorStateTransition& hit = base.AddAnyStateTransition("Strike");
    hit.AddCondition(Mode::If, 0.0f, "Hit");
    hit.canTransitionToSelf = false;
    hit.duration = 0.05f;
    AnimatorStateTransition& loop = base.AddAnyStateTransition("Loop");
    loop.AddCondition(Mode::Equals, 1.0f, "Kind");
    // An int is not used up as a trigger is. Kind stays at 1 for many steps, and without this line
    // the transition could start Loop again while it is already playing.
    loop.canTransitionToSelf = false;
    AnimatorStateTransition& still = base.AddAnyStateTransition("Pose");
    still.AddCondition(Mode::Equals, 4.0f, "Kind");
    still.canTransitionToSelf = false;
    // A float that conditions read, beside the blend trees' own.
    base.FindState("Idle")->AddTransition("Pose").AddCondition(Mode::Greater, 0.5f, "Lean");
    AnimatorStateTransition& upright = base.FindState("Pose")->AddTransition("Idle");
    upright.AddCondition(Mode::Greater, 2.0f, "Lean");
    upright.duration = 0.1f;

    AnimatorControllerLayer& upper = controller->AddLayer("Upper");
    upper.mask = {"spine", "chest", "upper_arm.L", "upper_arm.R"};
    // The clip's bones, thigh.L, shin.L and the hips, are all outside this layer's mask. The state
    // therefore plays a clip but has nothing to move, which makes it the resting state of the
    // layer.
    upper.stateMachine.AddState("Empty", Still("Legs", {"thigh.L", "shin.L"}, 30.0f));
    upper.stateMachine.AddState("Wave", TurnClip("Wave", "upper_arm.L", 0.8f, -70.0f, true));
    upper.stateMachine.AddAnyStateTransition("Wave").AddCondition(Mode::Equals, 3.0f, "Kind").canTransitionToSelf =
        false;
    upper.stateMachine.FindState("Wave")->AddTransition("Empty").AddCondition(Mode::NotEqual, 3.0f, "Kind");
    // Still, but turning a bone the mask lets it move.
    upper.stateMachine.AddState("Guard", Still("Guard", {"upper_arm.R"}, 50.0f));
    upper.stateMachine.AddAnyStateTransition("Guard").AddCondition(Mode::Equals, 5.0f, "Kind").canTransitionToSelf =
        false;
    upper.stateMachine.FindState("Guard")->AddTransition("Empty").AddCondition(Mode::NotEqual, 5.0f, "Kind");

    AnimatorControllerLayer& lean = controller->AddLayer("Lean");
    lean.blendingMode = AnimatorLayerBlendingMode::Additive;
    // With no weight by default, this layer adds to the pose only in the script that raises the
    // weight of layer 2.
    lean.defaultWeight = 0.0f;
    lean.stateMachine.AddState("Lean", Still("Lean", {"neck", "head"}, 15.0f));
    return controller;
}

// Into the loop, out of it at its exit time, then the upper layer's wave.
int KindAt(int step) {
    return step < 3 ? 0 : step < 50 ? 1 : step < 120 ? 2 : 3;
}

struct Script {
    const char* name;
    int steps;
    // Called on both animators before each step.
    std::function<void(Animator&, Listener&, int step)> act;
};

class AnimatorCaches : public AnimatorFixture {
protected:
    struct Body {
        Ref<Animator> animator;
        Ref<Listener> listener;
    };
    Body Make(const std::string& name, bool caches) {
        const Ref<GameObject> object = GameObject::Create(name);
        const Ref<Animator> animator = AnimateHumanoid(*object, controller);
        animator->SetStepCaches(caches);
        animator->SetApplyRootMotion(false);
        return {animator, object->AddComponent<Listener>()};
    }

    // Walks both hierarchies in step. The world position is compared besides the local values, so
    // a stale parent transform would show even where the local ones agree.
    static void ExpectSamePose(const Transform& fast, const Transform& plain, const std::string& where) {
        EXPECT_TRUE(SameBits(fast.localPosition(), plain.localPosition())) << where << " " << fast.name();
        EXPECT_TRUE(SameBits(fast.localRotation(), plain.localRotation())) << where << " " << fast.name();
        EXPECT_TRUE(SameBits(fast.position(), plain.position())) << where << " " << fast.name();
        ASSERT_EQ(fast.gameObject().children().size(), plain.gameObject().children().size());
        for (size_t i = 0; i < fast.gameObject().children().size(); ++i) {
            ExpectSamePose(fast.gameObject().children()[i]->transform(),
                           plain.gameObject().children()[i]->transform(), where);
        }
    }

    // The next state is read even when no transition is running, so both animators must agree on
    // that answer too. The clip counts are asserted before the loop, which indexes both lists by
    // the size of the first.
    static void ExpectSameStates(const Animator& fast, const Animator& plain, const std::string& where) {
        for (int layer = 0; layer < fast.layerCount(); ++layer) {
            for (const bool next : {false, true}) {
                const AnimatorStateInfo a =
                    next ? fast.GetNextAnimatorStateInfo(layer) : fast.GetCurrentAnimatorStateInfo(layer);
                const AnimatorStateInfo b =
                    next ? plain.GetNextAnimatorStateInfo(layer) : plain.GetCurrentAnimatorStateInfo(layer);
                EXPECT_EQ(a.fullPathHash, b.fullPathHash) << where << " layer " << layer;
                EXPECT_TRUE(SameBits(a.normalizedTime, b.normalizedTime)) << where << " layer " << layer;
                EXPECT_TRUE(SameBits(a.length, b.length)) << where << " layer " << layer;
            }
            const std::vector<AnimatorClipInfo> a = fast.GetCurrentAnimatorClipInfo(layer);
            const std::vector<AnimatorClipInfo> b = plain.GetCurrentAnimatorClipInfo(layer);
            ASSERT_EQ(a.size(), b.size()) << where;
            for (size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].clip, b[i].clip) << where;
                EXPECT_TRUE(SameBits(a[i].weight, b[i].weight)) << where;
            }
        }
        EXPECT_TRUE(SameBits(fast.deltaPosition(), plain.deltaPosition())) << where;
    }

    // Must be declared before `controller`, since members are initialised in declaration order and
    // the controller is built from these clips.
    const HumanoidClips clips = HumanoidClips::Create();
    const std::shared_ptr<AnimatorController> controller = Controller(clips);
};

TEST_F(AnimatorCaches, KeepingWhatCannotHaveChangedGivesTheSameStepsAsWorkingItAllOut) {
    const Script scripts[] = {
        {"walking off and stopping", 90,
         [](Animator& a, Listener&, int step) {
             a.SetBool("Moving", step >= 10 && step < 60);
             // The target drops at step 35 while Moving holds until step 59, so the blend shifts
             // inside Move before the state is left.
             a.SetFloat("Forward", step < 35 ? 0.8f : 0.3f, 0.2f, 1.0f / 60.0f);
         }},
        {"a trigger during a fade and an interruption", 80,
         [](Animator& a, Listener&, int step) {
             a.SetBool("Moving", step >= 5 && step < 9);
             a.SetFloat("Forward", 0.6f);
             // Moving rises at step 5, so the trigger at step 7 comes just after the fade to Move
             // was asked for. The triggers at 30 and 32 are two steps apart, so the second arrives
             // soon after the first.
             if (step == 7 || step == 30 || step == 32) {
                 a.SetTrigger("Hit");
             }
         }},
        {"values set away and back between steps", 60,
         [](Animator& a, Listener&, int step) {
             // Each step ends where it began, but for the steps where it really changes.
             a.SetBool("Moving", true);
             a.SetBool("Moving", step >= 20 && step < 40);
             a.SetInteger("Kind", 3);
             a.SetInteger("Kind", step == 25 ? 3 : 0);
             a.SetFloat("Forward", 1.0f);
             // From step 30 the value is -0.0f, which == cannot tell from 0.0f although the bits
             // differ.
             a.SetFloat("Forward", step < 30 ? 0.5f : -0.0f);
         }},
        {"an exit time on a loop and an int", 140, [](Animator& a, Listener&, int step) { a.SetInteger("Kind", KindAt(step)); }},
        {"a blend of still poses", 60,
         [](Animator& a, Listener&, int step) {
             a.SetInteger("Kind", 4);
             // Integer division holds the value for 15 steps and then jumps: 0, 0.3, 0.6 and 0.9,
             // changing at steps 15, 30 and 45. The blend is thus tried both at rest and at the
             // moment it changes.
             a.SetFloat("Forward", static_cast<float>(step / 15) * 0.3f);
         }},
        {"layer weights and the upper layer", 90,
         [](Animator& a, Listener&, int step) {
             // Wave is asked for in steps 5 to 39 and Guard in steps 45 to 77. Guard starts at a
             // weight of 0.4, is weighted out entirely in steps 50 to 64 and comes back at 0.7
             // while still asked for.
             a.SetInteger("Kind", step >= 5 && step < 40 ? 3 : step >= 45 && step < 78 ? 5 : 0);
             a.SetLayerWeight(1, step < 20 ? 1.0f : step < 50 ? 0.4f : step < 65 ? 0.0f : 0.7f);
             // The weight runs through 0.5, 0.51 and 0.52 over and over, so it changes on each
             // step while the pose of the layer stays still.
             a.SetLayerWeight(2, step < 10 ? 0.0f : step < 60 ? 0.5f + 0.01f * static_cast<float>(step % 3) : 0.0f);
         }},
        {"look-at, and bones moved by others between steps", 70,
         [](Animator& a, Listener& listener, int step) {
             listener.lookAt = step >= 10 && step < 50;
             listener.target = Vector3(2.0f, 1.5f, static_cast<float>(step / 20));
             Transform& spine = *a.GetBoneTransform(HumanBodyBones::Spine);
             Transform& thigh = *a.GetBoneTransform(HumanBodyBones::LeftUpperLeg);
             // Step 15 falls while look-at is on and step 55 after it has ended. Idle has a
             // rotation track for the spine but no position track for a thigh, so one write hits a
             // value the clip drives and the other one it leaves alone.
             if (step == 15 || step == 55) {
                 spine.SetLocalRotation(Quaternion::Euler(0.0f, 40.0f, 0.0f));
                 thigh.SetLocalPosition(Vector3(0.1f, -0.2f, 0.0f));
             }
             if (step == 60) {
                 // The value the animator wrote, written again by someone else.
                 thigh.SetLocalRotation(thigh.localRotation());
             }
         }},
        {"playing and fading by hand, rebinding", 70,
         [](Animator& a, Listener&, int step) {
             a.SetFloat("Forward", 0.7f);
             if (step == 3) {
                 a.Play("Strike");
             } else if (step == 10) {
                 a.CrossFade("Move", 0.3f);
             } else if (step == 20) {
                 a.Play("Idle", -1, 0.5f);
             } else if (step == 30) {
                 a.Rebind();
             } else if (step == 40) {
                 // A fade started by hand and a trigger for the any-state transition to Strike
                 // meet in the same step.
                 a.CrossFade("Loop", 0.2f);
                 a.SetTrigger("Hit");
             }
         }},
        {"a float the conditions read, among others that change every step", 80,
         [](Animator& a, Listener&, int step) {
             a.SetFloat("Forward", 0.01f * static_cast<float>(step));
             // At 0.3 no condition changes its answer, and 0.7 lets Idle go to Pose. At 2.5 the
             // conditions of both Idle to Pose and Pose to Idle hold, so the machine can pass back
             // and forth until 0.6 leaves only the first true.
             a.SetFloat("Lean", step < 10 ? 0.0f : step < 20 ? 0.3f : step < 40 ? 0.7f : step < 55 ? 2.5f : 0.6f);
         }},
        {"disabled and enabled again", 50,
         [](Animator& a, Listener&, int step) {
             a.SetInteger("Kind", step < 20 ? 1 : 0);
             a.SetBool("Moving", true);
             // Inputs go on being set in steps 12 and 13 while the animator is disabled, so it
             // must take them up correctly when it is enabled again.
             if (step == 12) {
                 a.SetEnabled(false);
             } else if (step == 14) {
                 a.SetEnabled(true);
             }
         }},
    };
    for (const Script& script : scripts) {
        const Body fast = Make(std::string("Fast ") + script.name, true);
        const Body plain = Make(std::string("Plain ") + script.name, false);
        for (int step = 0; step < script.steps; ++step) {
            script.act(*fast.animator, *fast.listener, step);
            script.act(*plain.animator, *plain.listener, step);
            // One call advances both animators in the same frame, which is what makes the frame
            // numbers of their listeners comparable.
            engine.Step();
            const std::string where = std::string(script.name) + ", step " + std::to_string(step);
            ExpectSameStates(*fast.animator, *plain.animator, where);
            ExpectSamePose(fast.animator->transform(), plain.animator->transform(), where);
            // An ASSERT in a helper leaves only that helper, so the test looks for failures
            // itself. Going on would bury the first difference under those that follow from it.
            if (HasFailure()) {
                return;
            }
        }
        EXPECT_EQ(fast.listener->steps, plain.listener->steps) << script.name;
        // Removes the pair so that it is not stepped along with the pairs of later scripts.
        Object::Destroy(MakeRef(fast.animator->gameObject()));
        Object::Destroy(MakeRef(plain.animator->gameObject()));
    }
}

// The loop's script reaches the states it is about, so that the comparison above is not of one
// state held throughout.
TEST_F(AnimatorCaches, TheScriptsReachTheStatesTheyAreAbout) {
    const Body body = Make("Body", true);
    std::vector<std::string> seen;
    for (int step = 0; step < 140; ++step) {
        body.animator->SetInteger("Kind", KindAt(step));
        engine.Step();
        const int32_t hash = body.animator->GetCurrentAnimatorStateInfo(0).shortNameHash;
        for (const char* name : {"Idle", "Loop"}) {
            // A name is added only when it differs from the last one added, so a state held for
            // many steps counts once. The second Idle in the expected list proves that the loop
            // was left.
            if (hash == StringToHash(name) && (seen.empty() || seen.back() != name)) {
                seen.push_back(name);
            }
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Idle", "Loop", "Idle"}));
    // Kind has been 3 since step 120, which the upper layer answers with Wave.
    EXPECT_EQ(body.animator->GetCurrentAnimatorStateInfo(1).shortNameHash, StringToHash("Wave"));
}

}  // namespace
}  // namespace engine::anim::test
