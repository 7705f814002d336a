#pragma once

#include <string_view>

#include "engine/platform/JsonValue.h"

namespace engine {

// Parses JSON text into a JsonValue with an explicit stack, so any depth of nesting is fine.
//
// Beyond standard JSON it accepts what our own stored text contains: the escapes \0 (NUL) and \a (bell),
// and control characters written raw inside strings. An integer literal becomes an Int unless it does not
// fit 64 bits; "-0" and every literal with a fraction or an exponent become a Float. A lone UTF-16
// surrogate in a \u escape becomes U+FFFD. Duplicate member names are kept in order (Find sees the first).
class JsonReader {
public:
    // Throws JsonParseError with the line and column of the fault; an empty or blank text is "No input".
    static JsonValue Parse(std::string_view text);
};

}  // namespace engine
