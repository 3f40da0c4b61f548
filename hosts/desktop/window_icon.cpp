/*
 * Decodes a PNG with cairo and lends its pixels to an SDL surface for as long as setting the icon
 * takes.
 */
#include "hosts/desktop/window_icon.h"

#include <cairo.h>

bool setWindowIcon(SDL_Window* window, const std::filesystem::path& png) {
    // Cairo returns a surface object even when reading fails, so the status tells the outcome and
    // the destroy below runs on both paths.
    cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
    bool ok = cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS &&
              cairo_image_surface_get_format(picture) != CAIRO_FORMAT_INVALID;
    if (ok) {
        // The icon is opaque, so cairo's premultiplied pixels are SDL's plain ones.
        cairo_surface_flush(picture);
        // This surface borrows cairo's pixel buffer without copying, so it has to be freed before
        // the picture is destroyed.
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
            cairo_image_surface_get_data(picture), cairo_image_surface_get_width(picture),
            cairo_image_surface_get_height(picture), 32, cairo_image_surface_get_stride(picture),
            cairo_image_surface_get_format(picture) == CAIRO_FORMAT_ARGB32 ? SDL_PIXELFORMAT_ARGB8888
                                                                          : SDL_PIXELFORMAT_RGB888);
        ok = icon != nullptr;
        if (icon) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        }
    }
    cairo_surface_destroy(picture);
    return ok;
}
