#include "game/progression/shop/PlayerStoreProfile.h"

#include <string>

#include "game/core/save/BaseProfile.h"

namespace Game::Shop {

Loadout PlayerStoreProfile::CurrentLoadout;
const engine::StaticResetRegistrar PlayerStoreProfile::s_reset{&PlayerStoreProfile::ResetStatics};

// A fresh process starts with an empty loadout; so does each test that resets the statics.
void PlayerStoreProfile::ResetStatics() {
    CurrentLoadout = Loadout{};
}

void PlayerStoreProfile::ClearLoadout() {
    BaseProfile::ClearValue(loadoutSavingKey);
}

void PlayerStoreProfile::SaveLoadout() {
    std::string text;
    for (const auto& [key, id] : CurrentLoadout.Weapons) {
        if (!text.empty())
            text += ',';
        text += key + ':' + std::to_string(id);
    }
    BaseProfile::StoreValue(text, loadoutSavingKey);
}

}  // namespace Game::Shop
