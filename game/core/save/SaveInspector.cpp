/*
 * Runs one command against a preference folder: listing, reading, deleting or writing entries. Run
 * opens the folder, passes the command to Execute and closes the folder again on success and on an
 * exception, since the store is shared static state that BaseProfile also writes through. The
 * "store" command goes through BaseProfile and so adds the key prefix and the kind tag, while
 * "set" and "set-int" write exactly the key and value given. The result is 0 when done, 1 for a
 * missing or ambiguous entry or an exception, and 2 for wrong usage or a value that can't be
 * converted.
 */
#include "game/core/save/SaveInspector.h"

#include <charconv>
#include <exception>
#include <ostream>
#include <system_error>

#include "engine/platform/JsonError.h"
#include "engine/platform/JsonReader.h"
#include "engine/platform/JsonValue.h"
#include "engine/platform/JsonWriter.h"
#include "engine/platform/Preferences.h"
#include "game/core/save/BaseProfile.h"

namespace Game::Tools {

namespace {

using engine::PreferenceStore;

// The whole text must be the number: "12x", " 12", "+12" and values past 64 bits all fail.
bool ParseNumber(std::string_view text, int64_t& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// This form also accepts "inf" and "nan"; the serializer then refuses them with an exception,
// which Run reports with code 1.
bool ParseNumber(std::string_view text, double& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

void Describe(std::ostream& out, const PreferenceStore::Entry& entry) {
    if (entry.kind == PreferenceStore::Kind::Int) {
        out << entry.key << "\tinteger\t" << entry.number << '\n';
        return;
    }
    out << entry.key << '\t' << SaveInspector::Decode(entry.text) << '\n';
}

// Stores one value in the save store's form; false when the kind or the value is not understood.
bool StoreTyped(std::string_view key, std::string_view kind, const std::string& value) {
    // A value that fails to parse falls through the remaining branches to the final false, so
    // nothing is stored for it.
    int64_t integer = 0;
    double number = 0;
    if (kind == "string") {
        BaseProfile::StoreValue(value, key);
    } else if (kind == "bool" && (value == "true" || value == "false")) {
        BaseProfile::StoreValue(value == "true", key);
    } else if (kind == "int" && ParseNumber(value, integer) && integer == static_cast<int32_t>(integer)) {
        // The cast picks the tag: an uncast value would be stored as System.Int64. The check
        // before it turns away 3000000000, which the cast would change.
        BaseProfile::StoreValue(static_cast<int32_t>(integer), key);
    } else if (kind == "long" && ParseNumber(value, integer)) {
        BaseProfile::StoreValue(integer, key);
    } else if (kind == "float" && ParseNumber(value, number)) {
        BaseProfile::StoreValue(static_cast<float>(number), key);
    } else if (kind == "double" && ParseNumber(value, number)) {
        BaseProfile::StoreValue(number, key);
    } else {
        return false;
    }
    return true;
}

// The result points into the given vector and is valid only as long as that vector is.
const PreferenceStore::Entry* FindEntry(const std::vector<PreferenceStore::Entry>& entries,
                                        std::string_view key) {
    for (const auto& entry : entries) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

// The entry a key given on the command line names: a save-store value by its logical key
// ("SoundVolume"), or any entry by its stored key ("v1_3_SoundVolume", "PrivacyPolicyAcceptedKey").
// Null, with the reason written to `err`, when there is none or the key could name two entries.
const PreferenceStore::Entry* ResolveEntry(const std::vector<PreferenceStore::Entry>& entries,
                                           std::string_view key, std::ostream& err) {
    // A key that already has the prefix gets it twice here and normally matches nothing, which
    // leaves the stored-key match below to find it.
    const PreferenceStore::Entry* logical =
        FindEntry(entries, std::string(BaseProfile::SerializationPrefix) + std::string(key));
    const PreferenceStore::Entry* stored = FindEntry(entries, key);
    // Choosing silently could make "delete" remove the wrong entry, so the user must name the
    // prefixed key.
    if (logical != nullptr && stored != nullptr) {
        err << "Key " << key << " names two entries, " << logical->key << " and " << stored->key << "; give "
            << logical->key << " for the save-store value\n";
        return nullptr;
    }
    if (logical == nullptr && stored == nullptr)
        err << "No entry " << key << '\n';
    return logical != nullptr ? logical : stored;
}

// Expects at least the folder and the command, which Run checks; the counts compared below include
// both.
int Execute(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    const std::string& command = arguments[1];
    const size_t count = arguments.size();
    if (command == "list" && count == 2) {
        for (const auto& entry : engine::Preferences::Entries())
            Describe(out, entry);
        return 0;
    }
    if ((command == "get" || command == "delete") && count == 3) {
        // Kept in a local because the entry found below points into it.
        const std::vector<PreferenceStore::Entry> entries = engine::Preferences::Entries();
        const PreferenceStore::Entry* entry = ResolveEntry(entries, arguments[2], err);
        if (entry == nullptr)
            return 1;
        // Deletes by the full stored key, whichever form was typed, and saves here because the
        // shared save at the end is not reached.
        if (command == "delete") {
            engine::Preferences::DeleteKey(entry->key);
            engine::Preferences::Save();
            return 0;
        }
        // A text entry prints its raw text first and its decoded line second; an integer has only
        // the one line.
        if (entry->kind == PreferenceStore::Kind::String)
            out << entry->text << '\n';
        Describe(out, *entry);
        return 0;
    }
    if (command == "set" && count == 4) {
        // The text is neither tagged nor checked, so a game value set this way must already be in
        // the tagged JSON form.
        engine::Preferences::SetString(arguments[2], arguments[3]);
    } else if (command == "set-int" && count == 4) {
        int64_t number = 0;
        if (!ParseNumber(arguments[3], number) || number != static_cast<int32_t>(number)) {
            err << "Not a 32-bit integer: " << arguments[3] << '\n';
            return 2;
        }
        engine::Preferences::SetInt(arguments[2], static_cast<int32_t>(number));
    } else if (command == "store" && count == 5) {
        if (!StoreTyped(arguments[2], arguments[3], arguments[4])) {
            err << "Cannot store '" << arguments[4] << "' as " << arguments[3] << '\n';
            return 2;
        }
    } else if (command == "clear" && count == 2) {
        engine::Preferences::DeleteAll();
    } else {
        err << SaveInspector::Usage();
        return 2;
    }
    // Reached only after a successful change; the failing branches have returned before writing
    // anything.
    engine::Preferences::Save();
    return 0;
}

}  // namespace

const char* SaveInspector::Usage() {
    return "usage: prefs FOLDER list | get KEY | delete KEY | clear |\n"
           "                    store KEY bool|int|long|float|double|string VALUE |\n"
           "                    set STORED-KEY TEXT | set-int STORED-KEY NUMBER\n"
           "KEY is a save-store value's logical key (SoundVolume); get and delete also take a stored key\n"
           "(v1_3_SoundVolume, PrivacyPolicyAcceptedKey) that is not ambiguous.\n";
}

std::string SaveInspector::Decode(std::string_view text) {
    engine::JsonValue document;
    try {
        document = engine::JsonReader::Parse(text);
    } catch (const engine::JsonParseError& error) {
        // The parse error becomes part of the line, so one damaged entry does not stop a listing.
        return std::string("(not JSON: ") + error.what() + ") " + std::string(text);
    }
    const engine::JsonWriter writer;
    const engine::JsonValue* type = document.IsObject() ? document.Find("$type") : nullptr;
    if (type == nullptr || !type->IsString())
        return "(untagged) " + writer.Write(document);
    // A wrapped value shows as its kind and content, such as "System.Int32 5". The kind is not
    // looked up, so unregistered names are shown too.
    const engine::JsonValue* content = document.Find("$content");
    if (content != nullptr)
        return type->AsString() + ' ' + writer.Write(*content);
    // The tag is removed from a copy because type still points into the original document and is
    // read below.
    engine::JsonValue members = document;
    members.Remove("$type");
    return type->AsString() + ' ' + writer.Write(members);
}

int SaveInspector::Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() < 2) {
        err << Usage();
        return 2;
    }
    try {
        engine::Preferences::Open(arguments[0]);
        const int code = Execute(arguments, out, err);
        engine::Preferences::Close();
        return code;
    } catch (const std::exception& error) {
        // No destructor closes the store, so this path must do it as well; it also runs when Open
        // itself threw.
        engine::Preferences::Close();
        err << error.what() << '\n';
        return 1;
    }
}

}  // namespace Game::Tools
