#pragma once
// RenderTexture: an off-screen buffer of a given size into which nodes are
// drawn with their own blend functions. The result is a Composition (a list of
// draw commands plus the buffer size) that a drawing backend turns into
// pixels, shown through Sprite::createWithComposition.
//
//   auto rt = RenderTexture::create(w, h);
//   rt->begin();
//   rt->draw(*mask);      // or mask->visit(rt->drawList(), Affine::identity(), 255)
//   rt->draw(*content);
//   rt->end();
//   auto sprite = Sprite::createWithComposition(rt->getComposition());
//   sprite->setFlippedY(true);
//
// As a GPU render target is, the picture is stored upside down (the first row
// is the bottom one); a sprite showing it is flipped vertically to look right,
// as the x-ray view of patient 1 does.
//
// The buffer starts fully transparent. A composition owns copies of the image
// names and texts it refers to, so the nodes drawn into it may go away.
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

class Node;

class RenderTexture {
public:
    /// A buffer of width x height pixels (sizes below 1 become 1).
    static std::shared_ptr<RenderTexture> create(int width, int height);
    RenderTexture(int width, int height);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    Size getSize() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }

    /// Starts drawing; what was drawn before (since the last clear) stays underneath.
    void begin();
    /// Starts drawing over a buffer filled with one colour (premultiplied when the backend draws).
    void beginWithClear(Color4B color);
    /// Draws the node and its children, placed by the node's own transform in buffer pixels
    /// (origin bottom left), as if the buffer were the node's parent.
    void draw(Node& node);
    /// The list nodes are visited into between begin() and end().
    DrawList& drawList() { return m_list; }
    /// Finishes drawing; getComposition() then shows everything drawn so far.
    void end();
    /// Empties the buffer (fully transparent).
    void clear();
    bool isDrawing() const { return m_drawing; }

    /// What has been drawn up to the last end(), upside down (see above). Never null.
    std::shared_ptr<const Composition> getComposition() const { return m_result; }

private:
    int m_width;
    int m_height;
    bool m_drawing = false;
    DrawList m_list;  // commands of the current begin/end, upright
    std::vector<DrawCommand> m_kept;  // commands of earlier begin/end pairs, upright, owning their names
    std::vector<std::shared_ptr<const std::string>> m_names;
    std::vector<std::shared_ptr<const TextRun>> m_texts;
    std::shared_ptr<const Composition> m_result;
};

// --- CPU reference ----------------------------------------------------------------
// A slow, exact-enough picture of what a backend should make of a composition:
// nearest-neighbour sampling, premultiplied colour, the blend factors of
// BlendFunc. Meant for tests and for checking a backend against; it draws
// Image, FillRect and Composed commands (not Text).

/// Premultiplied RGBA, each 0..1.
struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Pixel&) const = default;
};

/// Pixels row by row, first row at the top.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
    PixelImage() = default;
    PixelImage(int w, int h, Pixel fill = {}) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    Pixel& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Pixel& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

/// src * srcFactor + dst * dstFactor, clamped to 0..1.
Pixel blendPixel(const Pixel& src, const Pixel& dst, BlendFunc blend);

/// The pixels of an image by name, or null when there is none.
using ImageLookup = std::function<const PixelImage*(const std::string& name)>;

/// Draws the commands into the image (first row at the top), as seen upright.
void drawReference(PixelImage& target, const std::vector<DrawCommand>& commands, const ImageLookup& images);
/// The pixels of a composition as stored (upside down for a render texture's result).
PixelImage renderReference(const Composition& composition, const ImageLookup& images);

}  // namespace engine
