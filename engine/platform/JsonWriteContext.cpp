/*
 * Builds the JSON tree of a value in two phases. Encoding leaves null at each shared object and
 * records its index path in holes_; Finish then turns the paths into addresses and fills one
 * placeholder at a time, which may add new holes. SettleIds runs last, once it is known which ids
 * are referenced.
 */
#include "engine/platform/JsonWriteContext.h"

#include "engine/platform/JsonTypeRegistry.h"

namespace engine {

const JsonTypeEntry& JsonWriteContext::Require(std::type_index type) const {
    if (const JsonTypeEntry* entry = registry_.Find(type)) return *entry;
    throw JsonTypeError(std::string("Kind not registered for JSON: ") + JsonTypeRegistry::DisplayName(type));
}

JsonValue JsonWriteContext::EncodeEnum(std::type_index type, int64_t value) const {
    const JsonTypeEntry& entry = Require(type);
    for (const auto& named : entry.enumNames) {
        if (named.value == value) return JsonValue(named.name);
    }
    if (entry.enumFlags && value != 0) {
        std::string names;
        int64_t rest = value;
        for (const auto& named : entry.enumNames) {
            // A name counts only if all its bits are still in rest, so list order matters: with
            // A=1, B=2, AB=3, C=4 the value 7 gives "A,B,C". The value 9 leaves 8 over and becomes
            // the number 9.
            if (named.value != 0 && (rest & named.value) == named.value) {
                if (!names.empty()) names += ',';
                names += named.name;
                rest &= ~named.value;
            }
        }
        if (rest == 0) return JsonValue(std::move(names));
    }
    // A value without a name is written as its number, which the reader accepts as well.
    return JsonValue(value);
}

JsonValue JsonWriteContext::EncodeRecord(std::type_index type, const void* value) {
    const JsonTypeEntry& entry = Require(type);
    if (entry.kind == JsonTypeEntry::Kind::Custom) return entry.writeCustom(value);
    if (entry.kind != JsonTypeEntry::Kind::Object) {
        throw JsonTypeError("'" + entry.name + "' has no object form");
    }
    JsonValue object = JsonValue::MakeObject();
    entry.writeFields(*this, value, object);
    return object;
}

JsonValue JsonWriteContext::Tag(JsonValue form, std::type_index type) {
    const JsonTypeEntry& entry = Require(type);
    if (form.IsObject()) {
        // Added last, so the member indices already recorded in hole paths stay right.
        form.Add("$type", entry.name);
        return form;
    }
    // The form becomes member 0 of the wrapper, so each path gains a leading 0: {2} becomes {0,
    // 2}.
    for (Hole& hole : holes_) hole.path.insert(hole.path.begin(), 0);
    JsonValue wrapper = JsonValue::MakeObject();
    wrapper.Add("$content", std::move(form));
    wrapper.Add("$type", entry.name);
    return wrapper;
}

void JsonWriteContext::Finish(JsonValue& root) {
    std::vector<Slot> stack;
    MoveHolesOnto(root, stack);
    while (!stack.empty()) {
        // Copied and popped first, because WriteObject pushes onto the same stack: the holes of an
        // object land above its later siblings.
        const Slot slot = stack.back();
        stack.pop_back();
        WriteObject(slot, stack);
    }
    SettleIds();
}

void JsonWriteContext::MoveHolesOnto(JsonValue& top, std::vector<Slot>& stack) {
    // The value under `top` is complete, so no container in it grows any more and the addresses of the
    // placeholders stay valid. Pushed in reverse, so the first hole in document order is written first.
    for (auto hole = holes_.rbegin(); hole != holes_.rend(); ++hole) {
        JsonValue* value = &top;
        for (const uint32_t index : hole->path) {
            value = value->IsArray() ? &value->AsArray()[index] : &value->AsObject()[index].second;
        }
        stack.push_back({value, hole->object});
    }
    holes_.clear();
}

void JsonWriteContext::WriteObject(const Slot& slot, std::vector<Slot>& stack) {
    // Ids run 1, 2, 3, so id - 1 indexes fullObjects_ and referenced_. The object is known from
    // here on, so a cycle back to it ends in a reference.
    const auto [known, isNew] = ids_.try_emplace(slot.object.address, ids_.size() + 1);
    const size_t id = known->second;
    if (!isNew) {
        JsonValue reference = JsonValue::MakeObject();
        reference.Add("$ref", JsonValue());
        *slot.value = std::move(reference);
        references_.emplace_back(slot.value, id);
        referenced_[id - 1] = true;
        return;
    }
    JsonValue object = JsonValue::MakeObject();
    // Takes index 0 before the fields are written, so their paths count it: the first field has
    // path {1}.
    object.Add("$id", JsonValue());
    path_.clear();
    slot.object.entry->writeFields(*this, slot.object.address, object);
    if (slot.object.tagged) object.Add("$type", slot.object.entry->name);
    *slot.value = std::move(object);
    fullObjects_.push_back(slot.value);
    referenced_.push_back(false);
    MoveHolesOnto(*slot.value, stack);
}

void JsonWriteContext::SettleIds() {
    std::vector<size_t> finalIds(fullObjects_.size(), 0);
    size_t next = 0;
    // With three objects of which 1 and 3 are referenced, finalIds becomes 1, 0, 2; 0 means the id
    // is dropped.
    for (size_t i = 0; i < fullObjects_.size(); ++i) {
        if (referenced_[i]) finalIds[i] = ++next;
    }
    // Filled while every "$id" is still in place, since erasing one shifts members and these
    // pointers would miss their values.
    for (const auto& [value, id] : references_) {
        value->AsObject()[0].second = JsonValue(std::to_string(finalIds[id - 1]));
    }
    // Removing "$id" shifts the members of its object, so objects written inside it must be settled first:
    // they come later in document order.
    for (size_t i = fullObjects_.size(); i-- > 0;) {
        JsonValue::Object& members = fullObjects_[i]->AsObject();
        if (finalIds[i] != 0) {
            members.front().second = JsonValue(std::to_string(finalIds[i]));
        } else {
            members.erase(members.begin());
        }
    }
}

}  // namespace engine
