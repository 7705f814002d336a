/*
 * Reads a row's value at its upgrade level; with six values, a SpentPoints of 9 reads the sixth.
 */
#include "game/progression/stats/StatsMas.h"

#include <algorithm>

namespace Game::Character::Stats {

float StatsMas::ActualValue() const {
    if (values.empty())
        return 0.0f;
    const int32_t last = static_cast<int32_t>(values.size()) - 1;
    return values[static_cast<size_t>(std::clamp(SpentPoints, 0, last))];
}

}  // namespace Game::Character::Stats
