#pragma once

#include <memory>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace engine::anim {
class Animator;
class AnimatorController;
}  // namespace engine::anim

namespace engine::ui {

// The standard animation of a menu panel. Its bool "Open" fades the panel in (the CanvasGroup's alpha
// from 0 to 1, its scale from kClosedScale to 1) or out again over a fixed duration, and its trigger
// "Blink" dims an open panel for a moment. A panel starts closed. Panels animate on unscaled time, so
// they open and close while the game is paused.
class PanelAnimator {
public:
    PanelAnimator() = delete;

    static constexpr const char* kOpen = "Open";
    static constexpr const char* kBlink = "Blink";
    static constexpr float kClosedScale = 0.9f;
    // The alpha at the bottom of a blink.
    static constexpr float kBlinkAlpha = 0.4f;

    // `duration` is the seconds of a fade either way; a blink takes twice as long.
    static std::shared_ptr<anim::AnimatorController> CreateController(float duration = 0.25f);
    // Gives the panel a CanvasGroup when it has none and an animator running the controller on
    // unscaled time.
    static Ref<anim::Animator> AddTo(GameObject& panel, std::shared_ptr<anim::AnimatorController> controller);
};

}  // namespace engine::ui
