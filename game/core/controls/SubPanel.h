#pragma once

#include "game/core/controls/ControlPanel.h"

namespace Game::GlobalComponent {

// A panel that lives in another panel's set of sub-panels instead of being switched by its type: the
// panel registry passes over it.
class SubPanel : public ControlPanel {
    ENGINE_COMPONENT(SubPanel)

public:
    SubPanel() = default;
    SubPanel(const SubPanel& other) = default;
};

}  // namespace Game::GlobalComponent
