#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace content {

// The templates of the blasts, one per kind of caller, each a pooled explosion that damages and pushes
// the bodies and props around it and knocks bodies down, shielded by static walls:
// - "RocketExplosion" (the rocket launcher's and the homing missile's), "GrenadeExplosion";
// - "VehicleExplosion" (a dying vehicle's), "SmashExplosion" (the giant robot's ground smash),
//   "LandingExplosion" (a superhero landing's).
// "CombatEffects" holds the scene's hit and explosion effects: blood, sparks, and the blast's burst.
void RegisterExplosionTemplates();

// The scene's hit and explosion effects, under "CombatEffects".
engine::Ref<engine::GameObject> AddCombatEffects();

inline constexpr std::string_view kCombatEffectsTemplate = "CombatEffects";
inline constexpr std::string_view kRocketExplosionTemplate = "RocketExplosion";
inline constexpr std::string_view kGrenadeExplosionTemplate = "GrenadeExplosion";
inline constexpr std::string_view kVehicleExplosionTemplate = "VehicleExplosion";
inline constexpr std::string_view kSmashExplosionTemplate = "SmashExplosion";
inline constexpr std::string_view kLandingExplosionTemplate = "LandingExplosion";
// What a rocket, a grenade or a vehicle leaves where it blew up: fire, smoke and embers.
inline constexpr std::string_view kBlastFireTemplate = "BlastFire";

}  // namespace content
