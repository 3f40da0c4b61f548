/*
 * Turns a particle entry into a property list: a fixed table of default values, overlaid with the
 * entry's own parameters and written out as XML text. The table also serves as the list of
 * accepted names, so a misspelt parameter is an error and not an extra key. writeParticle gets the
 * text from particlePlist and saves it.
 */
#include "tools/assetgen/particles.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace assetgen {
namespace {

// A quiet white puff: each manifest line changes what makes its effect.
const std::map<std::string, std::string>& defaults() {
    // Values are kept as text and reach the output unconverted unless the key is an integer one.
    // The map is sorted by key, which fixes the order of the written entries.
    static const std::map<std::string, std::string> d = {
        {"maxParticles", "40"}, {"duration", "0.3"}, {"emitterType", "0"}, {"angle", "90"}, {"angleVariance", "30"},
        {"speed", "120"}, {"speedVariance", "40"}, {"particleLifespan", "0.6"}, {"particleLifespanVariance", "0.2"},
        {"sourcePositionx", "0"}, {"sourcePositiony", "0"}, {"sourcePositionVariancex", "4"}, {"sourcePositionVariancey", "4"},
        {"gravityx", "0"}, {"gravityy", "0"}, {"radialAcceleration", "0"}, {"radialAccelVariance", "0"},
        {"tangentialAcceleration", "0"}, {"tangentialAccelVariance", "0"}, {"startParticleSize", "20"},
        {"startParticleSizeVariance", "6"}, {"finishParticleSize", "-1"}, {"finishParticleSizeVariance", "0"},
        {"rotationStart", "0"}, {"rotationStartVariance", "0"}, {"rotationEnd", "0"}, {"rotationEndVariance", "0"},
        {"startColorRed", "1"}, {"startColorGreen", "1"}, {"startColorBlue", "1"}, {"startColorAlpha", "1"},
        {"startColorVarianceRed", "0"}, {"startColorVarianceGreen", "0"}, {"startColorVarianceBlue", "0"},
        {"startColorVarianceAlpha", "0"}, {"finishColorRed", "1"}, {"finishColorGreen", "1"}, {"finishColorBlue", "1"},
        {"finishColorAlpha", "0"}, {"finishColorVarianceRed", "0"}, {"finishColorVarianceGreen", "0"},
        {"finishColorVarianceBlue", "0"}, {"finishColorVarianceAlpha", "0"}, {"blendFuncSource", "770"},
        {"blendFuncDestination", "771"}, {"maxRadius", "0"}, {"maxRadiusVariance", "0"}, {"minRadius", "0"},
        {"minRadiusVariance", "0"}, {"rotatePerSecond", "0"}, {"rotatePerSecondVariance", "0"},
    };
    return d;
}

const std::set<std::string>& integerKeys() {
    static const std::set<std::string> k = {"maxParticles", "emitterType", "blendFuncSource", "blendFuncDestination"};
    return k;
}

// Works character by character, so the ampersands it inserts are not escaped again.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

}  // namespace

const std::vector<std::string>& particleKeys() {
    // Built once, on the first call. The texture key is appended by hand because it has no
    // default, and particlePlist writes it last as well.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const auto& [key, value] : defaults()) k.push_back(key);
        k.push_back("textureFileName");
        return k;
    }();
    return keys;
}

std::string particlePlist(const Entry& e) {
    auto values = defaults();
    for (const auto& [key, value] : e.params) {
        // These two have no default, so they must bypass the unknown-key check; they are written
        // separately after the table.
        if (key == "texture" || key == "emissionRate") continue;
        if (!values.count(key)) throw std::runtime_error(e.name + ": unknown particle key \"" + key + "\"");
        // Reached only for keys already present, so values keeps exactly the key set of the
        // defaults.
        values[key] = value;
    }
    if (!e.has("texture")) throw std::runtime_error(e.name + ": a particle definition needs texture=");
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    auto entry = [&](const std::string& key, const std::string& tag, const std::string& value) {
        out << "\t<key>" << key << "</key>\n\t<" << tag << ">" << xmlEscape(value) << "</" << tag << ">\n";
    };
    for (const auto& [key, value] : values) {
        // stoi drops a fraction, so "40.7" is written as 40, and text that does not start with a
        // number throws. Real values go out as typed in the manifest.
        if (integerKeys().count(key)) entry(key, "integer", std::to_string(std::stoi(value)));
        else entry(key, "real", value);
    }
    // Optional: when the manifest gives no rate, the key is left out altogether.
    if (e.has("emissionRate")) entry("emissionRate", "real", e.str("emissionRate"));
    entry("textureFileName", "string", e.str("texture"));
    out << "</dict>\n</plist>\n";
    return out.str();
}

void writeParticle(const Entry& e, const std::filesystem::path& path) {
    // Building the text before opening the file means a bad entry throws without emptying an
    // existing file.
    const std::string text = particlePlist(e);
    std::ofstream f(path);
    if (!f) throw std::runtime_error("cannot write " + path.string());
    f << text;
}

}  // namespace assetgen
