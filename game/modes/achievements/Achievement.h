#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "game/modes/events/EventDefaults.h"

// A long-term goal that survives new games. Achievements sit under the event bus's object, which
// initialises, loads and saves them and hands its events to those not yet done. The base ignores every
// event; the kinds count the ones they need.
class Achievement : public engine::Behaviour, public EventDefaults {
    ENGINE_COMPONENT(Achievement)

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

    Achievement() = default;
    Achievement(const Achievement&) = default;

    // Shown, and the key the progress is stored under.
    std::string achievementName = "NoNameAchievment";
    std::string achievementDiscription = "NoNameAchievment";
    SaveLoadAchievmentStruct achiveParams;

    // Not done, nothing counted, no target.
    virtual void Init();
    // Stores the progress under the achievement's name.
    virtual void SaveAchiev();
    // Reads the stored progress (the current one when none is stored); a failed read starts over.
    virtual void LoadAchiev();
};
