/*
 * Numbers the panel types and gives each a readable name for log and error messages. ToString
 * searches the table by value, so the table's order is free, but a new type needs an entry of its
 * own and a larger array size.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Game::GlobalComponent {

// The kinds of on-screen control panel, one per situation of the player.
enum class ControlsType : int32_t {
    None = 0,
    Any = 1,
    Character = 2,
    OnFoot = 3,
    OnFly = 4,
    Car = 5,
    Tank = 6,
    Moto = 7,
    Bike = 8,
    Boat = 9,
    Copter = 10,
    Plane = 11,
    Mech = 12,
    DropShip = 13,
    Parachute = 14,
};

inline constexpr std::array<std::pair<ControlsType, std::string_view>, 15> kControlsTypeNames{{
    {ControlsType::None, "None"},         {ControlsType::Any, "Any"},       {ControlsType::Character, "Character"},
    {ControlsType::OnFoot, "OnFoot"},     {ControlsType::OnFly, "OnFly"},   {ControlsType::Car, "Car"},
    {ControlsType::Tank, "Tank"},         {ControlsType::Moto, "Moto"},     {ControlsType::Bike, "Bike"},
    {ControlsType::Boat, "Boat"},         {ControlsType::Copter, "Copter"}, {ControlsType::Plane, "Plane"},
    {ControlsType::Mech, "Mech"},         {ControlsType::DropShip, "DropShip"},
    {ControlsType::Parachute, "Parachute"},
}};

// A linear search over 15 entries that can also run at compile time. A value without an entry,
// such as 99 cast to the enum, yields "?" instead of failing.
constexpr std::string_view ToString(ControlsType type) {
    for (const auto& [value, name] : kControlsTypeNames)
        if (value == type)
            return name;
    return "?";
}

}  // namespace Game::GlobalComponent
