#include "engine/assets/asset_catalogue.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

namespace engine {
namespace {

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

/// Width and height from a PNG file's header chunk.
std::optional<Size> readPngSize(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(std::begin(kSignature), std::end(kSignature), head.begin())) return std::nullopt;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return std::nullopt;
    const uint32_t w = bigEndian32(&head[16]), h = bigEndian32(&head[20]);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return std::nullopt;
    return Size{static_cast<float>(w), static_cast<float>(h)};
}

/// Each missing or broken asset is reported once, naming it.
void reportOnce(const std::string& what, const std::string& name) {
    static std::set<std::string> reported;
    if (reported.insert(what + name).second) std::fprintf(stderr, "assets: %s \"%s\"\n", what.c_str(), name.c_str());
}

}  // namespace

void AssetCatalogue::addDirectory(const std::filesystem::path& dir) { m_dirs.push_back(dir); }
void AssetCatalogue::clearDirectories() { m_dirs.clear(); }

std::optional<std::filesystem::path> AssetCatalogue::resolve(const std::string& name) const {
    // Asset names are plain file names: anything that could step out of the asset folders is refused.
    const std::filesystem::path rel(name);
    if (name.empty() || rel.is_absolute() || name.find("..") != std::string::npos) return std::nullopt;
    for (const auto& dir : m_dirs) {
        std::error_code ec;
        const auto p = dir / rel;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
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
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<Size> AssetCatalogue::imageSize(const std::string& name) const {
    if (auto it = m_memoryFiles.find(name); it != m_memoryFiles.end()) {
        const auto& b = it->second;
        if (b.size() >= 24 && b[12] == 'I' && b[13] == 'H' && b[14] == 'D' && b[15] == 'R')
            return Size{static_cast<float>(bigEndian32(&b[16])), static_cast<float>(bigEndian32(&b[20]))};
    }
    bool seen = false;
    for (const auto& dir : m_dirs) {
        std::error_code ec;
        const auto p = dir / name;
        if (name.empty() || name.find("..") != std::string::npos || !std::filesystem::is_regular_file(p, ec)) continue;
        seen = true;
        if (auto s = readPngSize(p)) return s;
        reportOnce("unreadable image, trying the next folder:", p.string());
    }
    reportOnce(seen ? "no readable image named" : "no image named", name);
    return std::nullopt;
}

std::optional<std::filesystem::path> AssetCatalogue::resolveSound(const std::string& name) const {
    if (auto p = resolve(name)) return p;
    const std::filesystem::path stem = std::filesystem::path(name).replace_extension();
    for (const char* ext : {".mp3", ".ogg", ".wav"})
        if (auto p = resolve(stem.string() + ext)) return p;
    return std::nullopt;
}

std::filesystem::path AssetCatalogue::resolveFont(const std::string& name) const {
    if (auto p = resolve(name)) return *p;
    for (const char* fallback : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(fallback, ec)) return fallback;
    }
    return {};
}

}  // namespace engine
