/*
 * Turns a KeyCode into its text name and a name back into its KeyCode, both from one constexpr
 * table of pairs. Both lookups walk the table from the front and stop at the first match, so a
 * code and a name must each appear once for the round trip to hold. The two differ on a miss: the
 * name lookup falls back to a word that is itself in the table, while the code lookup returns
 * nothing.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <utility>

namespace engine::input {
namespace {

using Entry = std::pair<KeyCode, std::string_view>;

// The array's length is deduced from the entries, so a key is added by writing one more line. The
// spelling matters: input scripts hold these names as text, and a changed one stops existing
// scripts from finding the key. A code left out of the table is reported as "None", and KeyFromSdl
// then drops it if it came in through the range below 128.
constexpr std::array kNames = {
    Entry{KeyCode::None, "None"},
    Entry{KeyCode::Backspace, "Backspace"},
    Entry{KeyCode::Tab, "Tab"},
    Entry{KeyCode::Clear, "Clear"},
    Entry{KeyCode::Return, "Return"},
    Entry{KeyCode::Pause, "Pause"},
    Entry{KeyCode::Escape, "Escape"},
    Entry{KeyCode::Space, "Space"},
    Entry{KeyCode::Quote, "Quote"},
    Entry{KeyCode::Comma, "Comma"},
    Entry{KeyCode::Minus, "Minus"},
    Entry{KeyCode::Period, "Period"},
    Entry{KeyCode::Slash, "Slash"},
    Entry{KeyCode::Alpha0, "Alpha0"},
    Entry{KeyCode::Alpha1, "Alpha1"},
    Entry{KeyCode::Alpha2, "Alpha2"},
    Entry{KeyCode::Alpha3, "Alpha3"},
    Entry{KeyCode::Alpha4, "Alpha4"},
    Entry{KeyCode::Alpha5, "Alpha5"},
    Entry{KeyCode::Alpha6, "Alpha6"},
    Entry{KeyCode::Alpha7, "Alpha7"},
    Entry{KeyCode::Alpha8, "Alpha8"},
    Entry{KeyCode::Alpha9, "Alpha9"},
    Entry{KeyCode::Semicolon, "Semicolon"},
    Entry{KeyCode::Equals, "Equals"},
    Entry{KeyCode::LeftBracket, "LeftBracket"},
    Entry{KeyCode::Backslash, "Backslash"},
    Entry{KeyCode::RightBracket, "RightBracket"},
    Entry{KeyCode::BackQuote, "BackQuote"},
    Entry{KeyCode::A, "A"},
    Entry{KeyCode::B, "B"},
    Entry{KeyCode::C, "C"},
    Entry{KeyCode::D, "D"},
    Entry{KeyCode::E, "E"},
    Entry{KeyCode::F, "F"},
    Entry{KeyCode::G, "G"},
    Entry{KeyCode::H, "H"},
    Entry{KeyCode::I, "I"},
    Entry{KeyCode::J, "J"},
    Entry{KeyCode::K, "K"},
    Entry{KeyCode::L, "L"},
    Entry{KeyCode::M, "M"},
    Entry{KeyCode::N, "N"},
    Entry{KeyCode::O, "O"},
    Entry{KeyCode::P, "P"},
    Entry{KeyCode::Q, "Q"},
    Entry{KeyCode::R, "R"},
    Entry{KeyCode::S, "S"},
    Entry{KeyCode::T, "T"},
    Entry{KeyCode::U, "U"},
    Entry{KeyCode::V, "V"},
    Entry{KeyCode::W, "W"},
    Entry{KeyCode::X, "X"},
    Entry{KeyCode::Y, "Y"},
    Entry{KeyCode::Z, "Z"},
    Entry{KeyCode::Delete, "Delete"},
    Entry{KeyCode::Keypad0, "Keypad0"},
    Entry{KeyCode::Keypad1, "Keypad1"},
    Entry{KeyCode::Keypad2, "Keypad2"},
    Entry{KeyCode::Keypad3, "Keypad3"},
    Entry{KeyCode::Keypad4, "Keypad4"},
    Entry{KeyCode::Keypad5, "Keypad5"},
    Entry{KeyCode::Keypad6, "Keypad6"},
    Entry{KeyCode::Keypad7, "Keypad7"},
    Entry{KeyCode::Keypad8, "Keypad8"},
    Entry{KeyCode::Keypad9, "Keypad9"},
    Entry{KeyCode::KeypadPeriod, "KeypadPeriod"},
    Entry{KeyCode::KeypadDivide, "KeypadDivide"},
    Entry{KeyCode::KeypadMultiply, "KeypadMultiply"},
    Entry{KeyCode::KeypadMinus, "KeypadMinus"},
    Entry{KeyCode::KeypadPlus, "KeypadPlus"},
    Entry{KeyCode::KeypadEnter, "KeypadEnter"},
    Entry{KeyCode::KeypadEquals, "KeypadEquals"},
    Entry{KeyCode::UpArrow, "UpArrow"},
    Entry{KeyCode::DownArrow, "DownArrow"},
    Entry{KeyCode::RightArrow, "RightArrow"},
    Entry{KeyCode::LeftArrow, "LeftArrow"},
    Entry{KeyCode::Insert, "Insert"},
    Entry{KeyCode::Home, "Home"},
    Entry{KeyCode::End, "End"},
    Entry{KeyCode::PageUp, "PageUp"},
    Entry{KeyCode::PageDown, "PageDown"},
    Entry{KeyCode::F1, "F1"},
    Entry{KeyCode::F2, "F2"},
    Entry{KeyCode::F3, "F3"},
    Entry{KeyCode::F4, "F4"},
    Entry{KeyCode::F5, "F5"},
    Entry{KeyCode::F6, "F6"},
    Entry{KeyCode::F7, "F7"},
    Entry{KeyCode::F8, "F8"},
    Entry{KeyCode::F9, "F9"},
    Entry{KeyCode::F10, "F10"},
    Entry{KeyCode::F11, "F11"},
    Entry{KeyCode::F12, "F12"},
    Entry{KeyCode::Numlock, "Numlock"},
    Entry{KeyCode::CapsLock, "CapsLock"},
    Entry{KeyCode::ScrollLock, "ScrollLock"},
    Entry{KeyCode::RightShift, "RightShift"},
    Entry{KeyCode::LeftShift, "LeftShift"},
    Entry{KeyCode::RightControl, "RightControl"},
    Entry{KeyCode::LeftControl, "LeftControl"},
    Entry{KeyCode::RightAlt, "RightAlt"},
    Entry{KeyCode::LeftAlt, "LeftAlt"},
    Entry{KeyCode::RightCommand, "RightCommand"},
    Entry{KeyCode::LeftCommand, "LeftCommand"},
    Entry{KeyCode::Print, "Print"},
    Entry{KeyCode::Menu, "Menu"},
    Entry{KeyCode::Mouse0, "Mouse0"},
    Entry{KeyCode::Mouse1, "Mouse1"},
    Entry{KeyCode::Mouse2, "Mouse2"},
    Entry{KeyCode::Mouse3, "Mouse3"},
    Entry{KeyCode::Mouse4, "Mouse4"},
    Entry{KeyCode::Mouse5, "Mouse5"},
    Entry{KeyCode::Mouse6, "Mouse6"},
};

}  // namespace

// Costs a walk over the table on each call. The returned view points at a string literal, so it
// stays valid for the whole run and needs no copy.
std::string_view KeyCodeName(KeyCode key) {
    for (const auto& [code, name] : kNames) {
        if (code == key) {
            return name;
        }
    }
    // Shared by KeyCode::None and by codes without an entry, so a caller can't tell the two apart;
    // KeyFromSdl compares with this very word.
    return "None";
}

// The match is on the exact text, case included: "Space" gives KeyCode::Space, while "space" gives
// nothing.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (const auto& [code, entryName] : kNames) {
        if (entryName == name) {
            return code;
        }
    }
    // "None" is in the table and returns KeyCode::None, so an empty optional means an unknown word
    // and not the None key.
    return std::nullopt;
}

}  // namespace engine::input
