#pragma once

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine::input {

class RawInput;
class VirtualRegistry;

// Lets the game be played with keyboard and mouse or a gamepad: every frame it writes the virtual axes
// and buttons that the on-screen controls write, from a table the player can edit (a JSON file):
//
//   { "deadZone": 0.2,
//     "axes":    { "Horizontal": ["D", "-A", "PadLeftX"], "MapZoom": ["-Mouse ScrollWheel*100"] },
//     "buttons": { "Jump": ["Space", "PadA"], "Fire": ["F", "PadRightTrigger"] } }
//
// An input is a key name (KeyCode, "Mouse0" for the first mouse button), "Pad" and a gamepad button or
// axis name, or one of the mouse axes "Mouse X", "Mouse Y", "Mouse ScrollWheel"; a leading "-" negates
// it and a trailing "*factor" scales it. An axis reads its input of the largest size (keys and buttons
// count 1 when held); a button is held while any of its inputs reads above one half. A name the file
// gives takes the file's inputs (an empty list unbinds it); a name it leaves out keeps its default; a name
// given twice keeps its last list. A file nested deeper than a mapping can be is refused.
//
// Where the game locks the pointer to play, a free pointer's clicks belong to the screen: then a mouse
// button feeds the mapping only while the pointer is locked, and only from a press made while it was (the
// click that locks the pointer is not a shot, and a button held as the pointer goes free lets go).
class DesktopMapping {
public:
    struct Source {
        enum class Kind { Key, PadButton, PadAxis, MouseAxis };
        Kind kind = Kind::Key;
        int code = 0;
        std::string mouseAxis;
        float scale = 1.0f;
        // As written in the file.
        std::string text;
    };
    struct Binding {
        std::string name;
        std::vector<Source> sources;
    };

    // The built-in table, also what a new player's file starts with.
    static DesktopMapping Default();
    static std::string_view DefaultText();
    // The table of a mapping file; nothing, with the reason in `error`, when the text is not one.
    static std::optional<DesktopMapping> Parse(std::string_view json, std::string& error);
    // Far past any table of bindings a player writes.
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;

    // Reads the player's file at `path`; writes the default table there first when there is none. A file
    // that cannot be read, is no regular file or is past kMaxFileBytes is logged, left as it is, and the
    // default table is used.
    static DesktopMapping LoadOrCreate(const std::string& path);
    std::string ToJson() const;

    // One frame: axes are written only when their value changes, so a script's values stand until a
    // key or stick moves them; buttons are pressed and released on their edges.
    void Apply(const RawInput& raw, VirtualRegistry& registry);

    // Gamepad stick and trigger values within this are read as rest; the rest of the range is rescaled.
    float deadZone = 0.2f;
    std::vector<Binding> axes;
    std::vector<Binding> buttons;
    // Set by the scene that locks the pointer to play; not part of the file.
    bool mouseButtonsNeedLockedPointer = false;

private:
    float Read(const Source& source, const RawInput& raw) const;
    bool WentDown(const Source& source, const RawInput& raw) const;
    // Which mouse buttons are held from a press made with the pointer locked.
    void TrackMouseButtons(const RawInput& raw);
    bool MouseButtonCounts(const Source& source) const;

    std::vector<float> m_written;
    std::vector<bool> m_held;
    std::bitset<kMouseButtonCount> m_lockedPress;
};

}  // namespace engine::input
