/*
 * Turns parsed JSON into registered kinds: enums, records and the graph of shared objects. Decode
 * only queues the pointers it meets; Drain then takes them one at a time through ReadPointer,
 * which creates an object, sets the pointer and reads the fields, and that may queue more. The id
 * table lets a later "$ref" find an object already created, and the list of set pointers lets
 * Unlink take a failed read apart. Problems go through Fail, which decides between throwing and
 * noting.
 */
#include "engine/platform/JsonReadContext.h"

#include <algorithm>

#include "engine/platform/JsonTypeRegistry.h"

namespace engine {
namespace {

// Strips spaces only, not tabs or newlines, and returns a view into the caller's text.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

// The false it returns lets callers write "return Fail(...)"; in a strict context it does not
// return at all.
bool JsonReadContext::Fail(std::string message) {
    if (!lenient_) throw JsonTypeError(message);
    problems_.push_back(std::move(message));
    return false;
}

bool JsonReadContext::IsReservedName(std::string_view name) { return json_traits::IsReservedName(name); }

// The integer 1 and the string "1" give the same key, so either spelling of an id matches the
// other. Other kinds give an empty text, which ReadPointer refuses as an "$id".
std::string JsonReadContext::IdText(const JsonValue& id) {
    if (id.IsString()) return id.AsString();
    if (id.IsInt()) return std::to_string(id.AsInt());
    return {};
}

// Moves `json` on to the "$content" member only after the tag has been checked. A tagged object
// without "$content" is its own form, so `json` then stays where it is.
bool JsonReadContext::Untag(const JsonValue*& json, std::type_index type) {
    if (!json->IsObject()) return true;
    if (json->Find("$ref") != nullptr) return Fail("A reference where a value of '" + registry_.NameOf(type) + "' belongs");
    const JsonValue* tag = json->Find("$type");
    if (tag == nullptr) return true;
    if (!tag->IsString()) return Fail("\"$type\" is not a string");
    const JsonTypeEntry* entry = registry_.Find(tag->AsString());
    if (entry == nullptr) return Fail("Unknown type name '" + tag->AsString() + "'");
    if (entry->type != type) {
        return Fail("'" + entry->name + "' where '" + registry_.NameOf(type) + "' belongs");
    }
    if (const JsonValue* content = json->Find("$content")) json = content;
    return true;
}

// Writes `out` only on success. An integer is taken as it is, without a check that a registered
// name has that value.
bool JsonReadContext::DecodeEnum(const JsonValue& json, std::type_index type, int64_t& out) {
    const JsonTypeEntry* entry = registry_.Find(type);
    if (entry == nullptr || entry->kind != JsonTypeEntry::Kind::Enum) {
        return Fail("Kind not registered for JSON: " + JsonTypeRegistry::DisplayName(type));
    }
    if (json.IsInt()) {
        out = json.AsInt();
        return true;
    }
    if (!json.IsString()) return Fail("Expected a value name of '" + entry->name + "'");
    const auto valueOf = [&](std::string_view name, int64_t& value) {
        const auto named = std::find_if(entry->enumNames.begin(), entry->enumNames.end(),
                                        [&](const JsonTypeEntry::EnumName& candidate) { return candidate.name == name; });
        if (named == entry->enumNames.end()) return false;
        value = named->value;
        return true;
    };
    const std::string& text = json.AsString();
    // The whole text is tried before any splitting, so a single name works for flag and plain
    // enums alike.
    if (valueOf(text, out)) return true;
    if (!entry->enumFlags) return Fail("Unknown value '" + text + "' of '" + entry->name + "'");
    // With A = 1 and C = 4 registered, "A, C" gives 1 | 4 = 5. One unknown name fails the whole
    // text, and the sum so far is dropped.
    int64_t combined = 0;
    std::string_view rest = text;
    while (true) {
        const size_t comma = rest.find(',');
        int64_t flag = 0;
        const std::string_view name = Trim(rest.substr(0, comma));
        if (!valueOf(name, flag)) return Fail("Unknown value '" + std::string(name) + "' of '" + entry->name + "'");
        combined |= flag;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    out = combined;
    return true;
}

bool JsonReadContext::DecodeRecord(const JsonValue& json, std::type_index type, void* out) {
    const JsonTypeEntry* entry = registry_.Find(type);
    if (entry == nullptr) return Fail("Kind not registered for JSON: " + JsonTypeRegistry::DisplayName(type));
    if (entry->kind == JsonTypeEntry::Kind::Custom) {
        // Catching here lets a lenient read note an error from a custom reader and go on; a strict
        // read throws it again as a JsonTypeError.
        try {
            entry->readCustom(json, out);
        } catch (const JsonError& error) {
            return Fail(error.what());
        }
        return true;
    }
    if (entry->kind != JsonTypeEntry::Kind::Object) return Fail("'" + entry->name + "' has no object form");
    if (!json.IsObject()) return Fail("Expected an object for '" + entry->name + "'");
    entry->readFields(*this, out, json);
    return true;
}

// If the root queues a and b, the stack holds b, a. Reading a puts its own pointers above b, so
// all that hangs below a is done before b starts.
void JsonReadContext::Drain() {
    // Pointers met while reading one object are queued in reverse, so the first in document order is read
    // next: references then always come after the "$id" they name, as the writer put them.
    std::vector<PendingPointer> stack;
    while (true) {
        stack.insert(stack.end(), pending_.rbegin(), pending_.rend());
        pending_.clear();
        if (stack.empty()) return;
        // Copied before the pop, because ReadPointer needs it after its stack slot is gone.
        const PendingPointer next = stack.back();
        stack.pop_back();
        ReadPointer(next);
    }
}

bool JsonReadContext::ReadPointer(const PendingPointer& pending) {
    const JsonValue& json = *pending.json;
    if (json.IsNull()) {
        pending.assign(pending.target, nullptr);
        return true;
    }
    if (!json.IsObject()) return Fail("Expected an object for '" + registry_.NameOf(pending.declared) + "'");
    // Tested before "$type" and "$id", so the other members of a reference object are ignored.
    if (const JsonValue* id = json.Find("$ref")) return ResolveReference(pending, *id);

    const JsonTypeEntry* entry = nullptr;
    if (const JsonValue* tag = json.Find("$type")) {
        if (!tag->IsString()) return Fail("\"$type\" is not a string");
        entry = registry_.Find(tag->AsString());
        if (entry == nullptr) return Fail("Unknown type name '" + tag->AsString() + "'");
    } else {
        entry = registry_.Find(pending.declared);
        if (entry == nullptr) {
            return Fail("Kind not registered for JSON: " + JsonTypeRegistry::DisplayName(pending.declared));
        }
    }
    // Looked up before anything is created: an object of the wrong kind is neither built nor
    // registered.
    const JsonTypeEntry::Upcast upcast = entry->FindUpcast(pending.declared);
    if (upcast == nullptr) return Fail("'" + entry->name + "' is not a '" + registry_.NameOf(pending.declared) + "'");
    if (entry->create == nullptr) return Fail("'" + entry->name + "' cannot be created");

    const std::shared_ptr<void> object = entry->create();
    if (const JsonValue* id = json.Find("$id")) {
        const std::string key = IdText(*id);
        if (key.empty()) return Fail("\"$id\" is not a string or an integer");
        // An id used twice keeps its first object; the new one is dropped and the pointer is left
        // unset.
        if (!objects_.emplace(key, Registered{object, entry}).second) return Fail("\"$id\" " + key + " used twice");
    }
    // The pointer is set and recorded before the fields are read, so if a field throws, Unlink can
    // still reach it.
    pending.assign(pending.target, upcast(object));
    assigned_.push_back(pending);
    entry->readFields(*this, object.get(), json);
    return true;
}

// Finds only objects created so far, so a reference ahead of its "$id" fails. The upcast is looked
// up anew because this pointer may be declared with another base than the one that created the
// object.
bool JsonReadContext::ResolveReference(const PendingPointer& pending, const JsonValue& id) {
    const std::string key = IdText(id);
    const auto found = objects_.find(key);
    if (found == objects_.end()) return Fail("\"$ref\" to unknown id '" + key + "'");
    const JsonTypeEntry::Upcast upcast = found->second.entry->FindUpcast(pending.declared);
    if (upcast == nullptr) {
        return Fail("'" + found->second.entry->name + "' is not a '" + registry_.NameOf(pending.declared) + "'");
    }
    pending.assign(pending.target, upcast(found->second.object));
    assigned_.push_back(pending);
    return true;
}

void JsonReadContext::Unlink() {
    // A pointer set later lives in an object created later, which is still alive while every pointer set
    // before it is: clearing from the back never touches freed memory.
    for (auto pending = assigned_.rbegin(); pending != assigned_.rend(); ++pending) {
        pending->assign(pending->target, nullptr);
    }
    assigned_.clear();
    // The table holds a share in each object with an id, so those objects cannot go before it is
    // emptied.
    objects_.clear();
}

}  // namespace engine
