#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"

namespace Game::Character::Utils {

// Keeps the desktop pointer locked to the window as the designer or the keys ask, and publishes whether it
// was locked in the last frame. While the game is paused (time scale 0) the pointer is free for the
// panels that pause it, and it is locked again when the game resumes; a component that goes away (with
// its scene) lets the pointer go. While it runs, the mouse's buttons reach the game's controls only from
// presses made with the pointer locked: the click that locks it, and clicks on the panels, are not play.
class CursorLocking : public engine::Behaviour {
    ENGINE_COMPONENT(CursorLocking)
public:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    static void Lock();
    static void Unlock();

    // False while no such component runs.
    static bool IsLocked;

    bool LockCursor = false;
    engine::input::KeyCode LockKey = engine::input::KeyCode::None;
    engine::input::KeyCode UnlockKey = engine::input::KeyCode::Escape;
    // A left click on the game view, on no button or other control of the screen, locks the pointer.
    bool LockOnClick = false;

private:
    static void ResetStatics();
    // Whether the top-most element of the screen at `position` is a control that a free pointer clicks.
    static bool OnScreenControlAt(const engine::Vector2& position);

    static engine::Ref<CursorLocking> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Character::Utils
