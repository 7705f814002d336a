#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/VirtualAxis.h"
#include "engine/input/VirtualName.h"

namespace engine::input {

// The state behind VirtualInput: named axes held by one registration each, axis values that devices
// write without holding a name, and named buttons whose held, went-down and went-up states readers see
// as latched at the start of the frame.
class VirtualRegistry {
public:
    // A refused registration (the name is held) is logged and gives a handle that writes nowhere.
    VirtualAxis RegisterAxis(std::string name);
    bool AxisExists(std::string_view name) const;
    bool IsHolder(const VirtualAxis& axis) const;
    void SetAxis(VirtualAxis& axis, float value);
    // Only the holder's handle unregisters the name.
    void RemoveAxis(VirtualAxis& axis);
    // The keyboard, the gamepad and scripts write here; they never hold a name.
    void SetDeviceAxis(std::string_view name, float value);

    void SetButtonDown(std::string_view name);
    void SetButtonUp(std::string_view name);

    // The holder's value or the devices' value for the name, whichever is larger in size; 0 when
    // neither writes it.
    float GetAxis(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    // The same reads by a name that remembers its place.
    float GetAxis(const VirtualName& name) const;
    bool GetButton(const VirtualName& name) const;
    bool GetButtonDown(const VirtualName& name) const;
    bool GetButtonUp(const VirtualName& name) const;

    // Start of a frame: what the buttons did since the last latch becomes what readers see.
    void Latch();

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    template <class V>
    using Map = std::unordered_map<std::string, V, Hash, std::equal_to<>>;

    // A name's holder (token 0: none holds it) and what the devices wrote, kept together so that a
    // read hashes the name once.
    struct Axis {
        uint64_t token = 0;
        float value = 0.0f;
        float deviceValue = 0.0f;
    };
    struct Button {
        // As written since the last latch.
        bool pressed = false;
        bool pressedSinceLatch = false;
        bool releasedSinceLatch = false;
        // As readers see it this frame.
        bool held = false;
        bool down = false;
        bool up = false;
    };

    // Entries are never removed, so a place once given keeps its name for the registry's life.
    template <class V>
    struct Named {
        std::string name;
        V state;
    };
    template <class V>
    struct Table {
        Map<uint32_t> places;
        std::vector<Named<V>> entries;

        V* Find(std::string_view name);
        const V* Find(std::string_view name) const;
        // Remembers the place in `place` when the name is there.
        const V* Find(const std::string& name, uint32_t& place) const;
        V& FindOrAdd(std::string_view name, const V& initial);
    };

    const Button* FindButton(std::string_view name) const;
    static float ReadAxis(const Axis* axis);

    Table<Axis> m_axes;
    Table<Button> m_buttons;
    uint64_t m_nextToken = 1;
};

}  // namespace engine::input
