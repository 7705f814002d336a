#pragma once

namespace engine::ui {

// A component that sets rectangles during the UI's layout pass, which runs top down through each
// canvas before pointer events are handled and before drawing. Controllers that size their own
// element (fitters) run before those that arrange the children (groups).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual bool controlsSelf() const = 0;
    virtual void ApplyLayout() = 0;
};

}  // namespace engine::ui
