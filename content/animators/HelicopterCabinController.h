#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Vector3.h"

namespace content {

// Seconds the cabin door takes to slide open and shut again.
inline constexpr float kHelicopterCabinSeconds = 1.5f;

// The helicopter's cabin door: the trigger "Open" slides the door under "CabinDoor", shut at `doorPosition`,
// back along the cabin and forward again, then back to "Closed". "EnterIn" says whether the pilot gets in or
// out; both slide alike.
std::shared_ptr<engine::anim::AnimatorController> HelicopterCabinController(const engine::Vector3& doorPosition);

}  // namespace content
