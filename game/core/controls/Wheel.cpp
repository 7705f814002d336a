/*
 * Turns finger motion around a wheel picture into a steering angle and publishes it as a fraction
 * on a virtual axis. A press places the picture so that its rim lies under the finger; press and
 * drag then both go through Steer, which adds up changes of direction. Release clears _isSteering,
 * which lets FixedUpdate ease the angle back to zero. Start has to measure the radius and start
 * position before the first press.
 */
#include "game/core/controls/Wheel.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"

using engine::Mathf;
using engine::Vector3;

namespace {

// A change of direction larger than this between two drag events is a jump, not a turn.
constexpr float kMaxTurnPerEvent = 90.0f;

}  // namespace

void Wheel::OnEnable() {
    horizontalVirtualAxis.Register(horizontalAxisName);
    _isSteering = false;
}

void Wheel::OnDisable() { horizontalVirtualAxis.Remove(); }

void Wheel::Start() {
    wheelTransform = WheelImage->GetComponent<engine::ui::RectTransform>();
    _startPos = WheelImage->transform().position();
    _wheelStartPos = _startPos;
    const engine::Rect rect = wheelTransform->rect();
    // The rect is in canvas units while pointer positions are in pixels, hence the scale: a 200 by
    // 240 rect at scale 2 gives a radius of 200.
    _wheelRadius = Mathf::Min(rect.width, rect.height) / 2.0f * CanvasScale();
}

// Screen pixels per canvas unit, measured by moving the picture one pixel along each world axis.
float Wheel::CanvasScale() const {
    engine::Transform& picture = WheelImage->transform();
    const Vector3 local = picture.localPosition();
    const Vector3 world = picture.position();
    picture.SetPosition(world + Vector3::one());
    const float moved = (picture.localPosition() - local).magnitude();
    // Puts the picture back, so measuring leaves it where it was.
    picture.SetLocalPosition(local);
    return std::sqrt(3.0f) / moved;
}

void Wheel::OnPointerDown(engine::ui::PointerEventData& eventData) {
    const Vector3 finger(eventData.position.x, eventData.position.y, 0.0f);
    const Vector3 towardsFinger = (finger - _startPos).normalized();
    _tempWheelPos = finger - towardsFinger * _wheelRadius;
    WheelImage->transform().SetPosition(_tempWheelPos);
    Steer(eventData.position);
}

void Wheel::OnDrag(engine::ui::PointerEventData& eventData) { Steer(eventData.position); }

void Wheel::Steer(engine::Vector2 position) {
    const Vector3 direction = (Vector3(position.x, position.y, 0.0f) - _tempWheelPos).normalized();
    // A finger on the wheel's centre gives no direction to turn by.
    if (direction == Vector3::zero())
        return;
    // The direction's slope as an angle: a half-turn range, -90 to 90 degrees.
    float angle = std::atan2(direction.y, direction.x) * Mathf::Rad2Deg;
    // A finger going from 85 to 95 degrees folds to -85, a change of -170 that the limit below
    // discards; the next event is measured from -85.
    if (angle > 90.0f)
        angle -= 180.0f;
    else if (angle < -90.0f)
        angle += 180.0f;
    // The first event of a press only sets the reference angle, so its change is zero and the
    // wheel doesn't jump.
    if (!_isSteering) {
        _isSteering = true;
        _angleOld = angle;
        _angleNew = angle;
    }
    _angleOld = _angleNew;
    _angleNew = angle;
    const float change = angle - _angleOld;
    if (Mathf::Abs(change) <= kMaxTurnPerEvent)
        _currWheelAngle += change;
    _currWheelAngle = Mathf::Clamp(_currWheelAngle, -MaxMinRotationAngle, MaxMinRotationAngle);
    horizontalVirtualAxis.Update(_currWheelAngle / MaxMinRotationAngle);
}

void Wheel::FixedUpdate() {
    if (!_isSteering && _currWheelAngle != 0.0f) {
        // Each step removes a fraction of what is left: with a 0.02 s step and smoothness 1, 100
        // degrees becomes 98.
        _currWheelAngle = Mathf::Lerp(_currWheelAngle, 0.0f, engine::Time::fixedDeltaTime() * WheelMoveSmoothness);
        horizontalVirtualAxis.Update(_currWheelAngle / MaxMinRotationAngle);
    }
    WheelImage->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, _currWheelAngle));
}

void Wheel::OnPointerUp(engine::ui::PointerEventData& /*eventData*/) {
    _isSteering = false;
    transform().SetPosition(_startPos);
    WheelImage->transform().SetPosition(_wheelStartPos);
}
