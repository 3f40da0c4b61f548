#pragma once
// Layered stains: each stain is a stack of pictures (layer 0 the dirtiest),
// and a tool works on one layer of every stain, cross-fading it into the
// next: each hit takes a step of opacity from the worked layer and gives it
// to the next one; a worked layer that falls to its threshold is cleared and
// the next one shows fully. The last layer fades away with nothing after it.
// The work itself is a scrub of the worked layers (ScrubSpots), so picking,
// thresholds, sounds and the finish are those of a ScrubSpotsRow.
#include <memory>
#include <vector>

#include "game/treatment/tools/scrub_spots.h"

struct LayeredStainsRow {
    /// stains[g][s]: layer s of stain g.
    const std::vector<std::vector<engine::Sprite*>>* stains = nullptr;
    /// The layer this tool works on; the one after it (if any) takes its opacity.
    size_t layer = 0;
    /// Everything else as for scrub spots; its `spots` are filled from the stains.
    ScrubSpotsRow scrub;
};

class LayeredStains : public ToolBehaviour {
public:
    explicit LayeredStains(LayeredStainsRow row);
    LayeredStains(const LayeredStains&) = delete;  // the scrub's callbacks point here
    LayeredStains& operator=(const LayeredStains&) = delete;

    void start(const ToolUse& use, engine::Touch& touch) override { m_scrub->start(use, touch); }
    void drag(const ToolUse& use, engine::Touch& touch) override { m_scrub->drag(use, touch); }
    void cleanUp(const ToolUse& use) override { m_scrub->cleanUp(use); }

private:
    /// Layer s + 1 of stain g, or null for the last layer.
    engine::Sprite* nextLayer(size_t g) const;

    LayeredStainsRow m_row;
    std::vector<engine::Sprite*> m_worked;  // the worked layer of every stain
    std::unique_ptr<ScrubSpots> m_scrub;
};
