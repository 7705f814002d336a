#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/JsonFormat.h"
#include "engine/platform/JsonReadContext.h"
#include "engine/platform/JsonReader.h"
#include "engine/platform/JsonTypeRegistry.h"
#include "engine/platform/JsonValue.h"
#include "engine/platform/JsonWriteContext.h"
#include "engine/platform/JsonWriter.h"

namespace engine {

// Whether the root of a document carries its type. `Root` is the form of a value stored under the most general
// kind (every stored value, every tagged asset); `None` declares the root as its own kind, so only members
// whose value is of a more derived kind than declared are tagged.
enum class JsonTagging { Root, None };

// Tagged JSON text of C++ values over a registry of kinds, written with a pluggable format. The registry and
// the format must outlive the serializer; one serializer may be used for any number of documents.
class JsonSerializer {
public:
    explicit JsonSerializer(const JsonTypeRegistry& registry, const JsonFormat& format = JsonFormat::Standard())
        : registry_(registry), writer_(format) {}

    template <class T>
    JsonValue ToJson(const T& value, JsonTagging tagging = JsonTagging::Root) const {
        JsonWriteContext context(registry_);
        return context.WriteRoot(value, tagging == JsonTagging::Root);
    }

    template <class T>
    std::string ToText(const T& value, JsonTagging tagging = JsonTagging::Root) const {
        return writer_.Write(ToJson(value, tagging));
    }

    // Throws JsonTypeError when the document does not describe a T: an unknown type name, a kind that is
    // not a T, a member of the wrong form, a reference to no object.
    template <class T>
    T FromJson(const JsonValue& json) const {
        T value{};
        JsonReadContext context(registry_, false);
        context.ReadRoot(json, value);
        return value;
    }

    // Throws JsonParseError for text that is not JSON ("No input" when empty), then as FromJson.
    template <class T>
    T FromText(std::string_view text) const {
        return FromJson<T>(JsonReader::Parse(text));
    }

    // Whatever could be built: parts that do not fit keep their default (pointers stay null, an unknown
    // type name creates nothing). The problems met are appended to `problems` when given.
    template <class T>
    T FromJsonLenient(const JsonValue& json, std::vector<std::string>* problems = nullptr) const {
        T value{};
        JsonReadContext context(registry_, true);
        context.ReadRoot(json, value);
        if (problems != nullptr) problems->insert(problems->end(), context.problems().begin(), context.problems().end());
        return value;
    }

    // Text that is not JSON still throws JsonParseError.
    template <class T>
    T FromTextLenient(std::string_view text, std::vector<std::string>* problems = nullptr) const {
        return FromJsonLenient<T>(JsonReader::Parse(text), problems);
    }

    // The registered kind that the root's "$type" names; null for an untagged root or an unknown name.
    const JsonTypeEntry* TypeOf(const JsonValue& json) const;

    const JsonTypeRegistry& registry() const { return registry_; }

private:
    const JsonTypeRegistry& registry_;
    JsonWriter writer_;
};

}  // namespace engine
