/*
 * Places the active children of a row or column one after another inside the group's padded
 * rectangle. ApplyLayout measures the children, works out where the first one starts, then walks a
 * cursor along the main axis and hands each position and size to SetChild. One piece of code
 * serves both directions by indexing vectors with a main and a cross axis, 0 for x and 1 for y.
 * Enabling or disabling a group tells UiModule that the controllers changed.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace engine::ui {

void LayoutGroup::OnEnable() {
    UiModule::LayoutControllersChanged();
}

void LayoutGroup::OnDisable() {
    UiModule::LayoutControllersChanged();
}

// The pointers are plain and own nothing, so the list is for immediate use, before the children
// can change.
std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> children;
    for (const auto& child : gameObject().children()) {
        if (!child->activeInHierarchy()) {
            continue;
        }
        if (Ref<RectTransform> rect = child->GetComponent<RectTransform>()) {
            children.push_back(rect.Get());
        }
    }
    return children;
}

RectTransform& LayoutGroup::rectTransform() const {
    return *GetComponent<RectTransform>();
}

// With both anchors on one corner the size delta is the child's size. The position refers to the
// pivot and has y up, hence the sign change: top left (10, 20), size 100 by 40 and a centred pivot
// give (60, -40).
void LayoutGroup::SetChild(RectTransform& child, Vector2 topLeft, Vector2 size) {
    const Vector2 corner(0.0f, 1.0f);
    child.SetAnchorMin(corner);
    child.SetAnchorMax(corner);
    child.SetSizeDelta(size);
    const Vector2 pivot = child.pivot();
    child.SetAnchoredPosition(Vector2(topLeft.x + size.x * pivot.x, -topLeft.y - size.y * (1.0f - pivot.y)));
}

// Sizes add up along the main axis, while the largest child decides the cross axis.
Vector2 HorizontalOrVerticalLayoutGroup::preferredSize() const {
    const int main = m_vertical ? 1 : 0;
    const int cross = 1 - main;
    Vector2 size;
    const std::vector<RectTransform*> children = RectChildren();
    for (const RectTransform* child : children) {
        const Vector2 childSize = child->rect().size();
        size[main] += childSize[main];
        size[cross] = std::max(size[cross], childSize[cross]);
    }
    if (!children.empty()) {
        size[main] += spacing * static_cast<float>(children.size() - 1);
    }
    return size + Vector2(padding.horizontal(), padding.vertical());
}

void HorizontalOrVerticalLayoutGroup::ApplyLayout() {
    std::vector<RectTransform*> children = RectChildren();
    if (children.empty()) {
        return;
    }
    if (reverseArrangement) {
        std::reverse(children.begin(), children.end());
    }
    const int main = m_vertical ? 1 : 0;
    const int cross = 1 - main;
    const Vector2 full = rectTransform().rect().size();
    const Vector2 inner(full.x - padding.horizontal(), full.y - padding.vertical());
    const bool controlMain = m_vertical ? childControlHeight : childControlWidth;
    const bool controlCross = m_vertical ? childControlWidth : childControlHeight;
    const bool expandMain = m_vertical ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = m_vertical ? childForceExpandWidth : childForceExpandHeight;
    // Alignment as fractions from the top-left corner, y down.
    const Vector2 align(HorizontalFraction(childAlignment), 1.0f - VerticalFraction(childAlignment));

    const float count = static_cast<float>(children.size());
    // An equal part of the space after the gaps: 320 with three children and a spacing of 10 gives
    // 100 each.
    const float share = (inner[main] - spacing * (count - 1.0f)) / count;
    float used = 0.0f;
    for (const RectTransform* child : children) {
        // A child larger than its share keeps its size unless the group controls it, so this sum
        // must match the slots handed out below.
        used += expandMain ? std::max(share, controlMain ? share : child->rect().size()[main])
                           : child->rect().size()[main];
    }
    used += spacing * (count - 1.0f);
    // Children that overflow start at the padding, because negative free space counts as none.
    float cursor =
        (m_vertical ? padding.top : padding.left) + std::max(0.0f, inner[main] - used) * align[main];
    for (RectTransform* child : children) {
        Vector2 size = child->rect().size();
        // Control without expansion leaves the child's own size.
        if (controlMain) {
            size[main] = expandMain ? share : size[main];
        }
        if (controlCross && expandCross) {
            size[cross] = inner[cross];
        }
        // A child smaller than its slot is aligned within it: 60 in a slot of 100, centred, starts
        // 20 in.
        const float slot = expandMain ? std::max(share, size[main]) : size[main];
        Vector2 topLeft;
        topLeft[main] = cursor + (slot - size[main]) * align[main];
        topLeft[cross] =
            (m_vertical ? padding.left : padding.top) + (inner[cross] - size[cross]) * align[cross];
        SetChild(*child, topLeft, size);
        cursor += slot + spacing;
    }
}

}  // namespace engine::ui
