#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/JsonValue.h"

namespace Game::Character::Config {

// The camera configuration text as its JSON layer holds it: a map from text to values whose members are
// the presets (each a map from parameter name to the parameter's array of values) and, after them, the
// transition times. Every value held under the general kind carries its kind's tag; the text form is
// built here and registered with the save store's JSON layer.
struct ConfigDocument {
    using Array = std::vector<engine::JsonValue>;
    using Preset = std::vector<std::pair<std::string, Array>>;

    static constexpr std::string_view MapKind =
        "System.Collections.Generic.Dictionary`2[System.String,System.Object]";
    static constexpr std::string_view FloatMapKind =
        "System.Collections.Generic.Dictionary`2[System.String,System.Single]";
    static constexpr std::string_view ArrayKind = "System.Object[]";
    static constexpr std::string_view TransitionsName = "Transitions";

    // The document's form, without the root's own tag.
    static engine::JsonValue Write(const ConfigDocument& document);
    // Members that are not maps, a preset given again, parameters that are not tagged arrays, are skipped,
    // each named in `ignored`.
    static ConfigDocument Read(const engine::JsonValue& form);

    std::vector<std::pair<std::string, Preset>> presets;
    std::vector<std::pair<std::string, float>> transitions;
    bool hasTransitions = false;
    // What the text held that has no place in the document, one line each, for the reader to report.
    std::vector<std::string> ignored;
};

}  // namespace Game::Character::Config
