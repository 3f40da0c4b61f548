#pragma once
// Shared set-up of the engine core tests: a fresh engine per test, a running
// scene, frame stepping, and tiny PNG images written into a temporary asset folder.
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/nodes/scene.h"
#include "engine/stage/engine.h"

namespace core_test {

/// Writes a valid RGBA PNG of the given size (all pixels opaque white).
inline void writePng(const std::filesystem::path& path, uint32_t width, uint32_t height) {
    auto put32 = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
    };
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        put32(file, static_cast<uint32_t>(data.size()));
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        file.insert(file.end(), body.begin(), body.end());
        put32(file, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
    };
    std::vector<uint8_t> ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    chunk("IHDR", ihdr);
    std::vector<uint8_t> raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), static_cast<size_t>(width) * 4, 0xff);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    chunk("IDAT", packed);
    chunk("IEND", {});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                static_cast<std::streamsize>(file.size()));
}

/// A temporary asset folder registered with the current engine; removed at the end.
class TempAssets {
public:
    TempAssets() {
        static std::atomic<int> counter{0};
        m_dir = std::filesystem::temp_directory_path() /
                ("mmc_core_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(m_dir);
        engine::assets().addDirectory(m_dir);
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;
    void image(const std::string& name, uint32_t w, uint32_t h) const { writePng(m_dir / name, w, h); }
    const std::filesystem::path& dir() const { return m_dir; }

private:
    std::filesystem::path m_dir;
};

/// Each test starts (and ends) with a fresh engine.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::reset(); }
    void TearDown() override { engine::Engine::reset(); }

    engine::Director& stage() { return engine::director(); }
    /// Puts a new scene on the stage and runs the frame that makes it the running one.
    engine::Scene* startScene() {
        auto scene = engine::Scene::create();
        engine::Scene* raw = scene.get();
        stage().runWithScene(scene);
        stage().mainLoop();
        return raw;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) stage().mainLoop();
    }
    /// A plain node added to the running scene.
    engine::Node* addNode(engine::Node* parent) { return parent->addChild(engine::Node::create()); }
};

}  // namespace core_test
