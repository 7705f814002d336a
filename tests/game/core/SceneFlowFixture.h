#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/game/core/SaveStoreFixture.h"

namespace game_test {

// An engine with a save store and three bare scenes by the game's names, the first of them loaded.
class SceneFlowFixture : public SaveStoreFixture {
protected:
    SceneFlowFixture() {
        engine::Log::SetConsoleEnabled(false);
        engine::Log::AddSink(log);
        for (const char* name : {"Menu", "Game", "TrainingRoom"}) {
            engine::SceneManager::RegisterScene(
                name, [name](engine::Scene&) { engine::GameObject::Create(std::string(name) + " root"); });
        }
        engine::SceneManager::LoadScene("Menu");
        engine.Step();
    }
    ~SceneFlowFixture() override { engine::Log::RemoveSink(log); }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
};

}  // namespace game_test
