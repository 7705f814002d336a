#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace content {

// The templates of the pickups that dying bodies leave, each a small box over its origin:
// - "HealthPackSmall", "HealthPackMedium", "HealthPackLarge": the three sizes of health pack (white, of
//   growing size);
// - "Bullets_mm9", "Bullets_cal12", "Bullets_mm762": a pack of the ammunition of the pistol, the shotgun
//   and the minigun (olive).
void RegisterPickupTemplates();

// The scene's pickup manager with every template above, under "PickUpManager".
engine::Ref<engine::GameObject> AddPickUpManager();

inline constexpr std::string_view kHealthPackSmallTemplate = "HealthPackSmall";
inline constexpr std::string_view kHealthPackMediumTemplate = "HealthPackMedium";
inline constexpr std::string_view kHealthPackLargeTemplate = "HealthPackLarge";

}  // namespace content
