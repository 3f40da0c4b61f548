/*
 * Loads both pictures with cairo and reports differences as test failures instead of returning a
 * result. Each step guards the next: pixels are compared only when both files could be read and
 * their sizes agree.
 */
#pragma once
// Two PNG files compared pixel for pixel (colour only): what the host tests use to
// show that one way of running the game draws exactly what another does.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <filesystem>

namespace host_tests {

inline void expectSamePicture(const std::filesystem::path& a, const std::filesystem::path& b) {
    cairo_surface_t* pa = cairo_image_surface_create_from_png(a.c_str());
    cairo_surface_t* pb = cairo_image_surface_create_from_png(b.c_str());
    const bool read = cairo_surface_status(pa) == CAIRO_STATUS_SUCCESS && cairo_surface_status(pb) == CAIRO_STATUS_SUCCESS;
    EXPECT_TRUE(read) << a << " or " << b << " is not a readable PNG";
    const int w = read ? cairo_image_surface_get_width(pa) : 0, h = read ? cairo_image_surface_get_height(pa) : 0;
    if (read) {
        EXPECT_EQ(w, cairo_image_surface_get_width(pb));
        EXPECT_EQ(h, cairo_image_surface_get_height(pb));
    }
    if (read && w == cairo_image_surface_get_width(pb) && h == cairo_image_surface_get_height(pb)) {
        int different = 0;
        for (int y = 0; y < h; ++y) {
            // Rows are found by each surface's own stride, which may differ from four bytes times
            // the width.
            const auto* ra = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(pa) + y * cairo_image_surface_get_stride(pa));
            const auto* rb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(pb) + y * cairo_image_surface_get_stride(pb));
            // The mask drops the top byte, the alpha: 0xFF102030 and 0x00102030 count as equal.
            for (int x = 0; x < w; ++x) different += (ra[x] & 0xFFFFFF) != (rb[x] & 0xFFFFFF);
        }
        EXPECT_EQ(different, 0) << "of " << w * h << " pixels differ between " << a << " and " << b;
    }
    // Reached after failures too, as EXPECT doesn't return. Cairo hands back an error surface
    // rather than null, so both can be destroyed.
    cairo_surface_destroy(pa);
    cairo_surface_destroy(pb);
}

}  // namespace host_tests
