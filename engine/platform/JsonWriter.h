#pragma once

#include <string>

#include "engine/platform/JsonFormat.h"
#include "engine/platform/JsonValue.h"

namespace engine {

// Writes compact JSON (no spaces, no line breaks) with an explicit stack, so any depth of nesting is fine.
// Numbers and strings are spelled by the format, which must outlive the writer.
class JsonWriter {
public:
    explicit JsonWriter(const JsonFormat& format = JsonFormat::Standard()) : format_(format) {}

    std::string Write(const JsonValue& value) const;
    void Append(std::string& out, const JsonValue& value) const;

private:
    // Writes a scalar or an empty container whole; for a filled container writes its opening bracket and
    // answers true.
    bool Open(std::string& out, const JsonValue& value) const;

    const JsonFormat& format_;
};

}  // namespace engine
