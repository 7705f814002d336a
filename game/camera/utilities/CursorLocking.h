#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/input/KeyCode.h"

namespace Game::Character::Utils {

// Keeps the desktop pointer locked to the window as the designer or the keys ask, and publishes whether it
// was locked in the last frame.
class CursorLocking : public engine::Behaviour {
    ENGINE_COMPONENT(CursorLocking)
public:
    void Awake() override;
    void Update() override;

    static void Lock();
    static void Unlock();

    // False while no such component runs.
    static bool IsLocked;

    bool LockCursor = false;
    engine::input::KeyCode LockKey = engine::input::KeyCode::None;
    engine::input::KeyCode UnlockKey = engine::input::KeyCode::Escape;

private:
    static void ResetStatics();

    static engine::Ref<CursorLocking> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Character::Utils
