/*
 * Holds the fixed table of kinds and the number and text forms that reads and writes of stored
 * values share, both built on first use and constant afterwards. Writing enters through the
 * header's JSONSerialize and uses the serializer made here from that table and that format.
 * Reading parses the text, looks up the root's "$type" in the same table and sorts the result into
 * nothing, a scalar or an object document. A scalar is checked against its kind at once; an object
 * is only matched by name and is built later, when Value::Get asks for it.
 */
#include "game/core/save/PalmoraSerializier.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/platform/JsonFormat.h"
#include "engine/platform/JsonReader.h"
#include "game/camera/config/ConfigDocument.h"
#include "game/modes/achievements/Achievement.h"
#include "game/modes/achievements/SuicideAchievment.h"
#include "game/vehicles/VehicleList.h"

namespace {

using engine::JsonTypeEntry;
using engine::JsonValue;

// The number and text forms of stored values.
class StoredFormat final : public engine::JsonFormat {
public:
    // The shortest digits that read back as the same number (as the same 32-bit float for a single), with
    // an exponent ("1E+20", "1E-07") from 10^15 up and below 10^-5, and ".0" when no '.' or 'E' is written.
    // Throws engine::JsonError for infinity and NaN.
    void AppendFloat(std::string& out, double value, bool single) const override {
        // JSON has no such number, and a null would read back as the default: refused before anything
        // is written.
        if (!std::isfinite(value)) throw engine::JsonError("Cannot store a number that is not finite");
        // The longest shortest-form double, such as -1.2345678901234567e-308, takes 24 characters,
        // so the conversion cannot run out of room and its error code needs no check.
        char buffer[40];
        const auto written =
            single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value),
                                   std::chars_format::scientific)
                   : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
        const std::string_view scientific(buffer, static_cast<size_t>(written.ptr - buffer));
        const size_t e = scientific.find('e');
        std::string_view mantissa = scientific.substr(0, e);
        // The exponent arrives as "+03" or "-07"; atoi accepts the leading plus, which
        // std::from_chars would reject.
        const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
        // The sign goes out first so both forms below deal with bare digits; negative zero keeps
        // its sign and becomes "-0.0".
        if (mantissa.front() == '-') {
            out += '-';
            mantissa.remove_prefix(1);
        }
        std::string digits(mantissa.substr(0, 1));
        // The mantissa is either one digit or a digit, a point and more: "1.2345" becomes "12345",
        // while "1" has nothing to add.
        if (mantissa.size() > 2)
            digits += mantissa.substr(2);
        // 123456789012345 has exponent 14 and stays plain with ".0" added, 10^15 becomes "1E+15",
        // and 0.00001 with exponent -5 is still written plainly.
        if (exponent >= 15 || exponent < -5) {
            AppendExponentForm(out, digits, exponent);
        } else {
            AppendPlainForm(out, digits, exponent);
        }
    }

    // Backslash, quote and NUL, bell, backspace, tab, line feed, form feed, carriage return as their
    // short escapes; everything past ASCII as \u escapes of its UTF-16 units; the rest as it is. Throws
    // engine::JsonError for text that is not valid UTF-8.
    void AppendString(std::string& out, std::string_view text) const override {
        out += '"';
        size_t pos = 0;
        while (pos < text.size()) {
            const size_t start = pos;
            // NextCodePoint moves pos past what it read, so pos - start is the width in bytes; a
            // valid character past ASCII takes at least two.
            const char32_t code = NextCodePoint(text, pos);
            // A byte that is no UTF-8 would come back as another character: refused rather than changed.
            if (code >= 0x80 && pos - start == 1) throw engine::JsonError("Cannot store text that is not valid UTF-8");
            switch (code) {
                case U'\\':
                    out += "\\\\";
                    break;
                case U'"':
                    out += "\\\"";
                    break;
                // The escapes for NUL and bell are not part of standard JSON, so a strict parser
                // rejects a text that holds them.
                case U'\0':
                    out += "\\0";
                    break;
                case U'\a':
                    out += "\\a";
                    break;
                case U'\b':
                    out += "\\b";
                    break;
                case U'\t':
                    out += "\\t";
                    break;
                case U'\n':
                    out += "\\n";
                    break;
                case U'\f':
                    out += "\\f";
                    break;
                case U'\r':
                    out += "\\r";
                    break;
                default:
                    AppendCodePoint(out, code);
            }
        }
        out += '"';
    }

private:
    static void AppendExponentForm(std::string& out, const std::string& digits, int exponent) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = std::abs(exponent);
        // The exponent has at least two digits: -7 gives "E-07" and 300 gives "E+300".
        if (magnitude < 10)
            out += '0';
        out += std::to_string(magnitude);
    }

    static void AppendPlainForm(std::string& out, const std::string& digits, int exponent) {
        // For 0.0015 the digits are "15" and the exponent is -3, so two zeros follow "0." before
        // the digits.
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
            return;
        }
        // The count of digits before the point. 1500 has digits "15" and exponent 3, so two zeros
        // fill it up to "1500.0"; 1234.5 has more than four digits and is split after the fourth.
        const size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
            out += ".0";
            return;
        }
        out.append(digits, 0, whole);
        out += '.';
        out.append(digits, whole);
    }

    static void AppendCodePoint(std::string& out, char32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x10000) {
            AppendUnicodeEscape(out, static_cast<char16_t>(code));
        } else {
            // Characters past U+FFFF need a surrogate pair: U+1F600 leaves the offset 0xF600,
            // which gives D83D and DE00.
            const char32_t offset = code - 0x10000;
            AppendUnicodeEscape(out, static_cast<char16_t>(0xD800 + (offset >> 10)));
            AppendUnicodeEscape(out, static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        }
    }
};

template <class E, size_t N>
std::vector<std::pair<E, std::string>> NamesOf(const std::array<std::pair<E, std::string_view>, N>& table) {
    std::vector<std::pair<E, std::string>> names;
    names.reserve(N);
    for (const auto& [value, name] : table)
        names.emplace_back(value, std::string(name));
    return names;
}

// These names are written into the saves. If one is renamed or dropped, entries already stored
// under it read as nothing, and ResolveValue then overwrites them with the default.
engine::JsonTypeRegistry BuildKinds() {
    engine::JsonTypeRegistry kinds;
    kinds.Builtin<bool>("System.Boolean");
    kinds.Builtin<int32_t>("System.Int32");
    kinds.Builtin<int64_t>("System.Int64");
    kinds.Builtin<float>("System.Single");
    kinds.Builtin<double>("System.Double");
    kinds.Builtin<std::string>("System.String");
    kinds.Builtin<std::map<std::string, bool>>(
        "System.Collections.Generic.Dictionary`2[System.String,System.Boolean]");
    kinds.Builtin<std::map<int32_t, int32_t>>(
        "System.Collections.Generic.Dictionary`2[System.Int32,System.Int32]");
    kinds.Enum<Game::Vehicle::VehicleList>("Game.Vehicle.VehicleList",
                                           NamesOf(Game::Vehicle::VehicleListNames));
    kinds.Enum<SuicideAchievment::DethType>("SuicideAchievment+DethType",
                                            NamesOf(SuicideAchievment::DethTypeNames));
    kinds.Object<Achievement::SaveLoadAchievmentStruct>("Achievement+SaveLoadAchievmentStruct",
                                                        [](auto& fields, auto& progress) {
                                                            fields("isDone", progress.isDone);
                                                            fields("achiveCounter", progress.achiveCounter);
                                                            fields("achiveTarget", progress.achiveTarget);
                                                        });
    // The camera configuration text: a map from text to values whose values are tagged in turn.
    using Game::Character::Config::ConfigDocument;
    kinds.Custom<ConfigDocument>(std::string(ConfigDocument::MapKind), &ConfigDocument::Write,
                                 &ConfigDocument::Read);
    return kinds;
}

bool IsScalarKind(const JsonTypeEntry& kind) {
    if (kind.kind == JsonTypeEntry::Kind::Enum)
        return true;
    if (kind.kind != JsonTypeEntry::Kind::Builtin)
        return false;
    // Being a builtin is not enough, since the two dictionaries are registered that way too. A new
    // scalar kind must be added here, and to FitsKind if it is not a floating-point kind, or its
    // "$content" is never unwrapped.
    static const std::type_index scalars[] = {typeid(bool),  typeid(int32_t), typeid(int64_t),
                                              typeid(float), typeid(double),  typeid(std::string)};
    for (const std::type_index& scalar : scalars) {
        if (kind.type == scalar)
            return true;
    }
    return false;
}

bool IsScalarForm(const JsonValue& form) {
    return form.IsBool() || form.IsNumber() || form.IsString();
}

// Whether a scalar kind's "$content" holds a value of that kind.
bool FitsKind(const JsonTypeEntry& kind, const JsonValue& form) {
    // An enumeration value may be stored by name or by number; whether the enumeration has such a
    // member is not checked at this point.
    if (kind.kind == JsonTypeEntry::Kind::Enum)
        return form.IsString() || form.IsInt();
    if (kind.type == typeid(bool))
        return form.IsBool();
    if (kind.type == typeid(std::string))
        return form.IsString();
    // A tagged Int32 of 3000000000 does not fit and makes the whole value nothing, instead of
    // being cut to 32 bits.
    if (kind.type == typeid(int32_t)) {
        return form.IsInt() && form.AsInt() >= std::numeric_limits<int32_t>::min() &&
               form.AsInt() <= std::numeric_limits<int32_t>::max();
    }
    if (kind.type == typeid(int64_t))
        return form.IsInt();
    // Only the floating-point kinds are left, because the caller passes scalar kinds alone. Range
    // is not checked: a number too large for a single passes here and is refused by
    // BaseProfile::To.
    return form.IsNumber();
}

}  // namespace

bool PalmoraSerializier::Value::IsScalar() const {
    if (nothing_)
        return false;
    // Without a tag the form decides. An untagged array or object is therefore no scalar, and as
    // Is also needs a kind, it can't be read as an object either.
    if (kind_ == nullptr)
        return IsScalarForm(form_);
    return IsScalarKind(*kind_);
}

const engine::JsonTypeRegistry& PalmoraSerializier::Kinds() {
    // Values keep plain pointers to entries of this table, so it must stay unchanged and outlive
    // them.
    static const engine::JsonTypeRegistry kinds = BuildKinds();
    return kinds;
}

const engine::JsonSerializer& PalmoraSerializier::Serializer() {
    // Declared before the serializer that takes it, so it is built first and destroyed last.
    static const StoredFormat format;
    static const engine::JsonSerializer serializer(Kinds(), format);
    return serializer;
}

PalmoraSerializier::Value PalmoraSerializier::JSONDeserialize(std::string_view text) {
    JsonValue document = engine::JsonReader::Parse(text);
    if (document.IsNull())
        return {};
    const JsonValue* tag = document.IsObject() ? document.Find("$type") : nullptr;
    // A root that is only a "$ref" has nothing to refer to and counts as nothing; other untagged
    // roots keep their form with a null kind.
    if (tag == nullptr)
        return document.IsObject() && document.Find("$ref") != nullptr ? Value()
                                                                       : Value(nullptr, std::move(document));
    if (!tag->IsString())
        return {};
    const JsonTypeEntry* kind = Kinds().Find(tag->AsString());
    if (kind == nullptr)
        return {};
    // Objects keep the whole document, tag included, because Get builds from it; their members are
    // not checked here.
    if (!IsScalarKind(*kind))
        return Value(kind, std::move(document));
    const JsonValue* content = document.Find("$content");
    if (content == nullptr || !FitsKind(*kind, *content))
        return {};
    // Only the content is kept, so {"$type":"System.Int32","$content":5} yields the kind Int32 and
    // the bare form 5.
    return Value(kind, *content);
}
