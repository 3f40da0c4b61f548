/*
 * Keeps one cairo surface per composition and repaints it only when needed. pictureFor hashes the
 * commands and compares the result with the hash stored beside the surface: a match returns the
 * surface untouched, otherwise it is cleared and handed to the painter. Entries hold their
 * composition weakly, which lets sweep free the surfaces of those that are gone. Returned surfaces
 * stay the cache's own, so sweep, clear or a change of size can destroy them.
 */
#include "engine/render/cairo/composition_cache.h"

#include <cmath>
#include <cstring>
#include <string>

namespace engine {
namespace {

struct Hasher {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void value(const T& v) { bytes(&v, sizeof v); }
    // The length goes in first so neighbouring strings cannot trade characters: "ab" then "c"
    // feeds different bytes from "a" then "bc".
    void text(const std::string& s) { value(s.size()); bytes(s.data(), s.size()); }
};

void hashCommand(Hasher& h, const DrawCommand& c) {
    h.value(c.kind);
    const float t[] = {c.transform.a, c.transform.b, c.transform.c, c.transform.d, c.transform.tx, c.transform.ty,
                       c.source.origin.x, c.source.origin.y, c.source.size.width, c.source.size.height,
                       c.size.width, c.size.height};
    h.value(t);
    h.value(c.flipX);
    h.value(c.flipY);
    h.value(c.color);
    h.value(c.blend);
    if (c.image) h.text(*c.image);
    if (c.text) {
        h.text(c.text->text);
        h.text(c.text->fontFile);
        h.value(c.text->fontSize);
        h.value(c.text->color);
        h.value(c.text->outlineColor);
        h.value(c.text->outlineWidth);
        h.value(c.text->align);
        h.value(c.text->valign);
        h.value(c.text->box);
    }
    // Hashed by content, not by pointer, so a change inside a nested composition reaches the print
    // of the one around it.
    if (c.composition) h.value(fingerprint(*c.composition));
}

}  // namespace

uint64_t fingerprint(const Composition& composition) {
    Hasher h;
    h.value(composition.size);
    for (const DrawCommand& c : composition.commands) hashCommand(h, c);
    return h.h;
}

CompositionCache::Picture CompositionCache::pictureFor(const std::shared_ptr<const Composition>& composition,
                                                      const Painter& paint) {
    const double wide = std::ceil(composition->size.width), high = std::ceil(composition->size.height);
    if (!(wide > 0 && high > 0 && wide <= 16384 && high <= 16384)) return {};  // NaN too
    const int w = static_cast<int>(wide), h = static_cast<int>(high);
    const uint64_t print = fingerprint(*composition);
    Entry& e = m_entries[composition.get()];
    // The map key is a bare address, which a new composition may reuse after an old one dies; the
    // weak owner tells them apart.
    const bool sameOwner = e.owner.lock() == composition;
    if (sameOwner && e.surface && e.fingerprint == print) return {e.surface, print};
    // Sizes are compared after rounding up: going from 99.5 to 100 wide keeps the surface, from
    // 100 to 100.5 replaces it.
    if (e.surface && (cairo_image_surface_get_width(e.surface) != w || cairo_image_surface_get_height(e.surface) != h)) {
        cairo_surface_destroy(e.surface);
        e.surface = nullptr;
    }
    if (!e.surface) e.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(e.surface);
    std::memset(cairo_image_surface_get_data(e.surface), 0,
                static_cast<size_t>(cairo_image_surface_get_stride(e.surface)) * static_cast<size_t>(h));
    cairo_surface_mark_dirty(e.surface);
    // The reference e survives paint calling pictureFor for a nested composition, since map
    // insertions move no entries. paint must not call sweep: a new entry has no owner yet and
    // would be erased.
    paint(e.surface, *composition);
    e.owner = composition;
    e.fingerprint = print;
    return {e.surface, print};
}

void CompositionCache::sweep() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.owner.expired()) {
            if (it->second.surface) cairo_surface_destroy(it->second.surface);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

void CompositionCache::clear() {
    for (auto& [_, e] : m_entries)
        if (e.surface) cairo_surface_destroy(e.surface);
    m_entries.clear();
}

}  // namespace engine
