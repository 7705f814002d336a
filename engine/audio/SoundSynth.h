#pragma once

#include <memory>
#include <span>
#include <string>

namespace engine::audio {

class AudioClip;

// Makes clips where no recording exists: mono float PCM at `kFrequency`, peaking below full scale.
// Noise comes from a generator seeded by the clip's name, so a name always gives the same sound.
// Loops (engine hums, sirens, ambience, tunes) fit a whole number of cycles into their length.
class SoundSynth {
public:
    SoundSynth() = delete;

    static constexpr int kFrequency = 22050;

    struct Note {
        // Semitones above the base pitch; below -48 is a rest.
        int semitone;
        float beats;
    };
    static constexpr int kRest = -100;

    // An engine at one gear: a low harmonic drone with the pulse of its firing. Loops.
    static std::shared_ptr<AudioClip> EngineHum(std::string name, float hertz, float seconds);
    // A sharp crack with a body; `brightness` in [0, 1] opens the noise filter.
    static std::shared_ptr<AudioClip> Gunshot(std::string name, float seconds, float brightness);
    // A deep burst of noise that rumbles away.
    static std::shared_ptr<AudioClip> Explosion(std::string name, float seconds);
    // A soft thud of filtered noise around `hertz`.
    static std::shared_ptr<AudioClip> Footstep(std::string name, float seconds, float hertz);
    // A thump that drops in pitch from `hertz`, with a click on top.
    static std::shared_ptr<AudioClip> Hit(std::string name, float seconds, float hertz);
    // A tone gliding between two pitches `cycles` times over its length. Loops.
    static std::shared_ptr<AudioClip> Siren(std::string name, float seconds, float lowHertz, float highHertz,
                                            int cycles);
    // Two reedy tones a major third apart.
    static std::shared_ptr<AudioClip> Horn(std::string name, float seconds, float hertz);
    // Noise below `cutoffHertz`, pulsing `pulses` times over its length (blades, wind gusts) or steady
    // with 0. Loops.
    static std::shared_ptr<AudioClip> Noise(std::string name, float seconds, float cutoffHertz, int pulses);
    // A tone sweeping from one pitch to another (whooshes, transformations, warnings).
    static std::shared_ptr<AudioClip> Sweep(std::string name, float seconds, float fromHertz, float toHertz);
    // A short blip for the user interface.
    static std::shared_ptr<AudioClip> Click(std::string name, float seconds, float hertz);
    // Notes played one after another on a soft square voice, `baseHertz` being semitone 0.
    static std::shared_ptr<AudioClip> Melody(std::string name, std::span<const Note> notes,
                                             float beatsPerMinute, float baseHertz);
    // A short piece of music: bass, chords, an arpeggiated lead and a hi-hat over `bars` bars of four
    // beats, its key, scale and progression drawn from `seed`. Loops.
    static std::shared_ptr<AudioClip> Tune(std::string name, int seed, float beatsPerMinute, int bars);
};

}  // namespace engine::audio
