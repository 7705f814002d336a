#pragma once

#include <optional>

#include "content/animators/HumanoidClipGenerator.h"
#include "game/character/attack/MeleeAttackState.h"

namespace content {

using MeleeAttackState = Game::Character::CharacterController::MeleeAttackState;

// One melee strike: the limb that throws it, where it lands and how long it lasts. The humanoid
// controller's strike clips and the melee weapons' swing lengths both read this table, so a swing's
// damage window always matches the clip that shows it.
struct MeleeStrike {
    MeleeAttackState state;
    const char* name;
    ClipLimb limb;
    ClipSide side;
    // Metres above the ground.
    float height;
    // Seconds at attack speed 1.
    float length;
};

inline constexpr MeleeStrike kMeleeStrikes[] = {
    {MeleeAttackState::PunchLeft1, "PunchLeft1", ClipLimb::Arm, ClipSide::Left, 1.4f, 0.5f},
    {MeleeAttackState::PunchLeft2, "PunchLeft2", ClipLimb::Arm, ClipSide::Left, 1.2f, 0.55f},
    {MeleeAttackState::PunchLeft3, "PunchLeft3", ClipLimb::Arm, ClipSide::Left, 1.6f, 0.6f},
    {MeleeAttackState::PunchRight1, "PunchRight1", ClipLimb::Arm, ClipSide::Right, 1.4f, 0.5f},
    {MeleeAttackState::PunchRight2, "PunchRight2", ClipLimb::Arm, ClipSide::Right, 1.2f, 0.55f},
    {MeleeAttackState::PunchRight3, "PunchRight3", ClipLimb::Arm, ClipSide::Right, 1.6f, 0.6f},
    {MeleeAttackState::PunchRight4, "PunchRight4", ClipLimb::Arm, ClipSide::Right, 1.0f, 0.7f},
    {MeleeAttackState::StabRight1, "StabRight1", ClipLimb::Arm, ClipSide::Right, 1.2f, 0.45f},
    {MeleeAttackState::StabRight2, "StabRight2", ClipLimb::Arm, ClipSide::Right, 1.0f, 0.5f},
    {MeleeAttackState::StabRight3, "StabRight3", ClipLimb::Arm, ClipSide::Right, 1.5f, 0.55f},
    {MeleeAttackState::DoubleArmHit1, "DoubleArmHit1", ClipLimb::BothArms, ClipSide::Both, 1.5f, 0.8f},
    {MeleeAttackState::DoubleArmHit2, "DoubleArmHit2", ClipLimb::BothArms, ClipSide::Both, 1.2f, 0.85f},
    {MeleeAttackState::DoubleArmHit3, "DoubleArmHit3", ClipLimb::BothArms, ClipSide::Both, 0.9f, 0.9f},
    {MeleeAttackState::BattleAxeHit1, "BattleAxeHit1", ClipLimb::BothArms, ClipSide::Both, 1.7f, 1.0f},
    {MeleeAttackState::BattleAxeHit2, "BattleAxeHit2", ClipLimb::BothArms, ClipSide::Both, 1.0f, 1.1f},
    {MeleeAttackState::LowKickLeft1, "LowKickLeft1", ClipLimb::Leg, ClipSide::Left, 0.4f, 0.6f},
    {MeleeAttackState::LowKickRight1, "LowKickRight1", ClipLimb::Leg, ClipSide::Right, 0.4f, 0.6f},
    {MeleeAttackState::HighKickLeft1, "HighKickLeft1", ClipLimb::Leg, ClipSide::Left, 1.2f, 0.75f},
    {MeleeAttackState::HighKickRight1, "HighKickRight1", ClipLimb::Leg, ClipSide::Right, 1.2f, 0.75f},
    {MeleeAttackState::HighKickRight2, "HighKickRight2", ClipLimb::Leg, ClipSide::Right, 1.5f, 0.8f},
    {MeleeAttackState::HighKick360Right1, "HighKick360Right1", ClipLimb::Leg, ClipSide::Right, 1.3f, 1.0f},
};

// The ground smash: both fists down onto the ground. Its clip calls "Smash" at the blow.
inline constexpr MeleeStrike kGroundSmash = {
    MeleeAttackState::GroundSmash, "GroundSmash", ClipLimb::BothArms, ClipSide::Both, 0.0f, 1.2f};
// Fraction of the smash clip at which the fists land.
inline constexpr float kGroundSmashBlow = 0.4f;

// The length of a strike, for a melee weapon's swing of that state; nothing for Idle and None.
inline std::optional<float> MeleeAnimationLength(
    Game::Character::CharacterController::MeleeAttackState state) {
    if (state == kGroundSmash.state) {
        return kGroundSmash.length;
    }
    for (const MeleeStrike& strike : kMeleeStrikes) {
        if (strike.state == state) {
            return strike.length;
        }
    }
    return std::nullopt;
}

}  // namespace content
