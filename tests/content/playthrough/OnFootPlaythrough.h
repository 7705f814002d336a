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

// The walk a player makes on foot through the test ground, with the desktop keys. Each key is held for
// at least a few frames, since the body reads the controls in the physics step. The steps, by time:
// walk forward from the start point, crouch on the spot, sprint, jump while sprinting and land, turn
// the camera while standing, then walk into the deep pool, where the robot sinks and drowns.
inline constexpr std::string_view kOnFootScript = R"(# walk
time 0.5
key down W
time 2.5
key up W
# crouch
time 2.6
key down C
time 3.6
key up C
# sprint, and jump while sprinting
time 4
key down W
key down LeftShift
time 5.5
key down Space
time 5.6
key up Space
key up LeftShift
time 6.5
key up W
# turn the camera, then walk into the pool
time 8.5
key down RightArrow
time 9.5
key up RightArrow
time 10
key down W
time 32
key up W
)";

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

    static const engine::Ref<Game::Character::CharacterController::Player>& Body() {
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

    test_support::TempFolder folder{"playthrough"};
    engine::Engine engine;
    engine::input::InputModule& input = engine.AddModule<engine::input::InputModule>();
};

}  // namespace game_test
