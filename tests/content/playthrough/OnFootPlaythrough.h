#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Preferences.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerManager.h"
#include "game/npc/root/HumanoidNPC.h"
#include "tests/support/TempFolder.h"

namespace game_test {


// The game scene on a simulated clock, with the input module that plays scripts through the desktop
// mapping and the preference store in a folder of its own.
class GameSceneRun {
public:
    GameSceneRun() {
        engine::Log::SetConsoleEnabled(false);
        engine::Preferences::Open(folder.path());
        content::RegisterScenes();
        engine::SceneManager::LoadScene("Game");
        engine.RunFrames(2);
    }
    GameSceneRun(const GameSceneRun&) = delete;
    GameSceneRun& operator=(const GameSceneRun&) = delete;
    ~GameSceneRun() { engine::Preferences::Close(); }

    // The on-foot walk through the test ground (OnFoot.input beside this file).
    void PlayOnFoot() {
        std::string error;
        auto script = engine::input::InputScript::Load(PLAYTHROUGH_ON_FOOT_SCRIPT, error);
        ASSERT_TRUE(script) << error;
        input.Play(std::move(*script));
    }

    // A leg of the playthrough: a script beside this file, by its file name.
    void PlayFile(std::string_view name) {
        std::string error;
        auto script = engine::input::InputScript::Load(std::string(PLAYTHROUGH_DIR) + "/" + std::string(name), error);
        ASSERT_TRUE(script) << error;
        input.Play(std::move(*script));
    }

    void Play(std::string_view text) {
        std::string error;
        auto script = engine::input::InputScript::Parse(text, error);
        ASSERT_TRUE(script) << error;
        input.Play(std::move(*script));
    }

    // Runs frames until the simulated clock reaches `seconds`.
    void RunUntil(double seconds) {
        while (engine::Time::time() + 1e-6 < seconds) {
            engine.Step();
        }
    }

    // A copy, not a reference into the player manager: a test may outlive the manager (a reload after a death).
    static engine::Ref<Game::Character::CharacterController::Player> Body() {
        return Game::Character::CharacterController::PlayerManager::Instance().Player;
    }

    // Where the player and every NPC stand, in a stable order.
    static std::vector<engine::Vector3> Positions() {
        std::vector<engine::Vector3> positions{Body()->transform().position()};
        for (const auto& npc : engine::Object::FindObjectsOfType<Game::Enemy::HumanoidNPC>()) {
            positions.push_back(npc->transform().position());
        }
        return positions;
    }

    // The shipped assets (the camera's tuning among them), wherever the test runs from, as a player has them.
    static engine::EngineSettings Settings() {
        engine::EngineSettings settings;
        settings.dataPath = ROBO_SOURCE_DIR;
        return settings;
    }

    test_support::TempFolder folder{"playthrough"};
    engine::Engine engine{Settings()};
    engine::input::InputModule& input = engine.AddModule<engine::input::InputModule>();
};

}  // namespace game_test
