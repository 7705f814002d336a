#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace game_test {

// An engine with a save store and three scenes by the game's names, the first of them loaded. Each holds
// one root object; the menu also holds what `menuContent` makes.
class SceneFlowFixture : public SaveStoreFixture {
protected:
    SceneFlowFixture() {
        engine::Log::SetConsoleEnabled(false);
        engine::Log::AddSink(log);
        for (const char* name : {"Menu", "Game", "TrainingRoom"}) {
            engine::SceneManager::RegisterScene(name, [this, name](engine::Scene&) {
                engine::GameObject::Create(std::string(name) + " root");
                if (menuContent && std::string_view(name) == "Menu")
                    menuContent();
            });
        }
        engine::SceneManager::LoadScene("Menu");
        engine.Step();
    }
    ~SceneFlowFixture() override { engine::Log::RemoveSink(log); }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    std::function<void()> menuContent;
    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
};

}  // namespace game_test
