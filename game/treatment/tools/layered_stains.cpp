/*
 * Splits each stain's stack into the worked layer and the one after it, then hands both lists by
 * pointer to a ScrubSpots that does the work.
 */
#include "game/treatment/tools/layered_stains.h"

using namespace engine;

LayeredStains::LayeredStains(LayeredStainsRow row) : m_row(std::move(row)) {
    for (const auto& stain : *m_row.stains) {
        m_worked.push_back(stain.at(m_row.layer));
        if (m_row.layer + 1 < stain.size()) m_next.push_back(stain[m_row.layer + 1]);
    }
    ScrubSpotsRow scrub = m_row.scrub;
    scrub.spots = &m_worked;
    scrub.measure = ScrubSpotsRow::Measure::Opacity;
    // The last layer fades with nothing after it.
    scrub.nextLayer = m_next.size() == m_worked.size() ? &m_next : nullptr;
    m_scrub = std::make_unique<ScrubSpots>(std::move(scrub));
}
