/*
 * Keeps one shared reference to the training controller: Awake sets it, and Instance searches the
 * scene only while it is empty. The latest Awake wins, so OnDestroy clears it only when it still
 * points at the dying object.
 */
#include "game/modes/training/TrainingFlowManager.h"

#include "engine/core/GameObject.h"

namespace Game::GlobalComponent::Training {

engine::Ref<TrainingFlowManager> TrainingFlowManager::instance;
const engine::StaticResetRegistrar TrainingFlowManager::s_reset{&TrainingFlowManager::ResetStatics};

void TrainingFlowManager::ResetStatics() {
    instance = nullptr;
}

TrainingFlowManager* TrainingFlowManager::Instance() {
    if (!instance)
        instance = engine::Object::FindObjectOfType<TrainingFlowManager>();
    return instance ? &*instance : nullptr;
}

void TrainingFlowManager::Awake() {
    instance = engine::Ref<TrainingFlowManager>(this);
}

void TrainingFlowManager::OnDestroy() {
    if (instance == engine::Ref<TrainingFlowManager>(this))
        instance = nullptr;
}

}  // namespace Game::GlobalComponent::Training
