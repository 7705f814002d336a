#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// Scrolls a content rectangle inside a viewport by dragging (and the wheel): the content follows the
// pointer, keeps moving with inertia after release, and is held inside the viewport, either at once
// (Clamped) or by springing back (Elastic). The content is a direct, unscaled child of the viewport
// ("Viewport/Content" below the scroll view). Movement runs on unscaled time, so it works while the
// game is paused.
class ScrollRect final : public Behaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
    ENGINE_COMPONENT(ScrollRect)

public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);

    Ref<RectTransform> content;
    // The visible area; the scroll view's own rectangle when unset.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds the content takes to spring back into place.
    float elasticity = 0.1f;
    bool inertia = true;
    // The fraction of speed kept after one second.
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    // Raised with the normalised position whenever the content moved.
    UiEvent<Vector2> onValueChanged;

    const Vector2& velocity() const { return m_velocity; }
    void SetVelocity(Vector2 velocity) { m_velocity = velocity; }
    bool dragging() const { return m_dragging; }
    // 0 at the left and bottom ends of the content, 1 at the right and top.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    void StopMovement() { m_velocity = Vector2::zero(); }

    void OnEnable() override;
    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

private:
    struct Bounds2 {
        Vector2 min;
        Vector2 max;
        Vector2 size() const { return max - min; }
    };

    RectTransform* ViewRect() const;
    Bounds2 ViewBounds() const;
    // The content's bounds in the viewport's space, widened to the viewport where it is smaller.
    Bounds2 ContentBounds() const;
    // How far the content must move, after moving by `delta`, to stay inside the viewport.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);

    Vector2 m_velocity;
    bool m_dragging = false;
    Vector2 m_pointerStart;
    Vector2 m_contentStart;
    Vector2 m_previousPosition;
    bool m_hasPrevious = false;
};

}  // namespace engine::ui
