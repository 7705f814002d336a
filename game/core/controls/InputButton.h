#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"

namespace Game::GlobalComponent {

// Clicks its on-screen button when the named virtual button goes down, so a key or a pad of the
// desktop mapping works the button too.
class InputButton : public engine::Behaviour {
    ENGINE_COMPONENT(InputButton)

public:
    InputButton() = default;
    InputButton(const InputButton& other) = default;

    std::string InputButtonName;

    void Update() override;

private:
    engine::Ref<engine::ui::Button> button;
};

}  // namespace Game::GlobalComponent
