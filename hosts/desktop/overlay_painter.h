#pragma once
// Draws the host stand-in's banners, icon ad, pages and dialogs as draw
// commands over the game's frame, in design units.
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "hosts/desktop/host_stand_in.h"

class OverlayPainter {
public:
    /// Appends the overlays to the frame's list (after the game's own commands).
    /// frame is the screen size in pixels that the host's icon coordinates refer to.
    void append(engine::DrawList& list, HostStandIn& host, engine::Size frame);

private:
    void fill(engine::DrawList& list, const engine::Rect& r, engine::Color4B colour);
    void text(engine::DrawList& list, const engine::Rect& box, const std::string& s, float size,
              engine::Color3B colour);
    // Texts live here while the list points at them; reused frame after frame.
    std::vector<engine::TextRun> m_texts;
    size_t m_used = 0;
};
