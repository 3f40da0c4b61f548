#pragma once
// Small helpers the treatment scenes build their nodes with.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/interval_actions.h"
#include "engine/math/geometry.h"
#include "engine/nodes/sprite.h"
#include "game/app/design_fit.h"
#include "game/treatment/treatment_profile.h"

/// Where nodes that are not needed yet wait, far off screen (raw units).
inline constexpr engine::Vec2 kParkingPoint{100000.0f, 100000.0f};

/// "name[i]": how members of node arrays are named.
std::string indexedName(const std::string& base, int index);

/// r / 4294967295 for a fresh r from the 32-bit random source: a fraction from 0 to 1.
float randomFraction();

/// The frames stem1.png .. stemN.png of a frame animation.
std::vector<std::string> frameNames(const std::string& stem, int count);

/// A sprite of the image, named, placed and scaled, added to the parent at z.
engine::Sprite* addSprite(engine::Node* parent, const std::string& image, int z, const std::string& name,
                          engine::Vec2 position, float scale);

/// The action wrapped in the easing (or returned as it is for Easing::none()).
std::unique_ptr<engine::ActionInterval> eased(std::unique_ptr<engine::ActionInterval> action, Easing easing);

/// DesignPoint(at) moved by a nudge in plain units.
engine::Vec2 placeAt(engine::Vec2 at, engine::Vec2 nudge = {});

/// A distance in design units on the screen: x times DesignScaleX, y times DesignScaleY.
engine::Vec2 designOffset(engine::Vec2 distance);

/// The image of a numbered target: "%d" in the format becomes the number; a format
/// without it is the one image every target of the set shares.
std::string formatImage(const std::string& format, int number);

/// One sprite of a scene's layout table: which member keeps it, its name, its image
/// and its placement (DesignPoint(at) plus a nudge in plain units). Scale DesignScale.
template <class Scene>
struct SpriteRow {
    engine::Sprite* Scene::*member;
    const char* name;
    const char* image;
    engine::Vec2 at;
    engine::Vec2 nudge{};
    engine::Vec2 anchor{0.5f, 0.5f};
    uint8_t opacity = 255;
    bool hidden = false;
    bool flippedX = false;
};
/// The member and its name, for a SpriteRow.
#define MMC_MEMBER(Scene, m) &Scene::m, #m

/// Adds the rows' sprites to the parent at z in table order and stores them in their members.
template <class Scene>
void addSpriteRows(Scene& scene, engine::Node* parent, const std::vector<SpriteRow<Scene>>& rows, int z = 0) {
    for (const auto& row : rows) {
        engine::Sprite* sprite = addSprite(parent, row.image, z, row.name, placeAt(row.at, row.nudge), DesignScale());
        sprite->setAnchorPoint(row.anchor);
        sprite->setOpacity(row.opacity);
        sprite->setVisible(!row.hidden);
        sprite->setFlippedX(row.flippedX);
        scene.*(row.member) = sprite;
    }
}
