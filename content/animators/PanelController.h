#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"

namespace content {

// The animator controller every menu panel runs: the boolean "Open" moves it from "Closed" to "Opened"
// and back. A panel is shown at full size in either state; on its way into "Opened" it grows to that
// size from slightly smaller. Not the UI's standard panel animation, which hides a panel whose "Open" is
// false: the menu's toggled panels are shown with "Open" false.
std::shared_ptr<engine::anim::AnimatorController> PanelController();

}  // namespace content
