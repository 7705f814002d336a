#pragma once

#include <memory>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace content {

// The standing body that every humanoid template shares: on the "Character" layer, a capsule of a grown
// man's size with its feet at the object's origin, and a rigid body that does not tip over.
struct StandingBody {
    engine::Ref<engine::physics::CapsuleCollider> capsule;
    engine::Ref<engine::physics::Rigidbody> body;
};
StandingBody AddStandingBody(engine::GameObject& root);

// An animator controller, named `name`, that only stands idle.
std::shared_ptr<engine::anim::AnimatorController> StandController(std::string_view name);

}  // namespace content
