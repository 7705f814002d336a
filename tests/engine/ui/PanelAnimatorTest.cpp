/*
 * Runs the controller made by PanelAnimator on a real panel and samples the group's alpha and the
 * panel's scale while the engine advances. A bool parameter opens and closes the panel and a
 * trigger makes it blink; the tests set these and then run for a time derived from the duration
 * given to the controller. The last test uses a controller of its own to show how clip tracks find
 * UI properties by name.
 */
#include "engine/ui/PanelAnimator.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {
namespace {

using test::TransformOf;

// Used both for the controller and for the waiting times, so the two cannot drift apart.
constexpr float kDuration = 0.5f;

// A panel with the standard controller, on a fresh engine.
struct PanelScene {
    // The body runs after all members are initialised, so the engine and canvas declared below
    // already exist here.
    explicit PanelScene(bool startActive = true) {
        panel = DefaultControls::CreatePanel(TransformOf(canvas));
        // Comes before the animator is added, so with false the animator never sees an active
        // panel.
        panel->gameObject().SetActive(startActive);
        animator = PanelAnimator::AddTo(panel->gameObject(), PanelAnimator::CreateController(kDuration));
        group = panel->gameObject().GetComponent<CanvasGroup>();
    }

    float alpha() const { return group->alpha(); }
    float scale() const { return panel->transform().localScale().x; }

    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<Image> panel;
    Ref<anim::Animator> animator;
    Ref<CanvasGroup> group;
};

TEST(PanelAnimator, OpenDrivesItsAlphaToOneOverItsDurationWhileTheGameIsPaused) {
    PanelScene scene;
    // Game time stands still from here on, so the panel can only move if its animator runs on
    // unscaled time.
    Time::SetTimeScale(0.0f);
    scene.engine.Step();
    EXPECT_EQ(scene.alpha(), 0.0f) << "a panel starts closed";
    EXPECT_NEAR(scene.scale(), PanelAnimator::kClosedScale, 1e-5f);

    scene.animator->SetBool(PanelAnimator::kOpen, true);
    scene.engine.RunFor(kDuration / 2);
    EXPECT_NEAR(scene.alpha(), 0.5f, 0.1f);
    EXPECT_GT(scene.scale(), PanelAnimator::kClosedScale);
    // The extra 0.05 seconds lets the last frame pass the end of the transition.
    scene.engine.RunFor(kDuration / 2 + 0.05f);
    EXPECT_NEAR(scene.alpha(), 1.0f, 1e-5f);
    EXPECT_NEAR(scene.scale(), 1.0f, 1e-5f);

    scene.animator->SetBool(PanelAnimator::kOpen, false);
    scene.engine.RunFor(kDuration + 0.05f);
    EXPECT_NEAR(scene.alpha(), 0.0f, 1e-5f);
    EXPECT_NEAR(scene.scale(), PanelAnimator::kClosedScale, 1e-5f);
}

TEST(PanelAnimator, ClosingWhileOpeningTurnsBackFromWhereThePanelIs) {
    PanelScene scene;
    scene.animator->SetBool(PanelAnimator::kOpen, true);
    scene.engine.RunFor(kDuration / 2);
    const float halfway = scene.alpha();
    scene.animator->SetBool(PanelAnimator::kOpen, false);
    scene.engine.Step();
    // A snap to the open state would show 1.0 here, far above the roughly 0.5 reached so far.
    EXPECT_LE(scene.alpha(), halfway + 0.05f) << "no jump to fully open";
    scene.engine.RunFor(kDuration + 0.05f);
    EXPECT_NEAR(scene.alpha(), 0.0f, 1e-5f);
}

TEST(PanelAnimator, BlinkDimsAnOpenPanelForAMoment) {
    PanelScene scene;
    scene.animator->SetBool(PanelAnimator::kOpen, true);
    scene.engine.RunFor(kDuration + 0.05f);
    scene.animator->SetTrigger(PanelAnimator::kBlink);
    scene.engine.RunFor(kDuration);
    EXPECT_NEAR(scene.alpha(), PanelAnimator::kBlinkAlpha, 0.1f);
    // The open flag stays set, so the panel returns to full alpha by itself once the trigger has
    // been used up.
    scene.engine.RunFor(kDuration + 0.1f);
    EXPECT_NEAR(scene.alpha(), 1.0f, 1e-5f);
    EXPECT_TRUE(scene.animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
}

TEST(PanelAnimator, IsNotInitializedWhileThePanelWasNeverActive) {
    PanelScene scene(false);
    scene.animator->SetBool(PanelAnimator::kOpen, true);
    scene.engine.RunFrames(5);
    EXPECT_FALSE(scene.animator->isInitialized());
    // Had the controller run, its closed state would have brought the alpha to 0.
    EXPECT_EQ(scene.alpha(), 1.0f) << "an animator that never ran leaves the panel alone";

    scene.panel->gameObject().SetActive(true);
    // Activation alone initialises the animator; no step is needed.
    EXPECT_TRUE(scene.animator->isInitialized());
}

TEST(PanelAnimator, ClipTracksDriveGraphicsAndRectTransformsByTheirTypeNames) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<Image> image = DefaultControls::CreateImage(TransformOf(canvas), "Badge");
    auto clip = std::make_shared<anim::AnimationClip>("Badge", 1.0f, false);
    // The empty path means the animator's own object. Constant curves give the same value at every
    // time, so it does not matter where in the clip the step lands.
    clip->SetPropertyCurve("", "Image", "color.a", AnimationCurve::Constant(0.0f, 1.0f, 0.25f));
    clip->SetPropertyCurve("", "RectTransform", "anchoredPosition.x", AnimationCurve::Constant(0.0f, 1.0f, 120.0f));
    auto controller = std::make_shared<anim::AnimatorController>("Badge");
    controller->AddLayer("Base Layer").stateMachine.AddState("Show", clip);
    image->gameObject().AddComponent<anim::Animator>()->SetRuntimeAnimatorController(controller);

    engine.Step();
    EXPECT_NEAR(image->color().a, 0.25f, 1e-5f);
    EXPECT_NEAR(image->rectTransform().anchoredPosition().x, 120.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::ui
