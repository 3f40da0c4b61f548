#pragma once
// Short generated sound effects and the music loop, written as 16-bit mono WAV files.
#include <filesystem>
#include <vector>

#include "tools/assetgen/manifest.h"

namespace assetgen {

constexpr int kSampleRate = 22050;

/// The samples (-1..1) of a sound entry.
std::vector<float> synthesize(const Entry& e);
void writeWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate = kSampleRate);

}  // namespace assetgen
