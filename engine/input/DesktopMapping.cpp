/*
 * Turns key, mouse and gamepad state into named virtual axes and buttons through a table of
 * bindings, and reads and writes that table as JSON. Text goes through ParseOnto, which checks
 * nesting, parses, and lays each section over an existing mapping; Parse lays the player's text
 * over the built-in table, so a partial file works. Apply runs once a frame: it updates the mouse
 * press latches first, then reads the sources and passes on changes against what it remembered
 * from the frame before. That memory is kept by position, so the order of the bindings must stay
 * put between frames.
 */
#include "engine/input/DesktopMapping.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/File.h"
#include "engine/core/Log.h"
#include "engine/input/GamepadAxis.h"
#include "engine/input/GamepadButton.h"
#include "engine/input/KeyCode.h"
#include "engine/input/RawInput.h"
#include "engine/input/VirtualRegistry.h"
#include "engine/platform/JsonError.h"
#include "engine/platform/JsonFormat.h"
#include "engine/platform/JsonReader.h"
#include "engine/platform/JsonValue.h"

namespace engine::input {
namespace {

using Json = nlohmann::ordered_json;

// Each control feeds one action at a time. The on-foot actions are read by the body in vehicles too, so
// they have controls of their own; a control is shared only among actions of different vehicles, which are
// never driven at once: the D-pad's sides lean a bike, turn a mech and raise or lower a helicopter, and Q and
// E lean and turn.
constexpr std::string_view kDefaultText = R"({
  "deadZone": 0.2,
  "axes": {
    "Horizontal": ["D", "-A", "PadLeftX"],
    "Vertical": ["W", "-S", "PadLeftY"],
    "Horizontal_R": ["RightArrow", "-LeftArrow", "PadRightX"],
    "Vertical_R": ["UpArrow", "-DownArrow", "PadRightY"],
    "Mouse X": ["Mouse X"],
    "Mouse Y": ["Mouse Y"],
    "Lean": ["E", "-Q", "PadDPadRight", "-PadDPadLeft"],
    "Vertical_Heli": ["PageUp", "-PageDown", "PadDPadRight", "-PadDPadLeft"],
    "Radio": ["Period", "-Comma"],
    "Horizontal_Map": ["L", "-J"],
    "Vertical_Map": ["I", "-K"],
    "MapZoom": ["-Mouse ScrollWheel*100", "Minus*10", "-Equals*10"]
  },
  "buttons": {
    "Reset": ["Backspace", "PadBack"],
    "Aim": ["Mouse1", "PadLeftTrigger"],
    "Fire": ["F", "Mouse0", "PadRightTrigger"],
    "Fire2": ["G", "PadY"],
    "Crouch": ["C", "PadB"],
    "Walk": ["LeftAlt"],
    "Jump": ["Space", "PadA"],
    "Sprint": ["LeftShift", "PadLeftStick"],
    "Jab": ["Z", "PadX"],
    "Cross": ["X", "PadRightShoulder"],
    "ShootRope": ["V", "PadLeftShoulder"],
    "Fly": ["T", "PadDPadUp"],
    "Action": ["Return", "PadDPadDown"],
    "TurnLeft": ["Q", "PadDPadLeft"],
    "TurnRight": ["E", "PadDPadRight"],
    "SuperKick": ["B", "PadRightStick"],
    "Scanning": ["N"],
    "SwitchBody": ["F9"],
    "Reload": ["R", "PadStart"],
    "Weapon1": ["Alpha1"],
    "Weapon2": ["Alpha2"],
    "Weapon3": ["Alpha3"],
    "Weapon4": ["Alpha4"],
    "Weapon5": ["Alpha5"],
    "Weapon6": ["Alpha6"],
    "Weapon7": ["Alpha7"],
    "Weapon8": ["Alpha8"],
    "Weapon9": ["Alpha9"],
    "Weapon10": ["Alpha0"],
    "Weapon11": ["P"]
  }
}
)";

constexpr bool IsMouseAxis(std::string_view name) {
    return name == "Mouse X" || name == "Mouse Y" || name == "Mouse ScrollWheel";
}

// The whole text must be one number: "100" passes, "10x" fails because ptr stops at the x, and
// empty text gives an error code. from_chars also accepts "inf" and "nan", which isfinite turns
// away before they can reach an axis.
bool ParseFactor(std::string_view text, float& factor) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, factor);
    return ec == std::errc() && ptr == end && std::isfinite(factor);
}

// Peels the sign and the factor off first, then looks the bare name up as a mouse axis, a key and
// a gamepad control, in that order. "-Mouse ScrollWheel*100" starts with scale -1, becomes -100 at
// the star, and leaves "Mouse ScrollWheel" to be matched.
std::optional<DesktopMapping::Source> ParseSource(std::string_view text) {
    using Kind = DesktopMapping::Source::Kind;
    DesktopMapping::Source source;
    // Kept before anything is stripped, so SectionJson can write the input back as the player
    // spelled it.
    source.text = std::string(text);
    if (!text.empty() && text.front() == '-') {
        source.scale = -1.0f;
        text.remove_prefix(1);
    }
    if (const size_t star = text.rfind('*'); star != std::string_view::npos) {
        float factor = 1.0f;
        if (!ParseFactor(text.substr(star + 1), factor)) {
            return std::nullopt;
        }
        source.scale *= factor;
        text = text.substr(0, star);
    }
    if (IsMouseAxis(text)) {
        source.kind = Kind::MouseAxis;
        source.mouseAxis = std::string(text);
        return source;
    }
    if (const auto key = KeyCodeFromName(text); key && *key != KeyCode::None) {
        source.kind = Kind::Key;
        source.code = static_cast<int>(*key);
        return source;
    }
    // Buttons and axes share the prefix but no names, so the order of the two lookups does not
    // matter: "PadLeftTrigger" is missing from the button names and becomes a PadAxis source.
    if (text.starts_with("Pad")) {
        const std::string_view control = text.substr(3);
        if (const auto button = GamepadButtonFromName(control)) {
            source.kind = Kind::PadButton;
            source.code = static_cast<int>(*button);
            return source;
        }
        if (const auto axis = GamepadAxisFromName(control)) {
            source.kind = Kind::PadAxis;
            source.code = static_cast<int>(*axis);
            return source;
        }
    }
    return std::nullopt;
}

// A mapping is three levels deep; a file nested far deeper is no mapping, whatever else it holds.
constexpr size_t kMaxNesting = 32;

// The deepest nesting of arrays and objects in a JSON text, counted without parsing it.
size_t NestingDepth(std::string_view text) {
    // A running depth with its peak kept: {"a": [1]} gives 2. Brackets inside strings are text and
    // do not count.
    size_t depth = 0;
    size_t deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string. A
            // backslash at the very end steps past the size, which just ends the loop.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == '}' || c == ']') && depth > 0) {
            // The check on depth keeps a stray closing bracket from wrapping the unsigned count to
            // a huge value.
            --depth;
        }
    }
    return deepest;
}

std::string Describe(const engine::JsonValue& value) {
    switch (value.kind()) {
        case engine::JsonValue::Kind::String:
            return "\"" + value.AsString() + "\"";
        case engine::JsonValue::Kind::Array:
            return "(a list)";
        case engine::JsonValue::Kind::Object:
            return "(an object)";
        default:
            return "(not a text)";
    }
}

// Changes `out` as it goes: when a later name fails, the earlier ones have already been replaced.
// The callers drop the whole mapping on failure, so a half-read section is not used.
bool ParseSection(const engine::JsonValue& section, std::vector<DesktopMapping::Binding>& out, const char* what,
                  std::string& error) {
    if (!section.IsObject()) {
        error = std::string("\"") + what + "\" must be an object of names and lists of inputs";
        return false;
    }
    // A name the file gives replaces that name's inputs; a name it leaves out keeps them, so a file written
    // before a name existed still plays it (an empty list unbinds a name). A name given twice keeps its last
    // list, at its first place; found by hash, however long the file.
    std::unordered_map<std::string, size_t> byName;
    for (size_t i = 0; i < out.size(); ++i) {
        byName.emplace(out[i].name, i);
    }
    for (const auto& [name, inputs] : section.AsObject()) {
        // The file is text: a name that is not UTF-8 could not be written back.
        if (!engine::JsonFormat::IsUtf8(name)) {
            error = std::string("a name in \"") + what + "\" is not UTF-8 text";
            return false;
        }
        if (!inputs.IsArray()) {
            error = "the inputs of \"" + name + "\" must be a list";
            return false;
        }
        DesktopMapping::Binding binding{name, {}};
        binding.sources.reserve(inputs.size());
        for (const engine::JsonValue& input : inputs.AsArray()) {
            const auto source = input.IsString() ? ParseSource(input.AsString()) : std::nullopt;
            if (!source) {
                error = "\"" + name + "\" has an unknown input " + Describe(input);
                return false;
            }
            binding.sources.push_back(*source);
        }
        // The index offered is where push_back would put a new name: with the 12 default axes, a
        // thirteenth gets 12. For a known name emplace changes nothing and `at` gives its old
        // place, so just the inputs are swapped.
        const auto [at, added] = byName.emplace(name, out.size());
        if (added) {
            out.push_back(std::move(binding));
        } else {
            out[at->second].sources = std::move(binding.sources);
        }
    }
    return true;
}

Json SectionJson(const std::vector<DesktopMapping::Binding>& bindings) {
    Json section = Json::object();
    for (const auto& binding : bindings) {
        Json inputs = Json::array();
        for (const auto& source : binding.sources) {
            inputs.push_back(source.text);
        }
        section[binding.name] = std::move(inputs);
    }
    return section;
}

// Rescales what lies outside the dead zone so that values rise from 0 at its edge instead of
// jumping. With a dead zone of 0.2, -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and copysign makes it
// -0.5.
float ApplyDeadZone(float value, float deadZone) {
    const float size = std::fabs(value);
    // A dead zone of 1 would divide by zero below. It can occur even though the file must give
    // less than 1: 0.99999999 rounds to 1 as a float.
    if (size <= deadZone || deadZone >= 1.0f) {
        return 0.0f;
    }
    return std::copysign(std::fmin((size - deadZone) / (1.0f - deadZone), 1.0f), value);
}

// Reads a mapping document over `mapping`: each name the document gives replaces what `mapping` had for it.
bool ParseOnto(std::string_view json, DesktopMapping& mapping, std::string& error) {
    if (NestingDepth(json) > kMaxNesting) {
        error = "nested deeper than " + std::to_string(kMaxNesting) + " levels";
        return false;
    }
    engine::JsonValue document;
    try {
        document = engine::JsonReader::Parse(json);
    } catch (const engine::JsonParseError&) {
        error = "not a JSON object";
        return false;
    }
    if (!document.IsObject()) {
        error = "not a JSON object";
        return false;
    }
    // Each of the three members may be missing, and then what `mapping` held stays. Members with
    // other names are passed over.
    if (const engine::JsonValue* deadZone = document.Find("deadZone")) {
        if (!deadZone->IsNumber() || !(deadZone->AsDouble() >= 0.0) || deadZone->AsDouble() >= 1.0) {
            error = "\"deadZone\" must be a number from 0 up to 1";
            return false;
        }
        mapping.deadZone = static_cast<float>(deadZone->AsDouble());
    }
    if (const engine::JsonValue* axes = document.Find("axes"); axes != nullptr && !ParseSection(*axes, mapping.axes, "axes", error)) {
        return false;
    }
    const engine::JsonValue* buttons = document.Find("buttons");
    return buttons == nullptr || ParseSection(*buttons, mapping.buttons, "buttons", error);
}

}  // namespace

std::string_view DesktopMapping::DefaultText() { return kDefaultText; }

DesktopMapping DesktopMapping::Default() {
    DesktopMapping mapping;
    std::string error;
    // The text is compiled in, so a failure here is a mistake in the table, not in a player's
    // file, and is thrown rather than logged.
    if (!ParseOnto(kDefaultText, mapping, error)) {
        throw std::logic_error("The built-in input mapping does not parse: " + error);
    }
    return mapping;
}

std::optional<DesktopMapping> DesktopMapping::Parse(std::string_view json, std::string& error) {
    DesktopMapping mapping = Default();
    if (!ParseOnto(json, mapping, error)) {
        return std::nullopt;
    }
    return mapping;
}

DesktopMapping DesktopMapping::LoadOrCreate(const std::string& path) {
    std::error_code missing;
    // symlink_status does not follow links, so a link to nothing counts as present and the default
    // text is not written through it. Other failures to look the file up go on to the read below,
    // which gives the reason.
    if (std::filesystem::symlink_status(path, missing).type() == std::filesystem::file_type::not_found) {
        if (!File::WriteAllText(path, std::string(kDefaultText))) {
            Log::Warning("Cannot write the input mapping " + path + "; using the built-in one.");
        }
        return Default();
    }
    std::string reason;
    const std::optional<std::string> text = File::ReadRegularFile(path, kMaxFileBytes, reason);
    if (!text) {
        Log::Warning("The input mapping " + path + " " + reason + "; using the built-in one.");
        return Default();
    }
    std::string error;
    if (auto mapping = Parse(*text, error)) {
        return std::move(*mapping);
    }
    Log::Warning("The input mapping " + path + " is not valid (" + error + "); using the built-in one.");
    return Default();
}

// A binding without inputs is written as an empty list. Leaving it out would give a default name
// its default inputs again on the next Parse.
std::string DesktopMapping::ToJson() const {
    Json document = Json::object();
    document["deadZone"] = deadZone;
    document["axes"] = SectionJson(axes);
    document["buttons"] = SectionJson(buttons);
    return document.dump(2) + "\n";
}

namespace {

// The mouse button behind a key source, or -1.
int MouseButtonOf(const DesktopMapping::Source& source) {
    // Relies on the mouse buttons following Mouse0 one by one in KeyCode. The kind must be checked
    // too, because `code` holds a button or axis number for gamepad sources.
    const int button = source.code - static_cast<int>(KeyCode::Mouse0);
    return source.kind == DesktopMapping::Source::Kind::Key && button >= 0 && button < kMouseButtonCount ? button
                                                                                                          : -1;
}

}  // namespace

// A latch per button: set when a press starts under a locked pointer, cleared when the button is
// up or the pointer is free. A button already down when the pointer locks has no new press, so its
// latch stays clear until it is let go and pressed again. Runs whether or not the scene needs
// locking, so the latches are current when that setting changes.
void DesktopMapping::TrackMouseButtons(const RawInput& raw) {
    for (int button = 0; button < kMouseButtonCount; ++button) {
        const KeyCode key = MouseButtonKey(button);
        if (!raw.cursorLocked() || !raw.GetKey(key)) {
            m_lockedPress.reset(static_cast<size_t>(button));
        } else if (raw.GetKeyDown(key)) {
            m_lockedPress.set(static_cast<size_t>(button));
        }
    }
}

bool DesktopMapping::MouseButtonCounts(const Source& source) const {
    const int button = MouseButtonOf(source);
    return button < 0 || !mouseButtonsNeedLockedPointer || m_lockedPress.test(static_cast<size_t>(button));
}

// Inline: Apply reads every source of every binding each frame.
inline float DesktopMapping::Read(const Source& source, const RawInput& raw) const {
    if (!MouseButtonCounts(source)) {
        return 0.0f;
    }
    float value = 0.0f;
    switch (source.kind) {
        case Source::Kind::Key:
            value = raw.GetKey(static_cast<KeyCode>(source.code)) ? 1.0f : 0.0f;
            break;
        case Source::Kind::PadButton:
            value = raw.GetGamepadButton(static_cast<GamepadButton>(source.code)) ? 1.0f : 0.0f;
            break;
        case Source::Kind::PadAxis:
            // The dead zone applies before the scale, so it is measured in the stick's own range
            // whatever factor the player wrote.
            value = ApplyDeadZone(raw.GetGamepadAxis(static_cast<GamepadAxis>(source.code)), deadZone);
            break;
        case Source::Kind::MouseAxis:
            value = raw.MouseAxis(source.mouseAxis).value_or(0.0f);
            break;
    }
    return value * source.scale;
}

// Looks for presses that start this frame, which Read misses if the control is up again by the
// time it is read. It tests the pointer lock itself, since the latch is already cleared for a
// button no longer held. Axis sources have no press edge and give false.
bool DesktopMapping::WentDown(const Source& source, const RawInput& raw) const {
    switch (source.kind) {
        case Source::Kind::Key:
            // A click made and let go within a frame of locked play is a press too.
            if (mouseButtonsNeedLockedPointer && MouseButtonOf(source) >= 0 && !raw.cursorLocked()) {
                return false;
            }
            return raw.GetKeyDown(static_cast<KeyCode>(source.code));
        case Source::Kind::PadButton:
            return raw.GetGamepadButtonDown(static_cast<GamepadButton>(source.code));
        default:
            return false;
    }
}

void DesktopMapping::Apply(const RawInput& raw, VirtualRegistry& registry) {
    m_written.resize(axes.size(), 0.0f);
    m_held.resize(buttons.size(), false);
    // Must come before the reads: Read consults the latches through MouseButtonCounts, and a stale
    // latch would miss a click's first frame.
    TrackMouseButtons(raw);
    for (size_t i = 0; i < axes.size(); ++i) {
        float value = 0.0f;
        for (const Source& source : axes[i].sources) {
            const float read = Read(source, raw);
            // Strictly greater, so the earlier source wins a tie: with D and A both held,
            // "Horizontal" reads 1 from D, and the -1 of "-A" does not replace it.
            if (std::fabs(read) > std::fabs(value)) {
                value = read;
            }
        }
        if (value != m_written[i]) {
            registry.SetDeviceAxis(axes[i].name, value);
            m_written[i] = value;
        }
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        bool held = false;
        bool tapped = false;
        for (const Source& source : buttons[i].sources) {
            // With a dead zone of 0.2 an unscaled trigger has to pass 0.6 to count, since (0.6 -
            // 0.2) / 0.8 is one half.
            held = held || Read(source, raw) > 0.5f;
            tapped = tapped || WentDown(source, raw);
        }
        // A press released within the frame still reaches the game as a press and a release.
        const bool wasHeld = m_held[i];
        // Compared with the last frame, so pressing a second input of a held button sends nothing,
        // and letting go of one while the other stays down sends no release.
        if (!wasHeld && (held || tapped)) {
            registry.SetButtonDown(buttons[i].name);
        }
        if (!held && (wasHeld || tapped)) {
            registry.SetButtonUp(buttons[i].name);
        }
        m_held[i] = held;
    }
}

}  // namespace engine::input
