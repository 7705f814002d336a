#pragma once

#include <string_view>

// The game's physics layers and which of them touch, in one table. The engine names layers 0, 1, 2, 4 and
// 5 itself ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI"); the rest are named here.
namespace content::layers {

inline constexpr int Character = 8;
inline constexpr int Terrain = 9;
inline constexpr int SimpleStaticObject = 10;
inline constexpr int ComplexStaticObject = 11;
// Ragdolls and light props: the humanoid bodies put their ragdolls here.
inline constexpr int SmallDynamic = 12;
// Large moving objects: vehicles, heavy boxes.
inline constexpr int BigDynamic = 13;
// Trigger volumes of vehicles that feel for obstacles.
inline constexpr int CollisionSensor = 14;
// The stop boxes of traffic lights.
inline constexpr int TrafficPseudoObstacles = 15;
// Ambient sound zones; only characters set them off.
inline constexpr int AmbiantSound = 16;
// What only the minimap's camera draws; it touches nothing.
inline constexpr int MiniMap = 21;

struct LayerEntry {
    int layer;
    std::string_view name;
};

inline constexpr LayerEntry Table[] = {
    {Character, "Character"},
    {Terrain, "Terrain"},
    {SimpleStaticObject, "SimpleStaticObject"},
    {ComplexStaticObject, "ComplexStaticObject"},
    {SmallDynamic, "SmallDynamic"},
    {BigDynamic, "BigDynamic"},
    {CollisionSensor, "CollisionSensor"},
    {TrafficPseudoObstacles, "TrafficPseudoObstacles"},
    {AmbiantSound, "AmbiantSound"},
    {MiniMap, "MiniMap"},
};

// Names the layers and sets the collision matrix of the running engine's physics world. Runs again
// without harm.
void SetUpLayers();

}  // namespace content::layers
