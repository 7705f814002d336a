#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutController.h"

namespace engine::ui {

// Sizes its element to an aspect ratio (width / height): from its width, from its height, or to fit
// inside or cover its parent.
class AspectRatioFitter final : public Behaviour, public ILayoutController {
    ENGINE_COMPONENT(AspectRatioFitter)

public:
    enum class AspectMode {
        None = 0,
        WidthControlsHeight = 1,
        HeightControlsWidth = 2,
        FitInParent = 3,
        EnvelopeParent = 4
    };

    AspectRatioFitter() = default;
    AspectRatioFitter(const AspectRatioFitter& other) = default;

    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1.0f;

    bool controlsSelf() const override { return true; }
    void ApplyLayout() override;

    // The UI's layout pass keeps a list of the enabled controllers.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui
