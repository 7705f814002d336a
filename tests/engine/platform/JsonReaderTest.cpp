/*
 * Checks the path from text through JsonReader::Parse to a JsonValue tree. Bad text must surface
 * as a JsonParseError carrying a line and column, and good text must give the expected kind and
 * value. Tables of cases cover malformed text and numbers, while separate tests cover string
 * escapes and nesting 100,000 deep. The deep test also sends the tree through JsonWriter, so
 * reader and writer are compared as a pair.
 */
#include "engine/platform/JsonReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/platform/JsonError.h"
#include "engine/platform/JsonWriter.h"

namespace engine {
namespace {

using namespace std::string_literals;

TEST(JsonReader, EmptyTextIsNoInput) {
    for (const char* text : {"", " \n\t\r "}) {
        try {
            JsonReader::Parse(text);
            FAIL() << "parsed";
        } catch (const JsonParseError& error) {
            EXPECT_STREQ(error.what(), "No input");
        }
    }
}

TEST(JsonReader, MalformedTextIsAnErrorWithItsPosition) {
    struct Case {
        const char* text;
        size_t line;
        size_t column;
    };
    const Case cases[] = {
        {"{", 1, 2},
        {"[1,]", 1, 4},
        {"[1 2]", 1, 4},
        {"{\"a\" 1}", 1, 6},
        {"{\"a\":1,}", 1, 8},
        {"{a:1}", 1, 2},
        {"{\n  \"a\": tru\n}", 2, 8},
        {"\"open", 1, 6},
        {"\"bad \\x escape\"", 1, 6},
        {"\"\\u12g4\"", 1, 6},
        {"01", 1, 2},
        {"1.", 1, 3},
        {".5", 1, 1},
        {"-", 1, 2},
        {"1e", 1, 3},
        {"+1", 1, 1},
        {"1e999", 1, 1},
        {"[1]]", 1, 4},
        {"nul", 1, 1},
        {"[[[[", 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            JsonReader::Parse(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const JsonParseError& error) {
            EXPECT_EQ(error.line(), c.line);
            EXPECT_EQ(error.column(), c.column);
            EXPECT_NE(std::string(error.what()).find("line"), std::string::npos);
        }
    }
}

TEST(JsonReader, NumbersKeepIntegersApartFromFloats) {
    struct Case {
        const char* text;
        JsonValue::Kind kind;
        double value;
    };
    // The last entry is one more than the int64_t maximum, so it falls back to Float. "-0" is also
    // a Float, because an integer would lose the sign.
    const Case cases[] = {
        {"0", JsonValue::Kind::Int, 0},
        {"-12", JsonValue::Kind::Int, -12},
        {"1.5", JsonValue::Kind::Float, 1.5},
        {"1e3", JsonValue::Kind::Float, 1000},
        {"1E+20", JsonValue::Kind::Float, 1e20},
        {"2.5e-3", JsonValue::Kind::Float, 0.0025},
        {"-0", JsonValue::Kind::Float, 0},
        {"9223372036854775808", JsonValue::Kind::Float, 9223372036854775808.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const JsonValue value = JsonReader::Parse(c.text);
        EXPECT_EQ(value.kind(), c.kind);
        EXPECT_DOUBLE_EQ(value.AsDouble(), c.value);
    }
    // EXPECT_DOUBLE_EQ takes 0 and -0 as equal, so the sign needs its own check.
    EXPECT_TRUE(std::signbit(JsonReader::Parse("-0").AsDouble()));
    EXPECT_EQ(JsonReader::Parse("9223372036854775807").AsInt(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(JsonReader::Parse("-9223372036854775808").AsInt(), std::numeric_limits<int64_t>::min());
}

TEST(JsonReader, StringsDecodeEveryEscape) {
    const JsonValue value = JsonReader::Parse(R"(["\"\\\/\b\f\n\r\t\0\a", "\u00e9\u20AC", "\ud83d\ude00", "\ud83d!", "\ude00"])");
    const JsonValue::Array& strings = value.AsArray();
    // The s suffix keeps the embedded NUL and the \a after it in the expected string; a plain
    // literal would be compared only up to the NUL.
    EXPECT_EQ(strings[0].AsString(), "\"\\/\b\f\n\r\t\0\a"s);
    EXPECT_EQ(strings[1].AsString(), "\xC3\xA9\xE2\x82\xAC");
    // The pair combines as 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, which takes four bytes in
    // UTF-8.
    EXPECT_EQ(strings[2].AsString(), "\xF0\x9F\x98\x80");
    // A lone surrogate cannot be UTF-8: it becomes U+FFFD.
    EXPECT_EQ(strings[3].AsString(), "\xEF\xBF\xBD!");
    EXPECT_EQ(strings[4].AsString(), "\xEF\xBF\xBD");
    // Our own writer leaves most control characters raw.
    EXPECT_EQ(JsonReader::Parse("\"a\x01\x7F\"").AsString(), "a\x01\x7F");
}

TEST(JsonReader, DeepArraysParseAndWriteBack) {
    constexpr int kDepth = 100'000;
    const std::string text = std::string(kDepth, '[') + "7" + std::string(kDepth, ']');
    const JsonValue value = JsonReader::Parse(text);
    EXPECT_EQ(JsonWriter().Write(value), text);

    const std::string unclosed = std::string(kDepth, '[');
    EXPECT_THROW(JsonReader::Parse(unclosed), JsonParseError);
}

}  // namespace
}  // namespace engine
