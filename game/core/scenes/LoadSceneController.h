#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/core/scenes/Constants.h"

class AsyncSceneLoader;

// Loads a scene a while after it is asked to: through the asynchronous loader when one is set, otherwise
// directly, handing its menu state to the next menu.
class LoadSceneController : public engine::Behaviour {
    ENGINE_COMPONENT(LoadSceneController)

public:
    LoadSceneController();

    Constants::Scenes SceneToLoad = Constants::Scenes::Menu;
    // Handed to the next scene by a direct load only.
    Constants::MenuState MenuState = Constants::MenuState::None;
    engine::Ref<AsyncSceneLoader> Loader;
    // Seconds of scaled game time between the request and the load.
    float Delay = 0.0f;

    void Load();
    // Marks the first start as past, then loads like Load.
    void LoadTraining();

private:
    void LoadScene();
};
