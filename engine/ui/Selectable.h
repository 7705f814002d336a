#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/ui/CanvasGroupChain.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// Base of the interactive widgets: an interactable flag (combined with the canvas groups above) and
// the colour tint of a target graphic that follows the pointer (normal, highlighted, pressed,
// disabled). The tint changes at once.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    struct ColorBlock {
        Color normalColor = Color::white();
        Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
        Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
        Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
        float colorMultiplier = 1.0f;
    };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    // The own flag and every canvas group above.
    bool IsInteractable() const;
    bool isPressed() const { return m_pressed; }
    bool isHighlighted() const { return m_hovered; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    Selectable() = default;
    Selectable(const Selectable& other);
    void ApplyTint() const;

private:
    bool m_interactable = true;
    bool m_pressed = false;
    bool m_hovered = false;
    // The tint is applied every late pass, so the groups above are not looked for each time.
    mutable CanvasGroupChain m_groups;
};

}  // namespace engine::ui
