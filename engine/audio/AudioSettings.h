#pragma once

namespace engine::audio {

// Where the mix goes.
enum class AudioOutput {
    // Device when the engine has a window, None when it runs headless: a headless run makes no sound.
    Automatic,
    // The system's default device (the library's null driver when so configured); without one (none
    // configured, none present) the engine runs silent.
    Device,
    // No device at all: every source still keeps its timeline, silently.
    None,
    // A device that mixes only when the engine asks, in step with the frame loop: for tests, which read
    // what it rendered.
    Loopback,
};

struct AudioSettings {
    AudioOutput output = AudioOutput::Automatic;
    // Mixing rate of the loopback device, in frames per second.
    int sampleRate = 48000;
    // How many voices the device mixes at once; further voices keep their timelines but stay silent
    // until a channel frees up, and a voice of higher priority takes the channel of a lower one.
    int realVoiceCount = 32;
};

}  // namespace engine::audio
