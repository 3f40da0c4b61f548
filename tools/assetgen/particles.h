#pragma once
// Particle definitions as XML property lists (the format the engine's particle parser reads).
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetgen/manifest.h"

namespace assetgen {

/// Every key a definition carries, in file order.
const std::vector<std::string>& particleKeys();
/// The property list text of a particle entry: defaults overridden by the entry's parameters
/// ("texture=" names the texture image).
std::string particlePlist(const Entry& e);
void writeParticle(const Entry& e, const std::filesystem::path& path);

}  // namespace assetgen
