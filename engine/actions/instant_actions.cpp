/*
 * Carries out the instant actions: each execute applies its effect once to m_target or calls a
 * stored closure. The create methods that take a value store it for execute to use later. Effects
 * on the node itself are skipped when there is no target.
 */
#include "engine/actions/instant_actions.h"

#include "engine/nodes/node.h"
#include "engine/nodes/sprite.h"

namespace engine {

void Show::execute() {
    if (m_target) m_target->setVisible(true);
}

// Defined here because Hide is declared after Show in the header.
std::unique_ptr<Action> Show::reverse() const { return Hide::create(); }

void Hide::execute() {
    if (m_target) m_target->setVisible(false);
}

std::unique_ptr<FlipX> FlipX::create(bool flip) {
    auto a = std::unique_ptr<FlipX>(new FlipX());
    a->m_flip = flip;
    return a;
}

void FlipX::execute() {
    // The cast gives null both for a missing target and for a node that is no sprite; either way
    // nothing happens.
    if (auto* s = dynamic_cast<Sprite*>(m_target)) s->setFlippedX(m_flip);
}

std::unique_ptr<FlipY> FlipY::create(bool flip) {
    auto a = std::unique_ptr<FlipY>(new FlipY());
    a->m_flip = flip;
    return a;
}

void FlipY::execute() {
    if (auto* s = dynamic_cast<Sprite*>(m_target)) s->setFlippedY(m_flip);
}

std::unique_ptr<Place> Place::create(Vec2 p) {
    auto a = std::unique_ptr<Place>(new Place());
    a->m_point = p;
    return a;
}

void Place::execute() {
    if (m_target) m_target->setPosition(m_point);
}

void RemoveSelf::execute() {
    // The node stays alive until the action manager has finished stepping it.
    if (m_target) m_target->removeFromParentAndCleanup(true);
}

std::unique_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    auto a = std::unique_ptr<CallFunc>(new CallFunc());
    a->m_fn = std::move(fn);
    return a;
}

void CallFunc::execute() {
    // Calling an empty std::function would throw.
    if (m_fn) m_fn();
}

std::unique_ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    auto a = std::unique_ptr<CallFuncN>(new CallFuncN());
    a->m_fn = std::move(fn);
    return a;
}

void CallFuncN::execute() {
    // The target is passed on unchecked, so the closure must be ready for null.
    if (m_fn) m_fn(m_target);
}

}  // namespace engine
