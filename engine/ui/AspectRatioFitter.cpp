/*
 * Sizes a RectTransform so that its width divided by its height equals aspectRatio. Depending on
 * the mode, one side follows the other, or the rectangle is fitted into or around its parent.
 * Enabling and disabling report to UiModule that the layout controllers changed; the sizing itself
 * happens in ApplyLayout.
 */
#include "engine/ui/AspectRatioFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace engine::ui {

void AspectRatioFitter::OnEnable() {
    UiModule::LayoutControllersChanged();
}

void AspectRatioFitter::OnDisable() {
    UiModule::LayoutControllersChanged();
}

void AspectRatioFitter::ApplyLayout() {
    RectTransform* rect = GetComponent<RectTransform>().Get();
    // A ratio of 0 or less would give a division by zero or negative sizes, so the rectangle stays
    // as it is.
    if (rect == nullptr || aspectRatio <= 0.0f) {
        return;
    }
    switch (aspectMode) {
        case AspectMode::None:
            return;
        case AspectMode::WidthControlsHeight:
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect->rect().width / aspectRatio);
            return;
        case AspectMode::HeightControlsWidth:
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                            rect->rect().height * aspectRatio);
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            const Vector2 parent = rect->parentRect().size();
            // The parent's height is a divisor below.
            if (parent.y <= 0.0f) {
                return;
            }
            // With ratio 2 in a 300x100 parent, 3 > 2 makes the parent wider. Fitting then goes by
            // height and gives 200x100, while enveloping goes by width and gives 300x150.
            const bool parentWider = parent.x / parent.y > aspectRatio;
            // Fitting follows the parent's shorter side, enveloping its longer one.
            const bool byHeight = (aspectMode == AspectMode::FitInParent) == parentWider;
            const Vector2 size = byHeight ? Vector2(parent.y * aspectRatio, parent.y)
                                          : Vector2(parent.x, parent.x / aspectRatio);
            rect->SetAnchorMin(Vector2::zero());
            rect->SetAnchorMax(Vector2::one());
            // With the anchors on the parent's corners, the size delta is the difference from the
            // parent's size: 200x100 in 300x100 needs (-100, 0).
            rect->SetSizeDelta(size - parent);
            rect->SetAnchoredPosition(Vector2::zero());
            return;
        }
    }
}

}  // namespace engine::ui
