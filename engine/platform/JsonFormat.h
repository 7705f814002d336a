#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// How JsonWriter spells numbers and strings. The defaults are standard JSON; a subclass overrides what a
// stored format fixes differently (the digits of a float, which characters are escaped).
class JsonFormat {
public:
    virtual ~JsonFormat() = default;

    virtual void AppendInteger(std::string& out, int64_t value) const;
    // Shortest digits that read back to the same value (of a float when `single`), with ".0" appended
    // when the digits hold no '.', 'e' or 'E', so a float stays a float when read again. JSON has no
    // infinity or NaN: those are written as null.
    virtual void AppendFloat(std::string& out, double value, bool single) const;
    // A quoted string: '"', '\\' and control characters escaped (\b \f \n \r \t, else \u00XX);
    // everything else, UTF-8 included, as it is.
    virtual void AppendString(std::string& out, std::string_view text) const;

    static const JsonFormat& Standard();

    // Decodes the UTF-8 sequence at `pos` and moves past it. Bytes that are not valid UTF-8 decode one at a
    // time as themselves (0x80..0xFF), so nothing is lost.
    static char32_t NextCodePoint(std::string_view text, size_t& pos);
    // Whether every byte belongs to a well-formed UTF-8 sequence, so the text can be written and read back.
    static bool IsUtf8(std::string_view text);
    // Appends "\uXXXX" with four lower-case hexadecimal digits.
    static void AppendUnicodeEscape(std::string& out, char16_t unit);
};

}  // namespace engine
