#include <algorithm>
#include <array>
#include <cmath>

#include "scenes/sounds/SoundClips.h"
#include "scenes/sounds/SynthesisTools.h"

namespace dr {

using namespace synth;

namespace {

constexpr double kBeat = 0.6;          // seconds: 100 beats a minute
constexpr double kBar = 4 * kBeat;     // four beats a bar
constexpr int kBars = 4;

struct Chord {
    int bass;                  // root, MIDI note
    std::array<int, 3> pad;    // the triad, voiced close round middle C
};
// C, A minor, F, G: the loop's four bars.
constexpr std::array<Chord, kBars> kChords{{
    {48, {60, 64, 67}},
    {45, {57, 60, 64}},
    {41, {57, 60, 65}},
    {43, {55, 59, 62}},
}};

/// A note added round the loop (its tail wraps into the loop's start, as it would on a repeat).
/// Envelope: linear attack, then an exponential decay (0 = held), released after `duration`.
void AddNote(std::vector<float>& loop, int sampleRate, double start, double duration, double hz,
             const Wavetable& wave, float gain, double attack, double decay, double release) {
    const std::size_t from = Samples(start, sampleRate);
    const std::size_t count = Samples(duration + 5 * release, sampleRate);
    const double step = hz / sampleRate;
    std::size_t p = from % loop.size();
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double env = std::min(1.0, t / attack);
        if (decay > 0) env *= std::exp(-t / decay);
        if (t > duration) env *= std::exp(-(t - duration) / release);
        loop[p] += static_cast<float>(gain * env * wave.At(step * static_cast<double>(i)));
        if (++p == loop.size()) p = 0;
    }
}

/// A drum hit: noise through a band, plus a falling tone (its body).
void AddDrum(std::vector<float>& loop, int sampleRate, double start, Random& random, double bandHz, double noiseDecay,
             float noiseGain, double toneFrom, double toneTo, double toneDecay, float toneGain) {
    const std::size_t from = Samples(start, sampleRate);
    const std::size_t count = Samples(6 * std::max(noiseDecay, toneDecay), sampleRate);
    BandPass band(bandHz, 0.7, sampleRate);
    double phase = 0;
    std::size_t p = from % loop.size();
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        phase += (toneTo + (toneFrom - toneTo) * std::exp(-t / 0.03)) / sampleRate;
        const double v = noiseGain * std::exp(-t / noiseDecay) * band(random.Signed()) +
                         toneGain * std::exp(-t / toneDecay) * std::sin(kTwoPi * phase);
        loop[p] += static_cast<float>(v);
        if (++p == loop.size()) p = 0;
    }
}

}  // namespace

ClipRef SynthesiseMenuMusic(int sampleRate, std::uint64_t seed) {
    Random random(seed);
    std::vector<float> loop(Samples(kBars * kBar, sampleRate), 0.0f);

    const Wavetable padTone{1.0f, 0.5f, 0.25f, 0.12f};
    const Wavetable bassTone{1.0f, 0.6f, 0.2f};
    const Wavetable bellTone{1.0f, 0.0f, 0.12f, 0.0f, 0.05f};
    // Arpeggio over the chord, eighth notes: root, third, fifth, octave and back down.
    constexpr std::array<int, 8> kArpeggio{0, 1, 2, 3, 2, 1, 0, 1};

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kChords[static_cast<std::size_t>(bar)];
        const double t0 = bar * kBar;
        // Pad: two slightly detuned voices per note, a slow swell held through the bar.
        for (int note : chord.pad)
            for (double detune : {0.997, 1.003})
                AddNote(loop, sampleRate, t0, kBar, NoteHz(note) * detune, padTone, 0.06f, 0.25, 0, 0.35);
        // Bass: root on one, the and of two, and three; the fifth on four.
        const double bassHz = NoteHz(chord.bass);
        AddNote(loop, sampleRate, t0, 0.5, bassHz, bassTone, 0.30f, 0.005, 0.35, 0.06);
        AddNote(loop, sampleRate, t0 + 1.5 * kBeat, 0.25, bassHz, bassTone, 0.22f, 0.005, 0.35, 0.05);
        AddNote(loop, sampleRate, t0 + 2 * kBeat, 0.5, bassHz, bassTone, 0.28f, 0.005, 0.35, 0.06);
        AddNote(loop, sampleRate, t0 + 3 * kBeat, 0.5, bassHz * 1.5, bassTone, 0.24f, 0.005, 0.35, 0.06);
        // Bells an octave up.
        for (int e = 0; e < 8; ++e) {
            const int step = kArpeggio[static_cast<std::size_t>(e)];
            const int note = (step == 3 ? chord.pad[0] + 12 : chord.pad[static_cast<std::size_t>(step)]) + 12;
            AddNote(loop, sampleRate, t0 + e * kBeat / 2, 0.25, NoteHz(note), bellTone, 0.12f, 0.003, 0.22, 0.08);
        }
        // Drums: kick on one and three, a soft snare on two and four, a closed hat on the ands.
        for (int beat = 0; beat < 4; ++beat) {
            const double tb = t0 + beat * kBeat;
            if (beat % 2 == 0) AddDrum(loop, sampleRate, tb, random, 120, 0.01, 0.05f, 120, 45, 0.14, 0.40f);
            else AddDrum(loop, sampleRate, tb, random, 1800, 0.07, 0.16f, 200, 180, 0.05, 0.06f);
            AddDrum(loop, sampleRate, tb + kBeat / 2, random, 7000, 0.02, 0.07f, 0, 0, 0.001, 0.0f);
        }
    }
    FilterLoop(loop, LowPass(7000, sampleRate));
    FilterLoop(loop, HighPass(25, sampleRate));
    NormalisePeak(loop, 0.45f);
    return MakeClip("MenuMusic", sampleRate, std::move(loop));
}

}  // namespace dr
