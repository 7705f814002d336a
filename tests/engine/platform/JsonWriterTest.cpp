/*
 * Pins down the exact text the JSON writer produces, then parses that text again to show that
 * nothing was lost on the way. One group of tests uses the writer's default form; another passes
 * in a derived format that overrides how floating-point numbers and strings are appended. Document
 * structure and integers stay with the writer in both cases. The expected strings are byte-exact,
 * so a change in digits, escapes or spacing fails here even when the result would still parse.
 */
#include "engine/platform/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/platform/JsonReader.h"

namespace engine {
namespace {

using namespace std::string_literals;

// A stored-text form of the kind a game installs: doubles with at most 15 significant digits, floats with
// the shortest digits that read back exactly, and every character above 127 as \u escapes of UTF-16 units.
class StoredTextFormat : public JsonFormat {
public:
    // Singles go to the base class, which prints the shortest digits that read back. Doubles take
    // the 15-digit form with an upper-case exponent, so 1e20 becomes 1E+20.
    void AppendFloat(std::string& out, double value, bool single) const override {
        if (single) {
            JsonFormat::AppendFloat(out, value, true);
            return;
        }
        // The longest result is a sign, 15 digits, a point and a five-character exponent such as
        // E-308, 22 characters in all, so 32 bytes hold it with the terminator.
        char buffer[32];
        const int length = std::snprintf(buffer, sizeof buffer, "%.15G", value);
        const std::string digits(buffer, static_cast<size_t>(length));
        out += digits;
        // %G drops the point from whole values: 1.0 prints as "1", which would read back as an
        // integer. Adding ".0" keeps the kind. Text with an exponent, such as 1E+20, already shows
        // that it is floating point and stays as it is.
        if (digits.find_first_of(".eE") == std::string::npos) out += ".0";
    }

    void AppendString(std::string& out, std::string_view text) const override {
        out += '"';
        size_t pos = 0;
        while (pos < text.size()) {
            // NextCodePoint moves pos past the bytes it decodes, which is what ends this loop.
            // Working on code points rather than bytes lets a multi-byte UTF-8 sequence become one
            // escape or one surrogate pair.
            const char32_t code = NextCodePoint(text, pos);
            switch (code) {
                case '\\': out += "\\\\"; break;
                case '"': out += "\\\""; break;
                // Neither \0 nor \a is an escape in standard JSON, so text in this form depends on
                // a reader that accepts them, as JsonReader does in the test below.
                case 0: out += "\\0"; break;
                case '\a': out += "\\a"; break;
                case '\b': out += "\\b"; break;
                case '\t': out += "\\t"; break;
                case '\n': out += "\\n"; break;
                case '\f': out += "\\f"; break;
                case '\r': out += "\\r"; break;
                default:
                    if (code < 0x80) {
                        out += static_cast<char>(code);
                    } else if (code < 0x10000) {
                        AppendUnicodeEscape(out, static_cast<char16_t>(code));
                    } else {
                        // Code points above 0xFFFF need two UTF-16 units. For U+1F600 the offset
                        // is 0xF600: its upper bits give 0xD800 + 0x3D = 0xD83D, and its low ten
                        // bits give 0xDC00 + 0x200 = 0xDE00.
                        AppendUnicodeEscape(out, static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
                        AppendUnicodeEscape(out, static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
                    }
            }
        }
        out += '"';
    }
};

TEST(JsonWriter, WritesCompactTextInMemberOrder) {
    // The keys are deliberately out of alphabetical order, so a writer or reader that sorted
    // members would change the text.
    const std::string text = R"({"z":1,"a":[true,false,null,"s",{}],"m":{"k":[]},"n":-7,"f":2.5})";
    EXPECT_EQ(JsonWriter().Write(JsonReader::Parse(text)), text);
    EXPECT_EQ(JsonWriter().Write(JsonReader::Parse(" { \"a\" : [ 1 , 2 ] }\n")), R"({"a":[1,2]})");
}

// Each value must produce the listed text and come back with the same kind, so 1.0 needs its ".0"
// to stay apart from the integer 1.
TEST(JsonWriter, StandardNumbersReadBackAsTheSameKindAndValue) {
    struct Case {
        JsonValue value;
        const char* text;
    };
    const Case cases[] = {
        {JsonValue(0), "0"},
        {JsonValue(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {JsonValue(1.0), "1.0"},
        {JsonValue(0.5), "0.5"},
        {JsonValue(1e20), "1e+20"},
        {JsonValue(-0.0), "-0.0"},
        {JsonValue(0.1f), "0.1"},
        {JsonValue(std::numeric_limits<float>::max()), "3.4028235e+38"},
        {JsonValue(std::numeric_limits<float>::denorm_min()), "1e-45"},
        {JsonValue(0.1), "0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = JsonWriter().Write(c.value);
        EXPECT_EQ(text, c.text);
        const JsonValue back = JsonReader::Parse(text);
        EXPECT_EQ(back.kind(), c.value.kind());
        if (c.value.IsSingle()) {
            // The digits are the shortest that identify the float, not its exact value: 0.1f is
            // written as 0.1, which parses to a slightly different double. Both sides are narrowed
            // to float before comparing.
            EXPECT_EQ(static_cast<float>(back.AsDouble()), static_cast<float>(c.value.AsDouble()));
        } else {
            EXPECT_TRUE(back == c.value);
            // Negative zero compares equal to positive zero as a double, so the sign needs its own
            // check.
            EXPECT_EQ(std::signbit(back.AsDouble()), std::signbit(c.value.AsDouble()));
        }
    }
    // JSON has no number for NaN or infinity, so the default form writes null and the value
    // doesn't survive a round trip.
    EXPECT_EQ(JsonWriter().Write(JsonValue(std::nan(""))), "null");
    EXPECT_EQ(JsonWriter().Write(JsonValue(std::numeric_limits<double>::infinity())), "null");
}

TEST(JsonWriter, StandardStringsEscapeQuotesBackslashesAndControlCharacters) {
    // The s suffix keeps the embedded NUL and what follows it; a plain literal converted to
    // std::string would stop there.
    const std::string text = "q\" b\\ \b\f\n\r\t \x01\0 \xC3\xA9"s;
    const std::string written = JsonWriter().Write(JsonValue(text));
    EXPECT_EQ(written, "\"q\\\" b\\\\ \\b\\f\\n\\r\\t \\u0001\\u0000 \xC3\xA9\"");
    EXPECT_EQ(JsonReader::Parse(written).AsString(), text);
}

TEST(JsonWriter, UsesTheNumberAndStringFormsOfItsFormat) {
    const StoredTextFormat format;
    const JsonWriter writer(format);
    JsonValue document = JsonValue::MakeArray();
    document.Push(1.0);
    document.Push(1e20);
    document.Push(0.1f);
    document.Push(std::numeric_limits<float>::max());
    document.Push(42);
    // Covers a two-byte and a four-byte UTF-8 character, a NUL, a bell, both characters that need
    // a backslash, and a control character that this format leaves raw.
    const std::string text = "\xC3\xA9\xF0\x9F\x98\x80\0\a\"\\\x01"s;
    document.Push(text);

    const std::string written = writer.Write(document);
    EXPECT_EQ(written, "[1.0,1E+20,0.1,3.4028235e+38,42,\"\\u00e9\\ud83d\\ude00\\0\\a\\\"\\\\\x01\"]");

    // The same reader takes the \0 and \a escapes and the raw \x01, so the string at index 5
    // returns byte for byte.
    const JsonValue back = JsonReader::Parse(written);
    EXPECT_EQ(back.AsArray()[5].AsString(), text);
    EXPECT_EQ(static_cast<float>(back.AsArray()[3].AsDouble()), std::numeric_limits<float>::max());
}

}  // namespace
}  // namespace engine
