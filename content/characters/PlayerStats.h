#pragma once

#include <vector>

#include "game/progression/stats/StatsMas.h"

namespace content {

// The player's forms, whose bodies each carry a stat table of their own.
enum class PlayerForm { Robot, Car };

// The stat table of a form: each upgradable stat that the game reads, with its value at upgrade levels 0
// to 5. The stored upgrade levels are shared by the forms; the values differ where a form is meant to.
std::vector<Game::Character::Stats::StatsMas> PlayerStatRows(PlayerForm form);

}  // namespace content
