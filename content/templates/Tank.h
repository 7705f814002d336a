#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace content {

// The tank's templates, on "BigDynamic", facing +Z with the origin on the ground:
// - "Tank": the hull with its source box, status and water sensor, five road wheels a side with their
//   wheel colliders, models, track pads and a front idler each, the two tracks, the exhaust point, the
//   hatch it is entered by, and the hinged turret with its barrel and muzzle point; spawn it from its pool;
// - "TankController": its pooled driving controller with the engine hum, the dust and the exhaust;
// - "TankGun": its pooled turret gun, which fires "TankCannon", a launcher of "TankShell" shells that burst
//   in a "RocketExplosion";
// - "TankInterior": the hatch's seat part; "TankDust", "TankExhaust", "TankExhaustHeavy": the emitters.
// Registering again leaves the registered templates as they are.
void RegisterTankTemplates();

// A tank of the same build whose vehicle component is the transformer robot's tank form; its template is
// "TransformerTank" (TransformerTank.h).
engine::Ref<engine::GameObject> BuildTransformerTank();

inline constexpr std::string_view kTankTemplate = "Tank";
inline constexpr std::string_view kTankControllerTemplate = "TankController";
inline constexpr std::string_view kTankGunTemplate = "TankGun";
inline constexpr std::string_view kTankCannonTemplate = "TankCannon";
inline constexpr std::string_view kTankShellTemplate = "TankShell";
inline constexpr std::string_view kTankInteriorTemplate = "TankInterior";
inline constexpr std::string_view kTankDustTemplate = "TankDust";
inline constexpr std::string_view kTankExhaustTemplate = "TankExhaust";
inline constexpr std::string_view kTankExhaustHeavyTemplate = "TankExhaustHeavy";

// Metres, in the tank's frame.
inline constexpr float kTankHalfWidth = 1.7f;
inline constexpr float kTankLength = 6.4f;
inline constexpr float kTankHeight = 2.5f;
inline constexpr int kTankWheelsPerSide = 5;

}  // namespace content
