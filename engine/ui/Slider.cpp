/*
 * Maps a clamped value to anchors of the fill and handle, and maps pointer positions back to a
 * value. Pointer input passes through UpdateDrag and SetNormalizedValue to Set, the one place that
 * stores the value, redraws and notifies. Changing a limit or the rounding mode sends the current
 * value through Set again.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"

namespace engine::ui {

void Slider::SetDirection(Direction direction) {
    m_direction = direction;
    UpdateVisuals();
}

void Slider::SetMinValue(float value) {
    m_minValue = value;
    Set(m_value, true);
    // Needed even when the value stands: raising the maximum from 10 to 20 leaves a value of 5
    // alone but moves it from 0.5 to 0.25 of the track.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    m_maxValue = value;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    m_wholeNumbers = whole;
    Set(m_value, true);
    UpdateVisuals();
}

float Slider::ClampValue(float value) const {
    // The limits may be given in reverse order, so they are sorted before clamping.
    const float low = Mathf::Min(m_minValue, m_maxValue);
    const float high = Mathf::Max(m_minValue, m_maxValue);
    float clamped = Mathf::Clamp(value, low, high);
    if (m_wholeNumbers) {
        clamped = Mathf::Round(clamped);
    }
    return clamped;
}

void Slider::Set(float value, bool notify) {
    const float clamped = ClampValue(value);
    // Compared after clamping, so dragging on beyond an end raises no further events. The value is
    // stored and drawn before listeners run, so they read the new state.
    if (clamped == m_value) {
        return;
    }
    m_value = clamped;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(m_value);
    }
}

float Slider::normalizedValue() const {
    // Equal limits leave no span to divide by, so the slider shows its start.
    return Mathf::Approximately(m_minValue, m_maxValue) ? 0.0f
                                                        : Mathf::InverseLerp(m_minValue, m_maxValue, m_value);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(Mathf::Lerp(m_minValue, m_maxValue, value));
}

Ref<Image> Slider::fillImage() const {
    return fillRect ? fillRect->GetComponent<Image>() : Ref<Image>();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Assigning fillRect or handleRect redraws nothing by itself; enabling brings them in line
    // with the value.
    UpdateVisuals();
}

void Slider::UpdateVisuals() const {
    const float t = normalizedValue();
    const int i = axis();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 low = Vector2::zero();
        Vector2 high = Vector2::one();
        // At 0.3 the fill spans 0 to 0.3 of its parent, or 0.7 to 1 when reversed.
        if (reversed()) {
            low[i] = 1.0f - t;
        } else {
            high[i] = t;
        }
        fill->SetAnchorMin(low);
        fill->SetAnchorMax(high);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 low = Vector2::zero();
        Vector2 high = Vector2::one();
        // Both anchors meet at the value, so the handle's length along the axis comes from its
        // size delta alone.
        low[i] = high[i] = reversed() ? 1.0f - t : t;
        handle->SetAnchorMin(low);
        handle->SetAnchorMax(high);
    }
}

void Slider::UpdateDrag(Vector2 screenPosition) {
    // The handle moves inside its parent (the handle's slide area), else the fill's, else the slider's.
    const RectTransform* area = GetComponent<RectTransform>().Get();
    if (const RectTransform* handle = handleRect.Get(); handle != nullptr && handle->parentRectTransform()) {
        area = handle->parentRectTransform();
    } else if (const RectTransform* fill = fillRect.Get(); fill != nullptr && fill->parentRectTransform()) {
        area = fill->parentRectTransform();
    }
    if (area == nullptr) {
        return;
    }
    const Rect rect = area->rect();
    const int i = axis();
    const float size = rect.size()[i];
    if (size <= 0.0f) {
        return;
    }
    // Subtracting the low edge makes the result independent of the pivot. In an area 200 wide with
    // a centred pivot, a local x of 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
    const float t = Mathf::Clamp01((area->ScreenToLocal(screenPosition)[i] - rect.min()[i]) / size);
    SetNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (isActiveAndEnabled() && IsInteractable()) {
        UpdateDrag(eventData.position);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    // Checked on each move, so a slider disabled in mid-drag stops following the pointer.
    if (isActiveAndEnabled() && IsInteractable()) {
        UpdateDrag(eventData.position);
    }
}

// Dragging a slider follows the pointer from the first pixel.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

}  // namespace engine::ui
