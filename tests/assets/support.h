#pragma once
// Where the tests find the manifest and the generated assets.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetgen/manifest.h"

namespace asset_tests {

inline std::filesystem::path sourceDir() {
    const char* s = std::getenv("MMC_SOURCE_DIR");
    return s ? s : ".";
}

inline std::filesystem::path assetDir() {
    const char* s = std::getenv("MMC_ASSET_DIR");
    return s ? s : "assets";
}

inline const std::vector<assetgen::Entry>& manifest() {
    static const std::vector<assetgen::Entry> entries = assetgen::loadManifestDir(sourceDir() / "assets");
    return entries;
}

}  // namespace asset_tests
