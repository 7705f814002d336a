/*
 * Keeps axes and buttons in two tables, each a map from name to index plus a vector of entries; an
 * index stays right when the vector grows, a pointer to a state does not. Axis writes by handle
 * must pass a token check, device writes go to a field of their own, and a read picks between the
 * two. Button writes gather in the pressed fields until Latch copies them to the fields that
 * readers see, so Latch has to run each frame before the reads.
 */
#include "engine/input/VirtualRegistry.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine::input {

template <class V>
V* VirtualRegistry::Table<V>::Find(std::string_view name) {
    // The map's hash and comparison accept a string_view, so no temporary string is built. The
    // returned pointer holds only until a new name is added, as the vector may then move its
    // entries.
    const auto it = places.find(name);
    return it == places.end() ? nullptr : &entries[it->second].state;
}

template <class V>
const V* VirtualRegistry::Table<V>::Find(std::string_view name) const {
    const auto it = places.find(name);
    return it == places.end() ? nullptr : &entries[it->second].state;
}

template <class V>
const V* VirtualRegistry::Table<V>::Find(const std::string& name, uint32_t& place) const {
    // A remembered place counts only if the same name is kept there, so place 3 learned from
    // another registry is used only when entry 3 here matches. The starting value kUnknown fails
    // the size test and goes on to the hash lookup.
    if (place < entries.size() && entries[place].name == name) {
        return &entries[place].state;
    }
    const auto it = places.find(name);
    if (it == places.end()) {
        // The place stays as it was, so a name that nobody has added yet is hashed on each read
        // until it exists.
        return nullptr;
    }
    place = it->second;
    return &entries[place].state;
}

template <class V>
V& VirtualRegistry::Table<V>::FindOrAdd(std::string_view name, const V& initial) {
    if (V* found = Find(name)) {
        return *found;
    }
    // The initial state is used only for a new name. The index is taken after the push, so the
    // first name gets place 0.
    entries.push_back({std::string(name), initial});
    places.emplace(entries.back().name, static_cast<uint32_t>(entries.size() - 1));
    return entries.back().state;
}

VirtualAxis VirtualRegistry::RegisterAxis(std::string name) {
    Axis* axis = m_axes.Find(name);
    // An entry with token 0 is free: only devices wrote it, or its holder let go. It is reused
    // below and keeps its device value.
    if (axis != nullptr && axis->token != 0) {
        Log::Warning("Virtual axis \"" + name + "\" is held already; this registration writes nowhere.");
        return VirtualAxis(std::move(name), 0);
    }
    if (axis == nullptr) {
        axis = &m_axes.FindOrAdd(name, Axis{});
    }
    // Tokens count up, so copies of an old handle stop matching. If the first holder has 1 and
    // lets go, the next registration gets 2, and a copy still carrying 1 writes nowhere.
    const uint64_t token = m_nextToken++;
    axis->token = token;
    axis->value = 0.0f;
    return VirtualAxis(std::move(name), token);
}

bool VirtualRegistry::AxisExists(std::string_view name) const {
    const Axis* axis = m_axes.Find(name);
    return axis != nullptr && axis->token != 0;
}

bool VirtualRegistry::IsHolder(const VirtualAxis& axis) const {
    const Axis* entry = m_axes.Find(axis.m_name);
    // Token 0 must be ruled out, since a refused handle would otherwise match an entry that nobody
    // holds.
    return axis.m_token != 0 && entry != nullptr && entry->token == axis.m_token;
}

void VirtualRegistry::SetAxis(VirtualAxis& axis, float value) {
    axis.m_value = value;
    Axis* entry = m_axes.Find(axis.m_name);
    if (axis.m_token != 0 && entry != nullptr && entry->token == axis.m_token) {
        entry->value = value;
    }
}

void VirtualRegistry::RemoveAxis(VirtualAxis& axis) {
    if (IsHolder(axis)) {
        // The devices' value stays: only the holder lets go.
        Axis& entry = *m_axes.Find(axis.m_name);
        entry.token = 0;
        entry.value = 0.0f;
    }
    // Removing the handle again now does nothing, and later writes through it change only its own
    // value.
    axis.m_token = 0;
}

void VirtualRegistry::SetDeviceAxis(std::string_view name, float value) {
    // A new entry starts with token 0, so the name can be read while AxisExists stays false and a
    // registration can still take it.
    m_axes.FindOrAdd(name, Axis{}).deviceValue = value;
}

void VirtualRegistry::SetButtonDown(std::string_view name) {
    Button& button = m_buttons.FindOrAdd(name, Button{});
    // Only the change from up to down counts, so repeated calls during a hold do not report a new
    // press each frame.
    if (!button.pressed) {
        button.pressed = true;
        button.pressedSinceLatch = true;
    }
}

void VirtualRegistry::SetButtonUp(std::string_view name) {
    Button* button = m_buttons.Find(name);
    // A release without a press is dropped and adds no entry.
    if (button == nullptr || !button->pressed) {
        return;
    }
    button->pressed = false;
    button->releasedSinceLatch = true;
}

float VirtualRegistry::ReadAxis(const Axis* axis) {
    if (axis == nullptr) {
        return 0.0f;
    }
    const float heldValue = axis->token != 0 ? axis->value : 0.0f;
    const float deviceValue = axis->deviceValue;
    // The sign is kept, and a tie goes to the holder: device -1 against holder 0.5 gives -1, but
    // against holder 1 it gives 1.
    return std::fabs(deviceValue) > std::fabs(heldValue) ? deviceValue : heldValue;
}

float VirtualRegistry::GetAxis(std::string_view name) const { return ReadAxis(m_axes.Find(name)); }

float VirtualRegistry::GetAxis(const VirtualName& name) const {
    return ReadAxis(m_axes.Find(name.m_text, name.m_axis));
}

const VirtualRegistry::Button* VirtualRegistry::FindButton(std::string_view name) const {
    return m_buttons.Find(name);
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

bool VirtualRegistry::GetButton(const VirtualName& name) const {
    const Button* button = m_buttons.Find(name.m_text, name.m_button);
    return button != nullptr && button->held;
}

bool VirtualRegistry::GetButtonDown(const VirtualName& name) const {
    const Button* button = m_buttons.Find(name.m_text, name.m_button);
    return button != nullptr && button->down;
}

bool VirtualRegistry::GetButtonUp(const VirtualName& name) const {
    const Button* button = m_buttons.Find(name.m_text, name.m_button);
    return button != nullptr && button->up;
}

void VirtualRegistry::Latch() {
    for (auto& [name, button] : m_buttons.entries) {
        // A press and release since the last latch leave pressed false with both flags set, so
        // readers see held false, down true and up true for this frame. Clearing the flags ends
        // both at the next latch; pressed is not cleared, so a button that stays down stays held.
        button.held = button.pressed;
        button.down = button.pressedSinceLatch;
        button.up = button.releasedSinceLatch;
        button.pressedSinceLatch = false;
        button.releasedSinceLatch = false;
    }
}

}  // namespace engine::input
