#include "hosts/autoplay/tool_sweeper.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace autoplay {

namespace {

// A quick child's finger: at most this far per frame on its way to a target ...
constexpr float kStride = 12.0f;
// ... and this fast along a search row.
constexpr float kSearchSpeed = 8.0f;
// Scrubbing goes once round its little circle in 12 frames, never faster than
// this many units a frame on a wider one ...
constexpr float kScrubTurn = 2.0f * std::numbers::pi_v<float> / 12.0f;
constexpr float kScrubArc = 6.0f;
// ... and widens round a target that does not respond, the way a child tries around it.
constexpr float kWidenPerFrame = 0.25f;
constexpr float kMaxWiden = 40.0f;
// The game puts the working tip of the tool in hand here.
const char* const kProbe = "touchProbe";
// A tool that stays put over this many finger moves is no longer in the finger's hold.
constexpr int kNotFollowingMoves = 30;


/// The node `name` itself and the members name[0], name[1], ... that exist.
std::vector<engine::Node*> areaNodes(const SceneReader& scene, const std::string& name) {
    std::vector<engine::Node*> out;
    if (engine::Node* n = scene.find(name)) out.push_back(n);
    for (int i = 0;; ++i) {
        engine::Node* n = scene.find(indexed(name, i));
        if (!n) break;
        out.push_back(n);
    }
    return out;
}

}  // namespace

ToolSweeper::ToolSweeper(const ToolPlan& plan, const SceneReader& scene, engine::Vec2 fingerAt)
    : m_plan(plan), m_finger(scene.toLayer(fingerAt)) {}

bool ToolSweeper::stepDone(const SceneReader& scene, const Step& step) const {
    // A carry onto the plate is over when the game takes the tool away.
    if (step.kind == Step::Kind::Carry && !step.held.node.empty()) return false;
    if (step.kind == Step::Kind::Search || !step.done.node.empty()) {
        const engine::Node* n = scene.find(step.done.node);
        return n && holds(*n, step.done);
    }
    const auto targets = scene.findAll(step.targets, step.count, step.first);
    return !targets.empty() &&
           std::all_of(targets.begin(), targets.end(), [&](engine::Node* t) { return holds(*t, step.done); });
}

const engine::Node* ToolSweeper::heldPiece(const SceneReader& scene) const {
    const Step* step = currentStep();
    if (!step || step->kind != Step::Kind::Carry) return nullptr;
    for (const engine::Node* t : scene.findAll(step->targets, step->count))
        if (holds(*t, step->held) && !holds(*t, step->done)) return t;
    return nullptr;
}

bool ToolSweeper::allDone(const SceneReader& scene) {
    while (m_step < m_plan.steps.size() && stepDone(scene, m_plan.steps[m_step])) {
        ++m_step;
        m_route.clear();
        m_arrived = false;
    }
    return m_step >= m_plan.steps.size();
}

float ToolSweeper::planMark(const SceneReader& scene, const ToolPlan& plan) {
    float sum = 0.0f;
    for (const Step& step : plan.steps) {
        if (!step.done.node.empty())
            if (const engine::Node* n = scene.find(step.done.node)) sum += watchedValue(*n, step.done.check);
        for (const engine::Node* t : scene.findAll(step.targets, step.count, step.first)) {
            sum += watchedValue(*t, step.done.check);
            if (step.kind == Step::Kind::Carry) sum += 2.0f * watchedValue(*t, step.held.check);
        }
    }
    return sum;
}

void ToolSweeper::noteTarget(const engine::Node& target, const Step& step) {
    float value = watchedValue(target, step.done.check);
    if (step.kind == Step::Kind::Carry) value += 2.0f * watchedValue(target, step.held.check);
    if (&target != m_aimedAt || value != m_aimedValue) m_stillFrames = 0;
    else ++m_stillFrames;
    m_aimedAt = &target;
    m_aimedValue = value;
}

bool ToolSweeper::scrubAim(const SceneReader& scene, const Step& step, engine::Vec2& aim) {
    for (engine::Node* t : scene.findAll(step.targets, step.count, step.first)) {
        if (step.done.node.empty() && holds(*t, step.done)) continue;
        aim = scene.placeOf(*t, step.aim) + step.nudge;
        noteTarget(*t, step);
        m_doing = step.label + " " + t->getName();
        return true;
    }
    m_doing = step.label + ": no node " + step.targets;
    return false;
}

bool ToolSweeper::carryAim(const SceneReader& scene, const Step& step, engine::Vec2& aim) {
    const auto targets = scene.findAll(step.targets, step.count, step.first);
    if (!step.held.node.empty()) return signedCarryAim(scene, step, targets, aim);
    for (engine::Node* t : targets) {
        if (!holds(*t, step.held) || holds(*t, step.done)) continue;
        engine::Node* drop = scene.find(step.dropOn);
        if (!drop) break;
        aim = scene.placeOf(*drop, step.aim) + step.nudge;
        noteTarget(*t, step);
        m_doing = step.label + ": " + t->getName() + " to " + step.dropOn;
        return true;
    }
    for (engine::Node* t : targets) {
        if (holds(*t, step.held) || holds(*t, step.done)) continue;
        aim = scene.placeOf(*t, step.aim) + step.nudge;
        noteTarget(*t, step);
        m_doing = step.label + ": taking " + t->getName();
        return true;
    }
    m_doing = step.label + ": nothing to take or no node " + step.dropOn;
    return false;
}

bool ToolSweeper::signedCarryAim(const SceneReader& scene, const Step& step, const std::vector<engine::Node*>& targets,
                                 engine::Vec2& aim) {
    // The sign says when to drop; until it shows, the next target left is taken (a target
    // taken but not yet droppable is hidden like a delivered one, so the finger rests).
    const engine::Node* sign = scene.find(step.held.node);
    engine::Node* drop = scene.find(step.dropOn);
    if (sign && drop && holds(*sign, step.held)) {
        aim = scene.placeOf(*drop, step.aim) + step.nudge;
        noteTarget(*drop, step);
        m_doing = step.label + ": dropping on " + step.dropOn;
        return true;
    }
    for (engine::Node* t : targets) {
        if (holds(*t, step.done)) continue;
        aim = scene.placeOf(*t, step.aim) + step.nudge;
        noteTarget(*t, step);
        m_doing = step.label + ": taking " + t->getName();
        return true;
    }
    m_doing = step.label + ": waiting for " + step.held.node;
    return false;
}

void ToolSweeper::planRoute(const SceneReader& scene, const Step& step) {
    m_route.clear();
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const std::string& name : step.area) {
        for (engine::Node* n : areaNodes(scene, name)) {
            if (isParked(*n)) continue;
            const engine::Rect r = scene.boxOf(*n, step.aim);
            minX = any ? std::min(minX, r.getMinX()) : r.getMinX();
            minY = any ? std::min(minY, r.getMinY()) : r.getMinY();
            maxX = any ? std::max(maxX, r.getMaxX()) : r.getMaxX();
            maxY = any ? std::max(maxY, r.getMaxY()) : r.getMaxY();
            any = true;
        }
    }
    if (!any) return;
    // Small pictures still get an area the size a child would sweep.
    const float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    const float halfW = std::max(maxX - minX, step.minArea.x) / 2, halfH = std::max(maxY - minY, step.minArea.y) / 2;
    minX = cx - halfW, maxX = cx + halfW, minY = cy - halfH, maxY = cy + halfH;

    // Rows along the longer side, back and forth, from the bottom or the left.
    const bool rowsAlongX = maxX - minX >= maxY - minY;
    const float from = rowsAlongX ? minY : minX, to = rowsAlongX ? maxY : maxX;
    bool forward = true;
    for (float across = from; across <= to + 0.01f; across += step.rowSpacing) {
        const engine::Vec2 a = rowsAlongX ? engine::Vec2{minX, across} : engine::Vec2{across, minY};
        const engine::Vec2 b = rowsAlongX ? engine::Vec2{maxX, across} : engine::Vec2{across, maxY};
        m_route.push_back(forward ? a : b);
        m_route.push_back(forward ? b : a);
        forward = !forward;
    }
    m_routeTip = m_route.front();
    m_routeAt = 1;
}

bool ToolSweeper::searchAim(const SceneReader& scene, const Step& step, engine::Vec2& aim) {
    if (m_route.empty()) planRoute(scene, step);
    if (m_route.size() < 2) {
        m_doing = step.label + ": no area to search";
        return false;
    }
    m_doing = step.label + " for " + step.done.node;
    // The route goes on only while the finger keeps up with it.
    float left = m_arrived ? kSearchSpeed : 0.0f;
    while (left > 0.0f) {
        const engine::Vec2 d = m_route[m_routeAt] - m_routeTip;
        const float length = d.length();
        if (length > left) {
            m_routeTip += d * (left / length);
            break;
        }
        m_routeTip = m_route[m_routeAt];
        left -= length;
        if (++m_routeAt == m_route.size()) {  // once over, then back the other way
            std::reverse(m_route.begin(), m_route.end());
            m_routeAt = 1;
        }
    }
    aim = m_routeTip;
    return true;
}

bool ToolSweeper::aimPoint(const SceneReader& scene, engine::Vec2& aim) {
    if (allDone(scene)) return false;
    const Step& step = m_plan.steps[m_step];
    switch (step.kind) {
        case Step::Kind::Scrub: return scrubAim(scene, step, aim);
        case Step::Kind::Carry: return carryAim(scene, step, aim);
        case Step::Kind::Search: return searchAim(scene, step, aim);
    }
    return false;
}

void ToolSweeper::measureTip(const SceneReader& scene) {
    const engine::Node* probe = scene.find(kProbe);
    if (!probe || isParked(*probe)) return;
    const engine::Vec2 tip = scene.placeOf(*probe, Aim::Drawn);
    // A probe that did not move with the finger was not placed by this move.
    if (tip == m_lastTip) return;
    m_lastTip = tip;
    m_tipOffset = tip - m_finger;
}

void ToolSweeper::watchTool(const SceneReader& scene, bool fingerMoved) {
    const engine::Node* tool = scene.find(indexed("movingTools", m_plan.tool));
    if (!tool) return;
    const engine::Vec2 at = tool->getPosition();
    const bool still = at == m_toolWas;
    m_toolWas = at;
    if (!still) m_stillMoves = 0;
    // While the input is locked, or the tool runs an action of its own, it is not meant to follow.
    else if (fingerMoved && !treatmentInputLocked(scene) && tool->getNumberOfRunningActions() == 0) ++m_stillMoves;
}

bool ToolSweeper::notFollowing() const { return m_stillMoves >= kNotFollowingMoves; }

void ToolSweeper::frame(const SceneReader& scene, Finger& finger) {
    engine::Vec2 aim;
    if (!aimPoint(scene, aim)) return;
    const engine::Vec2 want = aim - m_tipOffset;
    const engine::Vec2 d = want - m_finger;
    const float distance = d.length();
    if (distance > kStride) {
        m_finger += d * (kStride / distance);
        m_arrived = false;
    } else {
        const Step& step = m_plan.steps[m_step];
        if (step.kind == Step::Kind::Search) {
            m_finger = want;
        } else {
            const float radius = step.radius + std::min(kMaxWiden, kWidenPerFrame * static_cast<float>(m_stillFrames));
            m_angle += std::min(kScrubTurn, kScrubArc / radius);
            m_finger = want + engine::Vec2{radius * std::cos(m_angle), radius * std::sin(m_angle)};
        }
        m_arrived = true;
    }
    // A target the finger cannot reach on the screen is never done: the player is stuck there.
    const engine::Vec2 world = scene.toWorld(m_finger);
    if (!onScreen(world)) {
        m_finger = scene.toLayer(clampToScreen(world));
        m_doing += " (off the screen)";
    }
    const engine::Vec2 fingerWas = finger.position();
    finger.move(scene.scene(), scene.toWorld(m_finger));
    measureTip(scene);
    watchTool(scene, finger.position() != fingerWas);
}

}  // namespace autoplay
