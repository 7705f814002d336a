/*
 * Moves a content rectangle within a view by changing its anchored position. Drag and wheel
 * handlers place the content directly, while LateUpdate runs the spring and inertia when no drag
 * is active, samples velocity during one, and raises the change event. Limits come from one path:
 * ContentBounds measures the content in the view's space, and CalculateOffset turns that into the
 * correction that closes a gap at an edge. Writes go through SetContentPosition, which holds a
 * disabled axis still. A drag needs OnBeginDrag first, since OnDrag works from the start points
 * stored there.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace engine::ui {
namespace {

// How far content dragged `overStretching` past the edge shows: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    // The result approaches viewSize but never reaches it. With a view of 200, an overshoot of 100
    // gives 0.275 in the inner term and shows as about 43 units.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

}  // namespace

// Velocity, drag state and the previous position are left out, so a copy made in mid-drag starts
// at rest.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Behaviour(other),
      content(other.content),
      viewport(other.viewport),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movementType(other.movementType),
      elasticity(other.elasticity),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate),
      scrollSensitivity(other.scrollSensitivity),
      onValueChanged(other.onValueChanged) {}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* view = viewport.Get()) {
        return view;
    }
    return GetComponent<RectTransform>().Get();
}

ScrollRect::Bounds2 ScrollRect::ViewBounds() const {
    const RectTransform* view = ViewRect();
    if (view == nullptr) {
        return {};
    }
    const Rect r = view->rect();
    return {r.min(), r.max()};
}

ScrollRect::Bounds2 ScrollRect::ContentBounds() const {
    const RectTransform* view = ViewRect();
    const RectTransform* moved = content.Get();
    if (view == nullptr || moved == nullptr) {
        return {};
    }
    // The inverted infinities let the first corner set both limits.
    Bounds2 bounds{Vector2(Mathf::Infinity, Mathf::Infinity),
                   Vector2(Mathf::NegativeInfinity, Mathf::NegativeInfinity)};
    for (const Vector3& corner : moved->GetWorldCorners()) {
        const Vector2 local = static_cast<Vector2>(view->transform().InverseTransformPoint(corner));
        bounds.min = Vector2::Min(bounds.min, local);
        bounds.max = Vector2::Max(bounds.max, local);
    }
    // Content smaller than the view counts as filling it, placed by the content's pivot.
    const Bounds2 viewBounds = ViewBounds();
    const Vector2 pivot = moved->pivot();
    for (int i = 0; i < 2; ++i) {
        const float excess = viewBounds.size()[i] - bounds.size()[i];
        // Widening keeps the later edge tests valid for small content. With a view 200 high,
        // content 120 high and pivot y 1, the excess of 80 all goes below, so the content rests at
        // the top.
        if (excess > 0.0f) {
            bounds.min[i] -= excess * pivot[i];
            bounds.max[i] += excess * (1.0f - pivot[i]);
        }
    }
    return bounds;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) {
        return offset;
    }
    const Bounds2 view = ViewBounds();
    const Bounds2 bounds = ContentBounds();
    const bool axes[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!axes[i]) {
            continue;
        }
        // The bounds reflect where the content is now, so a move not yet applied must come in
        // through delta. With a view of 0 to 100, content from -50 to 150 and a delta of 70, the
        // low edge lands at 20 and the offset is -20.
        const float low = bounds.min[i] + delta[i];
        const float high = bounds.max[i] + delta[i];
        if (low > view.min[i]) {
            offset[i] = view.min[i] - low;
        } else if (high < view.max[i]) {
            offset[i] = view.max[i] - high;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* moved = content.Get();
    if (moved == nullptr) {
        return;
    }
    const Vector2 current = moved->anchoredPosition();
    if (!horizontal) {
        position.x = current.x;
    }
    if (!vertical) {
        position.y = current.y;
    }
    if (!(position == current)) {
        moved->SetAnchoredPosition(position);
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    const Bounds2 view = ViewBounds();
    const Bounds2 bounds = ContentBounds();
    Vector2 result;
    for (int i = 0; i < 2; ++i) {
        const float range = bounds.size()[i] - view.size()[i];
        // Content no larger than the view has no range to divide by and reports 0. A view of 0 to
        // 100 over content from -50 to 150 gives 50 / 100 = 0.5.
        result[i] = range > 0.0f ? (view.min[i] - bounds.min[i]) / range : 0.0f;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    RectTransform* moved = content.Get();
    if (moved == nullptr) {
        return;
    }
    const Bounds2 view = ViewBounds();
    const Bounds2 bounds = ContentBounds();
    Vector2 anchored = moved->anchoredPosition();
    for (int i = 0; i < 2; ++i) {
        const float range = bounds.size()[i] - view.size()[i];
        // Works on the low edge: for 0.25 with a view of 0 to 100 and content from -50 to 150, the
        // wanted edge is -25, so the content moves by +25. The change event follows from the next
        // LateUpdate, not from here.
        const float wantedMin = view.min[i] - Mathf::Clamp01(position[i]) * Mathf::Max(range, 0.0f);
        anchored[i] += wantedMin - bounds.min[i];
    }
    SetContentPosition(anchored);
    m_velocity = Vector2::zero();
}

void ScrollRect::OnEnable() {
    // Without a previous position the first LateUpdate only records where the content is, so
    // enabling raises no event and yields no false velocity.
    m_hasPrevious = false;
    m_dragging = false;
    m_velocity = Vector2::zero();
}

void ScrollRect::LateUpdate() {
    RectTransform* moved = content.Get();
    if (moved == nullptr) {
        return;
    }
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2::zero());
    // During a drag OnDrag owns the position, and a spring running here would pull against the
    // pointer.
    if (!m_dragging && dt > 0.0f && (!(offset == Vector2::zero()) || !(m_velocity == Vector2::zero()))) {
        Vector2 position = moved->anchoredPosition();
        for (int i = 0; i < 2; ++i) {
            // The spring works even with inertia off and takes over from inertia on an axis that
            // is past its edge. It starts from the current velocity, so a fling runs on smoothly
            // into the pull back.
            if (movementType == MovementType::Elastic && offset[i] != 0.0f) {
                float speed = m_velocity[i];
                position[i] = Mathf::SmoothDamp(position[i], position[i] + offset[i], speed, elasticity,
                                                Mathf::Infinity, dt);
                m_velocity[i] = std::abs(speed) < 1.0f ? 0.0f : speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 falls to 135 after one second, however many frames that took. The
                // cut below 1 unit per second ends the endless tail.
                m_velocity[i] *= std::pow(decelerationRate, dt);
                if (std::abs(m_velocity[i]) < 1.0f) {
                    m_velocity[i] = 0.0f;
                }
                position[i] += m_velocity[i] * dt;
            } else {
                m_velocity[i] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The content has not moved yet, so the planned step is passed as the delta. An axis
            // that had to be corrected loses its speed, or it would keep pushing against the edge.
            const Vector2 clamp = CalculateOffset(position - moved->anchoredPosition());
            position += clamp;
            for (int i = 0; i < 2; ++i) {
                if (clamp[i] != 0.0f) {
                    m_velocity[i] = 0.0f;
                }
            }
        }
        SetContentPosition(position);
    }
    const Vector2 now = moved->anchoredPosition();
    if (m_dragging && inertia && dt > 0.0f && m_hasPrevious) {
        const Vector2 newVelocity = (now - m_previousPosition) / dt;
        // Blends towards the measured speed to even out jerky pointer input; at dt 0.02 a frame
        // contributes 20 percent. What remains at release becomes the inertia.
        m_velocity = Vector2::Lerp(m_velocity, newVelocity, dt * 10.0f);
    }
    // Comparing positions catches moves from any source, including code that sets the anchored
    // position directly. The stored value was read before the event, so a listener that moves the
    // content is noticed on the next pass.
    if (!m_hasPrevious || !(now == m_previousPosition)) {
        if (m_hasPrevious) {
            onValueChanged.Invoke(normalizedPosition());
        }
        m_previousPosition = now;
        m_hasPrevious = true;
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*eventData*/) {
    // Pressing stops content that is still gliding, before any drag begins.
    m_velocity = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    const RectTransform* view = ViewRect();
    if (!isActiveAndEnabled() || view == nullptr || !content) {
        return;
    }
    // From where the pointer went down, so the content does not lag by the drag threshold.
    m_pointerStart = view->ScreenToLocal(eventData.pressPosition);
    m_contentStart = content->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    const RectTransform* view = ViewRect();
    if (!m_dragging || view == nullptr || !content) {
        return;
    }
    // Measured from the start of the drag rather than added up step by step, so the rubber effect
    // does not compound and the content meets the pointer again on the way back.
    const Vector2 pointerDelta = view->ScreenToLocal(eventData.position) - m_pointerStart;
    Vector2 position = m_contentStart + pointerDelta;
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Bounds2 viewBounds = ViewBounds();
        for (int i = 0; i < 2; ++i) {
            if (offset[i] != 0.0f) {
                // The offset has already put the content at the edge, and this lets part of the
                // overshoot show again. For an offset of -100 in a view of 200, the content ends
                // about 43 units past the edge.
                position[i] -= RubberDelta(offset[i], viewBounds.size()[i]);
            }
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) {
    // The velocity stays, for LateUpdate to glide or spring with.
    m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content) {
        return;
    }
    // A positive wheel step shows what lies above, which moves the content down.
    Vector2 delta = eventData.delta * scrollSensitivity;
    delta.y = -delta.y;
    Vector2 position = content->anchoredPosition() + delta;
    // Elastic content may be wheeled past its edge; LateUpdate then springs it back.
    if (movementType == MovementType::Clamped) {
        position += CalculateOffset(position - content->anchoredPosition());
    }
    SetContentPosition(position);
}

}  // namespace engine::ui
