// The game scene's camera, headless: every camera mode it registers can be switched to and back.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "content/scenes/Scenes.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Vector3.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/Type.h"
#include "tests/game/core/sound/SoundFixture.h"

namespace game_test {
namespace {

using Game::Character::Modes::Type;

class GameCamera : public SoundFixture {
protected:
    GameCamera() {
        content::RegisterScenes();
        engine::SceneManager::LoadScene("Game");
        engine.RunFrames(3);
    }

    // Switches, then runs until the blend from the old mode's pose has ended; false when it has not within
    // a few seconds.
    bool SwitchAndSettle(Type type) {
        Game::Character::CameraManager& manager = Game::Character::CameraManager::Instance();
        manager.SetMode(type, false);
        for (int frame = 0; frame < 300 && manager.InTransition(); ++frame)
            engine.Step();
        return !manager.InTransition() && manager.GetCurrentCameraMode()->Type() == type;
    }
};

TEST_F(GameCamera, EveryModeItRegistersIsReachedFromEveryOtherAndTheBlendEnds) {
    constexpr std::array types{Type::ThirdPersonVehicle, Type::Fly, Type::Dead, Type::Shop, Type::None};
    for (size_t from = 0; from < types.size(); ++from) {
        for (size_t to = from + 1; to < types.size(); ++to) {
            for (const Type type : {types[from], types[to], types[from]}) {
                const std::string name(Game::Character::Modes::NameOf(type));
                EXPECT_TRUE(SwitchAndSettle(type))
                    << NameOf(types[from]) << " / " << NameOf(types[to]) << ": " << name;
                const engine::Vector3 position =
                    Game::Character::CameraManager::Instance().SceneCamera->transform().position();
                EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y) &&
                            std::isfinite(position.z))
                    << name;
            }
        }
    }
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace game_test
