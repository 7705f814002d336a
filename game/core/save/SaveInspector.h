#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Tools {

// The `prefs` command for people debugging a save: lists, reads, writes and clears the entries of the
// preference store in a folder, and decodes the tagged text of the save store's values.
//
//     prefs FOLDER list                      every entry, decoded
//     prefs FOLDER get KEY                   one entry: its stored text and what it decodes to
//     prefs FOLDER set STORED-KEY TEXT       a string entry, as it is given
//     prefs FOLDER set-int STORED-KEY NUMBER an integer entry
//     prefs FOLDER store KEY KIND VALUE      a save-store value in its tagged form; KIND is one of
//                                            bool, int, long, float, double, string
//     prefs FOLDER delete KEY                one entry
//     prefs FOLDER clear                     every entry
//
// KEY is a save-store value's logical key ("SoundVolume", stored as "v1_3_SoundVolume"); get and delete
// also take any entry's stored key ("v1_3_SoundVolume", "PrivacyPolicyAcceptedKey") where no other
// entry has it as its logical key. set and set-int write raw entries under the key as given. Changes
// are saved at once.
class SaveInspector {
public:
    // Runs one command (the arguments after the program's name); answers the process's exit code.
    static int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

    // "System.Int32 42": the kind a tagged text names and its value as JSON; text that is not tagged
    // JSON is described as such.
    static std::string Decode(std::string_view text);

    static const char* Usage();
};

}  // namespace Game::Tools
