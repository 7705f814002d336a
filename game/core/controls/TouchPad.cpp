/*
 * Turns a finger's movement over the pad into two virtual axes. OnPointerDown records the pointer
 * and its position, then Update fetches that pointer's position each frame, has PadDelta convert
 * it according to ControlType, and writes the result times Sensitivity. OnPointerUp ends this and
 * zeroes the axes.
 */
#include "game/core/controls/TouchPad.h"

#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"

using engine::Vector3;

void TouchPad::OnEnable() {
    useX = AxesToUse != AxisOption::OnlyVertical;
    useY = AxesToUse != AxisOption::OnlyHorizontal;
    if (useX)
        horizontalVirtualAxis.Register(HorizontalAxisName);
    if (useY)
        verticalVirtualAxis.Register(VerticalAxisName);
    // The longer side is the same in portrait and landscape; it is read only on enabling.
    maxScreenSide = static_cast<float>(engine::Mathf::Max(engine::Screen::width(), engine::Screen::height()));
}

void TouchPad::OnDisable() {
    horizontalVirtualAxis.Remove();
    verticalVirtualAxis.Remove();
}

void TouchPad::OnPointerDown(engine::ui::PointerEventData& eventData) {
    m_dragging = true;
    pointerData = eventData.pointerId;
    lastInput = Vector3(eventData.position.x, eventData.position.y, 0.0f);
    if (ControlType != ControlStyle::Absolute) {
        onDownPosition = lastInput;
        previousTouchPos = lastInput;
    }
}

void TouchPad::OnPointerUp(engine::ui::PointerEventData& /*eventData*/) {
    pointerData.reset();
    m_dragging = false;
    // Update stops writing once dragging ends, so without this the axes would keep their last
    // value.
    WriteAxes(Vector3::zero());
}

void TouchPad::Update() {
    if (!m_dragging)
        return;
    if (pointerData) {
        // When the event system has no such pointer, the last known position stays in use.
        if (const engine::ui::PointerEventData* pointer = engine::ui::EventSystem::Instance().GetPointer(*pointerData))
            lastInput = Vector3(pointer->position.x, pointer->position.y, 0.0f);
    }
    const Vector3 delta = PadDelta(lastInput);
    pointerDelta = delta;
    // Must follow PadDelta, which needs the previous frame's position to measure the movement.
    previousTouchPos = lastInput;
    WriteAxes(delta * Sensitivity);
}

Vector3 TouchPad::PadDelta(const Vector3& position) {
    switch (ControlType) {
        case ControlStyle::Look:
            onDownPosition = previousTouchPos;
            // Scaled by distance: 96 pixels in a frame on a 1920-pixel side gives 0.05.
            return (position - previousTouchPos) / maxScreenSide;
        case ControlStyle::Swipe:
            onDownPosition = previousTouchPos;
            // Keeps only the direction, so a slow and a fast swipe write the same strength.
            return (position - previousTouchPos).normalized();
        case ControlStyle::Absolute:
        case ControlStyle::Relative: break;
    }
    return (position - onDownPosition).normalized();
}

void TouchPad::WriteAxes(const Vector3& value) {
    if (useX)
        horizontalVirtualAxis.Update(value.x);
    if (useY)
        verticalVirtualAxis.Update(value.y);
}
