#pragma once
// Finds asset files by name in asset directories: user-supplied ones first,
// then the project's own placeholders. Image sizes are read from the files.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/geometry.h"

namespace engine {

class AssetCatalogue {
public:
    /// Directories are searched in the order added.
    void addDirectory(const std::filesystem::path& dir);
    void clearDirectories();
    const std::vector<std::filesystem::path>& directories() const { return m_dirs; }

    /// Full path of the named file, or nothing.
    std::optional<std::filesystem::path> resolve(const std::string& name) const;
    /// Size in pixels of the named image; nothing (and one error line naming it) when
    /// it cannot be found or read.
    std::optional<Size> imageSize(const std::string& name) const;
    /// A sound: "X.mp3" also accepts "X.ogg" and "X.wav".
    std::optional<std::filesystem::path> resolveSound(const std::string& name) const;
    /// The font file to use for a font name: the named file, else a free fallback font.
    std::filesystem::path resolveFont(const std::string& name) const;

    /// Registers an in-memory file (for example an image embedded in a particle file);
    /// it is found before the directories.
    void registerMemoryFile(const std::string& name, std::vector<uint8_t> bytes);
    /// The bytes of a named file: memory files first, then the directories.
    std::optional<std::vector<uint8_t>> loadBytes(const std::string& name) const;

private:
    std::vector<std::filesystem::path> m_dirs;
    std::map<std::string, std::vector<uint8_t>> m_memoryFiles;
};

}  // namespace engine
