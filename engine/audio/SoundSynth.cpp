#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/RandomGenerator.h"

namespace engine::audio {
namespace {

constexpr double kTau = 2.0 * std::numbers::pi;
constexpr double kRate = SoundSynth::kFrequency;
// Headroom left when a clip is normalised.
constexpr float kPeak = 0.8f;

size_t FrameCount(float seconds) {
    return static_cast<size_t>(std::max(1L, std::lround(seconds * kRate)));
}

double Seconds(size_t frame) {
    return static_cast<double>(frame) / kRate;
}

// The nearest frequency that fits a whole number of cycles (at least one) into `seconds`, so a loop
// of that length joins without a click.
double FitCycles(double hertz, double seconds) {
    return std::max(1.0, std::round(hertz * seconds)) / seconds;
}

RandomGenerator GeneratorFor(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    return RandomGenerator(static_cast<int>(hash));
}

float White(RandomGenerator& random) {
    return random.value() * 2.0f - 1.0f;
}

// A one-pole low-pass filter.
class LowPass {
public:
    explicit LowPass(double cutoffHertz)
        : m_a(static_cast<float>(1.0 - std::exp(-kTau * cutoffHertz / kRate))) {}
    float operator()(float x) { return m_y += m_a * (x - m_y); }

private:
    float m_a;
    float m_y = 0.0f;
};

// Rises over `attack` seconds, then decays with time constant `decay`.
double Envelope(double t, double attack, double decay) {
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

// Odd harmonics up to the seventh: a soft square.
double Reedy(double phase) {
    return std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5 + std::sin(7 * phase) / 7;
}

std::shared_ptr<AudioClip> Finish(std::string name, std::vector<float> samples) {
    float peak = 0.0f;
    for (const float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    if (peak > 0.0f) {
        for (float& s : samples) {
            s *= kPeak / peak;
        }
    }
    return AudioClip::Create(std::move(name), std::move(samples), 1, SoundSynth::kFrequency);
}

enum class Timbre { Sine, Reed, Pluck };

// Adds a note of `seconds` at `start` into `out`, fading in and out so that notes never click.
void AddNote(std::vector<float>& out, double start, double seconds, double hertz, double amplitude,
             Timbre timbre) {
    const auto first = static_cast<size_t>(start * kRate);
    const size_t count =
        std::min(static_cast<size_t>(seconds * kRate), out.size() - std::min(first, out.size()));
    const double release = std::min(0.03, seconds / 3);
    for (size_t i = 0; i < count; ++i) {
        const double t = Seconds(i);
        const double phase = kTau * hertz * t;
        const double fade = std::min({1.0, t / 0.005, (seconds - t) / release});
        double wave = 0.0;
        switch (timbre) {
            case Timbre::Sine:
                wave = std::sin(phase);
                break;
            case Timbre::Reed:
                wave = Reedy(phase) * (0.6 + 0.4 * std::exp(-t / 0.15));
                break;
            case Timbre::Pluck:
                wave = (std::sin(phase) + 0.25 * std::sin(2 * phase)) * std::exp(-t / 0.25);
                break;
        }
        out[first + i] += static_cast<float>(amplitude * fade * wave);
    }
}

double NoteHertz(double baseHertz, int semitone) {
    return baseHertz * std::pow(2.0, semitone / 12.0);
}

}  // namespace

std::shared_ptr<AudioClip> SoundSynth::EngineHum(std::string name, float hertz, float seconds) {
    std::vector<float> out(FrameCount(seconds));
    const double length = Seconds(out.size());
    const double fundamental = FitCycles(hertz, length);
    const double firing = FitCycles(hertz / 2, length);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(i);
        double drone = 0.0;
        for (int k = 1; k <= 6; ++k) {
            drone += std::sin(kTau * k * fundamental * t) / k;
        }
        out[i] = static_cast<float>(drone * (0.75 + 0.25 * std::sin(kTau * firing * t)));
    }
    return Finish(std::move(name), std::move(out));
}

std::shared_ptr<AudioClip> SoundSynth::Gunshot(std::string name, float seconds, float brightness) {
    RandomGenerator random = GeneratorFor(name);
    LowPass filter(800.0 + 6000.0 * std::clamp(brightness, 0.0f, 1.0f));
    std::vector<float> out(FrameCount(seconds));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(i);
        const double crack = filter(White(random)) * Envelope(t, 0.001, 0.045);
        const double body = 0.6 * std::sin(kTau * 90.0 * t) * Envelope(t, 0.002, 0.08);
        out[i] = static_cast<float>(crack + body);
    }
    return Finish(std::move(name), std::move(out));
}

std::shared_ptr<AudioClip> SoundSynth::Explosion(std::string name, float seconds) {
    RandomGenerator random = GeneratorFor(name);
    LowPass roar(300.0);
    LowPass rumble(60.0);
    std::vector<float> out(FrameCount(seconds));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(i);
        const float noise = White(random);
        const double burst = (0.7 * roar(noise) + 2.0 * rumble(noise)) * Envelope(t, 0.01, seconds * 0.3);
        const double boom = 0.5 * std::sin(kTau * 45.0 * t) * Envelope(t, 0.01, seconds * 0.2);
        out[i] = static_cast<float>(burst + boom);
    }
    return Finish(std::move(name), std::move(out));
}

std::shared_ptr<AudioClip> SoundSynth::Footstep(std::string name, float seconds, float hertz) {
    RandomGenerator random = GeneratorFor(name);
    LowPass filter(hertz * 4.0);
    std::vector<float> out(FrameCount(seconds));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(i);
        const double scuff = filter(White(random)) * Envelope(t, 0.005, 0.03);
        const double thud = 0.4 * std::sin(kTau * hertz * t) * Envelope(t, 0.003, 0.04);
        out[i] = static_cast<float>(scuff + thud);
    }
    return Finish(std::move(name), std::move(out));
}

std::shared_ptr<AudioClip> SoundSynth::Hit(std::string name, float seconds, float hertz) {
    RandomGenerator random = GeneratorFor(name);
    std::vector<float> out(FrameCount(seconds));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(i);
        phase += kTau * hertz * (0.5 + 0.5 * std::exp(-t / 0.05)) / kRate;
        const double thump = std::sin(phase) * Envelope(t, 0.002, seconds * 0.3);
        const double click = 0.5 * White(random) * std::exp(-t / 0.004);
        out[i] = static_cast<float>(thump + click);
    }
    return Finish(std::move(name), std::move(out));
}

std::shared_ptr<AudioClip> SoundSynth::Siren(std::string name, float seconds, float lowHertz, float highHertz,
                                             int cycles) {
    std::vector<float> out(FrameCount(seconds));
    const double length = Seconds(out.size());
    // The mean pitch fits whole cycles, so the phase comes round to where it began.
    const double mean = (lowHertz + highHertz) / 2.0;
    const double scale = FitCycles(mean, length) / mean;
    const double low = lowHertz * scale;
    const double high = highHertz * scale;
    const int glides = std::max(cycles, 1);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(i);
        out[i] = static_cast<float>(std::sin(phase) + 0.3 * std::sin(2 * phase));
        const double hertz = low + (high - low) * (0.5 - 0.5 * std::cos(kTau * glides * t / length));
        phase += kTau * hertz / kRate;
    }
    return Finish(std::move(name), std::move(out));
}

std::shared_ptr<AudioClip> SoundSynth::Horn(std::string name, float seconds, float hertz) {
    std::vector<float> out(FrameCount(seconds));
    AddNote(out, 0.0, Seconds(out.size()), hertz, 1.0, Timbre::Reed);
    AddNote(out, 0.0, Seconds(out.size()), hertz * 1.26, 0.8, Timbre::Reed);
    return Finish(std::move(name), std::move(out));
}

std::shared_ptr<AudioClip> SoundSynth::Noise(std::string name, float seconds, float cutoffHertz, int pulses) {
    RandomGenerator random = GeneratorFor(name);
    LowPass filter(cutoffHertz);
    const size_t frames = FrameCount(seconds);
    // Made longer by a tail that is blended over the head, so the end runs on into the start.
    const size_t blend = frames / 8;
    std::vector<float> raw(frames + blend);
    for (float& s : raw) {
        s = filter(White(random));
    }
    std::vector<float> out(frames);
    const double length = Seconds(frames);
    for (size_t i = 0; i < frames; ++i) {
        double s = raw[i];
        if (i < blend) {
            const double w = static_cast<double>(i) / static_cast<double>(blend);
            s = s * w + raw[frames + i] * (1.0 - w);
        }
        const double pulse = pulses > 0 ? 0.55 + 0.45 * std::sin(kTau * pulses * Seconds(i) / length) : 1.0;
        out[i] = static_cast<float>(s * pulse);
    }
    return Finish(std::move(name), std::move(out));
}

std::shared_ptr<AudioClip> SoundSynth::Sweep(std::string name, float seconds, float fromHertz,
                                             float toHertz) {
    std::vector<float> out(FrameCount(seconds));
    const double length = Seconds(out.size());
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(i);
        const double fade = std::min({1.0, t / 0.01, (length - t) / 0.05});
        out[i] = static_cast<float>(fade * (std::sin(phase) + 0.2 * std::sin(3 * phase)));
        phase += kTau * fromHertz * std::pow(toHertz / fromHertz, t / length) / kRate;
    }
    return Finish(std::move(name), std::move(out));
}

std::shared_ptr<AudioClip> SoundSynth::Click(std::string name, float seconds, float hertz) {
    std::vector<float> out(FrameCount(seconds));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(i);
        out[i] = static_cast<float>(std::sin(kTau * hertz * t) * Envelope(t, 0.001, seconds * 0.25));
    }
    return Finish(std::move(name), std::move(out));
}

std::shared_ptr<AudioClip> SoundSynth::Melody(std::string name, std::span<const Note> notes,
                                              float beatsPerMinute, float baseHertz) {
    const double beat = 60.0 / beatsPerMinute;
    double total = 0.0;
    for (const Note& note : notes) {
        total += note.beats * beat;
    }
    std::vector<float> out(FrameCount(static_cast<float>(total)));
    double start = 0.0;
    for (const Note& note : notes) {
        const double seconds = note.beats * beat;
        if (note.semitone > kRest / 2) {
            AddNote(out, start, seconds, NoteHertz(baseHertz, note.semitone), 1.0, Timbre::Reed);
        }
        start += seconds;
    }
    return Finish(std::move(name), std::move(out));
}

std::shared_ptr<AudioClip> SoundSynth::Tune(std::string name, int seed, float beatsPerMinute, int bars) {
    static constexpr std::array<std::array<int, 7>, 2> kScales{
        {{0, 2, 4, 5, 7, 9, 11}, {0, 2, 3, 5, 7, 8, 10}}};
    // Chord progressions as scale degrees, one chord a bar.
    static constexpr std::array<std::array<int, 4>, 4> kProgressions{
        {{0, 5, 3, 4}, {0, 4, 5, 3}, {5, 3, 0, 4}, {0, 3, 4, 4}}};

    RandomGenerator random(seed);
    const auto& scale = kScales[static_cast<size_t>(random.Range(0, 2))];
    const auto& progression = kProgressions[static_cast<size_t>(random.Range(0, 4))];
    const double base = NoteHertz(55.0, random.Range(0, 12));
    const double beat = 60.0 / beatsPerMinute;
    const auto degree = [&](int step) { return scale[static_cast<size_t>(step % 7)] + 12 * (step / 7); };

    std::vector<float> out(FrameCount(static_cast<float>(bars * 4 * beat)));
    RandomGenerator hats(seed + 1);
    for (int bar = 0; bar < bars; ++bar) {
        const int root = progression[static_cast<size_t>(bar % 4)];
        const double barStart = bar * 4 * beat;
        for (int third = 0; third < 3; ++third) {
            AddNote(out, barStart, 4 * beat, NoteHertz(base * 4, degree(root + 2 * third)), 0.12,
                    Timbre::Sine);
        }
        for (int b = 0; b < 4; ++b) {
            AddNote(out, barStart + b * beat, beat, NoteHertz(base, degree(root)), 0.5, Timbre::Pluck);
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            const double start = barStart + eighth * beat / 2;
            const int step = root + 2 * random.Range(0, 4);
            AddNote(out, start, beat / 2, NoteHertz(base * 8, degree(step)), 0.18, Timbre::Reed);
            const auto first = static_cast<size_t>(start * kRate);
            for (size_t i = 0; i < static_cast<size_t>(0.03 * kRate) && first + i < out.size(); ++i) {
                out[first + i] += static_cast<float>(0.08 * White(hats) * std::exp(-Seconds(i) / 0.008));
            }
        }
    }
    return Finish(std::move(name), std::move(out));
}

}  // namespace engine::audio
