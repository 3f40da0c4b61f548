#pragma once
// Off-screen pictures of compositions (masked sprites and the like), redrawn
// only when the composition's commands change.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/render/draw_list.h"

namespace engine {

/// A hash of everything in the commands that changes their picture.
uint64_t fingerprint(const Composition& composition);

class CompositionCache {
public:
    using Painter = std::function<void(cairo_surface_t* target, const Composition& composition)>;
    CompositionCache() = default;
    CompositionCache(const CompositionCache&) = delete;
    CompositionCache& operator=(const CompositionCache&) = delete;
    ~CompositionCache() { clear(); }

    struct Picture {
        cairo_surface_t* surface = nullptr;  // null when the composition has no pixels
        uint64_t fingerprint = 0;            // of the commands it shows
    };
    /// The composition's picture (ARGB, origin top left, its size rounded up),
    /// painted by paint onto a cleared surface when it is new or has changed.
    Picture pictureFor(const std::shared_ptr<const Composition>& composition, const Painter& paint);
    /// Drops the pictures of compositions that no longer exist.
    void sweep();
    void clear();

private:
    struct Entry {
        std::weak_ptr<const Composition> owner;
        uint64_t fingerprint = 0;
        cairo_surface_t* surface = nullptr;
    };
    std::map<const Composition*, Entry> m_entries;
};

}  // namespace engine
