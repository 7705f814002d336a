/*
 * Gives each vehicle model a fixed number and pairs it with its text name, so that code can go
 * from value to name or back by searching one table. The enum and the table hold the same 33
 * entries, 0 to 32, in the same order, so an entry's index equals its value: Taxi is 23 and stands
 * at index 23. A new model needs a line in both.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Game::Vehicle {

// The vehicle models; shown and stored by value name.
enum class VehicleList : int32_t {
    None = 0,
    F80Guard = 1,
    Pregunta = 2,
    Alpine = 3,
    SteelSnake = 4,
    ZBird = 5,
    Arancione = 6,
    SkyRay = 7,
    Cervo = 8,
    Bike = 9,
    MamasCar = 10,
    Jeep = 11,
    Van = 12,
    Universal = 13,
    Ambulance = 14,
    Police = 15,
    Helicopter = 16,
    MotoCrosser = 17,
    ShadowFighter = 18,
    RateSpacer = 19,
    Avalanche = 20,
    Longcarr = 21,
    Hammster = 22,
    Taxi = 23,
    Bigfoot = 24,
    Spider = 25,
    Steam = 26,
    Skull = 27,
    NimbusOver9K = 28,
    HoneyBadger = 29,
    FireTruck = 30,
    MuscleCar = 31,
    Wagon = 32,
};

// The size is written by hand. A size of 34 without a new pair would leave a last slot of None
// with an empty name, and more pairs than the size would not compile. Changing a text here breaks
// the match with names already stored.
inline constexpr std::array<std::pair<VehicleList, std::string_view>, 33> VehicleListNames{{
    {VehicleList::None, "None"},
    {VehicleList::F80Guard, "F80Guard"},
    {VehicleList::Pregunta, "Pregunta"},
    {VehicleList::Alpine, "Alpine"},
    {VehicleList::SteelSnake, "SteelSnake"},
    {VehicleList::ZBird, "ZBird"},
    {VehicleList::Arancione, "Arancione"},
    {VehicleList::SkyRay, "SkyRay"},
    {VehicleList::Cervo, "Cervo"},
    {VehicleList::Bike, "Bike"},
    {VehicleList::MamasCar, "MamasCar"},
    {VehicleList::Jeep, "Jeep"},
    {VehicleList::Van, "Van"},
    {VehicleList::Universal, "Universal"},
    {VehicleList::Ambulance, "Ambulance"},
    {VehicleList::Police, "Police"},
    {VehicleList::Helicopter, "Helicopter"},
    {VehicleList::MotoCrosser, "MotoCrosser"},
    {VehicleList::ShadowFighter, "ShadowFighter"},
    {VehicleList::RateSpacer, "RateSpacer"},
    {VehicleList::Avalanche, "Avalanche"},
    {VehicleList::Longcarr, "Longcarr"},
    {VehicleList::Hammster, "Hammster"},
    {VehicleList::Taxi, "Taxi"},
    {VehicleList::Bigfoot, "Bigfoot"},
    {VehicleList::Spider, "Spider"},
    {VehicleList::Steam, "Steam"},
    {VehicleList::Skull, "Skull"},
    {VehicleList::NimbusOver9K, "NimbusOver9K"},
    {VehicleList::HoneyBadger, "HoneyBadger"},
    {VehicleList::FireTruck, "FireTruck"},
    {VehicleList::MuscleCar, "MuscleCar"},
    {VehicleList::Wagon, "Wagon"},
}};

}  // namespace Game::Vehicle
