#pragma once
// The seam between the scene graph and a drawing backend: each frame the stage
// turns the visible scene into a flat list of draw commands, and a backend
// (software, GPU, test double) draws that list. Commands hold pointers into
// nodes, so a list is valid only until the scene graph changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/affine.h"

namespace engine {

enum class BlendFactor {
    Zero, One, SrcColor, OneMinusSrcColor, SrcAlpha, OneMinusSrcAlpha,
    DstAlpha, OneMinusDstAlpha, DstColor, OneMinusDstColor,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;
    /// Images are drawn premultiplied, so "normal" blending is (one, one minus source alpha).
    static constexpr BlendFunc normal() { return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha}; }
    static constexpr BlendFunc nonPremultiplied() { return {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {BlendFactor::SrcAlpha, BlendFactor::One}; }
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

/// What a label draws; owned by the label.
struct TextRun {
    std::string text;
    std::string fontFile;
    float fontSize = 12.0f;
    Color3B color = Color3B::white();
    Color4B outlineColor{0, 0, 0, 0};
    int outlineWidth = 0;  // 0: no outline
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    Size box;  // the label's content size: the text is laid out inside it
};

struct DrawCommand;

/// An image made by drawing commands into an off-screen buffer of a given size,
/// such as a picture masked by another. Coordinates inside are the buffer's own
/// (origin bottom left, in pixels).
struct Composition {
    Size size;
    std::vector<DrawCommand> commands;
};

struct DrawCommand {
    enum class Kind { Image, Text, FillRect, Composed };
    Kind kind = Kind::Image;
    /// Maps the drawn thing's own space (content pixels, origin bottom left) to design space.
    Affine transform;
    /// Image file name (Image) or nothing.
    const std::string* image = nullptr;
    /// Part of the image in its pixels, origin top left (Image, Composed).
    Rect source;
    /// Size the source is drawn at in its own space (usually the source size).
    Size size;
    bool flipX = false;
    bool flipY = false;
    /// Tint (rgb) and opacity (a), 255 = untouched.
    Color4B color;
    BlendFunc blend = BlendFunc::normal();
    const TextRun* text = nullptr;                      // Text
    std::shared_ptr<const Composition> composition;     // Composed
    /// Drawing order: global z first, then the order of the list.
    float globalZ = 0.0f;
    uint32_t order = 0;
};

/// Reused every frame; clearing keeps its capacity so a steady frame allocates nothing.
struct DrawList {
    std::vector<DrawCommand> commands;
    /// Black over everything (the fade between scenes), 0..1.
    float fadeToBlack = 0.0f;
    /// Not drawn: what a scene about to show draws (a scene prepared ahead, or the one coming
    /// in while a fade still shows the old one) and the images scenes keep ready for later,
    /// so that a backend can get those pictures ready before they show.
    std::vector<DrawCommand> upcoming;
    void clear() {
        commands.clear();
        upcoming.clear();
        fadeToBlack = 0.0f;
    }
    /// Puts commands of a higher global z after the others, keeping list order within a z.
    void sortByGlobalZ();
};

}  // namespace engine
