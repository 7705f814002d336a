/*
 * Checks the rules that a controller is held to, first on the controller alone and then through an
 * animator that uses it. Building one refuses duplicate names at once, while broken references
 * between states and parameters come to light only in Validate. The animator tests show that a
 * faulty controller is turned away without disturbing the one in use, and that a cloned animator
 * shares the controller but not its progress through it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "AnimTestSupport.h"

namespace engine::anim::test {
namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Each case starts from a valid controller with the single state Idle and breaks one thing, so the
// message can only be about that. It must name both the fault and the controller.
TEST(AnimatorController, ValidateNamesTheFault) {
    struct Case {
        const char* fault;
        void (*build)(AnimatorController&);
    };
    const Case cases[] = {
        {"missing state \"Nowhere\"",
         [](AnimatorController& c) { c.layers[0].stateMachine.states[0]->AddTransition("Nowhere"); }},
        {"missing parameter \"Speed\"",
         [](AnimatorController& c) {
             c.layers[0].stateMachine.states[0]->AddTransition("Idle").AddCondition(Mode::Greater, 1.0f,
                                                                                    "Speed");
         }},
        {"\"Jump\" in a way",
         [](AnimatorController& c) {
             c.AddParameter("Jump", Type::Float);
             c.layers[0].stateMachine.AddAnyStateTransition("Idle").AddCondition(Mode::If, 0.0f, "Jump");
         }},
        {"no float parameter",
         [](AnimatorController& c) {
             // The parameter exists but is a Bool, so this tests the check of its type and not of
             // its presence.
             c.AddParameter("ShootSpeed", Type::Bool);
             c.layers[0].stateMachine.states[0]->speedParameterActive = true;
             c.layers[0].stateMachine.states[0]->speedParameter = "ShootSpeed";
         }},
        {"no default state", [](AnimatorController& c) { c.layers[0].stateMachine.defaultState = "Gone"; }},
    };
    for (const Case& c : cases) {
        AnimatorController controller("Player");
        controller.AddLayer("Base Layer").stateMachine.AddState("Idle");
        c.build(controller);
        try {
            controller.Validate();
            // Reached only if Validate did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted: " << c.fault;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("\"Player\""), std::string::npos) << e.what();
        }
    }
}

// A parameter name is refused even when the type differs. Two states share one clip, which is
// listed once, and the first state added becomes the default.
TEST(AnimatorController, RejectsDuplicatesAndListsClipsOnce) {
    AnimatorController controller("Twice");
    controller.AddParameter("Forward", Type::Float);
    EXPECT_THROW(controller.AddParameter("Forward", Type::Bool), std::invalid_argument);
    AnimatorControllerLayer& layer = controller.AddLayer("Base Layer");
    auto clip = std::make_shared<AnimationClip>("Shared", 1.0f);
    layer.stateMachine.AddState("A", clip);
    layer.stateMachine.AddState("B", clip);
    EXPECT_THROW(layer.stateMachine.AddState("A"), std::invalid_argument);
    EXPECT_EQ(controller.animationClips().size(), 1u);
    EXPECT_EQ(layer.stateMachine.defaultState, "A");
}

class AnimatorSetUp : public AnimatorFixture {};

// The bad controller has a transition to a state that does not exist. Both controllers have an
// Idle state, so the state check alone could not tell which is in use; the pointer comparison
// does.
TEST_F(AnimatorSetUp, AnInvalidControllerIsRefusedAndTheOldOneKept) {
    auto good = std::make_shared<AnimatorController>("Good");
    good->AddLayer("Base Layer").stateMachine.AddState("Idle");
    auto bad = std::make_shared<AnimatorController>("Bad");
    bad->AddLayer("Base Layer").stateMachine.AddState("Idle").AddTransition("Nowhere");
    const Ref<Animator> animator = MakeAnimated(good);
    EXPECT_THROW(animator->SetRuntimeAnimatorController(bad), std::invalid_argument);
    EXPECT_EQ(animator->runtimeAnimatorController(), good);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorSetUp, ACloneRunsItsOwnStateMachine) {
    auto controller = std::make_shared<AnimatorController>("Clone");
    controller->AddParameter("Walk", Type::Bool);
    AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    // With a duration of zero, the single step below is enough to bring the original fully into
    // Walk before it is copied.
    layer.stateMachine.AddState("Idle").AddTransition("Walk").AddCondition(Mode::If, 0.0f, "Walk").duration =
        0.0f;
    layer.stateMachine.AddState("Walk");
    const Ref<Animator> original = MakeAnimated(controller);
    original->SetApplyRootMotion(false);
    original->SetBool("Walk", true);
    engine.Step();
    const Ref<GameObject> copy = Object::Instantiate(Ref<GameObject>(&original->gameObject()));
    const Ref<Animator> cloned = copy->GetComponent<Animator>();
    // The root motion setting is carried over to the clone, but the parameter is back at false and
    // the state at Idle. The clone is ready without a step of its own.
    EXPECT_FALSE(cloned->applyRootMotion());
    EXPECT_TRUE(cloned->isInitialized());
    EXPECT_FALSE(cloned->GetBool("Walk"));
    EXPECT_TRUE(cloned->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(original->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
}

}  // namespace
}  // namespace engine::anim::test
