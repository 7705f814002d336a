#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "game/core/controls/ControlAxis.h"

// The look and aim pad on the right of the screen: a stick whose ring follows the finger, combined with
// a swipe area. While pressed it rewrites its axes every frame: the swipe's value while the finger
// moves, the stick's deflection (through a dead zone) while it rests.
class JoyPad : public engine::Behaviour, public engine::ui::IPointerUpHandler, public engine::ui::IPointerDownHandler {
    ENGINE_COMPONENT(JoyPad)

public:
    enum class AxisOption : int32_t { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };
    enum class ControlStyle : int32_t { Absolute = 0, Relative = 1, Swipe = 2, Look = 3 };

    JoyPad() = default;
    JoyPad(const JoyPad& other) = default;

    int32_t MovementRange = 100;
    engine::Ref<engine::GameObject> Thumb;
    engine::Ref<engine::GameObject> Base;
    AxisOption AxesToUse = AxisOption::Both;
    std::string HorizontalAxisName = "Horizontal";
    std::string VerticalAxisName = "Vertical";
    ControlStyle PadControlStyle = ControlStyle::Swipe;
    // The stick behaviour, its gain and its dead zone as a fraction of MovementRange.
    bool UseJoy = true;
    float JoySensitivity = 1.0f;
    float JoySensitivityLimit = 0.0f;
    // The final gain of what is written.
    float Multipler = 1.0f;
    // The swipe behaviour.
    bool UsePad = true;

    // 0 within minLimit × maxVal of the centre, maxVal at maxVal and beyond, linear in between; 0 for
    // a limit outside [0, 1) or a maxVal that is not positive.
    static float ClampTwoSided(float subject, float maxVal, float minLimit);

    // What the pad does in its first frame; the look-controls switcher runs it for a pad that starts
    // switched off.
    void FirstFrameStep();
    void ResetJoypadPosition();

    bool dragging() const { return m_dragging; }
    int32_t id() const { return m_id; }
    // The last value written, before Multipler.
    const engine::Vector3& pointerDelta() const { return m_pointerDelta; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;

private:
    void TakeTransforms();
    void ResetPositions();
    void Release();
    engine::Vector3 PressingPointerPosition() const;
    void FollowFinger(const engine::Vector3& position);
    engine::Vector3 PadDelta(const engine::Vector3& position);
    void WriteAxes(const engine::Vector3& value);

    bool useX = true;
    bool useY = true;
    Game::GlobalComponent::ControlAxis horizontalVirtualAxis;
    Game::GlobalComponent::ControlAxis verticalVirtualAxis;
    engine::Ref<engine::ui::RectTransform> thumbRect;
    engine::Ref<engine::ui::RectTransform> baseRect;
    engine::Vector2 thumbStartPosition;
    engine::Vector2 baseStartPosition;
    engine::Vector3 onDownPosition;
    engine::Vector3 m_pointerDelta;
    engine::Vector3 previousTouchPos;
    // The knob's offset from the ring in this frame's step.
    engine::Vector3 m_deflection;
    bool m_dragging = false;
    // The pressing pointer, -1 when none.
    int32_t m_id = -1;
    float maxScreenSide = 0.0f;
};
