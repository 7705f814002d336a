#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/anim/IAnimatable.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine::ui {

// The layout rectangle of a UI element, kept next to the object's Transform, which it drives: the
// element's pivot sits at its anchor reference point plus the anchored position, so the Transform's
// local position always agrees with the layout. Units are canvas units; under an overlay canvas world
// space is screen pixels (origin bottom left), so code may also move elements by their world position.
//
// The anchors are fractions of the parent's rectangle (min and max), the pivot a fraction of this one;
// the size is the parent's anchored span plus `sizeDelta`. An element without a parent rectangle lays
// out against the whole screen.
class RectTransform final : public Component, public anim::IAnimatable {
    ENGINE_COMPONENT(RectTransform)

public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    RectTransform(const RectTransform& other) = default;

    // A new object carrying a RectTransform, under `parent` when it is given.
    static Ref<RectTransform> Create(std::string name, const Ref<Transform>& parent = nullptr);
    static Ref<RectTransform> Create(std::string name, const Ref<RectTransform>& parent);

    const Vector2& anchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 value);
    const Vector2& anchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 value);
    const Vector2& pivot() const { return m_pivot; }
    void SetPivot(Vector2 value);
    const Vector2& sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 value);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    // The corners' offsets from their anchors: lower left and upper right.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);

    // The rectangle in local units, relative to the pivot.
    Rect rect() const;
    float width() const { return rect().width; }
    float height() const { return rect().height; }
    // Keeps the anchors and sets the size along one axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    Vector3 localPosition() const;
    void SetLocalPosition(const Vector3& position);
    Vector3 localScale() const;
    void SetLocalScale(const Vector3& scale);

    // World corners: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetWorldCorners() const;
    void GetWorldCorners(std::array<Vector3, 4>& corners) const { corners = GetWorldCorners(); }
    // The screen position of the pivot, and the screen bounds of the element (overlay canvases).
    Vector2 screenPosition() const;
    Rect screenRect() const;
    bool ContainsScreenPoint(Vector2 point) const;
    // From a screen point to this element's local units (relative to the pivot).
    Vector2 ScreenToLocal(Vector2 point) const;

    // Anchors (0, 0) to (1, 1), zero offsets: the element covers its parent.
    void Stretch();
    // Takes the anchors, anchored position, size and pivot of another rectangle.
    void CopyLayoutFrom(const RectTransform& other);

    // The parent's rectangle (relative to its pivot) that the anchors refer to.
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Runs a change of layout settings, keeping the anchored positions of this element and of every
    // element below it: a rectangle that changes size moves its children's anchor points.
    void ChangeLayout(const std::function<void()>& change);

    // Animated properties by name: anchoredPosition.x/y, sizeDelta.x/y, pivot.x/y, localScale.x/y/z.
    void SetAnimatedFloat(std::string_view property, float value) override;
    bool GetAnimatedFloat(std::string_view property, float& value) const override;

private:
    Vector2 AnchorReference() const;

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};

    // The parent's rectangle component as last found: every rectangle asks its parent's, each frame,
    // up to the canvas. It holds while neither the hierarchy nor any object's components changed; a
    // copy finds its own.
    struct ParentMemo {
        ParentMemo() = default;
        ParentMemo(const ParentMemo&) {}
        ParentMemo& operator=(const ParentMemo&) {
            known = false;
            return *this;
        }
        bool known = false;
        uint64_t hierarchyVersion = 0;
        uint64_t componentsVersion = 0;
        Ref<RectTransform> parent;
    };
    mutable ParentMemo m_parentMemo;
};

}  // namespace engine::ui
