// Pictures drawn to fit each other stay fitted: a target marked "on=OTHER" in the manifest
// (a dirt spot on the teeth, a germ on the tongue) lies on an opaque pixel of OTHER when both
// are placed at their scene positions.
#include <cairo.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "tests/assets/support.h"

using namespace asset_tests;

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

/// Alpha (0..255) of the picture `e`, placed at its "at"/"anchor", at the design point (x, y);
/// -1 when the point lies outside the picture.
int alphaAt(const assetgen::Entry& e, cairo_surface_t* s, double x, double y) {
    const auto [ax, ay] = e.pair("at", {384, 512});
    const auto [anx, any] = e.pair("anchor", {0.5, 0.5});
    const double scale = e.num("scale", 1.0);
    const int px = static_cast<int>(anx * e.width + (x - ax) / scale);
    const int py = static_cast<int>((1 - any) * e.height - (y - ay) / scale);
    if (px < 0 || py < 0 || px >= e.width || py >= e.height) return -1;
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(py) * cairo_image_surface_get_stride(s));
    return static_cast<int>(row[px] >> 24);
}

}  // namespace

TEST(AssetAlignment, TargetsLieOnThePicturesTheySitOn) {
    std::map<std::string, const assetgen::Entry*> byName;
    for (const auto& e : manifest()) byName[e.name] = &e;
    std::map<std::string, Surface> loaded;
    int checked = 0;
    for (const auto& e : manifest()) {
        if (!e.has("on")) continue;
        const std::string base = e.str("on");
        ASSERT_TRUE(byName.count(base)) << e.name << ": on=" << base << " is not in the manifest";
        ASSERT_TRUE(e.has("at")) << e.name << " needs at= to be checked";
        auto it = loaded.find(base);
        if (it == loaded.end()) {
            Surface s(cairo_image_surface_create_from_png((assetDir() / base).c_str()), cairo_surface_destroy);
            ASSERT_EQ(cairo_surface_status(s.get()), CAIRO_STATUS_SUCCESS) << base;
            it = loaded.emplace(base, std::move(s)).first;
        }
        const auto [x, y] = e.pair("at");
        EXPECT_GE(alphaAt(*byName[base], it->second.get(), x, y), 128)
            << e.name << " at (" << x << ", " << y << ") is not on " << base;
        ++checked;
    }
    RecordProperty("targets_checked", checked);
}
