#pragma once
// Spoken sounds: words said by the speech synthesizer installed with the build
// tools (espeak-ng), read back as samples at the generator's sample rate.
#include <vector>

#include "tools/assetgen/manifest.h"

namespace assetgen {

/// The samples (-1..1) of a "speech" entry: text="..." said with voice=, pitch= (0..99,
/// 50 is the voice's own), speed= (words a minute), its silence trimmed, its peak at vol=.
std::vector<float> speak(const Entry& e);

}  // namespace assetgen
