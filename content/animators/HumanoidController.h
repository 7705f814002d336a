#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorState.h"
#include "game/character/attack/MeleeAttackState.h"
#include "game/weapons/RangedWeaponType.h"
#include "game/weapons/melee/MeleeWeapon.h"

namespace content {

// Metres per second that the humanoid's locomotion clips carry as root motion, and where they sit on the
// "Forward" blend: full stick without sprint reads 0.8 (the controller scales the stick by 0.8 unless
// sprint is held), so the run sits there and the sprint at 1.
struct HumanoidSpeeds {
    static constexpr float Walk = 1.6f;
    static constexpr float Run = 4.2f;
    static constexpr float Sprint = 7.0f;
    static constexpr float Strafe = 2.0f;
    static constexpr float Backwards = 1.8f;
    static constexpr float Crouch = 1.2f;
    static constexpr float Swim = 1.5f;
    // Up, down and along a wall at full stick.
    static constexpr float WallClimb = 2.0f;

    static constexpr float WalkForward = 0.4f;
    static constexpr float RunForward = 0.8f;
    static constexpr float SprintForward = 1.0f;
};

// Seconds of the clips that the controller's callers depend on.
inline constexpr float kShootClipLength = 1.0f;
inline constexpr float kReloadClipLength = 1.5f;
inline constexpr float kDeathClipLength = 1.2f;

inline constexpr const char* kHumanoidBaseLayer = "Base Layer";
inline constexpr const char* kHumanoidUpperBodyLayer = "UpperBody";
// Tag of every melee strike state, where the melee weapons' hit behaviour goes.
inline constexpr const char* kMeleeStateTag = "Melee";

// The state of a strike: "<weapon kind><strike>", as "HandPunchLeft1" or "KnifeStabRight2".
std::string MeleeStateName(Game::Weapons::MeleeWeapon::MeleeWeaponType kind,
                           Game::Character::CharacterController::MeleeAttackState strike);
// "Shoot<kind>" and "Reload<kind>", as "ShootPistol".
std::string ShootStateName(Game::Weapons::RangedWeaponType kind);
std::string ReloadStateName(Game::Weapons::RangedWeaponType kind);

// The humanoid body's controller. Base layer: "Grounded" (a blend of idle, turns, walk, run and sprint by
// "Turn" and "Forward"), "Strafe" (by "StrafeDir" and "Forward" while "Strafe" holds), "Crouching",
// "Airborne" (by "JumpLeg" and "Jump"), "Swim", "Death" and back by "Reset", a strike per melee weapon kind
// and strike ("DoMelee", "Melee", "MeleeWeaponType", at "MeleeWeaponAttackSpeed"), "GroundSmash"
// ("DoSmash"; its clip calls Smash), the vaults, the wall climb, the rope, superfly and gliding, the
// vehicle get-in and get-out states and the abilities. Upper-body layer: "Shoot<kind>" at "ShootSpeed",
// each carrying the shooting assistant, and "Reload<kind>", per ranged weapon kind.
// `decorateMeleeState` is called for every strike state, so the melee weapons can put their hit
// behaviour there; `decorateShootState`, when given, puts a behaviour of its own on every shooting state
// in place of the shooting assistant (the NPCs fire through their own).
std::shared_ptr<engine::anim::AnimatorController> HumanoidController(
    const std::function<void(engine::anim::AnimatorState&)>& decorateMeleeState = {},
    const std::function<void(engine::anim::AnimatorState&)>& decorateShootState = {});

}  // namespace content
