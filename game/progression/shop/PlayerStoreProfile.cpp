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
    // What is in memory stands for what is stored: the new game must not equip the old one's loadout.
    CurrentLoadout = Loadout{};
}

namespace {

template <size_t N>
std::string Ids(const std::array<int32_t, N>& slots) {
    std::string text;
    for (size_t i = 0; i < N; ++i) {
        if (i > 0)
            text += ';';
        text += std::to_string(slots[i]);
    }
    return text;
}

}  // namespace

void PlayerStoreProfile::SaveLoadout() {
    std::string text;
    for (const auto& [key, id] : CurrentLoadout.Weapons) {
        if (!text.empty())
            text += ',';
        text += key + ':' + std::to_string(id);
    }
    if (!text.empty())
        text += ',';
    text += "ActiveSuperpowers:" + Ids(CurrentLoadout.ActiveSuperpowers);
    text += ",PasiveSuperpowers:" + Ids(CurrentLoadout.PasiveSuperpowers);
    BaseProfile::StoreValue(text, loadoutSavingKey);
}

}  // namespace Game::Shop
