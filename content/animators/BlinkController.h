#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"

namespace content {

// The controller of a stat bar's blinking image: the trigger "Blink" fades the image in and out once,
// and it waits invisible otherwise.
std::shared_ptr<engine::anim::AnimatorController> BlinkController();

}  // namespace content
