#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "game/core/controls/ControlAxis.h"

// A steering wheel for the horizontal axis: the finger on the rim turns it up to MaxMinRotationAngle
// either way (the axis reads the angle as a fraction of that), and an untouched wheel turns back to
// the centre in the physics steps.
class Wheel : public engine::Behaviour,
              public engine::ui::IPointerDownHandler,
              public engine::ui::IPointerUpHandler,
              public engine::ui::IDragHandler {
    ENGINE_COMPONENT(Wheel)

public:
    Wheel() = default;
    Wheel(const Wheel& other) = default;

    engine::Ref<engine::GameObject> WheelImage;
    // Degrees of turn either way.
    float MaxMinRotationAngle = 540.0f;
    // The rate of the return to the centre, per second.
    float WheelMoveSmoothness = 1.0f;
    std::string horizontalAxisName = "Horizontal";

    // Degrees, counter-clockwise positive.
    float currentAngle() const { return _currWheelAngle; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;

private:
    void Steer(engine::Vector2 position);
    float CanvasScale() const;

    engine::Vector3 _startPos;
    engine::Vector3 _tempWheelPos;
    engine::Vector3 _wheelStartPos;
    Game::GlobalComponent::ControlAxis horizontalVirtualAxis;
    float _wheelRadius = 0.0f;
    bool _isSteering = false;
    float _currWheelAngle = 0.0f;
    float _angleOld = 0.0f;
    float _angleNew = 0.0f;
    engine::Ref<engine::ui::RectTransform> wheelTransform;
};
