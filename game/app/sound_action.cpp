/*
 * An interval action that plays a sound effect: starting it on a target starts the effect and
 * keeps its id, and stopping the action uses that id to stop the effect.
 */
#include "game/app/sound_action.h"

#include "engine/stage/engine.h"
#include "game/app/sound.h"

std::unique_ptr<SoundAction> SoundAction::create(const std::string& fileName, float duration) {
    auto action = std::make_unique<SoundAction>();
    if (!action->init(fileName, duration)) return nullptr;
    return action;
}

bool SoundAction::init(const std::string& fileName, float duration) {
    // A negative duration becomes 0.
    m_duration = duration < 0.0f ? 0.0f : duration;
    m_fileName = fileName;
    return true;
}

void SoundAction::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    m_effectId = playSoundEffect(m_fileName);
}

void SoundAction::stop() {
    // An action that is already stopped returns here, so its old id is not sent to the player
    // again.
    if (isStopped()) return;
    ActionInterval::stop();
    // A cue the engine never started has no effect to stop.
    if (m_effectId != 0) engine::audio().stopEffect(m_effectId);
}

std::unique_ptr<engine::Action> SoundAction::clone() const { return create(m_fileName, m_duration); }

// The reverse is the same cue as the clone: file and duration are copied, the running effect's id
// is not.
std::unique_ptr<engine::Action> SoundAction::reverse() const { return create(m_fileName, m_duration); }
