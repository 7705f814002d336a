#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace engine::audio {

class AudioClip;

// The named sounds of the game that have no recording: each name has a recipe (SoundSynth), made on
// first use and shared from then on. The list of names is in ClipLibrary.cpp; adding a sound is one line
// there. The cache lives until the next engine starts (it is dropped with the process-wide state).
class ClipLibrary {
public:
    ClipLibrary() = delete;

    // The clip of that name; throws std::out_of_range for a name without a recipe.
    static std::shared_ptr<AudioClip> Get(std::string_view name);
    static bool Has(std::string_view name);
    // Every name, in the order of the list.
    static std::vector<std::string_view> Names();
};

}  // namespace engine::audio
