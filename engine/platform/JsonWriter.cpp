/*
 * Turns a JsonValue tree into text, depth first. Append keeps one frame for each filled container
 * still open, and its loop writes commas, member names and closing brackets. Open writes the start
 * of a value and tells the loop whether it needs a frame.
 */
#include "engine/platform/JsonWriter.h"

#include <vector>

namespace engine {

std::string JsonWriter::Write(const JsonValue& value) const {
    std::string out;
    Append(out, value);
    return out;
}

void JsonWriter::Append(std::string& out, const JsonValue& value) const {
    struct Frame {
        const JsonValue* container;
        size_t next;
    };
    std::vector<Frame> open;
    if (Open(out, value)) open.push_back({&value, 0});
    while (!open.empty()) {
        Frame& top = open.back();
        const JsonValue& container = *top.container;
        // For [1,[2]] the inner frame closes first; the outer one then finds next at 2, its size,
        // and closes too.
        if (top.next == container.size()) {
            out += container.IsObject() ? '}' : ']';
            open.pop_back();
            continue;
        }
        if (top.next > 0) out += ',';
        const JsonValue* child = nullptr;
        if (container.IsObject()) {
            const JsonValue::Member& member = container.AsObject()[top.next];
            format_.AppendString(out, member.first);
            out += ':';
            child = &member.second;
        } else {
            child = &container.AsArray()[top.next];
        }
        // Must come before the push, which may reallocate the stack and leave top dangling. The
        // child pointer leads into the tree and is not affected.
        ++top.next;
        if (Open(out, *child)) open.push_back({child, 0});
    }
}

bool JsonWriter::Open(std::string& out, const JsonValue& value) const {
    switch (value.kind()) {
        case JsonValue::Kind::Null: out += "null"; return false;
        case JsonValue::Kind::Bool: out += value.AsBool() ? "true" : "false"; return false;
        case JsonValue::Kind::Int: format_.AppendInteger(out, value.AsInt()); return false;
        case JsonValue::Kind::Float: format_.AppendFloat(out, value.AsDouble(), value.IsSingle()); return false;
        case JsonValue::Kind::String: format_.AppendString(out, value.AsString()); return false;
        case JsonValue::Kind::Array:
        case JsonValue::Kind::Object: {
            const bool isObject = value.IsObject();
            // No frame is opened for an empty container, so the loop closes only those with at
            // least one entry.
            if (value.size() == 0) {
                out += isObject ? "{}" : "[]";
                return false;
            }
            out += isObject ? '{' : '[';
            return true;
        }
    }
    return false;
}

}  // namespace engine
