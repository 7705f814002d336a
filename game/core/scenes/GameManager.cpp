/*
 * Keeps one registered manager, claimed by the first Awake or found by a search when Instance is
 * called with none registered; a static reset clears it together with the debug switch.
 */
#include "game/core/scenes/GameManager.h"

#include "engine/core/Object.h"

namespace Game::Managers {

bool GameManager::ShowDebugs = false;
engine::Ref<GameManager> GameManager::s_instance;
const engine::StaticResetRegistrar GameManager::s_reset{&GameManager::ResetStatics};

void GameManager::ResetStatics() {
    ShowDebugs = false;
    s_instance = nullptr;
}

GameManager* GameManager::Instance() {
    if (!s_instance)
        s_instance = engine::Object::FindObjectOfType<GameManager>();
    return s_instance.Get();
}

void GameManager::Awake() {
    if (!s_instance)
        s_instance = engine::Ref<GameManager>(this);
}

}  // namespace Game::Managers
