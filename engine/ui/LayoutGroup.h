#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

class RectTransform;

// Space kept free inside a rectangle, in canvas units.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Arranges the active children of its element (those with a RectTransform) in the layout pass.
// Children are anchored at the group's top-left corner; a child's own size is its preferred size.
class LayoutGroup : public Behaviour, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    bool controlsSelf() const override { return false; }
    // The size the children need with this group's padding and spacing.
    virtual Vector2 preferredSize() const = 0;

    // The UI's layout pass keeps a list of the enabled controllers.
    void OnEnable() override;
    void OnDisable() override;

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other) = default;

    std::vector<RectTransform*> RectChildren() const;
    RectTransform& rectTransform() const;
    // Places a child by its top-left corner, measured from the group's top-left corner (y down).
    static void SetChild(RectTransform& child, Vector2 topLeft, Vector2 size);
};

// A row or a column of children, `spacing` apart.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

    void ApplyLayout() override;
    Vector2 preferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool isVertical) : m_vertical(isVertical) {}
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup& other) = default;

private:
    bool m_vertical;
};

}  // namespace engine::ui
