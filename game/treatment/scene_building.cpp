/*
 * Turns layout data into named, scaled sprites and holds the naming, easing and coordinate helpers
 * that this needs. The header's table templates send their rows through addSprite, taking
 * positions from placeAt or DesignPoint, and numbered targets also get their image from
 * formatImage and their node name from indexedName.
 */
#include "game/treatment/scene_building.h"

#include "engine/util/random.h"
#include "game/app/design_fit.h"

std::string indexedName(const std::string& base, int index) { return base + "[" + std::to_string(index) + "]"; }

// The result can be exactly 1: as floats both 4294967295 and the largest random values round to
// 4294967296. A caller that scales it to an index must allow for that.
float randomFraction() { return static_cast<float>(engine::random::random32()) / 4294967295.0f; }

std::vector<std::string> frameNames(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i) + ".png");
    return names;
}

engine::Sprite* addSprite(engine::Node* parent, const std::string& image, int z, const std::string& name,
                          engine::Vec2 position, float scale) {
    auto sprite = engine::Sprite::create(image);
    sprite->setPosition(position);
    sprite->setScale(scale);
    // The parent takes ownership of the sprite; the returned pointer only refers to it.
    return parent->addChild(std::move(sprite), z, name);
}

std::unique_ptr<engine::ActionInterval> eased(std::unique_ptr<engine::ActionInterval> action, Easing easing) {
    switch (easing.kind) {
        case Easing::Kind::None: return action;
        case Easing::Kind::In: return engine::EaseIn(std::move(action), easing.rate);
        case Easing::Kind::Out: return engine::EaseOut(std::move(action), easing.rate);
        case Easing::Kind::InOut: return engine::EaseInOut(std::move(action), easing.rate);
        // The back easings take no rate, so easing.rate has no effect on these two kinds.
        case Easing::Kind::BackIn: return engine::EaseBackIn(std::move(action));
        case Easing::Kind::BackOut: return engine::EaseBackOut(std::move(action));
    }
    return action;
}

engine::Vec2 designOffset(engine::Vec2 distance) { return {distance.x * DesignScaleX(), distance.y * DesignScaleY()}; }

engine::Vec2 placeAt(engine::Vec2 at, engine::Vec2 nudge) { return DesignPoint(at.x, at.y) + nudge; }

std::string formatImage(const std::string& format, int number) {
    const auto at = format.find("%d");
    if (at == std::string::npos) return format;
    // Only the first "%d" is replaced: "spot_%d.png" with 3 is cut at 5 and becomes "spot_3.png".
    return format.substr(0, at) + std::to_string(number) + format.substr(at + 2);
}
