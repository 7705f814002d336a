/*
 * Parses a whole JSON text into one JsonValue in a single pass. Run keeps the open containers in a
 * vector instead of calling itself, so nesting costs the parser no C++ stack. The Read methods
 * share one position: each starts on the first byte of its item and leaves the position just
 * behind it. An error throws JsonParseError from Fail, which works out line and column from that
 * position, so code that fails first moves the position to the spot to report.
 */
#include "engine/platform/JsonReader.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "engine/platform/JsonError.h"

namespace engine {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Splits the code into groups of six bits from the right, with the lead byte showing the length:
// U+20AC becomes E2 82 AC. Surrogates do not arrive here, since ReadUnicodeEscape joins or
// replaces them.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A code point past U+FFFF is escaped as two units, a high surrogate followed by a low one.
bool IsHighSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDBFF; }
bool IsLowSurrogate(char32_t code) { return code >= 0xDC00 && code <= 0xDFFF; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Good for one Run, as the position is not reset. It keeps only a view, so the text must outlive
// it.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    // For {"a":[1]} the object opens and the name a is read, then the array opens and 1 is pushed
    // into it. The ] turns the array into the current value, which goes into the object under a;
    // the } does the same for the object, and with nothing left open it is returned.
    JsonValue Run() {
        SkipSpace();
        if (AtEnd()) Fail("No input", false);
        // Containers being filled, innermost last; an object's frame also holds the name of the member whose
        // value is being read.
        struct Frame {
            JsonValue container;
            std::string name;
        };
        std::vector<Frame> open;
        while (true) {
            // Reached for text such as "[1," where a value must follow but nothing does.
            if (AtEnd()) Fail("Unexpected end of input");
            JsonValue value;
            const char c = Peek();
            if (c == '{' || c == '[') {
                ++pos_;
                open.push_back({c == '{' ? JsonValue::MakeObject() : JsonValue::MakeArray(), {}});
                SkipSpace();
                const char close = c == '{' ? '}' : ']';
                // Only an opening bracket may be followed directly by its closing one. After a
                // comma a value or name is required, so [1,] fails on the ] in ReadScalar.
                if (!AtEnd() && Peek() == close) {
                    ++pos_;
                    value = std::move(open.back().container);
                    open.pop_back();
                } else {
                    if (c == '{') open.back().name = ReadMemberName();
                    continue;
                }
            } else {
                value = ReadScalar();
            }
            // Hand the finished value to its container; closing brackets may finish several containers.
            while (true) {
                if (open.empty()) {
                    SkipSpace();
                    if (!AtEnd()) Fail("Unexpected text after the end of the document");
                    return value;
                }
                Frame& top = open.back();
                const bool isObject = top.container.IsObject();
                if (isObject) {
                    // Moving the name out is fine because a comma reads a new one into the same
                    // frame before the next value.
                    top.container.Add(std::move(top.name), std::move(value));
                } else {
                    top.container.Push(std::move(value));
                }
                SkipSpace();
                if (AtEnd()) Fail("Unexpected end of input");
                const char next = text_[pos_++];
                if (next == ',') {
                    SkipSpace();
                    if (isObject) top.name = ReadMemberName();
                    break;
                }
                if (next != (isObject ? '}' : ']')) {
                    // Steps back onto the offending character so that the reported position names
                    // it.
                    --pos_;
                    Fail(isObject ? "Expected ',' or '}'" : "Expected ',' or ']'");
                }
                // Moved out before the pop destroys the frame; the loop then hands it to the
                // container around it.
                value = std::move(top.container);
                open.pop_back();
            }
        }
    }

private:
    bool AtEnd() const { return pos_ >= text_.size(); }

    char Peek() const { return text_[pos_]; }

    void SkipSpace() {
        while (!AtEnd()) {
            const char c = Peek();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
            ++pos_;
        }
    }

    [[noreturn]] void Fail(const std::string& message, bool withPosition = true) const {
        size_t line = 1;
        size_t column = 1;
        for (size_t i = 0; i < pos_ && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        if (!withPosition) throw JsonParseError(message, line, column);
        throw JsonParseError(message + " at line " + std::to_string(line) + ", column " + std::to_string(column),
                             line, column);
    }

    // Consumes the colon and the space after it, so on return the position is on the first
    // character of the value, which is known to exist.
    std::string ReadMemberName() {
        SkipSpace();
        if (AtEnd() || Peek() != '"') Fail("Expected a member name");
        std::string name = ReadString();
        SkipSpace();
        if (AtEnd() || Peek() != ':') Fail("Expected ':'");
        ++pos_;
        SkipSpace();
        if (AtEnd()) Fail("Unexpected end of input");
        return name;
    }

    JsonValue ReadScalar() {
        if (AtEnd()) Fail("Unexpected end of input");
        const char c = Peek();
        if (c == '"') return JsonValue(ReadString());
        if (c == '-' || IsDigit(c)) return ReadNumber();
        // A word matches by its start alone. In "trueish" the value true is read and Run then
        // rejects the "ish" that is left.
        if (ReadWord("true")) return JsonValue(true);
        if (ReadWord("false")) return JsonValue(false);
        if (ReadWord("null")) return JsonValue();
        Fail(std::string("Unexpected character '") + c + "'");
    }

    bool ReadWord(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    // Checks the JSON grammar by hand before converting, because std::from_chars also takes forms
    // JSON forbids, such as "01" or "1.". Here "01" is read as 0, and the 1 left over is rejected
    // by Run.
    JsonValue ReadNumber() {
        const size_t start = pos_;
        bool integral = true;
        if (Peek() == '-') ++pos_;
        if (AtEnd() || !IsDigit(Peek())) Fail("Invalid number");
        if (Peek() == '0') {
            ++pos_;
        } else {
            SkipDigits();
        }
        if (!AtEnd() && Peek() == '.') {
            integral = false;
            ++pos_;
            if (AtEnd() || !IsDigit(Peek())) Fail("Invalid number");
            SkipDigits();
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            integral = false;
            ++pos_;
            if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++pos_;
            if (AtEnd() || !IsDigit(Peek())) Fail("Invalid number");
            SkipDigits();
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        const std::string_view literal(first, pos_ - start);
        // "-0" stays a float so that the sign survives a round trip.
        if (integral && literal != "-0") {
            int64_t number = 0;
            // An integer too large for 64 bits falls through and becomes a double:
            // 9223372036854775807 stays an integer, 9223372036854775808 does not.
            if (std::from_chars(first, last, number).ec == std::errc()) return JsonValue(number);
        }
        double number = 0;
        const auto result = std::from_chars(first, last, number);
        if (result.ec != std::errc()) {
            // Points the error at the first character of the number rather than behind it, for
            // example for 1e400.
            pos_ = start;
            Fail("Number out of range");
        }
        return JsonValue(number);
    }

    void SkipDigits() {
        while (!AtEnd() && IsDigit(Peek())) ++pos_;
    }

    // Expects the position on the opening quote and leaves it behind the closing one. Runs between
    // quotes and backslashes are copied whole, so UTF-8 passes through byte for byte.
    std::string ReadString() {
        ++pos_;  // the opening quote
        std::string out;
        while (true) {
            const size_t run = text_.find_first_of("\"\\", pos_);
            if (run == std::string_view::npos) {
                pos_ = text_.size();
                Fail("Unterminated string");
            }
            out.append(text_.data() + pos_, run - pos_);
            pos_ = run;
            const char c = text_[pos_++];
            if (c == '"') return out;
            // The text ended right after a backslash.
            if (AtEnd()) Fail("Unterminated string");
            const char escape = text_[pos_++];
            switch (escape) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                // Standard JSON defines neither this escape nor \a; both are accepted in addition.
                case '0': out += '\0'; break;
                case 'a': out += '\a'; break;
                case 'u': AppendUtf8(out, ReadUnicodeEscape()); break;
                default:
                    // Back over the letter and the backslash, so the error points at the start of
                    // the escape.
                    pos_ -= 2;
                    Fail(std::string("Invalid escape '\\") + escape + "'");
            }
        }
    }

    // Reads the hex digits after "\u", joining a surrogate pair into one code point.
    char32_t ReadUnicodeEscape() {
        const char32_t code = ReadHex4();
        if (IsLowSurrogate(code)) return kReplacementCharacter;
        if (!IsHighSurrogate(code)) return code;
        // Near the end of the text substr returns fewer than two characters, which simply do not
        // match.
        if (text_.substr(pos_, 2) != "\\u") return kReplacementCharacter;
        const size_t afterHigh = pos_;
        pos_ += 2;
        const char32_t low = ReadHex4();
        if (!IsLowSurrogate(low)) {
            pos_ = afterHigh;  // the second escape is read again on its own
            return kReplacementCharacter;
        }
        // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }

    char32_t ReadHex4() {
        // Checked once for all four digits, so the loop can read without testing for the end.
        if (pos_ + 4 > text_.size()) Fail("Invalid \\u escape");
        char32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            code <<= 4;
            if (IsDigit(c)) {
                code |= static_cast<char32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                code |= static_cast<char32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                code |= static_cast<char32_t>(c - 'A' + 10);
            } else {
                // Returns to the character that is not a hex digit so that the error names its
                // position.
                --pos_;
                Fail("Invalid \\u escape");
            }
        }
        return code;
    }

    std::string_view text_;
    // Index of the next unread byte; it equals the size of the text once all is read.
    size_t pos_ = 0;
};

}  // namespace

// The result holds its own copies of names and strings, so the text may go once this returns.
JsonValue JsonReader::Parse(std::string_view text) { return Parser(text).Run(); }

}  // namespace engine
