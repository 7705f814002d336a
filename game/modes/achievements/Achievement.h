#pragma once

#include <cstdint>

// An achievement of the game. Only its stored progress record is here so far.
class Achievement {
public:
    // The progress of one achievement as it is stored, whole, under the achievement's name.
    struct SaveLoadAchievmentStruct {
        SaveLoadAchievmentStruct() = default;
        SaveLoadAchievmentStruct(bool isDone, int32_t achiveCounter, int32_t achiveTarget)
            : isDone(isDone), achiveCounter(achiveCounter), achiveTarget(achiveTarget) {}

        bool isDone = false;
        int32_t achiveCounter = 0;
        int32_t achiveTarget = 0;
    };
};
