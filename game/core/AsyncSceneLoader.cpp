#include "game/core/AsyncSceneLoader.h"

#include <utility>

#include "engine/core/SceneManager.h"

namespace {
// The spinner starts turning this long after the load is asked for, then turns a step at a time.
constexpr float kSpinnerDelay = 0.5f;
constexpr float kSpinnerInterval = 0.1f;
constexpr float kSpinnerStep = 5.0f;
// The background load begins this long after it is asked for.
constexpr float kLoadDelay = 0.5f;
}  // namespace

AsyncSceneLoader::AsyncSceneLoader() {
    RegisterOperation("RotateSpinner", &AsyncSceneLoader::RotateSpinner);
}

void AsyncSceneLoader::LoadScene(std::string scene) {
    loading = true;
    InvokeRepeating("RotateSpinner", kSpinnerDelay, kSpinnerInterval);
    StartRoutine(LoadInBackground(std::move(scene)));
}

engine::Routine AsyncSceneLoader::LoadInBackground(std::string scene) {
    co_await engine::WaitForSeconds(kLoadDelay);
    const auto operation = engine::SceneManager::LoadSceneAsync(scene);
    while (!operation->isDone()) {
        progress = operation->progress();
        co_await engine::NextFrame{};
    }
    loading = false;
}

void AsyncSceneLoader::RotateSpinner() {
    angle -= kSpinnerStep;
}
