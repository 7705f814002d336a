#pragma once

#include <cstdint>
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "game/core/controls/ControlAxis.h"

// A floating stick: the ring and its knob jump to the finger, and the knob's deflection from the ring
// writes a horizontal and a vertical virtual axis through a response curve. Values stay as they were
// between events; lifting the finger writes zero.
class Joystick : public engine::Behaviour,
                 public engine::ui::IPointerUpHandler,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IDragHandler,
                 public engine::ui::IEndDragHandler {
    ENGINE_COMPONENT(Joystick)

public:
    enum class AxisOption : int32_t { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

    Joystick() = default;
    Joystick(const Joystick& other) = default;

    bool DebugLog = false;
    // The stick's travel in canvas units.
    int32_t MovementRange = 100;
    engine::Ref<engine::GameObject> Thumb;
    engine::Ref<engine::GameObject> Base;
    // The stick stays where it is placed instead of jumping to the finger.
    bool StaticPosition = false;
    // Maps the normalised deflection of each axis to the axis value.
    engine::AnimationCurve InputModefaer;
    AxisOption axesToUse = AxisOption::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

    // Places the knob under the screen point `position` and answers its deflection from the ring: each
    // axis clamped to the travel by itself (a square), while the knob stays within the travel's circle.
    engine::Vector3 CalcInput(engine::Vector2 position);
    // Writes the axes for a deflection in canvas units.
    void UpdateVirtualAxes(const engine::Vector3& value);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

private:
    void ResetPositions();
    void Release();
    float AxisValue(float normalised) const;

    bool useX = true;
    bool useY = true;
    Game::GlobalComponent::ControlAxis horizontalVirtualAxis;
    Game::GlobalComponent::ControlAxis verticalVirtualAxis;
    engine::Ref<engine::ui::RectTransform> thumbRect;
    engine::Ref<engine::ui::RectTransform> baseRect;
    engine::Vector2 thumbStartPosition;
    engine::Vector2 baseStartPosition;
};
