#pragma once
// Layered stains: each stain is a stack of pictures (layer 0 the dirtiest),
// and a tool works on one layer of every stain, cross-fading it into the
// next: each hit takes a step of opacity from the worked layer and gives it
// to the next one; a worked layer that falls to its threshold is cleared and
// the next one shows fully. The last layer fades away with nothing after it.
// The work itself is a scrub of the worked layers with the next ones as its
// second layer (ScrubSpotsRow::nextLayer), so picking, thresholds, sounds and
// the finish are those of a ScrubSpotsRow; this only sorts the stacks.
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
    LayeredStains(const LayeredStains&) = delete;  // the scrub's row points into this object
    LayeredStains& operator=(const LayeredStains&) = delete;

    void start(const ToolUse& use, engine::Touch& touch) override { m_scrub->start(use, touch); }
    void drag(const ToolUse& use, engine::Touch& touch) override { m_scrub->drag(use, touch); }
    void cleanUp(const ToolUse& use) override { m_scrub->cleanUp(use); }

private:
    LayeredStainsRow m_row;
    std::vector<engine::Sprite*> m_worked;  // the worked layer of every stain
    std::vector<engine::Sprite*> m_next;    // the layer after it, where there is one
    std::unique_ptr<ScrubSpots> m_scrub;
};
