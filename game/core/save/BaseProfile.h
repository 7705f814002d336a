#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "game/core/save/NullValueStoredExeption.h"
#include "game/core/save/PalmoraSerializier.h"

// The game's save store: every lasting value is one string entry of the preference store, under
// "v1_3_" + its logical key, holding the value's tagged JSON text. Every store is saved to storage at once,
// so whatever was stored survives the process being killed right after.
//
// An array is never one entry: its length is stored under key + "Length" and element i under key + i.
class BaseProfile {
public:
    static constexpr std::string_view SerializationPrefix = "v1_3_";
    static constexpr std::string_view ArrayLengthInteline = "Length";

    template <class T>
    static void StoreValue(const T& value, std::string_view key);
    static void StoreValue(const char* value, std::string_view key) { StoreValue(std::string(value), key); }

    // The stored value; when nothing readable is stored (or a scalar that cannot become a T, or a value of
    // another kind), the default, which is then stored: a damaged entry is repaired rather than failing
    // every later read.
    template <class T>
    static T ResolveValue(std::string_view key, const T& defaultValue);
    static std::string ResolveValue(std::string_view key, const char* defaultValue) {
        return ResolveValue<std::string>(key, defaultValue);
    }

    // The stored value without ever writing. Nothing readable logs the key and yields T's zero value (a
    // null pointer for objects held through std::shared_ptr).
    template <class T>
    static T ResolveValueWitoutDefault(std::string_view key);

    // The stored value; throws NullValueStoredExeption when nothing readable is stored, engine::JsonTypeError
    // when it is a value of another kind.
    template <class T>
    static T GetValue(std::string_view key);

    // Stores the length first, then each element (each saved at once). Elements of an earlier, longer
    // array stay stored past the new length but are not read.
    template <class T>
    static void StoreArray(const std::vector<T>& values, std::string_view key);
    // The stored elements in index order; empty when no element is stored (a missing length is stored as 0).
    // A length past the last stored element reads as far as that element.
    template <class T>
    static std::vector<T> ResolveArray(std::string_view key);
    template <class T>
    static void StoreLastElementOfArray(const T& value, std::string_view key);
    // Deletes the stored elements and stores the length 0.
    static void ClearArray(std::string_view key);

    // Deletes the entry; saved by the next store.
    static void ClearValue(std::string_view key);
    // Deletes every entry of the preference store, the device settings and the entries of other owners
    // included.
    static void ClearProfile();
    // The soft reset of a new game: the weapons, quests, trainings, items bought with money, the loadout and
    // the faction relations go; the player's values, stats, achievements, collections, "SkipTraining" and
    // the device settings stay.
    static void ClearBaseProfileWithoutSystemSettingsAndXP();
    // The hard reset: also the stats, "SkipTraining", the player's values, the collections and every bought
    // item; the achievements are renewed the next time they load. The device settings stay.
    static void ClearBaseProfileWithoutSystemSettingsWithAchivs();

    // Converts a stored scalar: number to number (floats to integers rounding half to even), booleans and
    // numbers either way, text to and from numbers and booleans, an enumeration value to its number or
    // name. Throws std::invalid_argument when it cannot, std::out_of_range when the number does not fit.
    template <class T>
    static T To(const PalmoraSerializier::Value& convertible);

    // The volumes read within 0 to 1, whatever the store holds; a value that is no number reads as 1.
    static float SoundVolume();
    static void SetSoundVolume(float volume);
    static float MusicVolume();
    static void SetMusicVolume(float volume);
    static bool SkipTraining();
    static void SetSkipTraining(bool skip);

private:
    friend class SaveTransaction;

    static std::string StoredKey(std::string_view key);
    static std::string ElementKey(std::string_view key, int32_t index);
    static std::string LengthKey(std::string_view key);
    // The stored element indices below `count`, in no particular order.
    static std::vector<int32_t> StoredElementIndices(std::string_view key, int32_t count);
    // One past the highest stored element index below `count`.
    static int32_t StoredElementCount(std::string_view key, int32_t count);
    static void WriteAndSave(std::string_view key, const std::string& text);
    static void SaveOrKeepPending();
    static std::string ReadText(std::string_view key);
    static void LogLoadError(std::string_view key);
    static void DeleteKeys(const std::string_view* keys, size_t count);
    static void ClearPerGameProgress();

    static bool ToBoolean(const PalmoraSerializier::Value& convertible);
    static int64_t ToInteger(const PalmoraSerializier::Value& convertible);
    static double ToDouble(const PalmoraSerializier::Value& convertible);
    static std::string ToText(const PalmoraSerializier::Value& convertible);
    static int64_t ToEnumValue(const PalmoraSerializier::Value& convertible, const std::type_info& type);
    [[noreturn]] static void CannotConvert(const PalmoraSerializier::Value& convertible,
                                           const std::type_info& type);
};

template <class T>
void BaseProfile::StoreValue(const T& value, std::string_view key) {
    WriteAndSave(key, PalmoraSerializier::JSONSerialize(value));
}

template <class T>
T BaseProfile::ResolveValue(std::string_view key, const T& defaultValue) {
    PalmoraSerializier::Value stored;
    try {
        stored = PalmoraSerializier::JSONDeserialize(ReadText(key));
        if (stored.IsScalar())
            return To<T>(stored);
    } catch (const std::exception&) {
        StoreValue(defaultValue, key);
        return defaultValue;
    }
    if (stored.IsNothing() || !stored.template Is<T>()) {
        StoreValue(defaultValue, key);
        return defaultValue;
    }
    return stored.template Get<T>();
}

template <class T>
T BaseProfile::ResolveValueWitoutDefault(std::string_view key) {
    PalmoraSerializier::Value stored;
    try {
        stored = PalmoraSerializier::JSONDeserialize(ReadText(key));
        if (stored.IsScalar())
            return To<T>(stored);
    } catch (const std::exception&) {
        LogLoadError(key);
        return T{};
    }
    if (stored.IsNothing())
        return T{};
    return stored.template Get<T>();
}

template <class T>
T BaseProfile::GetValue(std::string_view key) {
    PalmoraSerializier::Value stored;
    try {
        stored = PalmoraSerializier::JSONDeserialize(ReadText(key));
    } catch (const engine::JsonParseError&) {
        throw NullValueStoredExeption();
    }
    if (stored.IsNothing())
        throw NullValueStoredExeption();
    if (stored.IsScalar())
        return To<T>(stored);
    return stored.template Get<T>();
}

template <class T>
void BaseProfile::StoreArray(const std::vector<T>& values, std::string_view key) {
    if (values.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw std::length_error("Too many elements to store under " + std::string(key));
    }
    const auto count = static_cast<int32_t>(values.size());
    // Every text is made first, so an element that cannot be stored leaves the stored array as it was.
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const T& value : values)
        texts.push_back(PalmoraSerializier::JSONSerialize(value));
    StoreValue(count, LengthKey(key));
    for (int32_t i = 0; i < count; ++i)
        WriteAndSave(ElementKey(key, i), texts[static_cast<size_t>(i)]);
}

template <class T>
std::vector<T> BaseProfile::ResolveArray(std::string_view key) {
    const int32_t count = ResolveValue<int32_t>(LengthKey(key), 0);
    std::vector<T> values;
    // A negative length (a damaged entry) reads as no elements rather than failing the caller.
    if (count <= 0)
        return values;
    // A damaged length must not make the read reserve or read past the elements that are stored.
    const int32_t stored = StoredElementCount(key, count);
    values.reserve(static_cast<size_t>(stored));
    for (int32_t i = 0; i < stored; ++i)
        values.push_back(ResolveValueWitoutDefault<T>(ElementKey(key, i)));
    return values;
}

template <class T>
void BaseProfile::StoreLastElementOfArray(const T& value, std::string_view key) {
    const int32_t count = ResolveValue<int32_t>(LengthKey(key), 0);
    if (count < 0 || count == std::numeric_limits<int32_t>::max()) {
        throw std::length_error("Cannot append to the stored array " + std::string(key));
    }
    StoreValue(count + 1, LengthKey(key));
    StoreValue(value, ElementKey(key, count));
}

template <class T>
T BaseProfile::To(const PalmoraSerializier::Value& convertible) {
    if constexpr (std::is_same_v<T, bool>) {
        return ToBoolean(convertible);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(ToEnumValue(convertible, typeid(T)));
    } else if constexpr (std::is_integral_v<T>) {
        const int64_t number = ToInteger(convertible);
        const bool fits = std::is_signed_v<T>
                              ? number >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                                    number <= static_cast<int64_t>(std::numeric_limits<T>::max())
                              : number >= 0 && static_cast<uint64_t>(number) <=
                                                   static_cast<uint64_t>(std::numeric_limits<T>::max());
        if (!fits) {
            throw std::out_of_range("Value was either too large or too small for " +
                                    PalmoraSerializier::Kinds().NameOf(typeid(T)));
        }
        return static_cast<T>(number);
    } else if constexpr (std::is_floating_point_v<T>) {
        const double number = ToDouble(convertible);
        // Narrowing a number past the kind's range has no defined result: it does not fit, as an integer.
        // The limit lies half a step past the largest value, where rounding would reach infinity.
        if constexpr (sizeof(T) < sizeof(double)) {
            const double limit = static_cast<double>(std::numeric_limits<T>::max()) *
                                 (1.0 + static_cast<double>(std::numeric_limits<T>::epsilon()) / 2.0);
            if (std::isfinite(number) && std::abs(number) >= limit) {
                throw std::out_of_range("Value was either too large or too small for " +
                                        PalmoraSerializier::Kinds().NameOf(typeid(T)));
            }
        }
        return static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ToText(convertible);
    } else {
        CannotConvert(convertible, typeid(T));
    }
}
