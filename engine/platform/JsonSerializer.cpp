/*
 * Resolves the root's tag through the registry, treating a tag that is not text as absent.
 */
#include "engine/platform/JsonSerializer.h"

namespace engine {

const JsonTypeEntry* JsonSerializer::TypeOf(const JsonValue& json) const {
    const JsonValue* tag = json.Find("$type");
    if (tag == nullptr || !tag->IsString()) return nullptr;
    return registry_.Find(tag->AsString());
}

}  // namespace engine
