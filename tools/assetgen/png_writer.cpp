/*
 * Writes a buffer of premultiplied 32-bit ARGB pixels as an RGBA PNG through libpng, converting
 * one row at a time into a reused row buffer.
 */
#include "tools/assetgen/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace assetgen {

void writeArgbPng(const std::filesystem::path& path, const unsigned char* argb, int width, int height, int stride) {
    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) throw std::runtime_error("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot start a PNG");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + path.string());
    }
    png_init_io(png, file.get());
    // Flat art compresses well with run-length deflate, and it is several times faster.
    png_set_compression_level(png, 6);
    png_set_compression_strategy(png, Z_RLE);
    // The Sub filter stores each byte's difference from the pixel to its left, so a stretch of one
    // colour becomes zeros, which run-length coding packs well.
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        // Rows start stride bytes apart, which may be more than width * 4. Reading whole 32-bit
        // values keeps alpha in the top byte whatever the machine's byte order.
        const auto* src = reinterpret_cast<const uint32_t*>(argb + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = src[x];
            const unsigned a = p >> 24;
            unsigned char* d = &row[static_cast<size_t>(x) * 4];
            // Avoids dividing by zero below; fully transparent pixels are written as four zero
            // bytes.
            if (a == 0) {
                std::memset(d, 0, 4);
                continue;
            }
            // Cairo stores colour premultiplied by alpha; PNG wants it straight.
            d[0] = static_cast<unsigned char>((((p >> 16) & 0xff) * 255 + a / 2) / a);
            // Adding a / 2 rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 =
            // 128. A premultiplied channel does not exceed its alpha, so the result stays within
            // 255.
            d[1] = static_cast<unsigned char>((((p >> 8) & 0xff) * 255 + a / 2) / a);
            d[2] = static_cast<unsigned char>(((p & 0xff) * 255 + a / 2) / a);
            d[3] = static_cast<unsigned char>(a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

}  // namespace assetgen
