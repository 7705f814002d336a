/*
 * Keeps every kind in one owning list with two indexes over it, by stored name and by C++ type, so
 * that both lookups reach the same entry.
 */
#include "engine/platform/JsonTypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/JsonError.h"

namespace engine {

JsonTypeEntry& JsonTypeRegistry::Add(std::string name, std::type_index type, JsonTypeEntry::Kind kind) {
    // All checks come before the first change, so a refused registration leaves the registry as it
    // was.
    if (name.empty()) throw JsonError("A JSON kind needs a name");
    if (byName_.contains(name)) throw JsonError("JSON kind name registered twice: " + name);
    if (byType_.contains(type)) throw JsonError("JSON kind registered twice: " + DisplayName(type));
    // Each entry has its own heap allocation, so the pointers in both indexes stay valid when the
    // vector grows.
    auto& entry = entries_.emplace_back(std::make_unique<JsonTypeEntry>(std::move(name), type, kind));
    byName_.emplace(entry->name, entry.get());
    byType_.emplace(type, entry.get());
    return *entry;
}

const JsonTypeEntry* JsonTypeRegistry::Find(std::string_view name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

const JsonTypeEntry* JsonTypeRegistry::Find(std::type_index type) const {
    const auto found = byType_.find(type);
    return found == byType_.end() ? nullptr : found->second;
}

std::string JsonTypeRegistry::NameOf(std::type_index type) const {
    if (const JsonTypeEntry* entry = Find(type)) return entry->name;
    return DisplayName(type);
}

std::string JsonTypeRegistry::DisplayName(std::type_index type) {
    int status = 0;
    // The demangler returns a buffer from malloc, so it must be released with free.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || !demangled) return type.name();
    return demangled.get();
}

}  // namespace engine
