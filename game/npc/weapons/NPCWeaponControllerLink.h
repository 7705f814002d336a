#pragma once

#include "engine/core/Ref.h"

namespace engine::anim {
class Animator;
}

namespace Game::Enemy {

class SmartHumanoidWeaponController;

// The weapon controller of the controller that the NPC on the animator's object runs now, when it fights;
// null with any other controller. Asked again on every entry into a state, so a link never outlives the
// controller it came from, whichever goes first, the controller or the animator's copy of the behaviour.
void ResolveNpcWeaponController(engine::anim::Animator& animator,
                                engine::Ref<SmartHumanoidWeaponController>& weaponController);

}  // namespace Game::Enemy
