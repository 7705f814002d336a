/*
 * Spells integers, floats and strings as JSON text and decodes UTF-8 one code point at a time. The
 * Append methods add to the caller's string without clearing it, so a document can grow in one
 * buffer. IsUtf8 relies on how far NextCodePoint moves to tell a real sequence from a stray byte.
 */
#include "engine/platform/JsonFormat.h"

#include <charconv>
#include <cmath>

namespace engine {

void JsonFormat::AppendInteger(std::string& out, int64_t value) const {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room and its error code needs no check.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void JsonFormat::AppendFloat(std::string& out, double value, bool single) const {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    // Narrowing first gives the digits a float needs: 0.1f is written as 0.1, while the same value
    // as a double would be 0.10000000149011612.
    const auto result = single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
                               : std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view digits(buffer, static_cast<size_t>(result.ptr - buffer));
    out += digits;
    if (digits.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

void JsonFormat::AppendString(std::string& out, std::string_view text) const {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is
                // signed and would be escaped as control characters.
                if (static_cast<unsigned char>(c) < 0x20) {
                    AppendUnicodeEscape(out, static_cast<char16_t>(c));
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

const JsonFormat& JsonFormat::Standard() {
    static const JsonFormat standard;
    return standard;
}

bool JsonFormat::IsUtf8(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = pos;
        // A real sequence for 0x80 and up takes at least two bytes, so a move of one marks a stray
        // byte: C3 A9 gives 0xE9 after two bytes, a lone E9 gives 0xE9 after one.
        if (NextCodePoint(text, pos) >= 0x80 && pos - start == 1)
            return false;
    }
    return true;
}

char32_t JsonFormat::NextCodePoint(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    // 0xC0 and 0xC1 could only start overlong forms and 0xF5 and up would pass U+10FFFF, so for
    // them, as for a lone continuation byte, the length stays 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    }
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return lead;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return lead;
        }
        code = (code << 6) | (byte(pos + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++pos;
        return lead;
    }
    pos += length;
    return code;
}

void JsonFormat::AppendUnicodeEscape(std::string& out, char16_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

}  // namespace engine
