/*
 * Turns one finger's drag into values on up to two virtual axes, as a stick, a pad or both.
 * OnPointerDown moves thumb and ring under the finger and stores its id; each Update then reads
 * that pointer, moves the graphics and writes the axes. Release puts the graphics back and zeroes
 * the axes, whether the finger lifts or the control is switched off. TakeTransforms must have run
 * before any of this, as the rest positions come from it.
 */
#include "game/core/controls/JoyPad.h"

#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"

using engine::Mathf;
using engine::Vector3;

namespace {

Vector3 ToVector3(engine::Vector2 point) { return Vector3(point.x, point.y, 0.0f); }

}  // namespace

// Cuts a dead zone out of the middle and stretches the rest back to the full range. With maxVal
// 100 and minLimit 0.2, a subject of -60 leaves 40 beyond the dead zone and gives -40 / 0.8 = -50,
// while 100 still gives 100. Limits that would make the division or the range meaningless give 0.
float JoyPad::ClampTwoSided(float subject, float maxVal, float minLimit) {
    if (minLimit >= 1.0f || maxVal <= 0.0f || minLimit < 0.0f)
        return 0.0f;
    const float sign = Mathf::Sign(subject);
    const float beyondDeadZone = Mathf::Clamp(sign * subject - maxVal * minLimit, 0.0f, (1.0f - minLimit) * maxVal);
    return sign * beyondDeadZone / (1.0f - minLimit);
}

void JoyPad::Awake() { TakeTransforms(); }

void JoyPad::Start() { FirstFrameStep(); }

void JoyPad::FirstFrameStep() {
    TakeTransforms();
    // Zero counts as not yet set. The Absolute style relies on this value, because a touch does
    // not replace its origin.
    if (onDownPosition == Vector3::zero()) {
        onDownPosition = Thumb->transform().position();
        previousTouchPos = onDownPosition;
    }
}

void JoyPad::TakeTransforms() {
    // Later calls must not read the positions again: the thumb and ring may have moved, and the
    // rest position would be lost.
    if (thumbRect && baseRect)
        return;
    thumbRect = Thumb->GetComponent<engine::ui::RectTransform>();
    baseRect = Base->GetComponent<engine::ui::RectTransform>();
    thumbStartPosition = thumbRect->anchoredPosition();
    baseStartPosition = baseRect->anchoredPosition();
}

void JoyPad::ResetJoypadPosition() {
    TakeTransforms();
    ResetPositions();
}

void JoyPad::ResetPositions() {
    thumbRect->SetAnchoredPosition(thumbStartPosition);
    baseRect->SetAnchoredPosition(baseStartPosition);
}

void JoyPad::OnEnable() {
    useX = AxesToUse != AxisOption::OnlyVertical;
    useY = AxesToUse != AxisOption::OnlyHorizontal;
    if (useX)
        horizontalVirtualAxis.Register(HorizontalAxisName);
    if (useY)
        verticalVirtualAxis.Register(VerticalAxisName);
    // The longer side scales Look drags; it is read again at each enabling.
    maxScreenSide = static_cast<float>(Mathf::Max(engine::Screen::width(), engine::Screen::height()));
}

void JoyPad::OnDisable() {
    // Release comes before the axes are removed, so the zero is written while they are still
    // registered.
    Release();
    horizontalVirtualAxis.Remove();
    verticalVirtualAxis.Remove();
}

void JoyPad::OnPointerDown(engine::ui::PointerEventData& eventData) {
    const Vector3 position = ToVector3(eventData.position);
    Thumb->transform().SetPosition(position);
    Base->transform().SetPosition(position);
    m_dragging = true;
    m_id = eventData.pointerId;
    // Absolute keeps measuring from the thumb's resting place; the other styles measure from the
    // touch.
    if (PadControlStyle != ControlStyle::Absolute) {
        onDownPosition = position;
        previousTouchPos = position;
    }
}

void JoyPad::OnPointerUp(engine::ui::PointerEventData& /*eventData*/) { Release(); }

void JoyPad::Release() {
    ResetPositions();
    m_id = -1;
    m_dragging = false;
    WriteAxes(Vector3::zero());
}

void JoyPad::Update() {
    if (!m_dragging || (!UseJoy && !UsePad))
        return;
    const Vector3 position = PressingPointerPosition();
    FollowFinger(position);
    if (UsePad) {
        const Vector3 delta = PadDelta(position);
        m_pointerDelta = delta;
        // Moved on only after PadDelta has read it; the other way round, every Look and Swipe step
        // would be zero.
        previousTouchPos = position;
        // With both modes on, a moving finger acts as a pad, and a zero delta falls through to the
        // stick reading below.
        if (!UseJoy || delta != Vector3::zero()) {
            WriteAxes(m_pointerDelta * Multipler);
            return;
        }
    }
    const auto range = static_cast<float>(MovementRange);
    // With range 100 and limit 0.2, a deflection of 60 becomes 50 and then 0.5 before the
    // sensitivity and Multipler are applied.
    m_pointerDelta = Vector3(ClampTwoSided(m_deflection.x, range, JoySensitivityLimit),
                             ClampTwoSided(m_deflection.y, range, JoySensitivityLimit), 0.0f) /
                     range * JoySensitivity;
    WriteAxes(m_pointerDelta * Multipler);
}

// The pressing pointer is followed by its id, whatever its place in the list of fingers on the
// screen: with several fingers down, the n-th finger in the list is not the one with id n.
Vector3 JoyPad::PressingPointerPosition() const {
    if (m_id < 0)
        return Vector3::zero();
    const engine::ui::PointerEventData* pointer = engine::ui::EventSystem::Instance().GetPointer(m_id);
    if (pointer == nullptr || !engine::ui::EventSystem::Instance().IsPointerDown(m_id))
        return Vector3::zero();
    return ToVector3(pointer->position);
}

// On an axis that is not used the thumb stays level with the ring, so that deflection stays out of
// the result. The deflection is taken before the ring moves.
void JoyPad::FollowFinger(const Vector3& position) {
    engine::Transform& thumb = Thumb->transform();
    engine::Transform& ring = Base->transform();
    const Vector3 ringPosition = ring.position();
    thumb.SetPosition(Vector3(useX ? position.x : ringPosition.x, useY ? position.y : ringPosition.y, 0.0f));
    m_deflection = thumb.localPosition() - ring.localPosition();
    // The ring's parent has its origin at the bottom-right corner of the screen, so x counts leftwards
    // as negative; the ring keeps MovementRange inside the screen's edges.
    const auto range = static_cast<float>(MovementRange);
    // Within range this is the ring's own position, so it stays. At a deflection of 150 with range
    // 100, the ring is pulled 50 towards the finger.
    const Vector3 follow = thumb.localPosition() - Vector3::ClampMagnitude(m_deflection, range);
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    // For a width of 1920 and range 100, x is kept between -1820 and -100.
    ring.SetLocalPosition(Vector3(-Mathf::Clamp(-follow.x, range, width - range),
                                  Mathf::Clamp(follow.y, range, height - range), follow.z));
}

// Look keeps the length of the step since the last frame: 96 pixels on a 1920 screen give 0.05.
// Swipe keeps only its direction. The remaining two give the direction from onDownPosition, so a
// finger held away from it goes on steering.
Vector3 JoyPad::PadDelta(const Vector3& position) {
    switch (PadControlStyle) {
        case ControlStyle::Look:
            onDownPosition = previousTouchPos;
            return (position - previousTouchPos) / maxScreenSide;
        case ControlStyle::Swipe:
            onDownPosition = previousTouchPos;
            return (position - previousTouchPos).normalized();
        case ControlStyle::Absolute:
        case ControlStyle::Relative: break;
    }
    return (position - onDownPosition).normalized();
}

// Writes only the axes that OnEnable chose to register.
void JoyPad::WriteAxes(const Vector3& value) {
    if (useX)
        horizontalVirtualAxis.Update(value.x);
    if (useY)
        verticalVirtualAxis.Update(value.y);
}
