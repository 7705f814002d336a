#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

// Loads a scene in the background, replacing the current one, and shows the load's progress meanwhile.
class AsyncSceneLoader : public engine::Behaviour {
    ENGINE_COMPONENT(AsyncSceneLoader)

public:
    AsyncSceneLoader();

    // From 0 to 1, the load's progress.
    float progress = 0.0f;
    bool loading = false;
    // The spinner's turn, in degrees.
    float angle = 0.0f;

    void LoadScene(std::string scene);

private:
    engine::Routine LoadInBackground(std::string scene);
    void RotateSpinner();
};
