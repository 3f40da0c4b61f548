#include "game/treatment/tools/layered_stains.h"

#include <algorithm>

#include "engine/nodes/sprite.h"

using namespace engine;

LayeredStains::LayeredStains(LayeredStainsRow row) : m_row(std::move(row)) {
    for (const auto& stain : *m_row.stains) m_worked.push_back(stain.at(m_row.layer));
    ScrubSpotsRow scrub = m_row.scrub;
    scrub.spots = &m_worked;
    scrub.measure = ScrubSpotsRow::Measure::Opacity;
    auto lowered = scrub.onLowered;
    scrub.onLowered = [this, lowered](size_t g) {
        if (Sprite* next = nextLayer(g)) {
            const int raised = std::min(255, next->getOpacity() + static_cast<int>(m_row.scrub.step));
            next->setOpacity(static_cast<uint8_t>(raised));
        }
        if (lowered) lowered(g);
    };
    auto cleared = scrub.onCleared;
    scrub.onCleared = [this, cleared](size_t g) {
        if (Sprite* next = nextLayer(g)) next->setOpacity(255);
        if (cleared) cleared(g);
    };
    m_scrub = std::make_unique<ScrubSpots>(std::move(scrub));
}

Sprite* LayeredStains::nextLayer(size_t g) const {
    const auto& stain = (*m_row.stains)[g];
    return m_row.layer + 1 < stain.size() ? stain[m_row.layer + 1] : nullptr;
}
