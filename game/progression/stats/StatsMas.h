#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/progression/stats/StatsList.h"

namespace Game::Character::Stats {

// One row of a body's stat table: the stat's value at each upgrade level.
class StatsMas {
public:
    // A label for the designers.
    std::string name;
    StatsList stat = StatsList::none;
    // At upgrade levels 0 to 5.
    std::vector<float> values = std::vector<float>(6, 0.0f);
    // The upgrade level, loaded from the save store.
    int32_t SpentPoints = 0;

    // The value at the upgrade level. A level outside the row (a damaged store, a shortened row) reads the
    // nearest level there is; an empty row reads 0.
    float ActualValue() const;
};

}  // namespace Game::Character::Stats
