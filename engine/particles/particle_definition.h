#pragma once
// A particle effect as a definition file describes it: an XML property list
// (the usual property-list particle format) with the emitter type, counts,
// durations, motion, colours, sizes, blend function and texture.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/render/draw_list.h"

namespace engine {

enum class EmitterMode { Gravity = 0, Radius = 1 };

/// Where live particles are kept when the emitter moves.
enum class ParticlePositionType {
    Free,      ///< in the world: they stay where they were emitted (the default)
    Relative,  ///< in the parent's space: they follow the emitter's parent, not the emitter
    Grouped,   ///< in the emitter's space: they move with it
};

struct ParticleDefinition {
    /// Size and end size value meaning "same as at the start"; also radius "same as start".
    static constexpr float kSameAsStart = -1.0f;
    /// Duration value meaning "emit for ever".
    static constexpr float kForever = -1.0f;

    EmitterMode mode = EmitterMode::Gravity;
    int maxParticles = 0;
    float duration = kForever;  ///< seconds of emission, or kForever
    float emissionRate = 0;     ///< particles per second (the file's, else maxParticles / life)
    float life = 0, lifeVariance = 0;
    float angle = 0, angleVariance = 0;  ///< degrees, counter-clockwise from +x
    Vec2 sourcePosition, sourcePositionVariance;
    float startSize = 0, startSizeVariance = 0;
    float endSize = 0, endSizeVariance = 0;  ///< endSize kSameAsStart: constant size
    float rotationStart = 0, rotationStartVariance = 0;  ///< spin of each particle, degrees clockwise
    float rotationEnd = 0, rotationEndVariance = 0;
    Color4F startColor, startColorVariance{0, 0, 0, 0};
    Color4F endColor, endColorVariance{0, 0, 0, 0};
    BlendFunc blend = BlendFunc::normal();
    ParticlePositionType positionType = ParticlePositionType::Free;
    float yCoordFlipped = 1;  ///< -1 mirrors the motion vertically

    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;
    bool rotationIsDir = false;

    // Radius mode: particles circle the emitter, moving from startRadius (maxRadius) to endRadius (minRadius).
    float startRadius = 0, startRadiusVariance = 0;
    float endRadius = 0, endRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;  ///< degrees per second

    std::string textureFileName;
    /// Base64 text of the gzipped (or zlib-compressed, or plain) image, when embedded.
    std::string textureImageData;

    /// Parses the text of a definition file. On failure returns nothing and sets *error to one
    /// line naming the file; keys of the wrong type are skipped and listed in *warning.
    static std::optional<ParticleDefinition> parse(const std::string& text, const std::string& fileName,
                                                   std::string* error, std::string* warning = nullptr);
};

/// Base64 (whitespace ignored) to bytes; nothing on a bad character.
std::optional<std::vector<uint8_t>> decodeBase64(const std::string& text);
/// Gzip or zlib data to the bytes it holds; nothing when broken or larger than maxBytes.
std::optional<std::vector<uint8_t>> inflateBytes(const std::vector<uint8_t>& data, size_t maxBytes = 64u << 20);

}  // namespace engine
