#pragma once

#include <string_view>

namespace content {

// The special weapons, whose kill combos grant buffs:
// - "FireEyes": a gun firing from two eyes with endless shots, each drawing a laser beam from either eye.
//   Its kills in a row (the weapon combo) give: from the first kill, up to three stacks of damage (10 %
//   each, 6 s, sparks at the eyes); from the second, speed (10 % a stack, three stacks) and a burst of
//   health; from the third, defence against bullets and melee (0.1 a stack, three stacks), immunity to
//   being knocked down by collisions and explosions, and a burst of experience (a glow around the eyes
//   shows the defence while it lasts); the fifth is the finisher,
//   a rage of 8 s (flames and a trail) that ends the other buffs and holds the combo back until it is over.
//   A cloth ribbon hangs behind the eyes.
// Call after RegisterWeaponTemplates: the beams are its pooled laser lines.
void RegisterSpecialWeaponTemplates();

inline constexpr std::string_view kFireEyesTemplate = "FireEyes";
// The catalogue entry the player's loadout holds it by.
inline constexpr int kFireEyesItemId = 1005;

}  // namespace content
