#pragma once
// A sound cue: one step of an action sequence that plays an effect for
// exactly its duration. The effect starts when the sequence reaches the cue
// and stops when the cue ends, or at once when its node's actions stop or the
// node goes away, so a cue never plays longer than its duration.
#include <memory>
#include <string>

#include "engine/actions/action.h"

class SoundAction : public engine::ActionInterval {
public:
    /// Null if initialisation fails.
    static std::unique_ptr<SoundAction> create(const std::string& fileName, float duration);
    bool init(const std::string& fileName, float duration);

    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void update(float) override {}
    /// A new cue of the same file and duration.
    std::unique_ptr<engine::Action> clone() const override;
    /// The reverse of a sound cue is the same cue.
    std::unique_ptr<engine::Action> reverse() const override;

    const std::string& getFileName() const { return m_fileName; }
    /// The effect this cue started; 0 until it has started.
    unsigned getID() const { return m_effectId; }

private:
    std::string m_fileName;
    unsigned m_effectId = 0;
};
