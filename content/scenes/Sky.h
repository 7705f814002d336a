#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace content {

// The game scene's sky: a daylight panorama with a band of clouds, turning slowly, that the camera
// clears to.
void AddSky(const engine::Ref<engine::render::Camera>& camera);

}  // namespace content
