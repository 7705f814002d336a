#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/progression/items/GameItemSkin.h"
#include "game/progression/shop/GameItem.h"

namespace Game::Items {

// The item of a superpower: equipped into an active or a passive slot, it switches its feature on, and
// off again when it leaves the slot.
class GameItemAbility : public Shop::GameItem {
    ENGINE_COMPONENT(GameItemAbility)

public:
    // Worn while the ability is equipped.
    std::vector<engine::Ref<GameItemSkin>> RelatedSkins;
    // An active superpower; else a passive one.
    bool IsActive = false;

    virtual void Enable() {}
    virtual void Disable() {}
};

}  // namespace Game::Items
