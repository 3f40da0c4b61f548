#pragma once
// Fast PNG output for flat placeholder art (run-length deflate), from cairo's premultiplied ARGB.
#include <filesystem>

namespace assetgen {

void writeArgbPng(const std::filesystem::path& path, const unsigned char* argb, int width, int height, int stride);

}  // namespace assetgen
