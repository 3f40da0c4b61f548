/*
 * Runs a state machine that gives a treatment scene's tools one frame of play at a time. Each
 * frame first reads which tool is lit and whether a hand plan is active; an active hand plan takes
 * the whole frame. Otherwise a tool goes from Waiting through Pressed and Working to Holding, and
 * each release leads back to Waiting, with Regrab as a side path for a tool that lies with its
 * piece. The sweeper exists from a successful press until letGo, so the states after Waiting rely
 * on it. Progress is judged from the scene's nodes, not from what the finger was told to do.
 */
#include "hosts/autoplay/treatment_player.h"

namespace autoplay {

namespace {

// How long the finger rests on a finished job before it lets go by itself
// (the game usually takes the tool away first).
constexpr int kRestFrames = 120;
// Pauses after letting go, and after a press that took nothing.
constexpr int kAfterRelease = 10;
constexpr int kAfterMiss = 15;
// A tool whose job is done stays lit until the game completes it; it is left alone this long.
constexpr int kAfterJob = 180;

}  // namespace

// Counts up from 1 and stops at the first missing icon, so the panel's numbering must have no
// gaps. With icons 1 and 2 dimmed and 3 at opacity 255 the result is 3; if several are lit, the
// lowest number wins.
int TreatmentPlayer::findLitTool(const SceneReader& scene) const {
    for (int n = 1;; ++n) {
        const engine::Node* icon = scene.find(indexed("panelTools", n));
        if (!icon) return 0;
        if (icon->getOpacity() == 255) return n;
    }
}

bool TreatmentPlayer::grabPoint(const SceneReader& scene, const ToolPlan& tool, engine::Vec2& at) const {
    const engine::Node* icon = scene.find(indexed("panelTools", tool.tool));
    const engine::Node* moving = scene.find(indexed("movingTools", tool.tool));
    // A tool left out where a finger let go of it is taken again where it is.
    if (toolLeftOut(scene, tool.tool)) {
        at = scene.toWorld(scene.placeOf(*moving, Aim::Drawn));
        return true;
    }
    // Wait while the icon slides in and while the tool is still flying home.
    if (!icon || !icon->isVisible() || icon->getNumberOfRunningActions() > 0) return false;
    if (moving && moving->getNumberOfRunningActions() > 0) return false;
    const engine::Node* press = icon;
    if (!tool.grab.empty()) {
        // A plan that names its own grab nodes never falls back to the icon: while none of them is
        // visible, the tool counts as not ready.
        press = nullptr;
        for (const engine::Node* n : scene.findAll(tool.grab, tool.grabCount, tool.grabFirst))
            if (n->isVisible()) {
                press = n;
                break;
            }
        if (!press) return false;
    }
    at = scene.toWorld(scene.placeOf(*press, tool.grabAim));
    return true;
}

bool TreatmentPlayer::inHand(const SceneReader& scene) const {
    const engine::Node* moving = scene.find(indexed("movingTools", m_tool));
    return moving && moving->isVisible() && !isParked(*moving) && moving->getScaleX() > 0.0f;
}

// Leaves m_note alone, so callers set their note afterwards. It also works with the finger already
// up, as after Regrab, when only the state, the sweeper and the pause change.
void TreatmentPlayer::letGo(const SceneReader& scene, Finger& finger, int waitFrames) {
    if (finger.isDown()) finger.up(scene.scene());
    m_state = State::Waiting;
    m_sweeper.reset();
    m_wait = waitFrames;
}

const HandPlan* TreatmentPlayer::activeHand(const SceneReader& scene) const {
    if (!m_plan) return nullptr;
    // The first active plan in list order wins. The pointer goes into m_plan's own list, which
    // lets frame() notice a change of plan by comparing addresses.
    for (const HandPlan& hand : m_plan->hands)
        if (HandPlayer::active(hand, scene, m_lit)) return &hand;
    return nullptr;
}

bool TreatmentPlayer::letGoToRegrab(const SceneReader& scene, Finger& finger) {
    const Step* step = m_sweeper->currentStep();
    if (!step || step->regrab.empty()) return false;
    const engine::Node* piece = m_sweeper->heldPiece(scene);
    // Once for each piece taken; again when the tool stopped following the finger
    // (a release came between, and the tool lies again with its piece).
    if (!piece || (piece == m_regrabbedFor && !m_sweeper->notFollowing())) return false;
    // Remembering the piece stops a release on every frame while the same piece stays held. The
    // sweeper is kept here, unlike in letGo, until press() replaces it.
    m_regrabbedFor = piece;
    m_regrabNode = step->regrab;
    if (finger.isDown()) finger.up(scene.scene());
    m_state = State::Regrab;
    m_note = "the tool lies with " + piece->getName() + "; waiting to take it up again";
    return true;
}

void TreatmentPlayer::regrab(const SceneReader& scene, Finger& finger) {
    const engine::Node* lying = scene.find(m_regrabNode);
    const ToolPlan* tool = m_plan->tool(m_tool);
    // Gives up when the node to press is gone or another tool is lit; the normal cycle then starts
    // again after the pause.
    if (!lying || !tool || m_lit != m_tool) {
        letGo(scene, finger, kAfterRelease);
        return;
    }
    if (treatmentInputLocked(scene) || lying->getNumberOfRunningActions() > 0) return;
    // When the point is off the screen the state stays Regrab, so the press is tried again next
    // frame.
    m_note = press(scene, finger, *tool, scene.toWorld(scene.placeOf(*lying, Aim::Drawn)))
                 ? "taking the tool up again"
                 : "the tool lies off the screen";
}

bool TreatmentPlayer::press(const SceneReader& scene, Finger& finger, const ToolPlan& tool, engine::Vec2 at) {
    if (!finger.down(scene.scene(), at)) return false;
    // The sweeper keeps a reference to the tool's plan, so that plan must outlive it. Any earlier
    // sweeper is replaced, and measuring starts afresh from this press.
    m_sweeper.emplace(tool, scene, at);
    m_state = State::Pressed;
    return true;
}

void TreatmentPlayer::frame(const SceneReader& scene, Finger& finger) {
    m_lit = findLitTool(scene);
    const HandPlan* hand = activeHand(scene);
    // Also true when a hand plan ends and `hand` becomes null, so the hand player is reset on the
    // way out as well as on the way in.
    if (hand != m_handPlan) {
        // A tool still pressed is let go first; a round by hand is not carried over.
        if (m_state != State::Waiting) letGo(scene, finger, 0);
        m_hand.reset(scene, finger);
        m_handPlan = hand;
    }
    if (hand) {
        m_hand.frame(scene, finger, *hand);
        return;
    }
    // A pause of 10 set in one frame skips the next ten and lets the eleventh act. Frames given to
    // a hand plan do not count it down.
    if (m_wait > 0) {
        --m_wait;
        return;
    }
    switch (m_state) {
        case State::Waiting: {
            m_tool = m_lit;
            if (!m_plan) {
                m_note = "no plan for this patient";
                return;
            }
            if (m_lit == 0) {
                m_note = "waiting for the next tool";
                return;
            }
            // Counts only while the finished tool is still the lit one; a different tool is taken
            // at once. The release pause comes first, so the same tool is pressed again after 10 +
            // 180 skipped frames.
            if (m_lit == m_finishedTool && m_finishedWait > 0) {
                --m_finishedWait;
                m_note = "waiting for the game to complete the tool";
                return;
            }
            const ToolPlan* tool = m_plan->tool(m_lit);
            if (!tool) {
                m_note = "no plan for this tool";
                return;
            }
            engine::Vec2 at;
            // `at` is set only when grabPoint succeeds, so it must not be used before this test.
            if (treatmentInputLocked(scene) || !grabPoint(scene, *tool, at)) {
                m_note = "waiting to take the tool";
                return;
            }
            m_note = press(scene, finger, *tool, at) ? "taking the tool" : "the tool is off the screen";
            return;
        }
        case State::Pressed:
            // Judged one frame after the press, which gives the game that long to bring the tool
            // to the finger.
            if (inHand(scene)) {
                m_state = State::Working;
                m_note.clear();
            } else {
                letGo(scene, finger, kAfterMiss);
                m_note = "the tool did not come to the finger";
            }
            return;
        case State::Working:
            if (!inHand(scene) || m_lit != m_tool) {
                letGo(scene, finger, kAfterRelease);
                m_note = "waiting for the next tool";
                return;
            }
            // Must come before the general notFollowing test: a tool laid down with its piece does
            // not follow either, and a plain release would drop the chance to take it up from its
            // regrab node.
            if (letGoToRegrab(scene, finger)) return;
            if (m_sweeper->notFollowing()) {
                letGo(scene, finger, kAfterMiss);
                m_note = "the tool stopped following the finger; taking it again";
                return;
            }
            if (m_sweeper->allDone(scene)) {
                m_state = State::Holding;
                m_held = 0;
                m_note = "the job looks done; waiting for the game to take the tool";
                return;
            }
            m_sweeper->frame(scene, finger);
            return;
        case State::Regrab: regrab(scene, finger); return;
        case State::Holding:
            // The order matters: m_held grows only while the tool is in hand, still lit and input
            // is unlocked, so locked frames do not use up the rest. The finger lets go on the
            // 121st counted frame.
            if (!inHand(scene) || m_lit != m_tool || (!treatmentInputLocked(scene) && ++m_held > kRestFrames)) {
                letGo(scene, finger, kAfterRelease);
                m_finishedTool = m_tool;
                m_finishedWait = kAfterJob;
                m_note = "waiting for the next tool";
            }
            return;
    }
}

std::string TreatmentPlayer::doing() const {
    std::string out = "tool " + std::to_string(m_tool);
    if (m_plan)
        if (const ToolPlan* tool = m_plan->tool(m_tool)) out += " (" + tool->name + ")";
    // Work by hand is reported without the tool prefix, since m_tool may still name the tool used
    // before it.
    if (m_handPlan) return m_hand.doing();
    const std::string what = m_state == State::Working && m_sweeper ? m_sweeper->doing() : m_note;
    return what.empty() ? out : out + ", " + what;
}

// Uses m_lit as the last frame() left it. Tool 3 contributes 300000 before the target marks are
// added, so a change of tool stands out against changes in the targets.
float TreatmentPlayer::progressMark(const SceneReader& scene) const {
    float mark = static_cast<float>(m_lit) * 100000.0f;
    if (!m_plan) return mark;
    if (const ToolPlan* tool = m_plan->tool(m_lit)) mark += ToolSweeper::planMark(scene, *tool);
    for (const HandPlan& hand : m_plan->hands) mark += HandPlayer::planMark(scene, hand);
    return mark;
}

}  // namespace autoplay
