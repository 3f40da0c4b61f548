/*
 * Turns one manifest entry into float samples and writes such samples as a WAV file. synthesize
 * picks a recipe by the entry's kind; the recipes built here layer tones and noise by adding into
 * one shared vector, which grows when a layer runs past its end. Layers are summed without a
 * limit, so a mix may pass 1.0, and writeWav scales loud buffers down just before they become
 * 16-bit.
 */
#include "tools/assetgen/sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/speech.h"

namespace assetgen {
namespace {

constexpr double kTau = 2 * M_PI;

/// Attack-release envelope over `n` samples; the release is an exponential fall.
double envelope(size_t i, size_t n, double attack, double release) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double total = static_cast<double>(n) / kSampleRate;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    const double fromEnd = total - t;
    // The fall is a power curve of the time left: halfway through the release the level is
    // 0.5^1.5, about 0.35. It multiplies the attack, so the two may overlap in a short sound.
    if (release > 0 && fromEnd < release) a *= std::pow(fromEnd / release, 1.5);
    return a;
}

/// A one-pole low-pass filter; cut-off in Hz.
class LowPass {
public:
    // The share of the gap closed per sample: a 4000 Hz cut-off gives about 0.68 at 22050 samples
    // a second.
    explicit LowPass(double cutoff) : m_k(1 - std::exp(-kTau * cutoff / kSampleRate)) {}
    double operator()(double x) { return m_y += m_k * (x - m_y); }

private:
    double m_k, m_y = 0;
};

// The 10 ms floor holds for start offsets too: 0 seconds becomes sample 220.
size_t sampleCount(double seconds) { return static_cast<size_t>(std::max(0.01, seconds) * kSampleRate); }

// Adds a tone gliding from f0 to f1 Hz to what out already holds. f0 must not be zero, since the
// glide uses the ratio f1 / f0.
void addTone(std::vector<float>& out, size_t start, double dur, double f0, double f1, double vol, double harmonics,
             double attack, double release, double vibrato = 0) {
    const size_t n = sampleCount(dur);
    if (out.size() < start + n) out.resize(start + n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        // Equal times give equal pitch ratios: 400 to 1200 Hz passes about 693 Hz halfway, not
        // 800.
        double f = f0 * std::pow(f1 / f0, t);
        if (vibrato > 0) f *= 1 + 0.03 * std::sin(kTau * vibrato * i / kSampleRate);
        // Summing the phase keeps the wave continuous while the frequency changes.
        phase += kTau * f / kSampleRate;
        const double s = std::sin(phase) + harmonics * 0.5 * std::sin(2 * phase) + harmonics * 0.25 * std::sin(3 * phase);
        // The overtones add at most harmonics * 0.75, so this divisor keeps a single tone within
        // vol.
        out[start + i] += static_cast<float>(vol * envelope(i, n, attack, release) * s / (1 + harmonics * 0.75));
    }
}

void addNoise(std::vector<float>& out, size_t start, double dur, double vol, double cutoff, double highPass,
              double attack, double release, double rate, uint32_t seed) {
    const size_t n = sampleCount(dur);
    if (out.size() < start + n) out.resize(start + n);
    Random rng(seed);
    LowPass low(cutoff), lowForHigh(highPass > 0 ? highPass : 1);
    for (size_t i = 0; i < n; ++i) {
        double x = rng.unit() * 2 - 1;
        x = low(x);
        // Taking away the low part leaves the high part, so both filters together pass a band
        // between highPass and cutoff.
        if (highPass > 0) x -= lowForHigh(x);
        double a = envelope(i, n, attack, release);
        // The squared sine peaks rate times a second and swings the level between 0.35 and 1.
        if (rate > 0) a *= 0.35 + 0.65 * std::pow(std::fabs(std::sin(M_PI * rate * i / kSampleRate)), 2);
        out[start + i] += static_cast<float>(vol * a * x * 3);
    }
}

std::vector<double> noteList(const Entry& e) {
    auto notes = e.numbers("notes");
    if (notes.empty()) notes = {523.25, 659.25, 783.99};
    return notes;
}

std::vector<float> music(const Entry& e) {
    // A gentle loop: four chords of four beats, soft pads, a plucked tune and a bass; every
    // note ends inside the loop so it repeats without a click.
    const double bpm = e.num("bpm", 96);
    const double beat = 60.0 / bpm;
    const double root[4] = {261.63, 220.0, 174.61, 196.0};  // C, A minor, F, G
    const double third[4] = {1.26, 1.19, 1.26, 1.26};
    std::vector<float> out(sampleCount(beat * 16), 0.0f);
    // One step per beat, each an index into scale, so values must stay within 0 to 5.
    const int tune[16] = {0, 2, 4, 2, 0, 4, 5, 4, 3, 2, 0, 2, 4, 2, 1, 0};
    const double scale[6] = {1.0, 1.125, 1.25, 1.5, 1.6875, 2.0};
    for (int chord = 0; chord < 4; ++chord) {
        const size_t at = sampleCount(beat * 4 * chord);
        const double len = beat * 4 - 0.02;
        addTone(out, at, len, root[chord], root[chord], 0.07, 0.3, 0.5, 0.8);
        addTone(out, at, len, root[chord] * third[chord], root[chord] * third[chord], 0.05, 0.2, 0.6, 0.8);
        addTone(out, at, len, root[chord] * 1.5, root[chord] * 1.5, 0.05, 0.2, 0.7, 0.8);
        for (int b = 0; b < 4; ++b) {
            const size_t bt = sampleCount(beat * (4 * chord + b));
            addTone(out, bt, beat * 0.9, root[chord] / 2, root[chord] / 2, b % 2 ? 0.06 : 0.1, 0.5, 0.01, 0.6);
            // Chord 1, beat 2 reads tune[6] = 5, so the pluck sounds at 523.25 * 2 = 1046.5 Hz.
            const double f = 523.25 * scale[tune[(chord * 4 + b) % 16]];
            addTone(out, bt, beat * 0.8, f, f, 0.08, 0.6, 0.005, 0.7);
        }
    }
    // addTone can lengthen the buffer, so it is set back to exactly 16 beats.
    out.resize(sampleCount(beat * 16));
    return out;
}

}  // namespace

std::vector<float> synthesize(const Entry& e) {
    const std::string kind = e.kind;
    const double dur = e.num("dur", 0.3);
    const double vol = e.num("vol", 0.5);
    const double attack = e.num("attack", 0.005), release = e.num("release", dur * 0.6);
    // Seeding from the name ties the random kinds to their entry, so renaming one can change its
    // sound.
    const uint32_t seed = hashName(e.name);
    std::vector<float> out;
    if (kind == "music") return music(e);
    if (kind == "speech") return speak(e);
    if (kind == "tone") {
        addTone(out, 0, dur, e.num("f", 660), e.num("f", 660), vol, e.num("harm", 0.3), attack, release, e.num("vibrato", 0));
    } else if (kind == "chirp") {
        addTone(out, 0, dur, e.num("f0", 400), e.num("f1", 1200), vol, e.num("harm", 0.2), attack, release, e.num("vibrato", 0));
    } else if (kind == "noise") {
        addNoise(out, 0, dur, vol, e.num("lp", 4000), e.num("hp", 0), attack, release, e.num("rate", 0), seed);
    } else if (kind == "buzz") {
        // A humming machine: a tone with its overtones and a little filtered noise, steady for looping.
        addTone(out, 0, dur, e.num("f", 220), e.num("f", 220) * e.num("bend", 1), vol, 1.0, 0.02, 0.03, e.num("vibrato", 6));
        addNoise(out, 0, dur, vol * e.num("noise", 0.3), e.num("lp", 3000), e.num("hp", 500), 0.02, 0.03, 0, seed);
    } else if (kind == "thump") {
        addTone(out, 0, dur, e.num("f0", 180), e.num("f1", 60), vol, 0.4, 0.002, dur * 0.8);
        addNoise(out, 0, std::min(dur, 0.06), vol * 0.5, e.num("lp", 2500), 0, 0.001, 0.05, 0, seed);
        if (e.has("creak")) addTone(out, sampleCount(dur * 0.1), dur * 0.8, e.num("creak"), e.num("creak") * 1.4, vol * 0.25, 1.0, 0.05, 0.3, 12);
    } else if (kind == "sparkle") {
        Random rng(seed);
        const int count = e.integer("count", 8);
        for (int i = 0; i < count; ++i) {
            const double f = rng.range(e.num("f0", 1500), e.num("f1", 3500));
            // The frequency is drawn before the start time; swapping the draws would change
            // existing sounds. With dur 0.3 the latest grain starts near 0.21 s and ends near 0.33
            // s, past dur.
            addTone(out, sampleCount(rng.range(0, dur * 0.7)), 0.12, f, f * 1.05, vol * 0.5, 0.1, 0.002, 0.1);
        }
    } else if (kind == "arpeggio") {
        const auto notes = noteList(e);
        const double step = e.num("step", 0.12);
        for (size_t i = 0; i < notes.size(); ++i) {
            const bool last = i + 1 == notes.size();
            // Notes outlast the step so they overlap. With three notes and step 0.12 the last one
            // rings from 0.24 to 0.60 s.
            addTone(out, sampleCount(step * static_cast<double>(i)), last ? step * 3 : step * 1.6, notes[i], notes[i], vol,
                    e.num("harm", 0.5), 0.005, last ? step * 2.5 : step, e.num("vibrato", 0));
        }
    } else {
        throw std::runtime_error(e.name + ": unknown sound kind \"" + kind + "\"");
    }
    // Pads with silence up to dur, but does not cut layers that ran longer.
    out.resize(std::max(out.size(), sampleCount(dur)));
    return out;
}

void writeWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate) {
    std::ofstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot write " + path.string());
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](uint16_t v) { f.put(static_cast<char>(v & 0xff)); f.put(static_cast<char>(v >> 8)); };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data header,
    // then the samples.
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(sampleRate));
    u32(static_cast<uint32_t>(sampleRate * 2));
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    // Normalise loud mixes so nothing clips.
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    // Only peaks above 0.95 are scaled (1.9 gives a gain of 0.5), so quieter sounds keep the level
    // their vol gave them.
    const float gain = peak > 0.95f ? 0.95f / peak : 1.0f;
    for (float s : samples) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s * gain, -1.0f, 1.0f) * 32767))));
}

}  // namespace assetgen
