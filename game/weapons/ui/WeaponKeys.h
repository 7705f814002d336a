#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Game::Character::CharacterController {
class Player;
}

namespace Game::Weapons {

class UIWeaponHelper;

// The keys of the weapon buttons: a named virtual button per slot button and one for the reload, each
// doing what its button does, whether the weapon panel is open or not. A slot key works only while its
// button can be clicked (an empty slot's cannot); the reload key only while the HUD would show the reload
// button.
class WeaponKeys : public engine::Behaviour {
    ENGINE_COMPONENT(WeaponKeys)

public:
    struct SlotKey {
        std::string ButtonName;
        engine::Ref<UIWeaponHelper> Button;
    };

    std::vector<SlotKey> Slots;
    std::string ReloadButtonName = "Reload";

    // The body is active and on its feet on the ground, not swimming or walking to a car, and holds a ranged
    // weapon that is not reloading, has room in its cartridge and stock to fill it (or endless ammunition).
    static bool CanReload(Character::CharacterController::Player& body);

    void Update() override;

private:
    static void Reload();
};

}  // namespace Game::Weapons
