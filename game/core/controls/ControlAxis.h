#pragma once

#include <string>

#include "engine/input/VirtualAxis.h"
#include "engine/input/VirtualInput.h"

namespace Game::GlobalComponent {

// The virtual axis an on-screen control holds while it is switched on. A copy of a control starts
// without one: the registration belongs to the control that made it, and a clone registers its own
// when it is switched on.
class ControlAxis {
public:
    ControlAxis() = default;
    ControlAxis(const ControlAxis& /*other*/) {}
    ControlAxis& operator=(const ControlAxis& other) {
        if (this != &other)
            Remove();
        return *this;
    }

    // A name another control holds is refused (and logged); the axis then writes nowhere.
    void Register(std::string name) {
        Remove();
        m_axis = engine::input::VirtualInput::RegisterAxis(std::move(name));
        m_held = true;
    }
    void Update(float value) {
        if (m_held)
            m_axis.Update(value);
    }
    void Remove() {
        if (!m_held)
            return;
        m_axis.Remove();
        m_axis = {};
        m_held = false;
    }
    bool held() const { return m_held; }

private:
    engine::input::VirtualAxis m_axis;
    bool m_held = false;
};

}  // namespace Game::GlobalComponent
