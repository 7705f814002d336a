/*
 * Converts between a ConfigDocument and its tagged JSON form, in both directions. Write builds one
 * object per preset, wrapping arrays and scalars together with a "$type" that names their kind,
 * and puts the transition times last. Read takes the same wrappers off, telling presets and
 * parameters by their tags, and leaves out a member of the wrong shape instead of rejecting the
 * whole text.
 */
#include "game/camera/config/ConfigDocument.h"

#include <optional>
#include <set>

namespace Game::Character::Config {

using engine::JsonValue;

namespace {

// A leading '$' marks the format's own members, such as "$type" and "$content", so Read must not
// take them for presets or parameters.
bool IsReserved(std::string_view name) {
    return !name.empty() && name.front() == '$';
}

// Null unless the value is an object whose "$type" is text, so callers can use AsString on the
// result without a further check.
const JsonValue* KindTag(const JsonValue& value) {
    const JsonValue* tag = value.IsObject() ? value.Find("$type") : nullptr;
    return tag != nullptr && tag->IsString() ? tag : nullptr;
}

// Either map kind passes, whichever member it stands on: the caller tells the transition times
// from a preset by name, not by tag.
bool IsMap(const JsonValue& value) {
    const JsonValue* tag = KindTag(value);
    return tag != nullptr &&
           (tag->AsString() == ConfigDocument::MapKind || tag->AsString() == ConfigDocument::FloatMapKind);
}

// A scalar under the general kind is wrapped with the name of its own kind.
JsonValue TagScalar(const JsonValue& scalar) {
    const char* kind = nullptr;
    switch (scalar.kind()) {
        case JsonValue::Kind::Bool:
            kind = "System.Boolean";
            break;
        case JsonValue::Kind::Int:
            kind = "System.Int32";
            break;
        case JsonValue::Kind::Float:
            // The tag records the width, so a single and a double stay distinguishable in the
            // text.
            kind = scalar.IsSingle() ? "System.Single" : "System.Double";
            break;
        case JsonValue::Kind::String:
            kind = "System.String";
            break;
        default:
            // Values of other kinds go out bare, without a wrapper.
            return scalar;
    }
    JsonValue wrapper = JsonValue::MakeObject();
    wrapper.Add("$content", scalar);
    wrapper.Add("$type", kind);
    return wrapper;
}

// Undoes TagScalar without comparing the kind's name. A bare 2.0 and a 2.0 wrapped in "$content"
// both give 2.0, so hand-written plain values are read too.
JsonValue Untag(const JsonValue& value) {
    if (const JsonValue* content = KindTag(value) != nullptr ? value.Find("$content") : nullptr)
        return *content;
    return value;
}

std::optional<ConfigDocument::Array> ReadArray(const JsonValue& value) {
    const JsonValue* tag = KindTag(value);
    const JsonValue* content = value.Find("$content");
    if (tag == nullptr || tag->AsString() != ConfigDocument::ArrayKind || content == nullptr ||
        !content->IsArray())
        return std::nullopt;
    ConfigDocument::Array elements;
    elements.reserve(content->size());
    for (const JsonValue& element : content->AsArray())
        elements.push_back(Untag(element));
    return elements;
}

JsonValue WritePreset(const ConfigDocument::Preset& preset) {
    JsonValue object = JsonValue::MakeObject();
    for (const auto& [name, array] : preset) {
        JsonValue elements = JsonValue::MakeArray();
        for (const JsonValue& element : array)
            elements.Push(TagScalar(element));
        JsonValue wrapper = JsonValue::MakeObject();
        wrapper.Add("$content", std::move(elements));
        wrapper.Add("$type", ConfigDocument::ArrayKind);
        object.Add(name, std::move(wrapper));
    }
    object.Add("$type", ConfigDocument::MapKind);
    return object;
}

}  // namespace

JsonValue ConfigDocument::Write(const ConfigDocument& document) {
    JsonValue root = JsonValue::MakeObject();
    for (const auto& [name, preset] : document.presets)
        root.Add(name, WritePreset(preset));
    // The flag, not the list's size, decides: a document with the flag set and no times still
    // writes the table, holding its tag alone. The times stay unwrapped because the map's kind
    // already names their type.
    if (document.hasTransitions) {
        JsonValue times = JsonValue::MakeObject();
        for (const auto& [name, time] : document.transitions)
            times.Add(name, time);
        times.Add("$type", FloatMapKind);
        root.Add(std::string(TransitionsName), std::move(times));
    }
    return root;
}

ConfigDocument ConfigDocument::Read(const JsonValue& form) {
    ConfigDocument document;
    if (!form.IsObject())
        return document;
    // Names are recorded after the map test, so a malformed first copy does not block a later good
    // one: "Default" given as 5 and then as a map takes the map.
    std::set<std::string, std::less<>> seen;
    for (const auto& [name, value] : form.AsObject()) {
        if (IsReserved(name))
            continue;
        if (!IsMap(value)) {
            document.ignored.push_back("\"" + name + "\" is not a preset (a tagged map of parameters) and is ignored");
            continue;
        }
        // A preset given twice in a hand-edited file: the first copy holds, as a reader of the file sees it.
        if (!seen.insert(name).second) {
            document.ignored.push_back("\"" + name + "\" is given more than once; its later copy is ignored");
            continue;
        }
        if (name == TransitionsName) {
            document.hasTransitions = true;
            for (const auto& [preset, time] : value.AsObject()) {
                // Takes a bare or a wrapped number; the reserved-name test passes over the table's
                // own "$type".
                const JsonValue number = Untag(time);
                if (!IsReserved(preset) && number.IsNumber())
                    document.transitions.emplace_back(preset, static_cast<float>(number.AsDouble()));
            }
            continue;
        }
        Preset preset;
        for (const auto& [param, array] : value.AsObject()) {
            if (IsReserved(param))
                continue;
            if (std::optional<Array> elements = ReadArray(array))
                preset.emplace_back(param, std::move(*elements));
            else
                document.ignored.push_back("\"" + name + "\": " + param + " is not a tagged array of values and is ignored");
        }
        // A preset is kept even when none of its parameters could be read; it is then empty.
        document.presets.emplace_back(name, std::move(preset));
    }
    return document;
}

}  // namespace Game::Character::Config
