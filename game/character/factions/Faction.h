#pragma once

#include <cstdint>

// The side a body is on. The values are stored with the player's standings.
enum class Faction : int32_t {
    NoneFaction = 0,
    Player = 1,
    Civilian = 2,
    Gang = 3,
    Police = 4,
    Military = 5,
    Rednecks = 6,
    Mafia = 7,
    Yakuza = 8,
    Transformer = 9,
    Bot = 10,
};
