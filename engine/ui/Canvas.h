#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"

namespace engine::ui {

class RectTransform;

// A screen-space overlay on which UI elements are laid out and drawn. Its rectangle covers the screen
// in canvas units, scaled from a reference resolution: the scale factor interpolates (in log space)
// between the width ratio and the height ratio by `matchWidthOrHeight` (0 width, 1 height). Canvases
// draw in ascending `sortingOrder`, later ones over earlier ones. A canvas below another canvas is laid
// out and drawn as part of its parent.
class Canvas final : public Behaviour {
    ENGINE_COMPONENT(Canvas)

public:
    Canvas() = default;
    Canvas(const Canvas& other);

    int sortingOrder = 0;
    Vector2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    bool isRootCanvas() const;
    RectTransform& rectTransform() const;
    // Places the canvas over the screen for the present screen size; the UI module calls it each frame.
    void UpdateLayout();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui
