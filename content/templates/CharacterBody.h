#pragma once

#include <memory>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/damage/HitEntity.h"

namespace content {

// The standing body that every humanoid template shares: on the "Character" layer, a capsule of a grown
// man's size with its feet at the object's origin, and a rigid body that does not tip over.
struct StandingBody {
    engine::Ref<engine::physics::CapsuleCollider> capsule;
    engine::Ref<engine::physics::Rigidbody> body;
};
StandingBody AddStandingBody(engine::GameObject& root);

// The head part's radius in metres, and the multiplier of the hits on it.
inline constexpr float kHeadPartRadius = 0.22f;
inline constexpr float kHeadPartDamage = 2.0f;

// A body part on the NPC's head bone that passes its hits to `status` (doubled; melee blows plain). A trigger,
// so it neither pushes nor is pushed; a shot from above meets it before the capsule.
void AddHeadPart(const engine::Ref<engine::GameObject>& head, const engine::Ref<HitEntity>& status);

// An animator controller, named `name`, that only stands idle.
std::shared_ptr<engine::anim::AnimatorController> StandController(std::string_view name);

}  // namespace content
