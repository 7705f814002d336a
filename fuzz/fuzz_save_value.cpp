// The save store's value reader on any stored text: the tagged value it rebuilds is nothing or of a kind
// in the closed registry, its conversions fail only by throwing, and what it read stores and reads back
// as the same value (or is refused before anything is written).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <string>
#include <string_view>

#include "engine/platform/JsonError.h"
#include "game/core/save/BaseProfile.h"
#include "game/core/save/PalmoraSerializier.h"
#include "game/modes/achievements/Achievement.h"
#include "game/vehicles/VehicleList.h"

namespace {

using Value = PalmoraSerializier::Value;

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz_save_value: %s\n", what);
        std::abort();
    }
}

template <class T>
bool Same(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    } else {
        return a == b;
    }
}

// A scalar converted to T, stored as T and read back: the same T.
template <class T>
void ScalarRoundTrip(const Value& value) {
    T converted{};
    try {
        converted = BaseProfile::To<T>(value);
    } catch (const std::exception&) {
        return;
    }
    std::string text;
    try {
        text = PalmoraSerializier::JSONSerialize(converted);
    } catch (const engine::JsonError&) {
        return;  // refused before anything is written: an infinite number, text that is not UTF-8
    }
    const Value again = PalmoraSerializier::JSONDeserialize(text);
    Require(again.IsScalar(), "a stored scalar does not read back as a scalar");
    Require(Same(BaseProfile::To<T>(again), converted), "a stored scalar reads back as another value");
}

template <class T>
void ObjectRoundTrip(const Value& value) {
    if (!value.Is<T>()) return;
    const T object = value.Get<T>();
    std::string text;
    try {
        text = PalmoraSerializier::JSONSerialize(object);
    } catch (const engine::JsonError&) {
        return;
    }
    const Value again = PalmoraSerializier::JSONDeserialize(text);
    Require(again.Is<T>(), "a stored object does not read back as its kind");
    Require(PalmoraSerializier::JSONSerialize(again.Get<T>()) == text, "a stored object reads back as another value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Value value;
    try {
        value = PalmoraSerializier::JSONDeserialize(text);
    } catch (const engine::JsonParseError&) {
        return 0;
    }
    if (value.IsNothing()) return 0;
    if (value.kind() != nullptr) {
        Require(PalmoraSerializier::Kinds().Find(value.kind()->name) == value.kind(),
                "a value of a kind outside the registry was built");
    }
    if (value.IsScalar()) {
        ScalarRoundTrip<bool>(value);
        ScalarRoundTrip<int32_t>(value);
        ScalarRoundTrip<int64_t>(value);
        ScalarRoundTrip<float>(value);
        ScalarRoundTrip<double>(value);
        ScalarRoundTrip<std::string>(value);
        ScalarRoundTrip<Game::Vehicle::VehicleList>(value);
        return 0;
    }
    ObjectRoundTrip<Achievement::SaveLoadAchievmentStruct>(value);
    ObjectRoundTrip<std::map<std::string, bool>>(value);
    ObjectRoundTrip<std::map<int32_t, int32_t>>(value);
    return 0;
}
