#pragma once
// Small helpers the treatment scenes build their nodes with.
#include <algorithm>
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

/// The image name for a numbered target: "%d" in the format becomes the number; a
/// format without it is the one image every target of the set shares.
std::string formatImage(const std::string& format, int number);

/// A tool's icon in the panel: its image and its slot (DesignPoint(at) plus a nudge in plain units).
struct PanelIcon {
    std::string image;
    engine::Vec2 at;
    engine::Vec2 nudge{};
};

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

/// One set of treatment targets: the member array that keeps them, its name, the image
/// of each (see formatImage; numbers from 1) and their design points.
template <class Scene>
struct TargetSet {
    std::vector<engine::Sprite*> Scene::*member;
    const char* name;
    const char* imageFormat;
    std::vector<engine::Vec2> places;
    int z = 0;
};

/// The order targets are added in (later ones are drawn on top): set after set, or
/// spot by spot, the k-th of every set before the (k+1)-th of any.
enum class TargetOrder { SetBySet, SpotBySpot };

/// Adds the sets' sprites to the parent, named "name[k]", scale DesignScale.
template <class Scene>
void addTargetSets(Scene& scene, engine::Node* parent, const std::vector<TargetSet<Scene>>& sets, TargetOrder order) {
    auto addOne = [&](const TargetSet<Scene>& set, size_t k) {
        const engine::Vec2 at = set.places[k];
        const int number = static_cast<int>(k);
        (scene.*(set.member))
            .push_back(addSprite(parent, formatImage(set.imageFormat, number + 1), set.z, indexedName(set.name, number),
                                 DesignPoint(at.x, at.y), DesignScale()));
    };
    size_t longest = 0;
    for (const auto& set : sets) longest = std::max(longest, set.places.size());
    if (order == TargetOrder::SetBySet) {
        for (const auto& set : sets)
            for (size_t k = 0; k < set.places.size(); ++k) addOne(set, k);
        return;
    }
    for (size_t k = 0; k < longest; ++k)
        for (const auto& set : sets)
            if (k < set.places.size()) addOne(set, k);
}
