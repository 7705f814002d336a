#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/targeting/TargetType.h"

namespace Game::Character::CharacterController {

// The answer of a shot ray: what it hit, where, and whether that counts as an enemy of the shooter.
struct CastResult {
    engine::Ref<engine::GameObject> TargetObject;
    engine::Vector3 HitPosition;
    ::Game::Character::CharacterController::TargetType TargetType = TargetType::None;
    engine::Ref<::HitEntity> HitEntity;
    engine::Vector3 HitVector;
    float RayLength = 0.0f;
};

}  // namespace Game::Character::CharacterController
