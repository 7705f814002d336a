/*
 * Keeps named presets of typed camera parameters, overlays them with JSON text, and blends the
 * values in force towards the preset of the current mode. Load installs the built-in presets, lets
 * the text change them, and then fills currParams and oldParams from "Default". SetCameraMode
 * freezes the current values in oldParams and restarts the clock; UpdateTransition then writes
 * currParams each frame from oldParams and the goal preset. Setters and the live window edit the
 * presets, and the blend carries those edits into currParams. The blend works through cached
 * pointers, which are rebound when the change counts of the maps differ.
 */
#include "game/camera/config/Config.h"

#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/JsonFormat.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/JsonError.h"
#include "engine/ui/Gui.h"
#include "engine/ui/GuiLayout.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/config/ConfigDocument.h"
#include "game/camera/utilities/GUIUtils.h"
#include "game/camera/utilities/IO.h"
#include "game/camera/utilities/Interpolation.h"
#include "game/core/save/PalmoraSerializier.h"

namespace Game::Character::Config {

using engine::JsonValue;
using Utils::Interpolation;

namespace {

// A number past the float range would turn into infinity, and into NaN after a blend: none.
std::optional<float> NumberAt(const std::vector<JsonValue>& array, size_t index) {
    // An index past the end gives nullopt as well, so the callers can ask for fixed positions
    // without checking the length of the array first.
    if (index >= array.size() || !array[index].IsNumber())
        return std::nullopt;
    const auto number = static_cast<float>(array[index].AsDouble());
    // The test has to follow the narrowing: 1e39 is a finite double, but it lies beyond the
    // largest float, about 3.4e38.
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

// The kinds of value are final classes, so comparing the class is the whole cast: the blend asks
// for every value of the preset each frame.
template <class P>
const P& As(const Config::Param& p) {
    static_assert(std::is_final_v<P>);
    // A mismatch throws instead of returning null, so callers that cannot be sure of the kind
    // compare Type() first, as CopyParams and UpdateTransition do.
    if (typeid(p) != typeid(P))
        throw std::bad_cast();
    return static_cast<const P&>(p);
}

// The value as a P, or null when it holds another kind (or nothing).
template <class P>
P* KindOf(Config::Param* p) {
    static_assert(std::is_final_v<std::remove_const_t<P>>);
    // The null test must come first, because typeid on a dereferenced null pointer throws
    // std::bad_typeid.
    return p != nullptr && typeid(*p) == typeid(P) ? static_cast<P*>(p) : nullptr;
}

}  // namespace

// The match is exact, including case; a name outside the table gives nullopt, which Overlay
// reports as an unknown kind.
std::optional<Config::ConfigValue> Config::ConfigValueFromName(std::string_view name) {
    for (const auto& [kind, kindName] : ConfigValueNames) {
        if (kindName == name)
            return kind;
    }
    return std::nullopt;
}

std::string_view Config::NameOf(ConfigValue kind) {
    for (const auto& [value, name] : ConfigValueNames) {
        if (value == kind)
            return name;
    }
    return {};
}

// Parameters.

std::vector<JsonValue> Config::BoolParam::Serialize() const {
    // Element 0 is the name of the kind, by which Overlay picks the class to create. The values
    // follow from index 1, and each Deserialize reads them from there.
    return {JsonValue(NameOf(Type())), JsonValue(value)};
}

bool Config::BoolParam::Deserialize(const std::vector<JsonValue>& array) {
    if (array.size() < 2 || !array[1].IsBool())
        return false;
    value = array[1].AsBool();
    return true;
}

// A flag has no halfway value, so it takes the goal's value on the first step of a blend, whatever
// t is.
void Config::BoolParam::Interpolate(const Param& /*p0*/, const Param& p1, float /*t*/) {
    Set(p1);
}

void Config::BoolParam::Set(const Param& p) {
    value = As<BoolParam>(p).value;
}

std::vector<JsonValue> Config::RangeParam::Serialize() const {
    return {JsonValue(NameOf(Type())), JsonValue(value), JsonValue(min), JsonValue(max)};
}

// Expects the value, minimum and maximum at positions 1 to 3, the order in which Serialize writes
// them. All three are read before any is stored, so a failure leaves the object as it was.
bool Config::RangeParam::Deserialize(const std::vector<JsonValue>& array) {
    const auto v = NumberAt(array, 1);
    const auto lo = NumberAt(array, 2);
    const auto hi = NumberAt(array, 3);
    if (!v || !lo || !hi)
        return false;
    value = *v;
    min = *lo;
    max = *hi;
    return true;
}

// The limits are blended along with the value, using the same t, so that they belong to the same
// moment of the transition.
void Config::RangeParam::Interpolate(const Param& p0, const Param& p1, float t) {
    const RangeParam& from = As<RangeParam>(p0);
    const RangeParam& to = As<RangeParam>(p1);
    value = Interpolation::LerpS2(from.value, to.value, t);
    min = Interpolation::LerpS2(from.min, to.min, t);
    max = Interpolation::LerpS2(from.max, to.max, t);
}

void Config::RangeParam::Set(const Param& p) {
    const RangeParam& other = As<RangeParam>(p);
    value = other.value;
    min = other.min;
    max = other.max;
}

std::vector<JsonValue> Config::Vector3Param::Serialize() const {
    return {JsonValue(NameOf(Type())), JsonValue(value.x), JsonValue(value.y), JsonValue(value.z)};
}

bool Config::Vector3Param::Deserialize(const std::vector<JsonValue>& array) {
    const auto x = NumberAt(array, 1);
    const auto y = NumberAt(array, 2);
    const auto z = NumberAt(array, 3);
    if (!x || !y || !z)
        return false;
    value = engine::Vector3(*x, *y, *z);
    return true;
}

void Config::Vector3Param::Interpolate(const Param& p0, const Param& p1, float t) {
    value = Interpolation::LerpS2(As<Vector3Param>(p0).value, As<Vector3Param>(p1).value, t);
}

void Config::Vector3Param::Set(const Param& p) {
    value = As<Vector3Param>(p).value;
}

std::vector<JsonValue> Config::Vector2Param::Serialize() const {
    return {JsonValue(NameOf(Type())), JsonValue(value.x), JsonValue(value.y)};
}

bool Config::Vector2Param::Deserialize(const std::vector<JsonValue>& array) {
    const auto x = NumberAt(array, 1);
    const auto y = NumberAt(array, 2);
    if (!x || !y)
        return false;
    value = engine::Vector2(*x, *y);
    return true;
}

void Config::Vector2Param::Interpolate(const Param& p0, const Param& p1, float t) {
    value = Interpolation::LerpS2(As<Vector2Param>(p0).value, As<Vector2Param>(p1).value, t);
}

void Config::Vector2Param::Set(const Param& p) {
    value = As<Vector2Param>(p).value;
}

std::vector<JsonValue> Config::StringParam::Serialize() const {
    // A missing string is written as JSON null, which keeps it distinct from an empty one when it
    // is read back.
    return {JsonValue(NameOf(Type())), value ? JsonValue(*value) : JsonValue()};
}

bool Config::StringParam::Deserialize(const std::vector<JsonValue>& array) {
    if (array.size() < 2 || !(array[1].IsString() || array[1].IsNull()))
        return false;
    value = array[1].IsString() ? std::optional<std::string>(array[1].AsString()) : std::nullopt;
    return true;
}

// Text cannot be mixed, so the goal's string is in force from the first step of the blend.
void Config::StringParam::Interpolate(const Param& /*p0*/, const Param& p1, float /*t*/) {
    Set(p1);
}

void Config::StringParam::Set(const Param& p) {
    value = As<StringParam>(p).value;
}

// The options follow the index in the same array: three options give five elements, namely the
// kind, the index and the three texts.
std::vector<JsonValue> Config::SelectionParam::Serialize() const {
    std::vector<JsonValue> array{JsonValue(NameOf(Type())), JsonValue(index)};
    for (const std::string& option : value)
        array.emplace_back(option);
    return array;
}

bool Config::SelectionParam::Deserialize(const std::vector<JsonValue>& array) {
    if (array.size() < 2 || !array[1].IsInt())
        return false;
    // Options are gathered in a local list so that a non-string among them leaves the old index
    // and options untouched. An array of two elements is accepted and gives an empty list.
    std::vector<std::string> options;
    for (size_t i = 2; i < array.size(); ++i) {
        if (!array[i].IsString())
            return false;
        options.push_back(array[i].AsString());
    }
    // The index is not compared with the number of options here; Selected returns nullopt when it
    // points outside the list.
    index = static_cast<int32_t>(array[1].AsInt());
    value = std::move(options);
    return true;
}

void Config::SelectionParam::Interpolate(const Param& /*p0*/, const Param& p1, float /*t*/) {
    Set(p1);
}

void Config::SelectionParam::Set(const Param& p) {
    // Only the index is copied and this object keeps its own options, so the index is meaningful
    // only if both lists have the same order.
    index = As<SelectionParam>(p).index;
}

// Returns the first match, or -1 when no option equals the text; SetSelection relies on the
// negative result to leave the preset alone.
int32_t Config::SelectionParam::Find(std::string_view text) const {
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == text)
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::optional<std::string> Config::SelectionParam::Selected() const {
    // The sign is tested before the cast, since -1 would become a huge size_t. With three options,
    // indices 0 to 2 are valid and 3 gives nullopt.
    if (index < 0 || static_cast<size_t>(index) >= value.size())
        return std::nullopt;
    return value[static_cast<size_t>(index)];
}

// Life cycle and loading.

void Config::Awake() {
    LoadDefault();
}

void Config::Update() {
    UpdateTransition();
}

void Config::LoadDefault() {
    currentMode = "Default";
    const ParamMap* defaults = Params.Find(currentMode);
    if (defaults == nullptr)
        return;
    // Both ends of the blend get the same values, so nothing is left over from an earlier
    // transition for the parameters that "Default" holds. CopyParams clones or copies values, so
    // neither map shares objects with the preset.
    CopyParams(*defaults, currParams);
    CopyParams(*defaults, oldParams);
}

// The order matters: the built-in presets must be in place before the text is laid over them, and
// the starting values are copied last so that they include what the text changed.
void Config::Load(std::vector<std::pair<std::string, ParamMap>> presets) {
    Params.clear();
    Transitions.clear();
    for (auto& [name, preset] : presets) {
        Params[name] = std::move(preset);
        Transitions[name] = kDefaultTransition;
    }
    Deserialize(DefaultConfigPath());
    // The qualified call bypasses overrides. CollisionConfig::LoadDefault itself calls Load, so
    // dispatching to it from here would recurse without end.
    Config::LoadDefault();
}

std::string Config::ResourceDir() const {
    return engine::Application::dataPath() + "/Prefabs/Managers/GameCamera/Resources/Config/";
}

std::string Config::DefaultConfigPath() const {
    return ResourceDir() + std::string(GetTypeName()) + ".json";
}

void Config::RefreshResourceAsset() {
    // The resource is looked up by the type name without the ".json" extension that the file path
    // carries.
    ResourceAsset = engine::Resources::LoadText(ResourceDirRel() + std::string(GetTypeName()));
}

// The file takes precedence over the resource. A missing file falls through silently and an empty
// one with a warning; if the resource has no text either, the presets stay as they are.
void Config::Deserialize(const std::string& file) {
    std::optional<std::string> text = Utils::IO::ReadTextFile(file);
    if (text && text->empty())
        engine::Log::Warning("Camera configuration " + std::string(GetTypeName()) + ": " + file +
                             " is empty and is ignored.");
    if (!text || text->empty()) {
        // The resource text is fetched on first need and then reused; calling RefreshResourceAsset
        // is what fetches it again.
        if (!ResourceAsset)
            RefreshResourceAsset();
        text = ResourceAsset;
    }
    if (!text || text->empty())
        return;
    try {
        Overlay(*text);
    } catch (const engine::JsonError& error) {
        // A broken text must not cost the built-in presets that every mode relies on.
        engine::Log::Error("Camera configuration " + std::string(GetTypeName()) +
                           " is not readable: " + error.what());
    }
}

// Merges the text into the presets key by key. Whatever the text does not mention keeps its value,
// and a bad entry is refused on its own while the rest still applies. The document is parsed and
// converted before the first change, so a text that fails to parse alters nothing.
void Config::Overlay(const std::string& text) {
    const PalmoraSerializier::Value document = PalmoraSerializier::JSONDeserialize(text);
    if (!document.Is<ConfigDocument>()) {
        engine::Log::Warning("Camera configuration " + std::string(GetTypeName()) +
                             " is not a tagged map of presets; it is ignored and the built-in presets are kept.");
        return;
    }
    const ConfigDocument content = document.Get<ConfigDocument>();
    for (const std::string& ignored : content.ignored)
        engine::Log::Warning("Camera configuration " + std::string(GetTypeName()) + ": " + ignored + ".");
    // Times are stored even for names that have no preset yet, because the presets of the text are
    // added only afterwards. Zero and negative times pass too; TransitionFraction treats them as
    // an immediate switch.
    for (const auto& [name, time] : content.transitions) {
        if (!engine::JsonFormat::IsUtf8(name)) {
            Refuse(name, "its transition's name", "is not UTF-8 text");
        } else if (std::isfinite(time)) {
            Transitions[name] = time;
        } else {
            Refuse(name, "its transition time", "is past the range of a float");
        }
    }
    for (const auto& [name, params] : content.presets) {
        // Names are written back as text: one that is not UTF-8 could never be written.
        if (!engine::JsonFormat::IsUtf8(name)) {
            Refuse(name, "its name", "is not UTF-8 text");
            continue;
        }
        // A preset added here gets a transition time only if the text lists one; without it
        // TransitionFraction returns 1 and the mode is reached at once. The copy takes "Default"
        // as it stands now, so changes to "Default" that come later in the text do not reach it.
        if (!Params.Contains(name)) {
            // A preset the text adds starts as a copy of "Default", so that it holds every parameter the
            // blend and the modes read.
            ParamMap& added = Params[name];
            if (const ParamMap* defaults = Params.Find("Default"))
                CopyParams(*defaults, added);
        }
        // Find cannot return null here, since the name was either present or has just been
        // inserted.
        ParamMap& preset = *Params.Find(name);
        for (const auto& [key, array] : params) {
            if (!engine::JsonFormat::IsUtf8(key)) {
                Refuse(name, "a parameter's name", "is not UTF-8 text");
                continue;
            }
            // Covers an empty array and a first element that is not text; both leave the kind
            // unset and the entry is refused below.
            const JsonValue* kindName = array.empty() || !array[0].IsString() ? nullptr : &array[0];
            const std::optional<ConfigValue> kind =
                kindName != nullptr ? ConfigValueFromName(kindName->AsString()) : std::nullopt;
            if (!kind) {
                Refuse(name, key, "names no kind of parameter");
                continue;
            }
            // Every reader of the name expects the kind the built-in table gives it.
            if (const std::shared_ptr<Param>* existing = preset.Find(key);
                existing != nullptr && *existing && (*existing)->Type() != *kind) {
                Refuse(name, key, "is a " + std::string(NameOf(*kind)) + " where a " +
                                      std::string(NameOf((*existing)->Type())) + " belongs");
                continue;
            }
            // A key that the preset does not hold yet has passed the check above and is added with
            // whatever kind the text names.
            std::shared_ptr<Param> param;
            switch (*kind) {
                case ConfigValue::Bool:
                    param = std::make_shared<BoolParam>();
                    break;
                case ConfigValue::Range:
                    param = std::make_shared<RangeParam>();
                    break;
                case ConfigValue::Vector3:
                    param = std::make_shared<Vector3Param>();
                    break;
                case ConfigValue::Vector2:
                    param = std::make_shared<Vector2Param>();
                    break;
                case ConfigValue::String:
                    param = std::make_shared<StringParam>();
                    break;
                case ConfigValue::Selection:
                    param = std::make_shared<SelectionParam>();
                    break;
            }
            // The new object is filled before it replaces the old one, so values that fail to read
            // leave the existing parameter in place.
            if (param->Deserialize(array)) {
                preset[key] = std::move(param);
            } else {
                Refuse(name, key, "does not hold the values of a " + std::string(NameOf(*kind)) +
                                      " (finite numbers within the range of a float)");
            }
        }
    }
}

// Only writes the warning; skipping the entry is up to the caller. The parts join into one
// sentence: the preset, what was wrong with it, and the reason.
void Config::Refuse(std::string_view preset, std::string_view what, const std::string& reason) const {
    engine::Log::Warning("Camera configuration " + std::string(GetTypeName()) + ", preset \"" + std::string(preset) +
                         "\": " + std::string(what) + " " + reason + "; the built-in value is kept.");
}

void Config::Serialize(const std::string& file) const {
    ConfigDocument document;
    for (const auto& [name, preset] : Params) {
        // This reference is used only within its own iteration, because the next emplace_back may
        // move the elements.
        ConfigDocument::Preset& out = document.presets.emplace_back(name, ConfigDocument::Preset{}).second;
        for (const auto& [key, param] : preset)
            out.emplace_back(key, param->Serialize());
    }
    // Transition times are written only when there are at least two presets, the same condition
    // under which the live window shows them.
    document.hasTransitions = Params.size() > 1;
    if (document.hasTransitions) {
        for (const auto& [name, time] : Transitions)
            document.transitions.emplace_back(name, time);
    }
    // The whole text is produced before the file is touched, so a value that cannot be written
    // leaves an existing file unchanged.
    std::string text;
    try {
        text = PalmoraSerializier::JSONSerialize(document);
    } catch (const engine::JsonError& error) {
        // An infinite number would be written as something that reads back as another value.
        engine::Log::Error("Camera configuration " + std::string(GetTypeName()) + " is not written: " + error.what());
        return;
    }
    if (!text.empty())
        Utils::IO::WriteTextFile(file, text);
}

// Values.

template <class P>
P* Config::Typed(std::string_view mode, std::string_view key) const {
    // Gives null in three cases: no such preset, no such parameter, or a parameter of another
    // kind. The getters that take a mode turn this into a default value. The pointer is mutable
    // although the method is const, which SetFloat uses to edit in place.
    const ParamMap* preset = Params.Find(mode);
    const std::shared_ptr<Param>* param = preset != nullptr ? preset->Find(key) : nullptr;
    return param != nullptr ? KindOf<P>(param->get()) : nullptr;
}

template <class P>
const P& Config::Current(std::string_view key) const {
    // Looks in the blended values, not in a preset. A missing name or wrong kind throws here,
    // whereas Typed returns null, because no default could stand in for a value in force.
    const std::shared_ptr<Param>* param = currParams.Find(key);
    const P* typed = param != nullptr ? KindOf<const P>(param->get()) : nullptr;
    if (typed == nullptr)
        throw std::logic_error(std::string(GetTypeName()) + " has no current parameter '" + std::string(key) +
                               "' of that kind");
    return *typed;
}

// Swaps the pointer held by the preset and leaves the old object unmodified for anyone still
// sharing it. An unknown mode or key is ignored, so setters can never add a parameter.
void Config::ReplaceIn(std::string_view mode, std::string_view key, std::shared_ptr<Param> param) {
    ParamMap* preset = Params.Find(mode);
    std::shared_ptr<Param>* slot = preset != nullptr ? preset->Find(key) : nullptr;
    if (slot != nullptr)
        *slot = std::move(param);
}

float Config::GetFloat(std::string_view key) const {
    // Without a mode the result is the blended value, which during a transition lies between the
    // old values and the goal.
    return Current<RangeParam>(key).value;
}

float Config::GetFloat(std::string_view mode, std::string_view key) const {
    const RangeParam* range = Typed<RangeParam>(mode, key);
    // -1 stands for a missing preset or parameter or one of another kind; a stored -1 looks the
    // same to the caller.
    return range != nullptr ? range->value : -1.0f;
}

float Config::GetFloatMin(std::string_view mode, std::string_view key) const {
    const RangeParam* range = Typed<RangeParam>(mode, key);
    return range != nullptr ? range->min : -1.0f;
}

float Config::GetFloatMax(std::string_view mode, std::string_view key) const {
    const RangeParam* range = Typed<RangeParam>(mode, key);
    return range != nullptr ? range->max : -1.0f;
}

void Config::SetFloat(std::string_view mode, std::string_view key, float value) {
    // Ranges are changed in place: the preset entry is the shared object.
    if (RangeParam* range = Typed<RangeParam>(mode, key))
        range->value = value;
}

bool Config::GetBool(std::string_view mode, std::string_view key) const {
    const BoolParam* flag = Typed<BoolParam>(mode, key);
    return flag != nullptr && flag->value;
}

// Tells whether the current mode's preset holds a flag under this name, not whether that flag is
// set.
bool Config::IsBool(std::string_view key) const {
    return Typed<BoolParam>(currentMode, key) != nullptr;
}

void Config::SetBool(std::string_view mode, std::string_view key, bool value) {
    ReplaceIn(mode, key, std::make_shared<BoolParam>(value));
}

engine::Vector3 Config::GetVector3(std::string_view mode, std::string_view key) const {
    const Vector3Param* vector = Typed<Vector3Param>(mode, key);
    return vector != nullptr ? vector->value : engine::Vector3::zero();
}

engine::Vector2 Config::GetVector2(std::string_view mode, std::string_view key) const {
    const Vector2Param* vector = Typed<Vector2Param>(mode, key);
    return vector != nullptr ? vector->value : engine::Vector2::zero();
}

engine::Vector3 Config::GetVector3(std::string_view key) const {
    return Current<Vector3Param>(key).value;
}

engine::Vector2 Config::GetVector2(std::string_view key) const {
    return Current<Vector2Param>(key).value;
}

// Reads the preset of the current mode and not the blended value, so during a transition it
// already returns the goal. A missing vector throws instead of giving zero.
engine::Vector3 Config::GetVector3Direct(std::string_view key) const {
    const Vector3Param* vector = Typed<Vector3Param>(currentMode, key);
    if (vector == nullptr)
        throw std::logic_error(std::string(GetTypeName()) + " has no vector '" + std::string(key) + "'");
    return vector->value;
}

void Config::SetVector3(std::string_view mode, std::string_view key, const engine::Vector3& v) {
    ReplaceIn(mode, key, std::make_shared<Vector3Param>(v));
}

void Config::SetVector2(std::string_view mode, std::string_view key, const engine::Vector2& v) {
    ReplaceIn(mode, key, std::make_shared<Vector2Param>(v));
}

std::optional<std::string> Config::GetString(std::string_view mode, std::string_view key) const {
    const StringParam* text = Typed<StringParam>(mode, key);
    // nullopt covers both a parameter that is missing and one that holds no string.
    return text != nullptr ? text->value : std::nullopt;
}

void Config::SetString(std::string_view mode, std::string_view key, std::string text) {
    ReplaceIn(mode, key, std::make_shared<StringParam>(std::move(text)));
}

std::optional<std::string> Config::GetSelection(std::string_view mode, std::string_view key) const {
    const SelectionParam* selection = Typed<SelectionParam>(mode, key);
    return selection != nullptr ? selection->Selected() : std::nullopt;
}

void Config::SetSelection(std::string_view mode, std::string_view key, int32_t index) {
    const SelectionParam* selection = Typed<SelectionParam>(mode, key);
    // An index outside the options is ignored and the previous choice stays.
    if (selection == nullptr || index < 0 || static_cast<size_t>(index) >= selection->value.size())
        return;
    // The options are copied into the new object before ReplaceIn releases the old one, which
    // selection still points to.
    ReplaceIn(mode, key, std::make_shared<SelectionParam>(index, selection->value));
}

void Config::SetSelection(std::string_view mode, std::string_view key, std::string_view text) {
    const SelectionParam* selection = Typed<SelectionParam>(mode, key);
    if (selection == nullptr)
        return;
    const int32_t index = selection->Find(text);
    if (index >= 0)
        SetSelection(mode, key, index);
}

// Presets and transitions.

bool Config::SetCameraMode(const std::string& mode) {
    // False means nothing changed: the preset is unknown or already current. Asking again for the
    // current mode therefore does not restart its blend.
    if (!Params.Contains(mode) || mode == currentMode)
        return false;
    // Listeners run before the switch, so currentMode still names the mode being left.
    TransitionStartCallback.Invoke(currentMode, mode);
    currentMode = mode;
    transitionTime = 0.0f;
    // The starting point is what is in force now, not the preset being left. If a value is at 3 on
    // its way from 2 to 4, the new blend starts from 3 and does not jump.
    CopyParams(currParams, oldParams);
    return true;
}

float Config::GetTransitionTime(std::string_view key) const {
    // The elapsed time is that of the latest switch, whichever key is asked for; the key only
    // chooses the duration.
    return TransitionFraction(Transitions.Find(key));
}

// Null, zero, negative and NaN durations all fail the test below and count as finished.
float Config::TransitionFraction(const float* time) const {
    // A preset without a positive time is reached at once instead of dividing by it.
    if (time == nullptr || !(*time > 0.0f))
        return 1.0f;
    // With a duration of 0.5, an elapsed 0.2 gives 0.4, and an elapsed 0.8 gives 1.6, which is
    // capped at 1. The cap is needed because transitionTime keeps growing after the blend has
    // ended.
    return std::min(transitionTime / *time, 1.0f);
}

void Config::AddMode(const std::string& cfgName) {
    if (Params.Contains(cfgName))
        return;
    // The copy is finished before the new entry is inserted, so no pointer into Params is held
    // across an insertion.
    ParamMap preset;
    if (const ParamMap* defaults = Params.Find("Default"))
        CopyParams(*defaults, preset);
    Params[cfgName] = std::move(preset);
    Transitions[cfgName] = kDefaultTransition;
}

// Deleting the current mode leaves currentMode as it is; the blend then finds no goal and the
// current values stay where they are.
void Config::DeleteMode(std::string_view cfgName) {
    Params.Erase(cfgName);
    Transitions.Erase(cfgName);
    ModeIndex = 0;
}

// Merges src into dst: names that only dst has are kept. A value of the same kind is overwritten
// in place, while a missing one or one of another kind is replaced. Every pointer in src must be
// non-null.
void Config::CopyParams(const ParamMap& src, ParamMap& dst) {
    for (const auto& [name, param] : src) {
        std::shared_ptr<Param>* existing = dst.Find(name);
        if (existing != nullptr && *existing && (*existing)->Type() == param->Type()) {
            (*existing)->Set(*param);
        } else {
            // A clone, not the shared pointer: the blend writes into currParams in place and would
            // otherwise alter the preset it was copied from.
            dst[name] = param->Clone();
        }
    }
}

// Tells whether the pointers cached by BindBlend may still be used. The count of Params has to be
// compared first, since blend.goal and blend.names point into that map and may dangle once its
// entries have changed.
bool Config::BlendIsBound() const {
    if (!blend.bound || blend.mode != currentMode || blend.changes[0] != Params.Changes() ||
        blend.changes[1] != currParams.Changes() || blend.changes[2] != oldParams.Changes() ||
        blend.changes[3] != Transitions.Changes())
        return false;
    // The list of presets unchanged, the presets bound still stand where they stood.
    return (blend.goal == nullptr || blend.goal->Changes() == blend.changes[4]) &&
           (blend.names == nullptr || blend.names->Changes() == blend.changes[5]);
}

// Resolves each parameter name once, so that the step made every frame follows pointers instead of
// searching three maps.
void Config::BindBlend() {
    blend.bound = true;
    blend.mode = currentMode;
    blend.goal = Params.empty() ? nullptr : Params.Find(currentMode);
    // The first preset supplies the list of names to blend; a parameter found only in a later
    // preset is not blended. The empty test also guards front(), which needs an element.
    blend.names = Params.empty() ? nullptr : &Params.front().second;
    blend.transition = Transitions.Find(currentMode);
    // These counts have the order that BlendIsBound compares them in. The last two are 0 when
    // there is no map to count, and are then not looked at.
    blend.changes = {Params.Changes(), currParams.Changes(), oldParams.Changes(), Transitions.Changes(),
                     blend.goal != nullptr ? blend.goal->Changes() : 0,
                     blend.names != nullptr ? blend.names->Changes() : 0};
    blend.slots.clear();
    if (blend.goal == nullptr)
        return;
    for (const auto& [name, unused] : *blend.names) {
        std::shared_ptr<Param>* current = currParams.Find(name);
        const std::shared_ptr<Param>* start = oldParams.Find(name);
        const std::shared_ptr<Param>* goal = blend.goal->Find(name);
        // A name some preset lacks keeps its current value.
        if (current == nullptr || start == nullptr || goal == nullptr) {
            // Logged once per binding and not once per frame, because a skipped name gets no slot.
            engine::Log::Warning("Camera configuration " + std::string(GetTypeName()) + ": the parameter '" + name +
                                 "' is missing from the preset '" + currentMode +
                                 "' or from the current values; the blend leaves it as it is.");
            continue;
        }
        // The slot points at the shared pointers in the maps, not at the parameters themselves, so
        // a value swapped by ReplaceIn or the live window is picked up.
        blend.slots.push_back({current, start, goal});
    }
}

void Config::UpdateTransition() {
    // The owning mode and the component itself both ask each frame; the blend advances once.
    const int frame = engine::Time::frameCount();
    if (frame == lastTransitionFrame)
        return;
    // Recorded before any listener runs, so a listener that calls back into this method in the
    // same frame returns at once.
    lastTransitionFrame = frame;
    transitionTime += engine::Time::deltaTime();
    if (!BlendIsBound())
        BindBlend();
    if (blend.goal == nullptr)
        return;
    const float t = TransitionFraction(blend.transition);
    // Listeners hear only of steps strictly inside the blend; they get no call for its completion
    // at t = 1.
    if (t > 0.0f && t < 1.0f) {
        TransitCallback.Invoke(currentMode, t);
        // A listener may have switched or changed the presets.
        if (!BlendIsBound())
            BindBlend();
        if (blend.goal == nullptr)
            return;
    }
    // This also runs at t = 1 on every frame after the blend has ended, which is how edits to the
    // current preset reach currParams.
    for (const BlendSlot& slot : blend.slots) {
        // The kinds are compared because Interpolate throws std::bad_cast on a mismatch, for
        // example after a setter has put another kind under the name.
        const ConfigValue kind = (*slot.current)->Type();
        // A name held as another kind keeps its current value.
        if ((*slot.start)->Type() != kind || (*slot.goal)->Type() != kind)
            continue;
        (*slot.current)->Interpolate(**slot.start, **slot.goal, t);
    }
}

// The live window.

void Config::OnGui() {
    if (!enableLiveGUI)
        return;
    const float screenWidth = static_cast<float>(engine::Screen::width());
    // The window never grows beyond the screen, however large WindowSize is.
    const float width = std::min(WindowSize.x, screenWidth);
    const float height = std::min(WindowSize.y, static_cast<float>(engine::Screen::height()));
    const engine::Ref<CameraManager> manager = engine::Object::FindObjectOfType<CameraManager>();
    if (manager && manager->GuiSkin)
        engine::ui::Gui::SetSkin(manager->GuiSkin);
    // WindowPos.x is measured from the right edge: a screen 1920 wide, a window 400 wide and an
    // offset of 10 put the left side at 1510.
    const engine::Rect area(screenWidth - width - WindowPos.x, WindowPos.y, width, height);
    engine::ui::Gui::Window(
        0, area, [this](int id) { GUIWindow(id); }, "Live GUI");
}

void Config::GUIWindow(int /*id*/) {
    if (Params.empty())
        return;
    using engine::ui::GuiLayout;
    // A choice left behind by a deleted preset falls back to showing them all.
    if (modeIndex < 0 || static_cast<size_t>(modeIndex) > Params.size())
        modeIndex = 0;
    // Entry 0 means all presets, so the first preset is choice 1. With two presets the valid
    // choices are 0 to 2, which is why the test above lets an index equal to the size through.
    std::vector<std::string> choices{"All"};
    for (const auto& [name, unused] : Params)
        choices.push_back(name);
    GuiLayout::BeginHorizontal();
    GuiLayout::Label("Show modes", Utils::GUIUtils::labelMaxWidth);
    GuiLayout::DropDown(modeIndex, choices, showModesOpen);
    GuiLayout::EndHorizontal();
    // Counts from 1 to stay in step with the choices, where "All" takes position 0.
    int index = 1;
    for (auto& [name, preset] : Params) {
        if (modeIndex == 0 || modeIndex == index)
            DrawPreset(name, preset);
        ++index;
    }
    if (Params.size() > 1)
        DrawTransitions();
}

void Config::DrawPreset(const std::string& name, ParamMap& preset) {
    using Utils::GUIUtils;
    GUIUtils::Separator(name, 23.0f);
    // A changed control stores its value in the preset (the next step carries it over) and ends the list.
    for (auto& [key, param] : preset) {
        // Type() decides the static_cast in each case, so a class must report the kind that
        // matches it.
        switch (param->Type()) {
            case ConfigValue::Range: {
                auto& range = static_cast<RangeParam&>(*param);
                // The slider works directly on the shared object, as SetFloat does; the other
                // kinds edit a copy and swap in a new object when it changes.
                if (GUIUtils::SliderEdit(key, range.min, range.max, range.value))
                    return;
                break;
            }
            case ConfigValue::Vector3: {
                engine::Vector3 value = static_cast<const Vector3Param&>(*param).value;
                if (GUIUtils::Vector3(key, value)) {
                    param = std::make_shared<Vector3Param>(value);
                    return;
                }
                break;
            }
            case ConfigValue::Vector2: {
                engine::Vector2 value = static_cast<const Vector2Param&>(*param).value;
                if (GUIUtils::Vector2(key, value)) {
                    param = std::make_shared<Vector2Param>(value);
                    return;
                }
                break;
            }
            case ConfigValue::String: {
                // A missing string is shown as empty, but it stays missing until the user edits
                // it, because only a change stores a new object.
                std::string value = static_cast<const StringParam&>(*param).value.value_or("");
                if (GUIUtils::String(key, value)) {
                    param = std::make_shared<StringParam>(std::move(value));
                    return;
                }
                break;
            }
            case ConfigValue::Selection: {
                const auto& selection = static_cast<const SelectionParam&>(*param);
                int selected = selection.index;
                if (GUIUtils::Selection(key, selection.value, selected)) {
                    // The options are copied before the assignment releases the object that
                    // selection refers to; after it the reference must not be used, and the return
                    // sees to that.
                    param = std::make_shared<SelectionParam>(selected, selection.value);
                    return;
                }
                break;
            }
            case ConfigValue::Bool: {
                bool value = static_cast<const BoolParam&>(*param).value;
                if (GUIUtils::Toggle(key, value)) {
                    param = std::make_shared<BoolParam>(value);
                    return;
                }
                break;
            }
        }
    }
}

void Config::DrawTransitions() {
    if (!showTransitions)
        Utils::GUIUtils::Separator("", 1.0f);
    Utils::GUIUtils::Toggle("Show transitions", showTransitions);
    if (!showTransitions)
        return;
    Utils::GUIUtils::Separator("Transitions", 23.0f);
    // The slider writes into the table entry that the blend points to, so a new duration counts
    // from the next step, even in the middle of a transition. Dragging it to 0 makes the switch
    // immediate.
    for (auto& [name, time] : Transitions) {
        if (Utils::GUIUtils::SliderEdit(name, 0.0f, 2.0f, time))
            return;
    }
}

}  // namespace Game::Character::Config
