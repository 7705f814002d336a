#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"

namespace content {

// The animator controller every menu panel runs: the boolean "Open" moves it from "Closed" to "Opened"
// and back. A panel is shown whichever state it is in; "Open" only plays its way in.
std::shared_ptr<engine::anim::AnimatorController> PanelController();

}  // namespace content
