// Particle definition files: any bytes parse or fail with one message, and a
// definition that parses runs in an emitter for a while, embedded texture and all.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/nodes/scene.h"
#include "engine/particles/particle_definition.h"
#include "engine/particles/particle_system.h"
#include "engine/stage/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error, warning;
    const auto def = engine::ParticleDefinition::parse(text, "fuzz.plist", &error, &warning);
    if (!def) return 0;
    if (auto bytes = engine::decodeBase64(def->textureImageData)) engine::inflateBytes(*bytes, 1u << 20);

    engine::Engine::reset();
    auto scene = engine::Scene::create();
    scene->addChild(engine::ParticleSystem::createWithDefinition(*def, "fuzz.plist"));
    engine::director().runWithScene(scene);
    for (int frame = 0; frame < 30; ++frame) engine::director().mainLoop();
    engine::Engine::reset();
    return 0;
}
