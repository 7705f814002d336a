#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/progression/items/GameItemAbility.h"

namespace Game::Items {

// The super kick as a superpower: equipped, the current player body's kick works and its button may show.
class GameItemSuperKick : public GameItemAbility {
    ENGINE_COMPONENT(GameItemSuperKick)

public:
    engine::Ref<engine::GameObject> KickButton;

    void Enable() override;
    void Disable() override;

private:
    void Switch(bool on);
};

}  // namespace Game::Items
