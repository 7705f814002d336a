#pragma once

#include <cstdint>
#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"

namespace Game::Shop {
class GameItem;
}

namespace Game::Items {

// The item catalogue: every item under the manager's object, by identifier. So far what the player's
// body switches read of it.
class ItemsManager : public engine::Behaviour {
    ENGINE_COMPONENT(ItemsManager)

public:
    // The registered catalogue, else the one in the scene (then kept); null when there is none.
    static ItemsManager* Instance();
    // The item, or null when the scene has no catalogue or no item of that identifier.
    static engine::Ref<Shop::GameItem> GetItem(int32_t id);

    // Filled when the catalogue wakes; hashed by nothing, so the same on every run.
    std::map<int32_t, engine::Ref<Shop::GameItem>> Items;

    void Awake() override;
    void OnDestroy() override;

private:
    static void ResetStatics();

    static engine::Ref<ItemsManager> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Items
