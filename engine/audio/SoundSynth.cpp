/*
 * Synthesises clips from arithmetic instead of recordings. Except for the background tune, a
 * method sizes a buffer with FrameCount, fills it from oscillators, filtered noise and envelopes,
 * and passes it to Finish, which scales the peak and creates a mono clip. Horn, Melody and the
 * tune mix through AddNote, which adds to what is already there, so overlapping notes sum and only
 * the final scaling sets the level. Generators, filters and phases are locals that advance once
 * per sample, so each loop has to run in order from frame 0.
 */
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

// Rounds to the nearest frame and returns at least 1, so a zero or negative length still gives a
// buffer and later divisions by its length never meet zero. 0.1 s gives 2205 frames.
size_t FrameCount(float seconds) {
    return static_cast<size_t>(std::max(1L, std::lround(seconds * kRate)));
}

double Seconds(size_t frame) {
    return static_cast<double>(frame) / kRate;
}

// The nearest frequency that fits a whole number of cycles (at least one) into `seconds`, so a loop
// of that length joins without a click.
double FitCycles(double hertz, double seconds) {
    // 55.3 Hz over 2 s is 110.6 cycles, which rounds to 111 and gives 55.5 Hz. 0.2 Hz over 2 s
    // would round to no cycles, so it is raised to one, 0.5 Hz.
    return std::max(1.0, std::round(hertz * seconds)) / seconds;
}

// Hashes the name into a seed, so renaming a clip changes its noise. Callers need this before
// Finish, which moves the name away.
RandomGenerator GeneratorFor(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        // The cast gives the same hash whether char is signed or not, and the unsigned product
        // wraps by definition.
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    return RandomGenerator(static_cast<int>(hash));
}

// Stretches value() about zero: 0 becomes -1, 0.5 becomes 0 and 1 becomes 1.
float White(RandomGenerator& random) {
    return random.value() * 2.0f - 1.0f;
}

// A one-pole low-pass filter.
class LowPass {
public:
    // m_a is the share of the gap to the input closed at each sample. A 300 Hz cutoff gives 1 -
    // exp(-0.0855), about 0.082; a higher cutoff brings it nearer 1 and lets more through.
    explicit LowPass(double cutoffHertz)
        : m_a(static_cast<float>(1.0 - std::exp(-kTau * cutoffHertz / kRate))) {}
    // Each call moves the filter's memory on, so call it exactly once per sample.
    float operator()(float x) { return m_y += m_a * (x - m_y); }

private:
    float m_a;
    float m_y = 0.0f;
};

// Rises over `attack` seconds, then decays with time constant `decay`.
double Envelope(double t, double attack, double decay) {
    // Both branches meet at 1 when t equals attack, so there is no jump. With an attack of 0 the
    // division is never reached for t from 0 up.
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

// Scales quiet clips up as well as loud ones down: a peak of 2.0 gives a factor of 0.4, a peak of
// 0.16 a factor of 5. Amplitudes used while building a clip therefore matter only relative to one
// another.
std::vector<float> Normalised(std::vector<float> samples) {
    float peak = 0.0f;
    for (const float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    // A silent buffer stays as it is; its peak of 0 cannot be divided by.
    if (peak > 0.0f) {
        for (float& s : samples) {
            s *= kPeak / peak;
        }
    }
    return samples;
}

std::shared_ptr<AudioClip> Finish(std::string name, std::vector<float> samples) {
    return AudioClip::Create(std::move(name), Normalised(std::move(samples)), 1, SoundSynth::kFrequency);
}

enum class Timbre { Sine, Reed, Pluck };

// A sine and cosine at a phase that grows by a fixed step each sample, kept by turning a unit
// vector instead of calling std::sin per sample: music is synthesised at start-up, and a tune
// holds millions of samples. In double precision the drift over a note stays far below the
// resolution of a float sample.
class Phasor {
public:
    // `step` is the angle in radians turned per sample; the phase starts at 0, where the sine is
    // 0.
    explicit Phasor(double step) : m_stepCos(std::cos(step)), m_stepSin(std::sin(step)) {}
    double cos() const { return m_cos; }
    double sin() const { return m_sin; }
    void Advance() {
        // The sine below still needs the old cosine, so the new one waits in a local until both
        // products are done.
        const double c = m_cos * m_stepCos - m_sin * m_stepSin;
        m_sin = m_sin * m_stepCos + m_cos * m_stepSin;
        m_cos = c;
    }

private:
    double m_stepCos;
    double m_stepSin;
    double m_cos = 1.0;
    double m_sin = 0.0;
};

// exp(-t / timeConstant) at t = 0, 1 / kRate, 2 / kRate, ..., by one multiplication a sample.
class Decay {
public:
    // The constant must not be zero. For 0.25 s the factor is exp(-1 / 5512.5), about 0.99982.
    explicit Decay(double timeConstant) : m_step(std::exp(-1.0 / (timeConstant * kRate))) {}
    double value() const { return m_value; }
    void Advance() { m_value *= m_step; }

private:
    double m_step;
    double m_value = 1.0;
};

// One sample of a timbre at the phase's unit vector (c1, s1) and the note's decay.
template <Timbre timbre>
double Wave(double c1, double s1, double decay) {
    if constexpr (timbre == Timbre::Sine) {
        // The decay is ignored here, so a sine note holds its level between the fades.
        return s1;
    } else if constexpr (timbre == Timbre::Reed) {
        // Odd harmonics up to the seventh, a soft square; sin(k p) is the imaginary part of e^(ikp).
        const double c2 = c1 * c1 - s1 * s1;
        const double s2 = 2.0 * c1 * s1;
        const double c3 = c2 * c1 - s2 * s1;
        const double s3 = s2 * c1 + c2 * s1;
        // Multiplying by the second harmonic's vector climbs from 3 to 5 and then to 7. The
        // seventh's cosine is never needed, so it is not worked out.
        const double c5 = c3 * c2 - s3 * s2;
        const double s5 = s3 * c2 + c3 * s2;
        const double s7 = s5 * c2 + c5 * s2;
        // Harmonic k is weighted by 1 / k. The last factor falls from 1.0 towards 0.6, so a held
        // reed note softens but does not die away.
        return (s1 + s3 / 3 + s5 / 5 + s7 / 7) * (0.6 + 0.4 * decay);
    } else {
        // 2 * c1 * s1 is the sine of twice the phase, an octave above at a quarter of the
        // strength. The whole sum follows the decay, so a pluck fades towards silence.
        return (s1 + 0.25 * (2.0 * c1 * s1)) * decay;
    }
}

// The timbre is a template argument so that it is chosen once per note, not once per sample. `out`
// must have room for `count` samples.
template <Timbre timbre>
void AddNoteAs(float* out, size_t count, double seconds, double hertz, double amplitude) {
    // The release lasts 30 ms, or a third of a note shorter than 90 ms: a 60 ms note gets 20 ms.
    const double release = std::min(0.03, seconds / 3);
    Phasor phase(kTau * hertz / kRate);
    Decay decay(timbre == Timbre::Reed ? 0.15 : 0.25);
    for (size_t i = 0; i < count; ++i) {
        const double t = Seconds(i);
        // The smallest of full level, a 5 ms rise and the time left over the release wins. In a
        // 0.5 s note at t = 0.485, that is 0.015 / 0.03, or half level.
        const double fade = std::min({1.0, t / 0.005, (seconds - t) / release});
        out[i] += static_cast<float>(amplitude * fade * Wave<timbre>(phase.cos(), phase.sin(), decay.value()));
        phase.Advance();
        decay.Advance();
    }
}

// Adds a note of `seconds` at `start` into `out`, fading in and out so that notes never click.
void AddNote(std::vector<float>& out, double start, double seconds, double hertz, double amplitude,
             Timbre timbre) {
    const auto first = static_cast<size_t>(start * kRate);
    // Clamping `first` to the buffer size keeps the unsigned subtraction from wrapping; a note
    // starting past the end gets a count of 0. In a 22050-frame buffer, a 1 s note at 0.5 s is cut
    // to 11025 frames.
    const size_t count =
        std::min(static_cast<size_t>(seconds * kRate), out.size() - std::min(first, out.size()));
    float* const at = out.data() + std::min(first, out.size());
    switch (timbre) {
        case Timbre::Sine:
            AddNoteAs<Timbre::Sine>(at, count, seconds, hertz, amplitude);
            break;
        case Timbre::Reed:
            AddNoteAs<Timbre::Reed>(at, count, seconds, hertz, amplitude);
            break;
        case Timbre::Pluck:
            AddNoteAs<Timbre::Pluck>(at, count, seconds, hertz, amplitude);
            break;
    }
}

// Equal temperament: 12 semitones double the pitch, so from 55 Hz semitone 12 is 110 Hz and
// semitone 7 about 82.4 Hz.
double NoteHertz(double baseHertz, int semitone) {
    return baseHertz * std::pow(2.0, semitone / 12.0);
}

}  // namespace

std::shared_ptr<AudioClip> SoundSynth::EngineHum(std::string name, float hertz, float seconds) {
    std::vector<float> out(FrameCount(seconds));
    // Taken from the rounded frame count, not from `seconds`, because the cycles must fit the
    // length that is really played.
    const double length = Seconds(out.size());
    const double fundamental = FitCycles(hertz, length);
    const double firing = FitCycles(hertz / 2, length);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(i);
        double drone = 0.0;
        // Whole multiples of a fitted pitch fit the loop too, so the harmonics need no fitting of
        // their own.
        for (int k = 1; k <= 6; ++k) {
            drone += std::sin(kTau * k * fundamental * t) / k;
        }
        // The slow sine swings the drone between half and full strength at about half the pitch,
        // fitted separately so that it also closes the loop.
        out[i] = static_cast<float>(drone * (0.75 + 0.25 * std::sin(kTau * firing * t)));
    }
    return Finish(std::move(name), std::move(out));
}

std::shared_ptr<AudioClip> SoundSynth::Gunshot(std::string name, float seconds, float brightness) {
    RandomGenerator random = GeneratorFor(name);
    // The cutoff runs from 800 Hz to 6800 Hz; a brightness of 0.5 gives 3800 Hz.
    LowPass filter(800.0 + 6000.0 * std::clamp(brightness, 0.0f, 1.0f));
    std::vector<float> out(FrameCount(seconds));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(i);
        const double crack = filter(White(random)) * Envelope(t, 0.001, 0.045);
        // The low body decays more slowly than the crack, 80 ms against 45 ms, so it is what
        // remains at the end.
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
        // Drawn once and fed to both filters, so roar and rumble are two bands of the same noise.
        const float noise = White(random);
        // The rumble has the larger weight because its lower cutoff lets less of the noise
        // through. The decay scales with the clip: 0.6 s for a clip of 2 s.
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
        // The phase is summed step by step because the pitch changes; multiplying the current
        // pitch by t would give the wrong frequency. From 200 Hz it falls to about 137 Hz after 50
        // ms and settles towards 100 Hz.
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
    // Over whole glides the cosine averages out, so the total phase is the mean pitch times the
    // length. With 500 and 700.8 Hz over 1 s, the mean of 600.4 becomes 600; scaling both ends
    // alike keeps their ratio.
    const double scale = FitCycles(mean, length) / mean;
    const double low = lowHertz * scale;
    const double high = highHertz * scale;
    // Zero or negative cycles still give one glide.
    const int glides = std::max(cycles, 1);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(i);
        out[i] = static_cast<float>(std::sin(phase) + 0.3 * std::sin(2 * phase));
        // Starts at low, reaches high halfway through each glide and returns to low, so pitch as
        // well as phase matches at the join.
        const double hertz = low + (high - low) * (0.5 - 0.5 * std::cos(kTau * glides * t / length));
        phase += kTau * hertz / kRate;
    }
    return Finish(std::move(name), std::move(out));
}

std::shared_ptr<AudioClip> SoundSynth::Horn(std::string name, float seconds, float hertz) {
    std::vector<float> out(FrameCount(seconds));
    AddNote(out, 0.0, Seconds(out.size()), hertz, 1.0, Timbre::Reed);
    // 1.26 is close to four semitones, 2^(4/12) = 1.2599. Both notes cover the whole buffer and
    // sum.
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
        // One filter runs through head and tail without a restart, so raw[frames] follows smoothly
        // from raw[frames - 1].
        s = filter(White(random));
    }
    std::vector<float> out(frames);
    const double length = Seconds(frames);
    for (size_t i = 0; i < frames; ++i) {
        double s = raw[i];
        if (i < blend) {
            const double w = static_cast<double>(i) / static_cast<double>(blend);
            // At i = 0 the output is raw[frames], the natural successor of the last sample played.
            // With 800 frames and a blend of 100, i = 50 mixes raw[50] and raw[850] equally. Under
            // 8 frames the blend is 0 and this division is never reached.
            s = s * w + raw[frames + i] * (1.0 - w);
        }
        // The gain moves between 0.1 and 1.0, with whole pulses in the length so that the loop
        // still joins.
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
        // The pitch moves by equal ratios, not equal steps: from 200 to 800 Hz it passes 400 at
        // the middle. Both pitches must be above zero.
        phase += kTau * fromHertz * std::pow(toHertz / fromHertz, t / length) / kRate;
    }
    return Finish(std::move(name), std::move(out));
}

std::shared_ptr<AudioClip> SoundSynth::Click(std::string name, float seconds, float hertz) {
    std::vector<float> out(FrameCount(seconds));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(i);
        // The decay is a quarter of the length, so a click of 80 ms has fallen to about 2 percent
        // by its end.
        out[i] = static_cast<float>(std::sin(kTau * hertz * t) * Envelope(t, 0.001, seconds * 0.25));
    }
    return Finish(std::move(name), std::move(out));
}

std::shared_ptr<AudioClip> SoundSynth::Melody(std::string name, std::span<const Note> notes,
                                              float beatsPerMinute, float baseHertz) {
    const double beat = 60.0 / beatsPerMinute;
    double total = 0.0;
    // A first pass adds up the time, rests included, to size the buffer. No notes at all give a
    // single silent frame.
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
        // Runs for rests too, which is how a rest leaves its gap.
        start += seconds;
    }
    return Finish(std::move(name), std::move(out));
}

namespace {

std::vector<float> TuneSamples(int seed, float beatsPerMinute, int bars) {
    static constexpr std::array<std::array<int, 7>, 2> kScales{
        {{0, 2, 4, 5, 7, 9, 11}, {0, 2, 3, 5, 7, 8, 10}}};
    // Chord progressions as scale degrees, one chord a bar.
    static constexpr std::array<std::array<int, 4>, 4> kProgressions{
        {{0, 5, 3, 4}, {0, 4, 5, 3}, {5, 3, 0, 4}, {0, 3, 4, 4}}};

    // The order of the draws from this generator is part of the result: adding or moving one
    // changes the tune that a seed gives.
    RandomGenerator random(seed);
    const auto& scale = kScales[static_cast<size_t>(random.Range(0, 2))];
    const auto& progression = kProgressions[static_cast<size_t>(random.Range(0, 4))];
    const double base = NoteHertz(55.0, random.Range(0, 12));
    const double beat = 60.0 / beatsPerMinute;
    // Turns a scale step into semitones, adding an octave for every seven steps: step 9 in the
    // first scale is 4 + 12 = 16. Steps must not be negative.
    const auto degree = [&](int step) { return scale[static_cast<size_t>(step % 7)] + 12 * (step / 7); };

    std::vector<float> out(FrameCount(static_cast<float>(bars * 4 * beat)));
    // A separate generator, so the number of hi-hat samples drawn cannot shift the choice of lead
    // notes.
    RandomGenerator hats(seed + 1);
    for (int bar = 0; bar < bars; ++bar) {
        const int root = progression[static_cast<size_t>(bar % 4)];
        const double barStart = bar * 4 * beat;
        // Stacks every other scale step into a triad: root 4 takes steps 4, 6 and 8, which are
        // semitones 7, 11 and 14 in the first scale.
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
            Decay hat(0.008);
            // About 30 ms, or 661 frames, by which time the hat has decayed to roughly 2 percent;
            // the second test stops it at the end of the buffer.
            for (size_t i = 0; i < static_cast<size_t>(0.03 * kRate) && first + i < out.size(); ++i) {
                out[first + i] += static_cast<float>(0.08 * White(hats) * hat.value());
                hat.Advance();
            }
        }
    }
    return out;
}

}  // namespace

// Music is the longest thing to make at start-up: its samples are made in the background.
std::shared_ptr<AudioClip> SoundSynth::Tune(std::string name, int seed, float beatsPerMinute, int bars) {
    const double beat = 60.0 / beatsPerMinute;
    // Must stay the same expression as the buffer size in TuneSamples, so that the declared length
    // matches the samples delivered later. 8 bars at 120 beats per minute last 16 s, or 352800
    // frames.
    const auto frames = static_cast<int32_t>(FrameCount(static_cast<float>(bars * 4 * beat)));
    // Captures by value because the callback may run after this method has returned.
    return AudioClip::CreateInBackground(std::move(name), frames, 1, kFrequency, [seed, beatsPerMinute, bars] {
        return Normalised(TuneSamples(seed, beatsPerMinute, bars));
    });
}

}  // namespace engine::audio
