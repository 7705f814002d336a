/*
 * Turns touch events on the stick into values on two virtual axes. Awake stores the resting places
 * and OnEnable registers the axes; after that a drag runs through CalcInput, which moves the knob
 * and yields a deflection, and UpdateVirtualAxes, which normalises and curves it. Nothing is
 * polled per frame, so an axis keeps its last value until the next event or release.
 */
#include "game/core/controls/Joystick.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "game/core/scenes/GameManager.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {

std::string Format(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(value));
    return buffer;
}

}  // namespace

// The resting places are read once, so a later change of layout is undone by the next
// ResetPositions.
void Joystick::Awake() {
    thumbRect = Thumb->GetComponent<engine::ui::RectTransform>();
    baseRect = Base->GetComponent<engine::ui::RectTransform>();
    thumbStartPosition = thumbRect->anchoredPosition();
    baseStartPosition = baseRect->anchoredPosition();
}

void Joystick::OnEnable() {
    // Taken from axesToUse at enable time; changing the option while the stick is enabled has no
    // effect until it is enabled again.
    useX = axesToUse != AxisOption::OnlyVertical;
    useY = axesToUse != AxisOption::OnlyHorizontal;
    if (useX)
        horizontalVirtualAxis.Register(horizontalAxisName);
    if (useY)
        verticalVirtualAxis.Register(verticalAxisName);
    ResetPositions();
}

void Joystick::OnDisable() {
    // Zero is written while the axes are still registered, ahead of the Remove calls.
    UpdateVirtualAxes(Vector3::zero());
    ResetPositions();
    horizontalVirtualAxis.Remove();
    verticalVirtualAxis.Remove();
}

Vector3 Joystick::CalcInput(Vector2 position) {
    engine::Transform& thumb = Thumb->transform();
    const engine::Transform& ring = Base->transform();
    const Vector3 ringPosition = ring.position();
    // A disabled axis takes the ring's own coordinate, which keeps the knob level with the ring on
    // that axis.
    thumb.SetPosition(Vector3(useX ? position.x : ringPosition.x, useY ? position.y : ringPosition.y, 0.0f));
    // Measured in local space to match the units of MovementRange; this relies on knob and ring
    // sharing a parent.
    const Vector3 delta = thumb.localPosition() - ring.localPosition();
    const auto range = static_cast<float>(MovementRange);
    // With a range of 100 and a delta of (90, 90), about 127 long, the knob is drawn at roughly
    // (70.7, 70.7) while the returned value stays (90, 90).
    thumb.SetLocalPosition(ring.localPosition() + Vector3::ClampMagnitude(delta, range));
    return Vector3(Mathf::Clamp(delta.x, -range, range), Mathf::Clamp(delta.y, -range, range), 0.0f);
}

// The curve sees only the magnitude and the sign is put back afterwards, so left mirrors right:
// -0.5 gives minus the curve's value at 0.5.
float Joystick::AxisValue(float normalised) const {
    return Mathf::Sign(normalised) * InputModefaer.Evaluate(Mathf::Abs(normalised));
}

void Joystick::UpdateVirtualAxes(const Vector3& value) {
    // MovementRange is the divisor here, so it must not be zero.
    const Vector3 normalised = value / static_cast<float>(MovementRange);
    const float horizontal = AxisValue(normalised.x);
    const float vertical = AxisValue(normalised.y);
    if (useX)
        horizontalVirtualAxis.Update(horizontal);
    if (useY)
        verticalVirtualAxis.Update(vertical);
    if (DebugLog && Game::Managers::GameManager::ShowDebugs) {
        engine::Log::Debug(std::string("(") + Format(value.x) + ", " + Format(value.y) + ")");
        engine::Log::Debug(std::string("(") + Format(normalised.x) + ", " + Format(normalised.y) + ") -> (" + Format(horizontal) +
                           ", " + Format(vertical) + ")");
    }
}

void Joystick::OnPointerDown(engine::ui::PointerEventData& eventData) {
    if (StaticPosition) {
        UpdateVirtualAxes(CalcInput(eventData.position));
        return;
    }
    // Ring and knob land on the same point, so the press itself means no deflection and the axes
    // wait for the first drag.
    const Vector3 finger(eventData.position.x, eventData.position.y, 0.0f);
    Thumb->transform().SetPosition(finger);
    Base->transform().SetPosition(finger);
}

void Joystick::OnDrag(engine::ui::PointerEventData& eventData) { UpdateVirtualAxes(CalcInput(eventData.position)); }

void Joystick::OnEndDrag(engine::ui::PointerEventData& /*eventData*/) { Release(); }

void Joystick::OnPointerUp(engine::ui::PointerEventData& /*eventData*/) { Release(); }

// Both the end of a drag and the lifted finger lead here; a second run just repeats the same
// writes.
void Joystick::Release() {
    ResetPositions();
    UpdateVirtualAxes(Vector3::zero());
}

void Joystick::ResetPositions() {
    if (!thumbRect || !baseRect)
        return;
    thumbRect->SetAnchoredPosition(thumbStartPosition);
    baseRect->SetAnchoredPosition(baseStartPosition);
}
