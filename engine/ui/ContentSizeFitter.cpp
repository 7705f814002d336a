/*
 * Resizes an element to the preferred size of its content when the layout pass calls ApplyLayout.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void ContentSizeFitter::OnEnable() {
    UiModule::LayoutControllersChanged();
}

void ContentSizeFitter::OnDisable() {
    UiModule::LayoutControllersChanged();
}

void ContentSizeFitter::ApplyLayout() {
    RectTransform* rect = GetComponent<RectTransform>().Get();
    if (rect == nullptr) {
        return;
    }
    // The present size is the fallback for an element with none of the components below. The first
    // match wins, and a disabled layout group falls through to text or image. The size is read
    // once, before either axis is set, so a new width does not affect the height in this call.
    Vector2 preferred = rect->rect().size();
    if (const Ref<LayoutGroup> group = GetComponent<LayoutGroup>(); group && group->enabled()) {
        preferred = group->preferredSize();
    } else if (const Ref<Text> text = GetComponent<Text>()) {
        preferred = Vector2(text->preferredWidth(), text->preferredHeight());
    } else if (const Ref<Image> image = GetComponent<Image>()) {
        preferred = image->NativeSize();
    }
    if (horizontalFit == FitMode::PreferredSize) {
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
    }
    if (verticalFit == FitMode::PreferredSize) {
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
    }
}

}  // namespace engine::ui
