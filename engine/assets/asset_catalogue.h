#pragma once
// Finds asset files by name in asset directories: user-supplied ones first,
// then the project's own placeholders. Image sizes are read from the files.
// A host whose files are not in folders (a browser, which decodes the pictures
// itself) lists them in the index instead, each picture with its size.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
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

    /// Full path of the named file in the first directory that has it, or nothing. Names are
    /// relative paths inside the asset directories: absolute names and names with a ".."
    /// part are refused.
    std::optional<std::filesystem::path> resolve(const std::string& name) const;
    /// True for a name that stays inside the asset directories.
    static bool isSafeName(const std::string& name);
    /// Size in pixels of the named image; nothing (and one error line naming it) when
    /// it cannot be found or read. A file that is not a readable PNG is skipped with one
    /// warning, and the next directory is tried.
    std::optional<Size> imageSize(const std::string& name) const;
    /// A sound: "X.mp3" also accepts "X.ogg" and "X.wav"; each directory is searched for
    /// the exact name, then the other extensions, before the next directory.
    std::optional<std::filesystem::path> resolveSound(const std::string& name) const;
    /// The font file to use for a font name: the named file, else a free fallback font.
    std::filesystem::path resolveFont(const std::string& name) const;

    /// Lists a file the host has outside the folders; a picture brings its size. Indexed
    /// files are found by resolve, imageSize and resolveSound after the folders, and
    /// resolve answers with the plain name.
    void indexFile(const std::string& name, std::optional<Size> imageSize = std::nullopt);

    /// Registers an in-memory file (for example an image embedded in a particle file);
    /// it is found before the directories.
    void registerMemoryFile(const std::string& name, std::vector<uint8_t> bytes);
    /// The bytes of a named file: memory files first, then the directories.
    std::optional<std::vector<uint8_t>> loadBytes(const std::string& name) const;

private:
    /// One line on stderr per message, however often it comes up.
    void reportOnce(const std::string& message) const;
    std::vector<std::filesystem::path> m_dirs;
    std::map<std::string, std::vector<uint8_t>> m_memoryFiles;
    std::map<std::string, std::optional<Size>> m_index;
    mutable std::set<std::string> m_reported;
};

}  // namespace engine
