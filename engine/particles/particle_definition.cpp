/*
 * Turns the XML text of an effect file into a ParticleDefinition, and unpacks pictures embedded in
 * such files. The parser walks the key and value elements in pairs, looks each key up in two
 * tables and lets the matching row write its field, so a field without a usable value keeps its
 * default. Broken structure ends the parse with an error, while a bad value only adds to one
 * warning that goes out with the result. The base64 and inflate functions are separate steps, run
 * in that order on the embedded text, and hold no state between calls.
 */
#include "engine/particles/particle_definition.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include <pugixml.hpp>
#include <zlib.h>

#include "engine/util/decimal_text.h"

namespace engine {
namespace {

// The particle pool is allocated in full when a system starts, so this bounds the memory a file
// can ask for.
constexpr int kMaxParticlesLimit = 10000;
// No effect on a 1024-unit screen means more than this (in units, seconds, degrees or
// factors); larger numbers would overflow the emitter's arithmetic or its conversions.
constexpr double kLargestMagnitude = 1e6;

// The result is a view into the caller's text, so that text must outlive it. strchr also finds the
// terminator of its string, so zero bytes at either end are trimmed too.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::strchr(" \t\r\n", s.front())) s.remove_prefix(1);
    while (!s.empty() && std::strchr(" \t\r\n", s.back())) s.remove_suffix(1);
    return s;
}

/// A finite number written in the C locale, whole text.
std::optional<double> parseNumber(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const std::optional<double> v = parseDecimal(text);
    // Infinity and NaN count as no number, so neither can reach a field from a file.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

/// The number a value element holds: <real>, <integer>, <true/>, <false/>, or a <string> of a number.
std::optional<double> numberOf(const pugi::xml_node& value) {
    // The element's name gives the type. Booleans become 1 and 0 so that they pass through the
    // same setters as numbers.
    const std::string_view kind = value.name();
    if (kind == "true") return 1.0;
    if (kind == "false") return 0.0;
    if (kind == "real" || kind == "integer" || kind == "string") return parseNumber(value.child_value());
    return std::nullopt;
}

// Maps OpenGL blend codes, which files store as plain numbers: 770 is 0x302 and gives SrcAlpha,
// while 770.5 or an unlisted code gives nothing. The range test is written in the negated form so
// that NaN fails it too, and it comes before the cast, which is undefined for values that do not
// fit.
std::optional<BlendFactor> blendFactorOf(double gl) {
    if (!(gl >= 0 && gl <= 0xFFFF) || gl != std::floor(gl)) return std::nullopt;
    switch (static_cast<long>(gl)) {
        case 0: return BlendFactor::Zero;
        case 1: return BlendFactor::One;
        case 0x300: return BlendFactor::SrcColor;
        case 0x301: return BlendFactor::OneMinusSrcColor;
        case 0x302: return BlendFactor::SrcAlpha;
        case 0x303: return BlendFactor::OneMinusSrcAlpha;
        case 0x304: return BlendFactor::DstAlpha;
        case 0x305: return BlendFactor::OneMinusDstAlpha;
        case 0x306: return BlendFactor::DstColor;
        case 0x307: return BlendFactor::OneMinusDstColor;
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<ParticleDefinition> ParticleDefinition::parse(const std::string& text, const std::string& fileName,
                                                            std::string* error, std::string* warning) {
    // Returns the empty result itself, so each failing check can leave the parse with a single
    // return. The caller may pass no error string.
    auto fail = [&](const std::string& why) -> std::optional<ParticleDefinition> {
        if (error) *error = "particles: \"" + fileName + "\" " + why;
        return std::nullopt;
    };
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        // Line of the error, for the message.
        const auto offset = static_cast<size_t>(std::max<ptrdiff_t>(0, parsed.offset));
        const long line = 1 + std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n');
        return fail("is not well-formed XML (line " + std::to_string(line) + ": " + parsed.description() + ")");
    }
    // A bare dict without the plist element around it is accepted as well.
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) dict = doc.child("dict");
    if (!dict) return fail("is not a property list (no <plist><dict>)");

    ParticleDefinition def;
    std::string wrongTypes;
    auto wrong = [&](const std::string& key) { wrongTypes += (wrongTypes.empty() ? "" : ", ") + key; };
    std::string outOfRange;
    auto tooLarge = [&](const std::string& key, const std::string& text) {
        outOfRange += (outOfRange.empty() ? "" : ", ") + key + " " + text;
    };

    using NumberSetter = std::function<void(ParticleDefinition&, double)>;
    // These small factories turn a pointer to a member into a setter, so that a table row can name
    // its target field directly. vx, vy and col do the same for one part of a vector or colour.
    auto f = [](float ParticleDefinition::*m) -> NumberSetter {
        return [m](ParticleDefinition& d, double v) { d.*m = static_cast<float>(v); };
    };
    auto vx = [](Vec2 ParticleDefinition::*m) -> NumberSetter {
        return [m](ParticleDefinition& d, double v) { (d.*m).x = static_cast<float>(v); };
    };
    auto vy = [](Vec2 ParticleDefinition::*m) -> NumberSetter {
        return [m](ParticleDefinition& d, double v) { (d.*m).y = static_cast<float>(v); };
    };
    auto col = [](Color4F ParticleDefinition::*m, float Color4F::*c) -> NumberSetter {
        return [m, c](ParticleDefinition& d, double v) { (d.*m).*c = static_cast<float>(v); };
    };
    // One row for each numeric key. Names differ between file and struct in places: finish becomes
    // end, maxRadius is the start radius and minRadius the end radius. Some rows capture the local
    // lambda wrong by reference, so the table must not outlive this call.
    const std::pair<const char*, NumberSetter> numbers[] = {
        {"duration", f(&ParticleDefinition::duration)},
        {"emissionRate", f(&ParticleDefinition::emissionRate)},
        {"particleLifespan", f(&ParticleDefinition::life)},
        {"particleLifespanVariance", f(&ParticleDefinition::lifeVariance)},
        {"angle", f(&ParticleDefinition::angle)},
        {"angleVariance", f(&ParticleDefinition::angleVariance)},
        {"sourcePositionx", vx(&ParticleDefinition::sourcePosition)},
        {"sourcePositiony", vy(&ParticleDefinition::sourcePosition)},
        {"sourcePositionVariancex", vx(&ParticleDefinition::sourcePositionVariance)},
        {"sourcePositionVariancey", vy(&ParticleDefinition::sourcePositionVariance)},
        {"startParticleSize", f(&ParticleDefinition::startSize)},
        {"startParticleSizeVariance", f(&ParticleDefinition::startSizeVariance)},
        {"finishParticleSize", f(&ParticleDefinition::endSize)},
        {"finishParticleSizeVariance", f(&ParticleDefinition::endSizeVariance)},
        {"rotationStart", f(&ParticleDefinition::rotationStart)},
        {"rotationStartVariance", f(&ParticleDefinition::rotationStartVariance)},
        {"rotationEnd", f(&ParticleDefinition::rotationEnd)},
        {"rotationEndVariance", f(&ParticleDefinition::rotationEndVariance)},
        {"startColorRed", col(&ParticleDefinition::startColor, &Color4F::r)},
        {"startColorGreen", col(&ParticleDefinition::startColor, &Color4F::g)},
        {"startColorBlue", col(&ParticleDefinition::startColor, &Color4F::b)},
        {"startColorAlpha", col(&ParticleDefinition::startColor, &Color4F::a)},
        {"startColorVarianceRed", col(&ParticleDefinition::startColorVariance, &Color4F::r)},
        {"startColorVarianceGreen", col(&ParticleDefinition::startColorVariance, &Color4F::g)},
        {"startColorVarianceBlue", col(&ParticleDefinition::startColorVariance, &Color4F::b)},
        {"startColorVarianceAlpha", col(&ParticleDefinition::startColorVariance, &Color4F::a)},
        {"finishColorRed", col(&ParticleDefinition::endColor, &Color4F::r)},
        {"finishColorGreen", col(&ParticleDefinition::endColor, &Color4F::g)},
        {"finishColorBlue", col(&ParticleDefinition::endColor, &Color4F::b)},
        {"finishColorAlpha", col(&ParticleDefinition::endColor, &Color4F::a)},
        {"finishColorVarianceRed", col(&ParticleDefinition::endColorVariance, &Color4F::r)},
        {"finishColorVarianceGreen", col(&ParticleDefinition::endColorVariance, &Color4F::g)},
        {"finishColorVarianceBlue", col(&ParticleDefinition::endColorVariance, &Color4F::b)},
        {"finishColorVarianceAlpha", col(&ParticleDefinition::endColorVariance, &Color4F::a)},
        {"gravityx", vx(&ParticleDefinition::gravity)},
        {"gravityy", vy(&ParticleDefinition::gravity)},
        {"speed", f(&ParticleDefinition::speed)},
        {"speedVariance", f(&ParticleDefinition::speedVariance)},
        {"radialAcceleration", f(&ParticleDefinition::radialAccel)},
        {"radialAccelVariance", f(&ParticleDefinition::radialAccelVariance)},
        {"tangentialAcceleration", f(&ParticleDefinition::tangentialAccel)},
        {"tangentialAccelVariance", f(&ParticleDefinition::tangentialAccelVariance)},
        {"maxRadius", f(&ParticleDefinition::startRadius)},
        {"maxRadiusVariance", f(&ParticleDefinition::startRadiusVariance)},
        {"minRadius", f(&ParticleDefinition::endRadius)},
        {"minRadiusVariance", f(&ParticleDefinition::endRadiusVariance)},
        {"rotatePerSecond", f(&ParticleDefinition::rotatePerSecond)},
        {"rotatePerSecondVariance", f(&ParticleDefinition::rotatePerSecondVariance)},
        {"maxParticles",
         [&](ParticleDefinition& d, double v) {
             // Clamped while still a double, so the cast to int cannot overflow: 25000 becomes
             // 10000 and -5 becomes 0, each with a warning, and 12.9 becomes 12. Zero leaves the
             // system with an empty pool, which emits nothing.
             d.maxParticles = static_cast<int>(std::clamp(v, 0.0, static_cast<double>(kMaxParticlesLimit)));
             if (v > kMaxParticlesLimit) wrong("maxParticles (more than " + std::to_string(kMaxParticlesLimit) + ")");
             if (v < 0) wrong("maxParticles (negative)");
         }},
        {"emitterType",
         [&](ParticleDefinition& d, double v) {
             if (v == 0 || v == 1) d.mode = v == 0 ? EmitterMode::Gravity : EmitterMode::Radius;
             else wrong("emitterType");
         }},
        {"positionType",
         [&](ParticleDefinition& d, double v) {
             // The cast relies on the order of the enumerators: 0 is Free, 1 Relative, 2 Grouped.
             // Reordering them would change what existing files mean.
             if (v == 0 || v == 1 || v == 2) d.positionType = static_cast<ParticlePositionType>(static_cast<int>(v));
             else wrong("positionType");
         }},
        {"rotationIsDir", [](ParticleDefinition& d, double v) { d.rotationIsDir = v != 0; }},
        {"yCoordFlipped", [](ParticleDefinition& d, double v) { d.yCoordFlipped = v < 0 ? -1.0f : 1.0f; }},
        {"blendFuncSource",
         [&](ParticleDefinition& d, double v) {
             // An unknown code leaves this half of the default blend in place; the other half is
             // set on its own.
             if (auto b = blendFactorOf(v)) d.blend.src = *b;
             else wrong("blendFuncSource");
         }},
        {"blendFuncDestination",
         [&](ParticleDefinition& d, double v) {
             if (auto b = blendFactorOf(v)) d.blend.dst = *b;
             else wrong("blendFuncDestination");
         }},
    };
    const std::pair<const char*, std::string ParticleDefinition::*> texts[] = {
        {"textureFileName", &ParticleDefinition::textureFileName},
        {"textureImageData", &ParticleDefinition::textureImageData},
    };

    bool sawRate = false;
    // Each turn handles one key with its value. The variable is moved on to the value in the
    // middle of the body, so the loop's own step then lands behind the pair.
    for (pugi::xml_node key = dict.first_child(); key; key = key.next_sibling()) {
        if (key.type() != pugi::node_element) continue;
        if (std::string_view(key.name()) != "key") return fail("has a <" + std::string(key.name()) + "> where a <key> belongs");
        pugi::xml_node value = key.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        const std::string name(trim(key.child_value()));
        // Two keys in a row mean that a value is missing. Going on would pair every later key with
        // the wrong element, so the whole file is refused.
        if (!value || std::string_view(value.name()) == "key") return fail("has no value for the key \"" + name + "\"");
        key = value;

        bool known = false;
        for (const auto& [k, set] : numbers) {
            if (name != k) continue;
            known = true;
            // The size is checked on the double, before a setter narrows it to float or int. A
            // value of 2000000 is reported and its field keeps the default.
            if (auto v = numberOf(value); v && std::fabs(*v) > kLargestMagnitude) {
                tooLarge(name, std::string(trim(value.child_value())));
            } else if (v) {
                set(def, *v);
                // Set only once a rate has really been stored; a rejected one still gets the
                // computed rate after the loop.
                sawRate = sawRate || name == "emissionRate";
            } else {
                wrong(name);
            }
        }
        for (const auto& [k, member] : texts) {
            if (name != k) continue;
            known = true;
            if (std::string_view(value.name()) == "string") def.*member = std::string(trim(value.child_value()));
            else wrong(name);
        }
        (void)known;  // other keys (configName, editor settings) are not ours
    }
    // Done after the loop because keys may come in any order. With 100 particles living 2 seconds
    // the rate is 50 per second, which just keeps the pool full. A life of 0 gives rate 0,
    // avoiding a division by zero, and such a system emits nothing.
    if (!sawRate || def.emissionRate <= 0) def.emissionRate = def.life > 0 ? static_cast<float>(def.maxParticles) / def.life : 0.0f;
    std::string problems;
    if (!wrongTypes.empty()) problems = "ignoring keys of the wrong type: " + wrongTypes;
    if (!outOfRange.empty())
        problems += (problems.empty() ? "" : "; ") + std::string("numbers beyond 1e6, the default used: ") + outOfRange;
    // The warning string is left untouched when there is nothing to report, so a caller can test
    // it for being empty.
    if (warning && !problems.empty()) *warning = "particles: \"" + fileName + "\": " + problems;
    return def;
}

// Collects six bits per character in acc and takes out a byte whenever eight are there. For
// "TWFu", T is 19 and W is 22, which makes 1238 in 12 bits; shifted right by the 4 bits left over,
// that is 77, the letter M. Both the standard alphabet and the URL one with - and _ are accepted.
std::optional<std::vector<uint8_t>> decodeBase64(const std::string& text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (const char ch : text) {
        int v;
        if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
        else if (ch == '+' || ch == '-') v = 62;
        else if (ch == '/' || ch == '_') v = 63;
        else if (ch == '=') { padding = true; continue; }
        else if (std::strchr(" \t\r\n", ch)) continue;
        else return std::nullopt;
        if (padding) return std::nullopt;  // data after the padding
        // Bits already written out stay in acc until they are shifted off its top, which is well
        // defined for an unsigned type. The mask below hides them.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
        }
    }
    // Two characters in the last group leave 4 bits and three leave 2; these are dropped, and
    // missing padding is accepted. Only a single character leaves 6.
    if (bits >= 6) return std::nullopt;  // a lone last character cannot make a byte
    return out;
}

// Inflates into a buffer that grows as needed, using the stream's total_out as the write position.
// Only a stream that reaches its proper end gives a result; a truncated one stops making progress
// and ends the loop with an error code.
std::optional<std::vector<uint8_t>> inflateBytes(const std::vector<uint8_t>& data, size_t maxBytes) {
    z_stream s{};
    // 15 + 32: a zlib or a gzip header, detected from the data.
    if (inflateInit2(&s, 15 + 32) != Z_OK) return std::nullopt;
    std::vector<uint8_t> out(std::max<size_t>(data.size() * 4, 1024));
    // zlib declares its input pointer without const but does not write through it.
    s.next_in = const_cast<Bytef*>(data.data());
    s.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (s.total_out == out.size()) {
            // Leaving here keeps rc at Z_OK, which the check after the loop turns into an empty
            // result.
            if (out.size() >= maxBytes) break;
            out.resize(std::min(out.size() * 2, maxBytes));
        }
        // Set afresh on each turn, because resize may have moved the buffer.
        s.next_out = out.data() + s.total_out;
        s.avail_out = static_cast<uInt>(out.size() - s.total_out);
        rc = inflate(&s, Z_NO_FLUSH);
    }
    const size_t produced = s.total_out;
    inflateEnd(&s);
    if (rc != Z_STREAM_END) return std::nullopt;
    out.resize(produced);
    return out;
}

}  // namespace engine
