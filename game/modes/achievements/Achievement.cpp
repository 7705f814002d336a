/*
 * Keeps an achievement's progress in the profile, with its name as the key.
 */
#include "game/modes/achievements/Achievement.h"

#include <exception>

#include "game/core/save/BaseProfile.h"

void Achievement::Init() {
    achiveParams = SaveLoadAchievmentStruct(false, 0, 0);
}

void Achievement::SaveAchiev() {
    BaseProfile::StoreValue(achiveParams, achievementName);
}

void Achievement::LoadAchiev() {
    try {
        achiveParams = BaseProfile::ResolveValue<SaveLoadAchievmentStruct>(achievementName, achiveParams);
    } catch (const std::exception&) {
        Init();
        // Replaces the unreadable record, so the next load finds the fresh state.
        SaveAchiev();
    }
}
