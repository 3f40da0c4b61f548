#pragma once
// Sprite: a node that draws an image addressed by file name. Its content size
// is the image's size (or the texture rectangle's).
#include <memory>
#include <string>

#include "engine/nodes/node.h"

namespace engine {

class Sprite : public Node {
public:
    /// A sprite of the named image; a name the catalogue cannot find gives an
    /// error naming it and an empty sprite.
    static std::shared_ptr<Sprite> create(const std::string& image);
    /// A sprite showing an off-screen composition (for example a masked picture).
    static std::shared_ptr<Sprite> createWithComposition(std::shared_ptr<const Composition> composition);
    static std::shared_ptr<Sprite> create();
    const char* typeName() const override { return "Sprite"; }

    bool initWithImage(const std::string& image);
    /// Shows another image; the content size becomes that image's size.
    void setTexture(const std::string& image);
    /// Shows another image whose size is already known, without asking the catalogue
    /// (frame animations look their frames up once, not at every frame change).
    void setTextureWithSize(const std::string& image, Size size);
    const std::string& getImageName() const { return m_image; }
    /// Part of the image to show, in image pixels (origin top left); sets the content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_textureRect; }
    void setFlippedX(bool f) { m_flipX = f; }
    void setFlippedY(bool f) { m_flipY = f; }
    bool isFlippedX() const { return m_flipX; }
    bool isFlippedY() const { return m_flipY; }
    void setBlendFunc(BlendFunc b) { m_blend = b; }
    BlendFunc getBlendFunc() const { return m_blend; }
    const std::shared_ptr<const Composition>& getComposition() const { return m_composition; }
    /// Shows another composition (a renewed masked picture); the content size becomes its size.
    void setComposition(std::shared_ptr<const Composition> composition);

protected:
    void draw(DrawList& out, const Affine& world, uint8_t opacity) override;

private:
    std::string m_image;
    Rect m_textureRect;
    bool m_flipX = false;
    bool m_flipY = false;
    BlendFunc m_blend = BlendFunc::normal();
    std::shared_ptr<const Composition> m_composition;
};

}  // namespace engine
