#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"
#include "engine/ui/EventHandlers.h"
#include "game/core/controls/ControlAxis.h"

// A swipe area. While pressed it writes, every frame, the finger's motion by its style; with the
// default Look style that is the movement since the last frame as a fraction of the longer screen side.
class TouchPad : public engine::Behaviour, public engine::ui::IPointerDownHandler, public engine::ui::IPointerUpHandler {
    ENGINE_COMPONENT(TouchPad)

public:
    enum class AxisOption : int32_t { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };
    enum class ControlStyle : int32_t { Absolute = 0, Relative = 1, Swipe = 2, Look = 3 };

    TouchPad() = default;
    TouchPad(const TouchPad& other) = default;

    AxisOption AxesToUse = AxisOption::Both;
    float Sensitivity = 1.0f;
    ControlStyle ControlType = ControlStyle::Look;
    std::string HorizontalAxisName = "Horizontal";
    std::string VerticalAxisName = "Vertical";

    bool dragging() const { return m_dragging; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;

private:
    engine::Vector3 PadDelta(const engine::Vector3& position);
    void WriteAxes(const engine::Vector3& value);

    bool useX = true;
    bool useY = true;
    Game::GlobalComponent::ControlAxis horizontalVirtualAxis;
    Game::GlobalComponent::ControlAxis verticalVirtualAxis;
    bool m_dragging = false;
    // The pressing pointer's id; its record in the event system gives its current position.
    std::optional<int32_t> pointerData;
    engine::Vector3 onDownPosition;
    engine::Vector3 previousTouchPos;
    engine::Vector3 pointerDelta;
    float maxScreenSide = 0.0f;
    engine::Vector3 lastInput;
};
