/*
 * Keeps profile values as text in engine::Preferences under prefixed keys, converts loaded values
 * to the type asked for, and resets parts of the profile. An array is spread over one key per
 * element plus a key for its length. Writes change the preferences in memory first and then go
 * through SaveOrKeepPending, which holds back during an open SaveTransaction and survives a store
 * that cannot be written. Deleting a key does not save by itself, so each reset has to end in a
 * save or a store. The conversions throw when a stored form does not fit the requested type.
 */
#include "game/core/save/BaseProfile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/platform/JsonTypeEntry.h"
#include "engine/platform/Preferences.h"
#include "game/core/save/SaveTransaction.h"
#include "game/character/factions/FactionsManager.h"
#include "game/core/save/SystemSettingsList.h"
#include "game/modes/TrainingManager.h"
#include "game/progression/values/PlayerInfoManager.h"
#include "game/progression/shop/PlayerStoreProfile.h"
#include "game/progression/shop/ShopManager.h"
#include "game/progression/stats/StatsList.h"
#include "game/weapons/WeaponNameList.h"

namespace {

using engine::JsonTypeEntry;
using engine::JsonValue;

// The value names of the stored quest settings (QwestProfileList).
constexpr std::string_view kQwestProfileNames[] = {"QwestStatus", "QwestArrow"};

constexpr std::string_view kSkipTrainingKey = "SkipTraining";
// The achievements store themselves afresh the next time they load when this holds true.
constexpr std::string_view kHardResetKey = "HardReset";
constexpr std::string_view kCollectionsKey = "Collections";

// Whether the last save failed, so that a store that stays locked is reported once.
bool& SaveFailing() {
    // A function-local static is ready at its first use, whichever static initialisers run before
    // it.
    static bool failing = false;
    return failing;
}

const engine::StaticResetRegistrar resetSaveFailing{[] { SaveFailing() = false; }};

// Returns a view into the caller's text, empty if that is all blank. The cast to unsigned char is
// needed because isspace is undefined for negative char values.
std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first, which also keeps std::equal from reading past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The number of an enumeration value written by name, or by names joined with "," for flags.
int64_t EnumNumber(const JsonTypeEntry& kind, const JsonValue& form) {
    // A number is taken as it is, without checking that the enumeration has a value for it.
    if (form.IsInt())
        return form.AsInt();
    const auto valueOf = [&](std::string_view name) {
        for (const auto& named : kind.enumNames) {
            if (named.name == name)
                return named.value;
        }
        throw std::invalid_argument("'" + std::string(name) + "' is no value of " + kind.name);
    };
    // For flags with A = 1 and C = 4, "A, C" gives 1 | 4 = 5; the blank after the comma is
    // trimmed. One unknown name makes the whole text fail.
    std::string_view rest = form.AsString();
    if (!kind.enumFlags)
        return valueOf(rest);
    int64_t combined = 0;
    while (true) {
        const size_t comma = rest.find(',');
        combined |= valueOf(Trim(rest.substr(0, comma)));
        if (comma == std::string_view::npos)
            return combined;
        rest.remove_prefix(comma + 1);
    }
}

// A value may carry no kind at all, hence the null test.
bool IsEnum(const PalmoraSerializier::Value& value) {
    return value.kind() != nullptr && value.kind()->kind == JsonTypeEntry::Kind::Enum;
}

}  // namespace

std::string BaseProfile::StoredKey(std::string_view key) {
    std::string stored(SerializationPrefix);
    stored += key;
    return stored;
}

// The result has no prefix yet: element 3 of "Cars" is "Cars3", and StoredKey adds the prefix when
// the store is accessed.
std::string BaseProfile::ElementKey(std::string_view key, int32_t index) {
    return std::string(key) + std::to_string(index);
}

std::string BaseProfile::LengthKey(std::string_view key) {
    return std::string(key) + std::string(ArrayLengthInteline);
}

void BaseProfile::WriteAndSave(std::string_view key, const std::string& text) {
    engine::Preferences::SetString(StoredKey(key), text);
    SaveOrKeepPending();
}

void BaseProfile::SaveOrKeepPending() {
    // During a transaction the values are set but this call does not save them.
    if (SaveTransaction::Open()) return;
    // A store that is read-only or locked by another process must not fail the game: the values stay in
    // memory, reads see them, and the next save writes them all.
    bool& failing = SaveFailing();
    try {
        engine::Preferences::Save();
        // A successful save re-arms the warning, so the next run of failures is reported once
        // more.
        failing = false;
    } catch (const engine::PreferenceStoreError& error) {
        if (!failing) {
            engine::Log::Warning(
                std::string("BaseProfile: cannot save now, keeping the values until the next save: ") + error.what());
        }
        failing = true;
    }
}

std::string BaseProfile::ReadText(std::string_view key) {
    return engine::Preferences::GetString(StoredKey(key));
}

void BaseProfile::LogLoadError(std::string_view key) {
    engine::Log::Warning("BaseProfile: Error loading value with key = " + StoredKey(key));
}

// Finds the elements by the keys that exist instead of counting up to `count`, so the work depends
// on what is stored. The indices come in the order KeysWithPrefix gives, which need not be
// ascending.
std::vector<int32_t> BaseProfile::StoredElementIndices(std::string_view key, int32_t count) {
    const std::string prefix = StoredKey(key);
    std::vector<int32_t> indices;
    for (const std::string& stored : engine::Preferences::KeysWithPrefix(prefix)) {
        const std::string_view digits = std::string_view(stored).substr(prefix.size());
        // Decimal without leading zeros: "Cars1" is element 1, "Cars01" and "CarsLength" are no element.
        if (digits.empty() || (digits.size() > 1 && digits.front() == '0'))
            continue;
        int32_t index = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The whole rest of the key must be a number: "1x" stops early, an overflowing number sets
        // an error, and "-1" parses but is negative. With a count of 5, element 7 is left out.
        if (error == std::errc() && end == digits.data() + digits.size() && index >= 0 && index < count)
            indices.push_back(index);
    }
    return indices;
}

// One past the highest stored index, so gaps count: indices 0 and 4 give 5, and no stored element
// gives 0.
int32_t BaseProfile::StoredElementCount(std::string_view key, int32_t count) {
    int32_t end = 0;
    for (const int32_t index : StoredElementIndices(key, count))
        end = std::max(end, index + 1);
    return end;
}

void BaseProfile::ClearArray(std::string_view key) {
    // An absent length reads as 0 and ends the reset without a write. A negative one matches no
    // element and is simply set to 0 below.
    const int32_t count = ResolveValue<int32_t>(LengthKey(key), 0);
    if (count == 0)
        return;
    // Only the elements that are stored: a damaged length must not turn a reset into minutes of work.
    for (const int32_t index : StoredElementIndices(key, count))
        engine::Preferences::DeleteKey(StoredKey(ElementKey(key, index)));
    // The length is kept as 0 instead of being deleted. The explicit int32_t matches the type it
    // is read with above.
    StoreValue(int32_t{0}, LengthKey(key));
}

// Only removes the key; saving is left to the caller.
void BaseProfile::ClearValue(std::string_view key) {
    engine::Preferences::DeleteKey(StoredKey(key));
}

// Unlike the resets below, this names no keys: the system settings, such as the volumes, go too.
void BaseProfile::ClearProfile() {
    engine::Preferences::DeleteAll();
    SaveOrKeepPending();
}

void BaseProfile::DeleteKeys(const std::string_view* keys, size_t count) {
    for (size_t i = 0; i < count; ++i)
        ClearValue(keys[i]);
}

// The steps common to both partial resets. It does not save on its own account, so a caller has to
// do that afterwards.
void BaseProfile::ClearPerGameProgress() {
    Game::GlobalComponent::Training::TrainingManager::ClearCompletedTrainingsInfo();
    Game::Shop::ShopManager::ClearBI(true);
    Game::Shop::PlayerStoreProfile::ClearLoadout();
    FactionsManager::ClearPlayerRelations();
}

// The narrower partial reset. It does not itself touch the stats' spent points, SkipTraining, the
// player info or the collections, all of which the reset below clears.
void BaseProfile::ClearBaseProfileWithoutSystemSettingsAndXP() {
    DeleteKeys(WeaponNameListNames.data(), WeaponNameListNames.size());
    DeleteKeys(std::data(kQwestProfileNames), std::size(kQwestProfileNames));
    ClearPerGameProgress();
    // The deletions are saved only by a later store, and a reset may store nothing: save them now, so the
    // reset is not undone when the process dies.
    SaveOrKeepPending();
}

void BaseProfile::ClearBaseProfileWithoutSystemSettingsWithAchivs() {
    // Each stat's spent points are stored under its value name.
    for (const auto& [stat, name] : Game::Character::Stats::StatsListNames)
        ClearValue(name);
    DeleteKeys(WeaponNameListNames.data(), WeaponNameListNames.size());
    DeleteKeys(std::data(kQwestProfileNames), std::size(kQwestProfileNames));
    ClearValue(kSkipTrainingKey);
    ClearPerGameProgress();
    Game::Character::PlayerInfoManager::ClearPlayerInfo();
    ClearArray(kCollectionsKey);
    ClearArray(Game::Shop::ShopManager::BIKeysArrayName);
    ClearArray(Game::Shop::ShopManager::BIValuesArrayName);
    // As the last step, this store also saves the deletions above when no transaction is open, so
    // no separate save follows.
    StoreValue(true, kHardResetKey);
}

// An enumeration is tested first because its form may be a number or a name, and a name would fail
// as plain text. Any non-zero number is true, so 0.5 is too. Text must be "True" or "False" in any
// case, with blanks around it allowed; "1" as text is refused.
bool BaseProfile::ToBoolean(const PalmoraSerializier::Value& convertible) {
    const JsonValue& form = convertible.form();
    if (IsEnum(convertible))
        return EnumNumber(*convertible.kind(), form) != 0;
    if (form.IsBool())
        return form.AsBool();
    if (form.IsNumber())
        return form.AsDouble() != 0.0;
    if (form.IsString()) {
        const std::string_view text = Trim(form.AsString());
        if (EqualsIgnoringCase(text, "True"))
            return true;
        if (EqualsIgnoringCase(text, "False"))
            return false;
    }
    CannotConvert(convertible, typeid(bool));
}

int64_t BaseProfile::ToInteger(const PalmoraSerializier::Value& convertible) {
    const JsonValue& form = convertible.form();
    if (IsEnum(convertible))
        return EnumNumber(*convertible.kind(), form);
    if (form.IsBool())
        return form.AsBool() ? 1 : 0;
    if (form.IsInt())
        return form.AsInt();
    if (form.IsFloat()) {
        // Rounds half to even, as the general number conversion does.
        const double rounded = std::nearbyint(form.AsDouble());
        // Written as a negated "less than" so that NaN, which fails every comparison, is thrown
        // out along with magnitudes of 2^63 and more. Casting such a value to int64_t would be
        // undefined. Under the default rounding mode 2.5 arrives here as 2 and 3.5 as 4.
        if (!(std::abs(rounded) < 0x1p63))
            throw std::out_of_range("Value was either too large or too small");
        return static_cast<int64_t>(rounded);
    }
    if (form.IsString()) {
        std::string_view text = Trim(form.AsString());
        // from_chars accepts a minus sign but no plus, so "+5" needs its sign removed.
        if (!text.empty() && text.front() == '+')
            text.remove_prefix(1);
        int64_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc::result_out_of_range)
            throw std::out_of_range("Value was either too large or too small");
        // Parsing must reach the end of the text: "3.7" stops at the point and is refused, not
        // truncated to 3.
        if (error == std::errc() && end == text.data() + text.size() && !text.empty())
            return number;
    }
    CannotConvert(convertible, typeid(int64_t));
}

double BaseProfile::ToDouble(const PalmoraSerializier::Value& convertible) {
    const JsonValue& form = convertible.form();
    if (IsEnum(convertible))
        return static_cast<double>(EnumNumber(*convertible.kind(), form));
    if (form.IsBool())
        return form.AsBool() ? 1.0 : 0.0;
    if (form.IsNumber())
        return form.AsDouble();
    if (form.IsString()) {
        std::string_view text = Trim(form.AsString());
        if (!text.empty() && text.front() == '+')
            text.remove_prefix(1);
        double number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // Text beyond the range of a double, such as "1e999", also fails this test and is reported
        // as not convertible, where ToInteger throws out_of_range.
        if (error == std::errc() && end == text.data() + text.size() && !text.empty())
            return number;
    }
    CannotConvert(convertible, typeid(double));
}

// Booleans become "True" and "False", the words ToBoolean reads back. An enumeration is not
// treated specially: its name or number comes out as stored.
std::string BaseProfile::ToText(const PalmoraSerializier::Value& convertible) {
    const JsonValue& form = convertible.form();
    if (form.IsString())
        return form.AsString();
    if (form.IsBool())
        return form.AsBool() ? "True" : "False";
    if (form.IsInt())
        return std::to_string(form.AsInt());
    if (form.IsFloat()) {
        // The shortest text for a double needs at most 24 characters, so the buffer is large
        // enough and the result of to_chars needs no error check.
        char buffer[40];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, form.AsDouble());
        return std::string(buffer, written.ptr);
    }
    CannotConvert(convertible, typeid(std::string));
}

// Accepts only a value marked with exactly this enumeration. A plain number, or a value of another
// enumeration with the same name, is refused.
int64_t BaseProfile::ToEnumValue(const PalmoraSerializier::Value& convertible, const std::type_info& type) {
    if (!IsEnum(convertible) || convertible.kind()->type != std::type_index(type))
        CannotConvert(convertible, type);
    return EnumNumber(*convertible.kind(), convertible.form());
}

// Always throws; the conversions above end in this call and have no return value after it.
void BaseProfile::CannotConvert(const PalmoraSerializier::Value& convertible, const std::type_info& type) {
    throw std::invalid_argument("Cannot convert " + convertible.KindName() + " to " +
                                PalmoraSerializier::Kinds().NameOf(type));
}

namespace {

// A volume is a fraction of the full one.
double WithinVolume(double volume) {
    // NaN is handled first because clamp would pass it through; it counts as full volume.
    // Otherwise 1.7 becomes 1 and -0.2 becomes 0.
    return std::isnan(volume) ? 1.0 : std::clamp(volume, 0.0, 1.0);
}

}  // namespace

// A missing setting means full volume. The value is kept as a double, while the music volume is a
// float; each setter stores the type its getter asks for.
float BaseProfile::SoundVolume() {
    return static_cast<float>(WithinVolume(ResolveValue<double>(NameOf(SystemSettingsList::SoundVolume), 1.0)));
}

// Stores the volume as given. The range is enforced on reading, which also covers values that were
// already in the store.
void BaseProfile::SetSoundVolume(float volume) {
    StoreValue(static_cast<double>(volume), NameOf(SystemSettingsList::SoundVolume));
}

float BaseProfile::MusicVolume() {
    return static_cast<float>(WithinVolume(ResolveValue<float>(NameOf(SystemSettingsList::MusicVolume), 1.0f)));
}

void BaseProfile::SetMusicVolume(float volume) {
    StoreValue(volume, NameOf(SystemSettingsList::MusicVolume));
}

bool BaseProfile::SkipTraining() {
    return ResolveValue<bool>(kSkipTrainingKey, false);
}

void BaseProfile::SetSkipTraining(bool skip) {
    StoreValue(skip, kSkipTrainingKey);
}
