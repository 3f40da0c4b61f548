#pragma once
// Watches the running scene once a frame for a game that no longer lets a
// child play: input locked for too long (outside the exit popup, which waits
// for an answer as long as it likes), or a treatment in which no tool can be
// taken for too long before its end.
#include <optional>
#include <string>

#include "hosts/autoplay/scene_reader.h"

namespace monkey {

class SoftLockWatch {
public:
    /// Game time a lock may last before it counts as a soft-lock.
    static constexpr double kPatience = 60.0;

    /// After every frame; a message once something has been stuck too long.
    std::optional<std::string> check(const autoplay::SceneReader& scene, double now);
    /// The analytics heard the running treatment's end event: from then on it waits for Next.
    void treatmentEnded() { m_ended = true; }

private:
    const void* m_scene = nullptr;
    bool m_ended = false;
    double m_lockedSince = -1;
    double m_toollessSince = -1;
};

}  // namespace monkey
