#pragma once

#include <string_view>

namespace Game::GlobalComponent::Training {

// The tutorial hints of a scene. So far only the stored list of the hints already shown.
class TrainingManager {
public:
    static constexpr std::string_view CompletedTrainingsArrayName = "CompletedTrainingsArray";

    // Forgets every hint shown, so that each shows again.
    static void ClearCompletedTrainingsInfo();
};

}  // namespace Game::GlobalComponent::Training
