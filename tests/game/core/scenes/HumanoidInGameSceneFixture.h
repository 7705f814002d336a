#pragma once

#include "content/scenes/Scenes.h"
#include "content/templates/Players.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "game/character/player/PlayerManager.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace game_test {

// The game scene a second and a half in, with the humanoid body for the player: the robot gets into no
// vehicle but its own car form.
class HumanoidInGameSceneFixture : public SaveStoreFixture {
protected:
    HumanoidInGameSceneFixture() {
        content::RegisterScenes();
        engine::SceneManager::LoadScene("Game");
        engine.RunFor(1.0f);
        Game::Character::CharacterController::PlayerManager::Instance().SwitchPlayer(
            engine::Templates::Get(content::kPlayerHumanoidTemplate));
        engine.RunFor(0.5f);
    }
};

}  // namespace game_test
