#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"

// The collectibles of the city and which of them the player has taken. So far only the storing of the
// taken flags, which the event bus triggers with the achievements.
class CollectionPickUpsManager : public engine::Behaviour {
    ENGINE_COMPONENT(CollectionPickUpsManager)

public:
    // Looked up in the scene on first use; null where there is none.
    static CollectionPickUpsManager* Instance();

    // True for a taken element, one per collectible.
    std::vector<bool> collectinBools;

    // Stores the flags under "Collections" when there are any.
    void SaveCollections() const;

    void OnDestroy() override;

private:
    static void ResetStatics();

    static engine::Ref<CollectionPickUpsManager> instance;
    static const engine::StaticResetRegistrar s_reset;
};
