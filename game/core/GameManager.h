#pragma once

namespace Game::Managers {

// The game's managers' common switches. So far only the global debug switch.
class GameManager {
public:
    // Gates the diagnostic output of every class, together with each class's own switch. Off.
    static bool ShowDebugs;
};

}  // namespace Game::Managers
