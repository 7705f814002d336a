/*
 * Drops the stored list of completed trainings by clearing its array in the profile.
 */
#include "game/modes/TrainingManager.h"

#include "game/core/save/BaseProfile.h"

namespace Game::GlobalComponent::Training {

void TrainingManager::ClearCompletedTrainingsInfo() {
    BaseProfile::ClearArray(CompletedTrainingsArrayName);
}

}  // namespace Game::GlobalComponent::Training
