// The tools patients 2 and 4 share (tooth brush, grinder, drill), each with
// both patients' numbers: how many moves a spot takes from 255 and what it
// adds to the bar, and which spot a move works when it meets two.
#include <functional>
#include <memory>

#include "engine/particles/particle_system.h"
#include "game/treatment/tools/layered_stains.h"
#include "game/treatment/tools/mouth_tools.h"
#include "tests/game/treatment_kit_fixture.h"

using engine::Sprite;

namespace {

struct Made {
    std::shared_ptr<ToolBehaviour> tool;
    std::vector<Sprite*> worked;  // the spots the tool works on, for the test to watch
};
using Make = std::function<Made(BareTreatmentScene&, std::vector<Sprite*>& spots, std::vector<std::vector<Sprite*>>& stains)>;

Made brush(BareTreatmentScene&, std::vector<Sprite*>& spots, float progress) {
    return {std::make_shared<ScrubSpots>(toothBrush(&spots, nullptr, progress)), spots};
}
Made grinder(BareTreatmentScene& s, std::vector<Sprite*>& spots, float progress) {
    return {std::make_shared<ScrubSpots>(::grinder(s, &spots, s.toolCompleteParticle, s.table, progress)), spots};
}

}  // namespace

TEST_F(KitTest, SharedMouthToolsTakeTheirMovesPerSpotWithEitherPatientsNumbers) {
    struct Case {
        const char* name;
        Make make;
        int moves;             // from 255 to cleared
        float progressPerMove;
        bool firstHitDecides;  // a finished first spot ends a move that meets a second one
    };
    const Case cases[] = {
        {"patient 2's brush", [](auto& s, auto& spots, auto&) { return brush(s, spots, 0.7575757576f); }, 23,
         0.7575757576f, false},
        {"patient 2's grinder", [](auto& s, auto& spots, auto&) { return grinder(s, spots, 0.7575757576f); }, 23,
         0.7575757576f, false},
        {"patient 4's grinder", [](auto& s, auto& spots, auto&) { return grinder(s, spots, 1.5053768297f); }, 23,
         1.5053768297f, false},
        {"patient 2's drill",
         [](auto& s, auto& spots, auto&) {
             return Made{std::make_shared<ScrubSpots>(layerDrill(s, &spots, s.toolCompleteParticle, 0.315f)), spots};
         },
         78, 0.315f, true},
        {"patient 4's drill, layer 1 into layer 2",
         [](auto& s, auto&, auto& stains) {
             LayeredStainsRow row;
             row.stains = &stains;
             row.layer = 1;
             row.scrub = layerDrill(s, nullptr, s.toolCompleteParticle, 0.4273504274f);
             Made made{std::make_shared<LayeredStains>(row), {}};
             for (auto& stain : stains) made.worked.push_back(stain[1]);
             return made;
         },
         78, 0.4273504274f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Sprite*> spots;
        std::vector<std::vector<Sprite*>> stains;
        Made made;
        openKit([&](BareTreatmentScene& s, ToolTable& tools) {
            // Two spots (or stains of three layers, the worked one full) on one place.
            for (int i = 0; i < 2; ++i) {
                spots.push_back(target(s, {300, 500}));
                std::vector<Sprite*> layers;
                for (int l = 0; l < 3; ++l) layers.push_back(target(s, {300, 500}));
                layers[0]->setOpacity(0);
                layers[2]->setOpacity(0);
                stains.push_back(layers);
            }
            made = c.make(s, spots, stains);
            tools.add(1, kAtFinger, made.tool);
        });
        takeTool();
        Sprite* first = made.worked[0];
        int moves = 0;
        while (first->getOpacity() > 0 && moves < 300) {
            tipInto(first);
            ++moves;
        }
        EXPECT_EQ(moves, c.moves);
        EXPECT_NEAR(scene->progressTimer->getPercentage(), c.moves * c.progressPerMove, 1e-3);
        if (made.worked[0] == stains[0][1]) {
            EXPECT_EQ(stains[0][2]->getOpacity(), 255) << "the next layer shows fully";
        }
        // The first spot is clear; the next move meets both.
        const float before = scene->progressTimer->getPercentage();
        tipInto(first);
        EXPECT_EQ(made.worked[1]->getOpacity(), c.firstHitDecides ? 255 : 255 - (c.moves == 23 ? 7 : 2));
        EXPECT_EQ(scene->progressTimer->getPercentage() > before, !c.firstHitDecides);
    }
}
