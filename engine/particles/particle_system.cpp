/*
 * Keeps a fixed pool of particles in a scene node, moves them each frame and draws one image for
 * each visible one. Creation parses the definition, sizes the pool, then finds the texture;
 * entering the scene starts a timer that calls the update. An update emits first, then removes the
 * dead, then moves the rest, while drawing only reads the result. The live particles are kept
 * together at the front of the pool, and emission, removal and drawing all rely on that. An empty
 * pool marks an unusable system, which gets no timer and draws nothing.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/stage/engine.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
const std::string kUpdateKey = "ParticleSystem::update";

/// Gives each new system its own seed; fixed start, so runs are reproducible.
std::minstd_rand& seedSource() {
    // One generator serves all systems, so the seed a system gets depends on how many were drawn
    // before it. Creating systems in another order changes how each one looks.
    static std::minstd_rand source{0x5EED5u};
    return source;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Adding a half rounds to the nearest step: 0.5 gives 128 and 1.0 gives 255. The clamp matters
// because the update lets colours drift past 0 and 1.
uint8_t toByte(float v) { return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f); }

bool isPng(const std::vector<uint8_t>& b) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested first, so the comparison cannot read past the end of short data.
    return b.size() >= 24 && std::equal(std::begin(kSignature), std::end(kSignature), b.begin());
}

}  // namespace

void ParticleSystem::seedRandom(uint32_t seed) { seedSource().seed(seed); }

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& fileName) {
    auto ps = std::make_shared<ParticleSystem>();
    ps->setAnchorPoint({0.5f, 0.5f});
    ps->m_fileName = fileName;
    const auto bytes = Engine::current().assets().loadBytes(fileName);
    if (!bytes) {
        std::fprintf(stderr, "particles: no particle file named \"%s\"\n", fileName.c_str());
        return ps;
    }
    std::string error, warning;
    const auto def = ParticleDefinition::parse(std::string(bytes->begin(), bytes->end()), fileName, &error, &warning);
    if (!def) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return ps;
    }
    if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
    // Must come before loadTexture, which takes the texture's name and data from the stored
    // definition.
    ps->initWithDefinition(*def);
    ps->loadTexture(fileName);
    return ps;
}

std::shared_ptr<ParticleSystem> ParticleSystem::createWithDefinition(const ParticleDefinition& def,
                                                                     const std::string& name) {
    auto ps = std::make_shared<ParticleSystem>();
    ps->setAnchorPoint({0.5f, 0.5f});
    ps->m_fileName = name;
    ps->initWithDefinition(def);
    // A definition made in code may have no texture; skipping the load avoids an error message,
    // and the caller can set an image later.
    if (!def.textureFileName.empty() || !def.textureImageData.empty()) ps->loadTexture(name);
    return ps;
}

bool ParticleSystem::initWithDefinition(const ParticleDefinition& def) {
    m_def = def;
    // A negative count becomes an empty pool. The upper limit on particles is applied by the file
    // parser, not here, so a definition made in code gets the size it asks for.
    m_pool.assign(static_cast<size_t>(std::max(0, def.maxParticles)), Particle{});
    m_rng.seed(seedSource()());
    // As in the usual engines, the file's source position places the emitter.
    setPosition(def.sourcePosition);
    // Comes after the pool is sized, because it makes the system active only when the pool has
    // room.
    resetSystem();
    return !m_pool.empty();
}

void ParticleSystem::setDefinition(const ParticleDefinition& def) {
    // Initialising moves the node to the definition's source position, so the present position is
    // saved and put back.
    const Vec2 position = getPosition();
    initWithDefinition(def);
    setPosition(position);
    if (!def.textureFileName.empty() || !def.textureImageData.empty()) loadTexture(m_fileName);
    // A node already in a running scene gets no new onEnter, and it has no timer if its old pool
    // was empty.
    if (isRunning()) startTimer();
}

void ParticleSystem::setTexture(const std::string& image) {
    m_texture = image;
    // An image of unknown size gets a zero size, which makes draw skip the system.
    m_textureSize = Engine::current().assets().imageSize(image).value_or(Size{});
}

// Tries a file beside the definition, then the plain name, then the embedded data. For
// "fx/fire.plist" naming "spark.png", the first try is "fx/spark.png". If all fail, the texture
// set before stays and one line goes to stderr.
void ParticleSystem::loadTexture(const std::string& definitionName) {
    AssetCatalogue& assets = Engine::current().assets();
    const std::string& texName = m_def.textureFileName;
    if (!texName.empty()) {
        // Next to the definition file first, then by plain name.
        const auto dir = std::filesystem::path(definitionName).parent_path();
        if (!dir.empty()) {
            const std::string beside = (dir / texName).generic_string();
            if (assets.resolve(beside)) return setTexture(beside);
        }
        if (assets.resolve(texName)) return setTexture(texName);
    }
    if (m_def.textureImageData.empty()) {
        if (texName.empty())
            std::fprintf(stderr, "particles: \"%s\" names no texture\n", definitionName.c_str());
        else
            std::fprintf(stderr, "particles: \"%s\": no texture named \"%s\"\n", definitionName.c_str(), texName.c_str());
        return;
    }
    auto bytes = decodeBase64(m_def.textureImageData);
    // Data that is already a PNG skips inflation. The check is repeated below because inflated
    // data may hold something else.
    if (bytes && !isPng(*bytes)) bytes = inflateBytes(*bytes);
    if (!bytes || !isPng(*bytes)) {
        std::fprintf(stderr, "particles: \"%s\": the embedded texture is not a base64 gzipped PNG\n",
                     definitionName.c_str());
        return;
    }
    // A name of its own, so two files embedding different pictures under one name do not clash.
    const std::string leaf = texName.empty() ? "texture.png" : std::filesystem::path(texName).filename().string();
    const std::string name = definitionName + "#" + leaf;
    // Registered before setTexture, which asks the catalogue for the size under this name, such as
    // "fx/fire.plist#spark.png".
    assets.registerMemoryFile(name, std::move(*bytes));
    setTexture(name);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    startTimer();
}

void ParticleSystem::startTimer() {
    // A second timer would advance the simulation twice a frame, hence the check by key. The
    // callback holds a plain pointer to this node, so the timer must not outlive it.
    if (!m_pool.empty() && !isScheduled(kUpdateKey)) schedule([this](float dt) { update(dt); }, kUpdateKey, 0.0f);
}

void ParticleSystem::resetSystem() {
    m_active = !m_pool.empty();
    m_elapsed = 0;
    m_emitCounter = 0;
    // Setting the count to zero is enough to remove the particles: emit rewrites each field the
    // current mode uses when a slot is taken again.
    m_count = 0;
}

void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_def.duration;
    m_emitCounter = 0;
}

// Maps the generator's lowest value to -1 and its highest to +1, both included. The division is
// done in double because a float cannot hold all of the generator's integers exactly.
float ParticleSystem::random11() {
    constexpr double span = static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min());
    return static_cast<float>(static_cast<double>(m_rng() - std::minstd_rand::min()) / span * 2.0 - 1.0);
}

// Fills free slots at the end of the live range and stops when the pool is full. The order of the
// random draws is part of the result: adding or moving one changes the whole effect for a given
// seed.
void ParticleSystem::emit(int count, const Affine& nodeToWorld) {
    const ParticleDefinition& d = m_def;
    for (int n = 0; n < count && m_count < m_pool.size(); ++n) {
        Particle& p = m_pool[m_count++];
        p.timeToLive = std::max(0.0f, d.life + d.lifeVariance * random11());
        // Turns a total change into a change per second: a size going from 10 to 30 over 2 seconds
        // grows by 10 per second. A life of 0 would divide by zero, and such a particle is removed
        // in the same update.
        const float inv = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;
        // Only the variance is used, since the source position itself has already placed the node.
        p.pos = {d.sourcePositionVariance.x * random11(), d.sourcePositionVariance.y * random11()};

        auto vary = [this](const Color4F& base, const Color4F& var) {
            const float r = clamp01(base.r + var.r * random11());
            const float g = clamp01(base.g + var.g * random11());
            const float b = clamp01(base.b + var.b * random11());
            const float a = clamp01(base.a + var.a * random11());
            return Color4F{r, g, b, a};
        };
        const Color4F start = vary(d.startColor, d.startColorVariance);
        const Color4F end = vary(d.endColor, d.endColorVariance);
        p.color = start;
        p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv,
                        (end.a - start.a) * inv};

        const float startSize = std::max(0.0f, d.startSize + d.startSizeVariance * random11());
        p.size = startSize;
        if (d.endSize == ParticleDefinition::kSameAsStart) {
            p.deltaSize = 0;
        } else {
            const float endSize = std::max(0.0f, d.endSize + d.endSizeVariance * random11());
            p.deltaSize = (endSize - startSize) * inv;
        }
        const float startSpin = d.rotationStart + d.rotationStartVariance * random11();
        const float endSpin = d.rotationEnd + d.rotationEndVariance * random11();
        p.rotation = startSpin;
        p.deltaRotation = (endSpin - startSpin) * inv;

        switch (d.positionType) {
            case ParticlePositionType::Free: p.origin = nodeToWorld.apply({0, 0}); break;
            case ParticlePositionType::Relative: p.origin = getPosition(); break;
            case ParticlePositionType::Grouped: p.origin = {0, 0}; break;
        }

        const float a = (d.angle + d.angleVariance * random11()) * kDegToRad;
        if (d.mode == EmitterMode::Gravity) {
            const float s = d.speed + d.speedVariance * random11();
            p.dir = {std::cos(a) * s, std::sin(a) * s};
            p.radialAccel = d.radialAccel + d.radialAccelVariance * random11();
            p.tangentialAccel = d.tangentialAccel + d.tangentialAccelVariance * random11();
            // atan2 measures counter-clockwise and the rotation is clockwise, hence the minus: a
            // particle moving straight up gets -90 degrees. This replaces the starting spin, but
            // the change in spin still applies.
            if (d.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
        } else {
            const float startRadius = d.startRadius + d.startRadiusVariance * random11();
            const float endRadius = d.endRadius + d.endRadiusVariance * random11();
            p.radius = startRadius;
            p.deltaRadius = d.endRadius == ParticleDefinition::kSameAsStart ? 0.0f : (endRadius - startRadius) * inv;
            p.angle = a;
            // Despite its name the field holds radians per second, as the update adds it to an
            // angle in radians.
            p.degreesPerSecond = (d.rotatePerSecond + d.rotatePerSecondVariance * random11()) * kDegToRad;
        }
    }
}

void ParticleSystem::update(float dt) {
    if (m_pool.empty()) return;
    const ParticleDefinition& d = m_def;
    if (m_active && d.emissionRate > 0) {
        // Time is saved up only while there is room; otherwise a pool that stayed full would
        // release a burst as soon as slots came free.
        if (m_count < m_pool.size()) m_emitCounter += dt;
        m_emitCounter = std::max(0.0f, m_emitCounter);
        // The small allowance keeps float rounding from delaying a due particle by a frame.
        const double due = static_cast<double>(m_emitCounter) * d.emissionRate + 1e-4;
        const double room = static_cast<double>(m_pool.size() - m_count);
        // Compared as doubles before the cast, since a huge or infinite value does not fit an
        // integer. NaN, from zero time at an infinite rate, fails the comparison and gives room.
        const size_t count = static_cast<size_t>(due < room ? due : room);  // also when the rate is infinite
        emit(static_cast<int>(count), getNodeToWorldTransform());
        // Only the time of the particles emitted is taken off. At 10 per second, 0.25 seconds
        // emits 2 and keeps 0.05 for the next frame.
        if (std::isfinite(d.emissionRate))
            m_emitCounter = std::max(0.0f, m_emitCounter - static_cast<float>(count) / d.emissionRate);
        else
            m_emitCounter = 0;
        m_elapsed += dt;
        if (d.duration >= 0 && d.duration < m_elapsed) stopSystem();
    }

    // The index stays put after a removal, because the particle moved into the slot has not been
    // aged yet.
    for (size_t i = 0; i < m_count;) {
        Particle& p = m_pool[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            ++i;
            continue;
        }
        // Swap the last live particle into the hole.
        p = m_pool[--m_count];
    }

    for (size_t i = 0; i < m_count; ++i) {
        Particle& p = m_pool[i];
        if (d.mode == EmitterMode::Gravity) {
            Vec2 radial;
            // A particle exactly on the emitter's origin has no outward direction, and dividing by
            // its zero length would give NaN.
            if (p.pos.x != 0 || p.pos.y != 0) radial = p.pos / p.pos.length();
            const Vec2 tangential{-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel};
            const Vec2 accel = radial * p.radialAccel + tangential + d.gravity;
            // The speed changes before the position, so this frame's acceleration already counts
            // in this frame's step.
            p.dir += accel * dt;
            // As the reference engine does, the flip applies to both axes of the motion.
            p.pos += p.dir * (dt * d.yCoordFlipped);
        } else {
            // Here the position is computed afresh from angle and radius. The minus signs put a
            // particle with angle 0 and radius 10 at (-10, 0).
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius * d.yCoordFlipped};
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
}

void ParticleSystem::draw(DrawList& out, const Affine& world, uint8_t opacity) {
    const float tw = m_textureSize.width, th = m_textureSize.height;
    if (m_count == 0 || opacity == 0 || tw <= 0 || th <= 0) return;
    // The emitter's axes (rotation, scale, mirroring) without its translation.
    const Affine axes{world.a, world.b, world.c, world.d, 0, 0};
    Affine parentToWorld;
    // world is the parent's transform times the node's own, so multiplying by the inverse of the
    // latter leaves the parent's.
    if (m_def.positionType == ParticlePositionType::Relative)
        parentToWorld = world * getNodeToParentTransform().inverse();
    const Affine centre = Affine::translation(-tw * 0.5f, -th * 0.5f);
    for (size_t i = 0; i < m_count; ++i) {
        const Particle& p = m_pool[i];
        if (p.size <= 0) continue;
        Vec2 at;
        // Free and Relative turn the offset by the emitter's present axes, so rotating the emitter
        // swings older particles around their origins too.
        switch (m_def.positionType) {
            case ParticlePositionType::Free: at = p.origin + axes.apply(p.pos); break;
            case ParticlePositionType::Relative: at = parentToWorld.apply(p.origin) + axes.apply(p.pos); break;
            case ParticlePositionType::Grouped: at = world.apply(p.pos); break;
        }
        DrawCommand& cmd = out.commands.emplace_back();
        cmd.kind = DrawCommand::Kind::Image;
        // Applied from right to left: centre the image on the origin, scale it, spin it, apply the
        // emitter's axes, then move it into place. A size of 32 scales a 64 by 64 texture by 0.5;
        // one that is not square is squeezed into a square.
        cmd.transform = Affine::translation(at.x, at.y) * axes * Affine::rotationClockwise(p.rotation) *
                        Affine::scaling(p.size / tw, p.size / th) * centre;
        // The command points at this system's string, so the system must stay alive until the list
        // has been used.
        cmd.image = &m_texture;
        cmd.source = {0, 0, tw, th};
        cmd.size = m_textureSize;
        // Adding 127 rounds the division by 255 to the nearest value: alpha 128 at opacity 128
        // gives 64.
        cmd.color = {toByte(p.color.r), toByte(p.color.g), toByte(p.color.b),
                     static_cast<uint8_t>((static_cast<unsigned>(toByte(p.color.a)) * opacity + 127) / 255)};
        cmd.blend = m_def.blend;
    }
}

}  // namespace engine
