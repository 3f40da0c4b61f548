/*
 * Draws either a named image or an off-screen composition; setting one clears the other. A new
 * picture also brings its texture rectangle and content size, so drawing only copies stored state
 * into one command. The size comes from the engine's assets, the composition or the caller.
 */
#include "engine/nodes/sprite.h"

#include "engine/stage/engine.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::create() {
    auto s = std::make_shared<Sprite>();
    s->setAnchorPoint({0.5f, 0.5f});
    return s;
}

std::shared_ptr<Sprite> Sprite::create(const std::string& image) {
    auto s = create();
    s->initWithImage(image);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithComposition(std::shared_ptr<const Composition> composition) {
    auto s = create();
    s->setComposition(std::move(composition));
    return s;
}

void Sprite::setComposition(std::shared_ptr<const Composition> composition) {
    m_image.clear();
    // A null composition leaves the sprite with nothing to draw but keeps the last rectangle and
    // content size.
    if (composition) {
        m_textureRect = {0, 0, composition->size.width, composition->size.height};
        setContentSize(composition->size);
    }
    m_composition = std::move(composition);
}

bool Sprite::initWithImage(const std::string& image) {
    m_image = image;
    m_composition.reset();
    const auto size = Engine::current().assets().imageSize(image);
    // An image without a known size keeps its name but gets a default Size, and the caller learns
    // of it through the false result.
    const Size s = size.value_or(Size{});
    m_textureRect = {0, 0, s.width, s.height};
    setContentSize(s);
    return size.has_value();
}

void Sprite::setTexture(const std::string& image) { initWithImage(image); }

void Sprite::setTextureWithSize(const std::string& image, Size size) {
    m_image = image;
    m_composition.reset();
    m_textureRect = {0, 0, size.width, size.height};
    setContentSize(size);
}

void Sprite::setTextureRect(const Rect& rect) {
    m_textureRect = rect;
    setContentSize(rect.size);
}

void Sprite::draw(DrawList& out, const Affine& world, uint8_t opacity) {
    if (opacity == 0 || (m_image.empty() && !m_composition)) return;
    DrawCommand cmd;
    cmd.kind = m_composition ? DrawCommand::Kind::Composed : DrawCommand::Kind::Image;
    cmd.transform = world;
    // Points at the sprite's own string, so the name must stay in place until the command has been
    // used.
    cmd.image = m_composition ? nullptr : &m_image;
    cmd.composition = m_composition;
    cmd.source = m_textureRect;
    cmd.size = getContentSize();
    cmd.flipX = m_flipX;
    cmd.flipY = m_flipY;
    const Color3B c = getColor();
    cmd.color = {c.r, c.g, c.b, opacity};
    cmd.blend = m_blend;
    out.commands.push_back(std::move(cmd));
}

}  // namespace engine
