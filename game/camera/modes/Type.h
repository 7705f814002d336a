#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Game::Character::Modes {

// The camera mode types; each registered mode reports one.
enum class Type : int32_t {
    ThirdPerson = 0,
    ThirdPersonVehicle = 1,
    RTS = 2,
    RPG = 3,
    LookAt = 4,
    Orbit = 5,
    Dead = 6,
    FPS = 7,
    Debug = 8,
    None = 9,
    Shop = 10,
    Fly = 11,
    ThirdPersonBig = 12,
    ThirdPersonGiant = 13,
    ThirdPersonTank = 14,
};

inline constexpr std::array<std::pair<Type, std::string_view>, 15> TypeNames{{
    {Type::ThirdPerson, "ThirdPerson"},
    {Type::ThirdPersonVehicle, "ThirdPersonVehicle"},
    {Type::RTS, "RTS"},
    {Type::RPG, "RPG"},
    {Type::LookAt, "LookAt"},
    {Type::Orbit, "Orbit"},
    {Type::Dead, "Dead"},
    {Type::FPS, "FPS"},
    {Type::Debug, "Debug"},
    {Type::None, "None"},
    {Type::Shop, "Shop"},
    {Type::Fly, "Fly"},
    {Type::ThirdPersonBig, "ThirdPersonBig"},
    {Type::ThirdPersonGiant, "ThirdPersonGiant"},
    {Type::ThirdPersonTank, "ThirdPersonTank"},
}};

// The value's name; a value outside the table reads as its number's absence, an empty text.
constexpr std::string_view NameOf(Type type) {
    for (const auto& [value, name] : TypeNames) {
        if (value == type)
            return name;
    }
    return {};
}

}  // namespace Game::Character::Modes
