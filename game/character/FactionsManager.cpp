/*
 * Clears both stored arrays together, because their elements pair up by index.
 */
#include "game/character/FactionsManager.h"

#include "game/core/BaseProfile.h"

void FactionsManager::ClearPlayerRelations() {
    BaseProfile::ClearArray(PlayerRelationsFactionsArrayName);
    BaseProfile::ClearArray(PlayerRelationsValuesArrayName);
}
