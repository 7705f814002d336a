#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"

// Pieces that several scenes are built from.
namespace content::parts {

// A perspective camera tagged as the main one, clearing to a plain colour.
engine::Ref<engine::render::Camera> AddCamera(const std::string& name, const engine::Vector3& position,
                                              const engine::Quaternion& rotation,
                                              const engine::Color& background);
// The sun: a directional light from above and behind the default view.
void AddSun(float intensity = 1.0f);
// A static solid box of the given size at `position` (its centre), in a colour of its own.
engine::Ref<engine::GameObject> AddBox(const std::string& name, const engine::Ref<engine::Transform>& parent,
                                       const engine::Vector3& position, const engine::Vector3& size,
                                       const engine::Color& color);

}  // namespace content::parts
