#include "engine/input/VirtualRegistry.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine::input {

VirtualAxis VirtualRegistry::RegisterAxis(std::string name) {
    auto it = m_axes.find(name);
    if (it != m_axes.end() && it->second.token != 0) {
        Log::Warning("Virtual axis \"" + name + "\" is held already; this registration writes nowhere.");
        return VirtualAxis(std::move(name), 0);
    }
    if (it == m_axes.end()) {
        it = m_axes.emplace(name, Axis{}).first;
    }
    const uint64_t token = m_nextToken++;
    it->second.token = token;
    it->second.value = 0.0f;
    return VirtualAxis(std::move(name), token);
}

bool VirtualRegistry::AxisExists(std::string_view name) const {
    const auto it = m_axes.find(name);
    return it != m_axes.end() && it->second.token != 0;
}

bool VirtualRegistry::IsHolder(const VirtualAxis& axis) const {
    const auto it = m_axes.find(axis.m_name);
    return axis.m_token != 0 && it != m_axes.end() && it->second.token == axis.m_token;
}

void VirtualRegistry::SetAxis(VirtualAxis& axis, float value) {
    axis.m_value = value;
    const auto it = m_axes.find(axis.m_name);
    if (axis.m_token != 0 && it != m_axes.end() && it->second.token == axis.m_token) {
        it->second.value = value;
    }
}

void VirtualRegistry::RemoveAxis(VirtualAxis& axis) {
    if (IsHolder(axis)) {
        // The devices' value stays: only the holder lets go.
        Axis& entry = m_axes.find(axis.m_name)->second;
        entry.token = 0;
        entry.value = 0.0f;
    }
    axis.m_token = 0;
}

void VirtualRegistry::SetDeviceAxis(std::string_view name, float value) {
    const auto it = m_axes.find(name);
    if (it != m_axes.end()) {
        it->second.deviceValue = value;
    } else {
        m_axes.emplace(std::string(name), Axis{0, 0.0f, value});
    }
}

void VirtualRegistry::SetButtonDown(std::string_view name) {
    auto it = m_buttons.find(name);
    if (it == m_buttons.end()) {
        it = m_buttons.emplace(std::string(name), Button{}).first;
    }
    Button& button = it->second;
    if (!button.pressed) {
        button.pressed = true;
        button.pressedSinceLatch = true;
    }
}

void VirtualRegistry::SetButtonUp(std::string_view name) {
    const auto it = m_buttons.find(name);
    if (it == m_buttons.end() || !it->second.pressed) {
        return;
    }
    it->second.pressed = false;
    it->second.releasedSinceLatch = true;
}

float VirtualRegistry::GetAxis(std::string_view name) const {
    const auto it = m_axes.find(name);
    if (it == m_axes.end()) {
        return 0.0f;
    }
    const float heldValue = it->second.token != 0 ? it->second.value : 0.0f;
    const float deviceValue = it->second.deviceValue;
    return std::fabs(deviceValue) > std::fabs(heldValue) ? deviceValue : heldValue;
}

const VirtualRegistry::Button* VirtualRegistry::FindButton(std::string_view name) const {
    const auto it = m_buttons.find(name);
    return it == m_buttons.end() ? nullptr : &it->second;
}

bool VirtualRegistry::GetButton(std::string_view name) const {
    const Button* button = FindButton(name);
    return button != nullptr && button->held;
}

bool VirtualRegistry::GetButtonDown(std::string_view name) const {
    const Button* button = FindButton(name);
    return button != nullptr && button->down;
}

bool VirtualRegistry::GetButtonUp(std::string_view name) const {
    const Button* button = FindButton(name);
    return button != nullptr && button->up;
}

void VirtualRegistry::Latch() {
    for (auto& [name, button] : m_buttons) {
        button.held = button.pressed;
        button.down = button.pressedSinceLatch;
        button.up = button.releasedSinceLatch;
        button.pressedSinceLatch = false;
        button.releasedSinceLatch = false;
    }
}

}  // namespace engine::input
