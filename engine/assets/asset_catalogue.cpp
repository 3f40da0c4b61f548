/*
 * Turns asset names into paths, bytes and picture sizes. Path lookups pass the name check, walk
 * the folders in the order added and consult the index only when no folder has the file. Byte and
 * size requests look among the memory files before that check, so a memory file hides a disk file
 * of the same name. Failures come back as empty results, and messages go through one filter that
 * prints each distinct text once.
 */
#include "engine/assets/asset_catalogue.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// PNG stores numbers with the highest byte first: 00 00 01 00 gives 256. Each byte is widened
// before its shift, since shifting a promoted signed int by 24 could reach the sign bit.
uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

/// Width and height from the first 24 bytes of a PNG file (signature and header chunk).
std::optional<Size> pngSizeFromHead(const unsigned char* head, size_t size) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test must come first, as everything below reads fixed offsets up to byte 23: 8
    // signature bytes, 4 of chunk length, 4 of chunk type, then width and height.
    if (size < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), head)) return std::nullopt;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return std::nullopt;
    const uint32_t w = bigEndian32(&head[16]), h = bigEndian32(&head[20]);
    // Limits each side to 1..16384, so a damaged header cannot yield an empty or huge size; such
    // values are also exact as floats.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return std::nullopt;
    return Size{static_cast<float>(w), static_cast<float>(h)};
}

std::optional<Size> readPngSize(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 24> head{};
    // A file that cannot be opened or is shorter than 24 bytes fails here.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    return pngSizeFromHead(head.data(), head.size());
}

}  // namespace

void AssetCatalogue::reportOnce(const std::string& message) const {
    // The set's insert succeeds only for a new text, which makes it both the test and the record.
    if (m_reported.insert(message).second) std::fprintf(stderr, "assets: %s\n", message.c_str());
}

bool AssetCatalogue::isSafeName(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    const std::filesystem::path rel(name);
    if (rel.is_absolute() || rel.has_root_path()) return false;
    // Compares whole path parts, so "a..b.png" passes while "x/../y.png" is refused, even though
    // it would end up inside the folder.
    return std::none_of(rel.begin(), rel.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

void AssetCatalogue::addDirectory(const std::filesystem::path& dir) { m_dirs.push_back(dir); }
void AssetCatalogue::clearDirectories() { m_dirs.clear(); }

std::optional<std::filesystem::path> AssetCatalogue::resolve(const std::string& name) const {
    // Asset names are relative paths: anything that could step out of the asset folders is refused.
    if (!isSafeName(name)) {
        if (!name.empty()) reportOnce("refusing the name \"" + name + "\": it leaves the asset folders");
        return std::nullopt;
    }
    for (const auto& dir : m_dirs) {
        std::error_code ec;
        const auto p = dir / name;
        // With the error code argument a filesystem error does not throw; it counts as not found
        // and the search goes on.
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    if (m_index.contains(name)) return std::filesystem::path(name);
    return std::nullopt;
}

void AssetCatalogue::indexFile(const std::string& name, std::optional<Size> imageSize) {
    // An unsafe name is dropped without a message; listing a name again replaces its size.
    if (isSafeName(name)) m_index[name] = imageSize;
}

void AssetCatalogue::registerMemoryFile(const std::string& name, std::vector<uint8_t> bytes) {
    m_memoryFiles[name] = std::move(bytes);
}

std::optional<std::vector<uint8_t>> AssetCatalogue::loadBytes(const std::string& name) const {
    if (auto it = m_memoryFiles.find(name); it != m_memoryFiles.end()) return it->second;
    const auto path = resolve(name);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty vector, which callers can tell from the nullopt of a missing
    // one.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<Size> AssetCatalogue::imageSize(const std::string& name) const {
    if (auto it = m_memoryFiles.find(name); it != m_memoryFiles.end()) {
        if (auto s = pngSizeFromHead(it->second.data(), it->second.size())) return s;
        // No return here: a broken memory image still lets the folders and the index supply the
        // size.
        reportOnce("unreadable in-memory image \"" + name + "\"");
    }
    if (!isSafeName(name)) {
        reportOnce(name.empty() ? std::string("an image without a name was asked for")
                                : "refusing the image name \"" + name + "\": it leaves the asset folders");
        return std::nullopt;
    }
    bool seen = false;
    for (const auto& dir : m_dirs) {
        std::error_code ec;
        const auto p = dir / name;
        if (!std::filesystem::is_regular_file(p, ec)) continue;
        seen = true;
        if (auto s = readPngSize(p)) return s;
        reportOnce("unreadable image \"" + p.string() + "\", trying the next folder");
    }
    if (auto it = m_index.find(name); it != m_index.end()) {
        if (it->second) return it->second;
        // Listed without a size: remembered only so that the final message says "no readable
        // image" instead of "no image".
        seen = true;
    }
    reportOnce((seen ? "no readable image named \"" : "no image named \"") + name + "\"");
    return std::nullopt;
}

std::optional<std::filesystem::path> AssetCatalogue::resolveSound(const std::string& name) const {
    if (!isSafeName(name)) return resolve(name);  // refused, with its message
    // Drops the extension but keeps the subfolder: "sfx/hit.mp3" becomes "sfx/hit".
    const std::filesystem::path stem = std::filesystem::path(name).replace_extension();
    for (const auto& dir : m_dirs) {
        std::error_code ec;
        // Folder order outranks the extension: if the first folder has hit.ogg and the second
        // hit.mp3, asking for "hit.mp3" returns the first folder's hit.ogg.
        if (std::filesystem::is_regular_file(dir / name, ec)) return dir / name;
        for (const char* ext : {".mp3", ".ogg", ".wav"}) {
            const auto p = dir / (stem.string() + ext);
            if (std::filesystem::is_regular_file(p, ec)) return p;
        }
    }
    if (m_index.contains(name)) return std::filesystem::path(name);
    for (const char* ext : {".mp3", ".ogg", ".wav"})
        if (m_index.contains(stem.string() + ext)) return std::filesystem::path(stem.string() + ext);
    return std::nullopt;
}

std::filesystem::path AssetCatalogue::resolveFont(const std::string& name) const {
    if (auto p = resolve(name)) return *p;
    for (const char* fallback : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(fallback, ec)) return fallback;
    }
    // An empty path means no font at all; measureText answers it with the estimate.
    return {};
}

}  // namespace engine
