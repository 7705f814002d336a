#include "game/core/scenes/LoadSceneController.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/scenes/AsyncSceneLoader.h"
#include "game/core/save/BaseProfile.h"
#include "game/core/scenes/MApplication.h"

namespace {
// A direct load stops the main thread this long before it replaces the scene, so the last frame (the
// loading panel, say) stays on screen while the click's sound plays out.
constexpr float kDirectLoadPause = 0.5f;
}  // namespace

LoadSceneController::LoadSceneController() {
    RegisterOperation("LoadScene", &LoadSceneController::LoadScene);
}

void LoadSceneController::Load() {
    Invoke("LoadScene", Delay);
}

void LoadSceneController::LoadTraining() {
    BaseProfile::StoreValue(true, "NotFirstStarting");
    Load();
}

void LoadSceneController::LoadScene() {
    const std::string sceneName(Constants::NameOf(SceneToLoad));
    if (Loader) {
        Loader->LoadScene(sceneName);
        return;
    }
    engine::Time::BlockMainThread(kDirectLoadPause);
    if (MenuState != Constants::MenuState::None)
        MApplication::SetMenuState(MenuState);
    engine::SceneManager::LoadScene(sceneName);
}
