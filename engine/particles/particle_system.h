#pragma once
// ParticleSystem: a node that emits and simulates particles as a definition
// file describes them, and draws one image per live particle.
//
// Simulation runs from a per-frame timer on the node, so it waits until the
// node's scene runs and stops while the engine (or the node) is paused. The
// particle pool is allocated once (maxParticles); a steady frame allocates
// nothing. Random variances come from the system's own generator, never from
// the C library's rand(), whose sequence belongs to the game.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/nodes/node.h"
#include "engine/particles/particle_definition.h"

namespace engine {

class ParticleSystem : public Node {
public:
    /// A system from a definition file found through the asset catalogue. A missing or
    /// malformed file gives one error line naming it and an empty system (never null).
    static std::shared_ptr<ParticleSystem> create(const std::string& fileName);
    /// A system from a definition already in memory (tests, code-made effects).
    static std::shared_ptr<ParticleSystem> createWithDefinition(const ParticleDefinition& def,
                                                                const std::string& name = "particles");
    const char* typeName() const override { return "ParticleSystem"; }

    /// Restarts emission from now; the particles alive are removed.
    void resetSystem();
    /// Stops emitting; the particles alive live out their lives.
    void stopSystem();
    /// True while it emits.
    bool isActive() const { return m_active; }
    /// Particles alive now.
    int getParticleCount() const { return static_cast<int>(m_count); }
    /// The size of the pool: at most this many particles live at once.
    int getTotalParticles() const { return static_cast<int>(m_pool.size()); }
    /// True when the file could not be used: the system never emits.
    bool isEmpty() const { return m_pool.empty(); }
    const std::string& getFileName() const { return m_fileName; }

    void setBlendFunc(BlendFunc b) { m_def.blend = b; }
    BlendFunc getBlendFunc() const { return m_def.blend; }
    /// The image drawn for each particle, by name; its size is read from the catalogue.
    void setTexture(const std::string& image);
    const std::string& getTexture() const { return m_texture; }
    Size getTextureSize() const { return m_textureSize; }

    void setPositionType(ParticlePositionType t) { m_def.positionType = t; }
    ParticlePositionType getPositionType() const { return m_def.positionType; }
    void setDuration(float seconds) { m_def.duration = seconds; }
    float getDuration() const { return m_def.duration; }
    void setEmissionRate(float perSecond) { m_def.emissionRate = perSecond; }
    float getEmissionRate() const { return m_def.emissionRate; }
    /// The definition in use (the file's, with the changes made through the setters).
    const ParticleDefinition& getDefinition() const { return m_def; }
    /// Replaces the definition; the pool is reallocated and the system restarts.
    void setDefinition(const ParticleDefinition& def);

    /// Advances the simulation by dt seconds; the node's timer calls it once a frame.
    void update(float dt);

    /// Reseeds the generator from which new systems draw their own seeds (for reproducible tests).
    static void seedRandom(uint32_t seed);

    /// One live particle, for tests and tools. pos is the offset from where it was emitted,
    /// in the emitter's axes; origin is the emitter's origin at emission (world, parent or
    /// node space by position type).
    struct Particle {
        Vec2 pos, origin, dir;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };
    const Particle& particle(int i) const { return m_pool[static_cast<size_t>(i)]; }

    void onEnter() override;

protected:
    void draw(DrawList& out, const Affine& world, uint8_t opacity) override;

private:
    bool initWithDefinition(const ParticleDefinition& def);
    void loadTexture(const std::string& definitionName);
    /// The per-frame timer that runs update(); a node's clean-up removes it, onEnter brings it back.
    void startTimer();
    void emit(int count, const Affine& nodeToWorld);
    float random11();

    std::string m_fileName;
    ParticleDefinition m_def;
    std::vector<Particle> m_pool;  // the first m_count are alive
    size_t m_count = 0;
    bool m_active = false;
    float m_elapsed = 0;
    float m_emitCounter = 0;
    std::string m_texture;
    Size m_textureSize;
    std::minstd_rand m_rng;
};

}  // namespace engine
