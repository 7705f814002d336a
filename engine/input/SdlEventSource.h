#pragma once

#include <memory>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine::input {

// The platform side of input: pumps SDL's event queue and turns what it finds into input events (keys,
// mouse, touch, game controllers, focus, pause, quit). It works only once someone (the window) has
// initialised SDL's video or events subsystem; until then it finds nothing. Touch's synthetic mouse
// events and the mouse's synthetic touch events are dropped: the input layer makes its own.
class SdlEventSource {
public:
    SdlEventSource();
    ~SdlEventSource();
    SdlEventSource(const SdlEventSource&) = delete;
    SdlEventSource& operator=(const SdlEventSource&) = delete;

    static bool Available();
    void Poll(std::vector<InputEvent>& out);
    void ApplyCursor(bool locked, bool visible);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace engine::input
