#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// A value between a minimum and a maximum, shown by a fill rectangle that grows from the start and
// a handle at the value, set by pressing and dragging along it. Listeners hear only real changes.
class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    ENGINE_COMPONENT(Slider)

public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Slider() = default;
    Slider(const Slider& other) = default;

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    Direction direction() const { return m_direction; }
    void SetDirection(Direction direction);
    float minValue() const { return m_minValue; }
    void SetMinValue(float value);
    float maxValue() const { return m_maxValue; }
    void SetMaxValue(float value);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool whole);

    float value() const { return m_value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    // The fill's image, whose colour panels tint.
    Ref<Image> fillImage() const;

    void OnEnable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void UpdateVisuals() const;
    void UpdateDrag(Vector2 screenPosition);
    bool reversed() const {
        return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
    }
    int axis() const {
        return m_direction == Direction::BottomToTop || m_direction == Direction::TopToBottom ? 1 : 0;
    }

    Direction m_direction = Direction::LeftToRight;
    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
};

}  // namespace engine::ui
