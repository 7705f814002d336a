#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutController.h"

namespace engine::ui {

// Sizes its element to what it holds: the preferred size of its layout group, text or image (a
// scroll view's content that grows with its pooled items).
class ContentSizeFitter final : public Behaviour, public ILayoutController {
    ENGINE_COMPONENT(ContentSizeFitter)

public:
    enum class FitMode { Unconstrained = 0, PreferredSize = 2 };

    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter& other) = default;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    bool controlsSelf() const override { return true; }
    void ApplyLayout() override;

    // The UI's layout pass keeps a list of the enabled controllers.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui
