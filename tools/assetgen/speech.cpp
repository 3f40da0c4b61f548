/*
 * Has an external synthesizer say an entry's text into a temporary WAV file, then turns that file
 * into samples for the generator. speak runs the steps in order: start the program and wait, parse
 * the file, delete it, resample, trim and scale. Each stage throws on failure, so a returned
 * buffer holds audible speech. The file name is fixed per process, so calls within one process
 * must not overlap.
 */
#include "tools/assetgen/speech.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tools/assetgen/sound.h"

#ifndef MMC_ESPEAK_NG
#define MMC_ESPEAK_NG "espeak-ng"
#endif

extern char** environ;

namespace assetgen {
namespace {

// Reads a little-endian number of up to 4 bytes; the caller must make sure they lie inside b.
// Bytes 22 56 (hex) give 0x5622 = 22050. The unsigned cast stops bytes above 0x7f from spreading
// their sign.
uint32_t le(const std::vector<char>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

struct Pcm {
    std::vector<float> samples;
    int rate = 0;
};

/// A 16-bit mono PCM WAV file, chunk by chunk (the synthesizer's own output).
Pcm readWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::string(b.data(), 4) != "RIFF" || std::string(b.data() + 8, 4) != "WAVE")
        throw std::runtime_error("the speech synthesizer wrote no WAV file");
    Pcm pcm;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.data() + at, 4);
        // A chunk may claim more than the file holds, so its size is cut to the bytes left. The
        // loop condition keeps this subtraction from wrapping.
        const size_t size = std::min<size_t>(le(b, at + 4, 4), b.size() - at - 8);
        const size_t body = at + 8;
        if (id == "fmt " && size >= 16) {
            if (le(b, body, 2) != 1 || le(b, body + 2, 2) != 1 || le(b, body + 14, 2) != 16)
                throw std::runtime_error("the speech synthesizer's WAV is not 16-bit mono PCM");
            pcm.rate = static_cast<int>(le(b, body + 4, 4));
        } else if (id == "data") {
            // An odd last byte is dropped, since a sample needs two.
            for (size_t i = body; i + 1 < body + size; i += 2)
                pcm.samples.push_back(static_cast<float>(static_cast<int16_t>(le(b, i, 2))) / 32768.0f);
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6.
        at = body + size + (size & 1);
    }
    if (pcm.rate <= 0 || pcm.samples.empty()) throw std::runtime_error("the speech synthesizer's WAV holds no sound");
    return pcm;
}

/// Runs the synthesizer (no shell: the text goes as it is) and waits for it.
void runSynthesizer(const std::vector<std::string>& args) {
    // The pointers borrow from args, which must stay unchanged until the spawn; the list has to
    // end in a null pointer.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error(std::string("cannot run ") + argv[0]);
    int status = 0;
    // Death by a signal counts as failure, just like a non-zero exit code.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(std::string(argv[0]) + " failed");
}

/// Linear resampling to the generator's rate (the synthesizer's voices speak at 22050 Hz already).
std::vector<float> resampled(const Pcm& pcm) {
    if (pcm.rate == kSampleRate) return pcm.samples;
    const double step = static_cast<double>(pcm.rate) / kSampleRate;
    std::vector<float> out;
    // Stopping one short of the end keeps i + 1 in range. At 44100 Hz the step is 2, so every
    // second sample is taken.
    for (double x = 0; x + 1 < static_cast<double>(pcm.samples.size()); x += step) {
        const auto i = static_cast<size_t>(x);
        const double f = x - static_cast<double>(i);
        out.push_back(static_cast<float>(pcm.samples[i] * (1 - f) + pcm.samples[i + 1] * f));
    }
    return out;
}

}  // namespace

std::vector<float> speak(const Entry& e) {
    const std::string text = e.str("text");
    if (text.empty()) throw std::runtime_error("speech needs text=\"...\"");
    // The process id keeps generators running side by side from sharing a file.
    const std::filesystem::path wav =
        std::filesystem::temp_directory_path() / ("assetgen-speech-" + std::to_string(::getpid()) + ".wav");
    runSynthesizer({MMC_ESPEAK_NG, "-v", e.str("voice", "en-us"), "-p", std::to_string(e.integer("pitch", 50)), "-s",
                    std::to_string(e.integer("speed", 160)), "-w", wav.string(), text});
    Pcm pcm = readWav(wav);
    std::filesystem::remove(wav);
    std::vector<float> out = resampled(pcm);

    // Trim the silence around the words, keeping a breath of it, and bring the peak to vol.
    constexpr float kQuiet = 0.01f;
    // A fiftieth of a second, 441 samples.
    const size_t margin = kSampleRate / 50;
    auto loud = [&](float s) { return std::fabs(s) > kQuiet; };
    const auto first = std::find_if(out.begin(), out.end(), loud);
    // This also guarantees a peak above kQuiet, so the gain below cannot divide by zero.
    if (first == out.end()) throw std::runtime_error("the speech synthesizer said nothing");
    // base() of the reverse iterator points just past the last loud sample, which suits an
    // exclusive end.
    const auto last = std::find_if(out.rbegin(), out.rend(), loud).base();
    // Signed arithmetic, because a loud sample at 100 minus the margin is -341, which is raised to
    // 0.
    const size_t begin = static_cast<size_t>(std::max<std::ptrdiff_t>(0, (first - out.begin()) - static_cast<std::ptrdiff_t>(margin)));
    const size_t end = std::min(out.size(), static_cast<size_t>(last - out.begin()) + margin);
    out = std::vector<float>(out.begin() + static_cast<std::ptrdiff_t>(begin), out.begin() + static_cast<std::ptrdiff_t>(end));
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    // Works both ways: a peak of 0.4 with vol 0.8 doubles the samples.
    const float gain = static_cast<float>(e.num("vol", 0.8)) / peak;
    for (float& s : out) s *= gain;
    return out;
}

}  // namespace assetgen
