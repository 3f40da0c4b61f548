// Patient 3's seven tools and her three popups as a child plays them: scrub the
// teeth, touch the broken tooth and lay the puzzle, suck the water out, find
// the germs and laser them, inject the pimples, put braces on and choose their
// style, and at last take the braces off onto the plate.
#include "hosts/autoplay/tool_plan.h"

namespace autoplay {

namespace {

using Hand = HandPlan::Kind;

const Condition kCleared{"", Check::OpacityAtMost, 0.0f};

PatientPlan makePlan() {
    return {"Phase3_girlinjury",
            {
                {.tool = 1,
                 .name = "brush",
                 .steps = {{.targets = "brushDirt", .count = 6, .first = 1, .done = kCleared, .label = "brushing"}}},
                {.tool = 2,
                 .name = "round brush",
                 .steps = {{.targets = "roundDirt", .count = 6, .first = 1, .done = kCleared, .label = "brushing"}}},
                {.tool = 3,
                 .name = "broken-tooth tool",
                 .steps = {{.targets = "brokenToothPart",
                            .done = {"puzzleLayer", Check::Visible},
                            .label = "touching the broken tooth"}}},
                // The suction and the detector go where the arrow points.
                {.tool = 4,
                 .name = "suction",
                 .steps = {{.targets = "hintArrows[0]",
                            .done = {"suctionHoseEnd", Check::Visible},
                            .label = "sucking the water out"}}},
                {.tool = 5,
                 .name = "germ detector",
                 .steps = {{.targets = "hintArrows[0]",
                            .done = {"germsPopupLayer", Check::Visible},
                            .label = "looking for germs"}}},
                // One pimple per pick-up; a treated one fades away.
                {.tool = 6,
                 .name = "injection",
                 .steps = {{.targets = "injectionPimples", .count = 3, .first = 1, .done = kCleared,
                            .label = "injecting"}}},
                {.tool = 7,
                 .name = "braces",
                 .steps = {{.targets = "braceSpots",
                            .count = 2,
                            .first = 1,
                            .done = {"", Check::OpacityAtMost, 254},
                            .label = "putting a brace on"}}},
            },
            {
                {.kind = Hand::DragOnto,
                 .whileShown = "puzzleLayer",
                 .busy = {"puzzleLayer", "puzzleBoard", "background"},
                 .targets = "puzzlePanelItems",
                 .count = 7,
                 .first = 1,
                 .available = {{"", Check::OpacityIs, 255}},
                 .dragged = "puzzlePieces",
                 .onto = "puzzlePlaces",
                 .ontoIsArray = true,
                 .label = "laying piece"},
                {.kind = Hand::TakeAndScrub,
                 .whileShown = "germsPopupLayer",
                 .busy = {"germsPopupLayer", "germsPanel", "background", "laserTool"},
                 .targets = "popupGerms",
                 .count = 6,
                 .first = 1,
                 .available = {{"", Check::OpacityIs, 255}},
                 .grab = "laserTool",
                 .label = "lasering"},
                // Any style will do; the first one row down.
                {.kind = Hand::Tap,
                 .whileShown = "bracesPopupLayer",
                 .busy = {"bracesPopupLayer", "bracesPanel", "background"},
                 .targets = "braceStyleItems",
                 .count = 1,
                 .first = 3,
                 .available = {{"", Check::Visible}},
                 .label = "choosing the style"},
                // Both braces styled and the panel dark: take each one off onto the plate.
                {.kind = Hand::DragOnto,
                 .whenNoToolLit = {"braceSpots[2]", Check::Visible},
                 .busy = {"background"},
                 .targets = "braceSpots",
                 .count = 2,
                 .first = 1,
                 .available = {{"", Check::Visible}, {"", Check::ScaleXAbove, 0}, {"", Check::Idle}},
                 .onto = "hintArrows[2]",
                 .label = "taking off"},
            }};
}

}  // namespace

const PatientPlan& patient3Plan() {
    static const PatientPlan plan = makePlan();
    return plan;
}

}  // namespace autoplay
