#pragma once
// How the autoplay uses each tool of a patient: plain data read by one
// generic sweeper. Targets are named scene nodes ("brushDirt" with a count
// stands for brushDirt[0..count-1]); the game is never asked anything but
// what its nodes show.
#include <string>
#include <vector>

#include "engine/math/geometry.h"

namespace autoplay {

/// Where a target is taken to be. The treatment scenes test the tool's tip
/// (in the scene layer's space) against a target's box as its parent reports
/// it; menus convert the touch properly, so there the drawn place counts.
enum class Aim { AsParent, Drawn };

enum class Check { OpacityAtMost, OpacityIs, ScaleXAtMost, ScaleXAbove, Hidden, Visible, Parked, Idle };

/// A test on one node; an empty node name means the target in question.
struct Condition {
    std::string node{};
    Check check = Check::Hidden;
    float value = 0.0f;
};

struct Step {
    enum class Kind {
        Scrub,   // scrub each target in order until it is done
        Carry,   // take a target (it becomes `held`), bring it to `dropOn` until it is done
        Search,  // sweep an area row by row until `done` holds
    };
    Kind kind = Kind::Scrub;
    /// Scrub and Carry: the targets; Search: unused.
    std::string targets{};
    int count = 0;  // 0: `targets` is one node
    int first = 0;  // the first index of targets[first..first+count-1]
    Condition done{};
    /// Carry: a taken target. With a node named, the sign that the tool holds
    /// something that can be dropped now (the plate's arrow); the game then ends
    /// the step itself by taking the tool away after the last drop.
    Condition held{};
    std::string dropOn{};  // Carry
    /// Carry: the game lets go of the tool once it has taken a piece, and the tool
    /// lies where it took it; the finger lets go too, waits for the input lock to end
    /// and takes this node up again where it lies.
    std::string regrab{};
    /// Search: the area spanned by these nodes' boxes (arrays by base name; parked ones left out) ...
    std::vector<std::string> area{};
    /// ... made at least this big around its centre.
    engine::Vec2 minArea{};
    float rowSpacing = 20.0f;
    Aim aim = Aim::AsParent;
    /// The tip aims this far up and right of a target's centre, where the game's
    /// target boxes begin.
    engine::Vec2 nudge{4.0f, 4.0f};
    /// Scrubbing circles this far round the aim point.
    float radius = 3.0f;
    /// What the step is doing, for reports.
    std::string label{};
};

struct ToolPlan {
    int tool = 0;
    std::string name{};
    /// What to press to take the tool: empty for its icon panelTools[tool], else
    /// the first visible of grab[0..grabCount-1] (or the node `grab`).
    std::string grab{};
    int grabCount = 0;
    Aim grabAim = Aim::AsParent;
    std::vector<Step> steps{};
    int grabFirst = 0;  // grab[grabFirst..]
};

/// Work done by hand rather than with a tool from the panel: in a popup while its
/// layer is on screen, or once no tool is lit (taking braces off). Each round
/// presses one available node of `targets` and then, by kind:
struct HandPlan {
    enum class Kind {
        Tap,        // lets go at once (a button, a choice)
        DragOnto,   // drags `dragged` (its k-th member, or the pressed node) until it meets `onto`
        TakeAndScrub,  // presses `grab` and scrubs every available target with the game's probe
    };
    Kind kind = Kind::Tap;
    /// Active while this node exists (a popup's layer) ...
    std::string whileShown{};
    /// ... or while no tool is lit and this holds.
    Condition whenNoToolLit{};
    /// Touches wait while any of these runs an action (the popup growing, its board's lock).
    std::vector<std::string> busy{};
    std::string targets{};
    int count = 0;
    int first = 0;
    /// A target can be pressed (or, for TakeAndScrub, still needs the probe) when all of these hold.
    std::vector<Condition> available{};
    /// DragOnto: the node dragged along with the finger (an array like `targets`; empty: the target itself) ...
    std::string dragged{};
    /// ... and where it goes: the k-th member of an array like `targets`, or one node.
    std::string onto{};
    bool ontoIsArray = false;
    /// TakeAndScrub: what the finger takes first.
    std::string grab{};
    /// The probe aims this far up and right of a target's centre.
    engine::Vec2 nudge{4.0f, 4.0f};
    std::string label{};
};

struct PatientPlan {
    std::string sceneClass{};
    std::vector<ToolPlan> tools{};
    std::vector<HandPlan> hands{};
    const ToolPlan* tool(int n) const {
        for (const auto& t : tools)
            if (t.tool == n) return &t;
        return nullptr;
    }
};

/// The plan for a treatment scene class, or null when the autoplay knows no plan for it.
const PatientPlan* planFor(const std::string& sceneClass);

/// Patient 1 (phase_1_boy_1).
const PatientPlan& patient1Plan();
/// Patient 2 (Phase_2_boy).
const PatientPlan& patient2Plan();
/// Patient 3 (Phase3_girlinjury).
const PatientPlan& patient3Plan();
/// Patient 4 (Phase_4_girl_2).
const PatientPlan& patient4Plan();

}  // namespace autoplay
