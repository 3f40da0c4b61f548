#include "hosts/desktop/overlay_painter.h"

#include <algorithm>
#include <cstdio>

#include "hosts/desktop/overlay_layout.h"

namespace {

constexpr float kDesignWidth = 768, kDesignHeight = 1024;

struct ModalLook {
    const char* title;
    const char* body;
    engine::Color4B colour;
};

// Pages get dark colours because append writes white on them, dialogs a near-white panel for dark
// text. The exit dialog has no body, since its buttons take that space.
ModalLook lookOf(HostStandIn::Modal m) {
    using M = HostStandIn::Modal;
    switch (m) {
        case M::Interstitial: return {"Interstitial ad", "A full-screen advertisement", {52, 73, 94, 255}};
        case M::AppOpen: return {"App-open ad", "Shown as the game opens", {39, 96, 146, 255}};
        case M::MoreApps: return {"More apps", "The publisher's other games", {30, 120, 90, 255}};
        case M::VideoSponsor: return {"Video sponsor", "The sponsor's video page", {120, 40, 90, 255}};
        case M::RatingPrompt: return {"Enjoying the game?", "Rate it in the store", {250, 250, 250, 255}};
        case M::ExitDialog: return {"Quit the game?", "", {250, 250, 250, 255}};
    }
    return {"", "", {0, 0, 0, 255}};
}

}  // namespace

void OverlayPainter::fill(engine::DrawList& list, const engine::Rect& r, engine::Color4B colour) {
    engine::DrawCommand c;
    c.kind = engine::DrawCommand::Kind::FillRect;
    // The position lives in the transform alone; size and source are relative to the rectangle's
    // own corner.
    c.transform = engine::Affine::translation(r.origin.x, r.origin.y);
    c.size = r.size;
    c.source = {0, 0, r.size.width, r.size.height};
    c.color = colour;
    c.blend = engine::BlendFunc::nonPremultiplied();
    list.commands.push_back(c);
}

void OverlayPainter::text(engine::DrawList& list, const engine::Rect& box, const std::string& s, float size,
                          engine::Color3B colour) {
    // Runs from earlier frames are overwritten in order. One frame needs at most six (banner,
    // rectangle, icon and three for a page or dialog), which stays within the 16 reserved in
    // append, so the pointers already handed out hold.
    if (m_used == m_texts.size()) m_texts.emplace_back();
    engine::TextRun& run = m_texts[m_used++];
    run.text = s;
    run.fontFile.clear();  // the fallback font
    run.fontSize = size;
    run.color = colour;
    run.align = engine::TextAlign::Center;
    run.valign = engine::TextVAlign::Center;
    run.box = box.size;
    engine::DrawCommand c;
    c.kind = engine::DrawCommand::Kind::Text;
    c.transform = engine::Affine::translation(box.origin.x, box.origin.y);
    c.size = box.size;
    c.text = &run;
    list.commands.push_back(c);
}

void OverlayPainter::append(engine::DrawList& list, HostStandIn& host, engine::Size frame) {
    // The list keeps pointers into m_texts: make room first so nothing moves while it is filled.
    m_texts.reserve(16);
    m_used = 0;
    const engine::Color3B white{255, 255, 255}, dark{40, 40, 40};
    if (host.bannerShown()) {
        // A height of 90 gives a strip from y 934 to the top edge, with its label held at size 28
        // instead of 45. Zero or less draws nothing.
        const float h = std::min(host.bannerHeight(), kDesignHeight);
        if (h > 0) {
            const engine::Rect strip{0, kDesignHeight - h, kDesignWidth, h};
            fill(list, strip, {245, 200, 66, 255});
            char label[48];
            std::snprintf(label, sizeof label, "Banner ad (%.0f px)", h);
            text(list, strip, label, std::clamp(h * 0.5f, 8.0f, 28.0f), dark);
        }
    }
    if (host.rectangleShown()) {
        fill(list, overlay_layout::kRectangleBanner, {245, 200, 66, 255});
        text(list, overlay_layout::kRectangleBanner, "Rectangle ad", 30, dark);
    }
    if (auto icon = host.iconAd()) {
        // Screen pixels from the top left to design units from the bottom left.
        const float kx = kDesignWidth / frame.width, ky = kDesignHeight / frame.height;
        const engine::Rect r{icon->origin.x * kx, kDesignHeight - (icon->origin.y + icon->size.height) * ky,
                             icon->size.width * kx, icon->size.height * ky};
        fill(list, r, {245, 200, 66, 255});
        text(list, r, "Ad", std::clamp(r.size.height * 0.35f, 8.0f, 28.0f), dark);
    }
    const auto modal = host.modal();
    if (!modal) return;
    const ModalLook look = lookOf(*modal);
    if (isFullScreenPage(*modal)) {
        fill(list, {0, 0, kDesignWidth, kDesignHeight}, look.colour);
        text(list, {0, 560, kDesignWidth, 120}, look.title, 64, white);
        text(list, {0, 470, kDesignWidth, 60}, look.body, 32, white);
        text(list, {0, 120, kDesignWidth, 60}, "Click or tap to close", 28, {220, 220, 220});
        return;
    }
    // A dialog leaves the game visible under a translucent black, where a page above hides it and
    // returns early.
    fill(list, {0, 0, kDesignWidth, kDesignHeight}, {0, 0, 0, 140});
    const engine::Rect& panel = overlay_layout::kPanel;
    fill(list, panel, look.colour);
    // With the panel's top at 692 the title box spans 562 to 662, clear of the buttons, which end
    // at 452.
    text(list, {panel.origin.x, panel.getMaxY() - 130, panel.size.width, 100}, look.title, 44, dark);
    if (*modal == HostStandIn::Modal::ExitDialog) {
        fill(list, overlay_layout::kYesButton, {214, 69, 65, 255});
        text(list, overlay_layout::kYesButton, "Yes", 40, white);
        fill(list, overlay_layout::kNoButton, {46, 134, 193, 255});
        text(list, overlay_layout::kNoButton, "No", 40, white);
    } else {
        text(list, {panel.origin.x, panel.origin.y + 150, panel.size.width, 60}, look.body, 32, dark);
        text(list, {panel.origin.x, panel.origin.y + 40, panel.size.width, 60}, "Click or tap to close", 26,
             {110, 110, 110});
    }
}
