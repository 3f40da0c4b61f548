/*
 * Builds a sprite with up to three images and a swallowing touch listener bound to it. The
 * handlers update the pressed flag, let showState pick the image, and only then tell the callback,
 * which therefore sees the new state. A touch that begins outside the button, or while it is
 * disabled or hidden, is not claimed, so its later phases do not arrive.
 */
#include "engine/nodes/button.h"

#include "engine/input/touch.h"
#include "engine/stage/engine.h"

namespace engine {

std::shared_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled) {
    auto b = std::make_shared<Button>();
    b->setAnchorPoint({0.5f, 0.5f});
    b->m_normal = normal;
    b->m_pressedImage = pressed;
    b->m_disabledImage = disabled;
    b->initWithImage(normal);

    auto listener = std::make_shared<TouchListener>();
    listener->swallowTouches = true;
    // A raw pointer, because the button owns the listener through m_listener and a shared pointer
    // captured here would form a cycle.
    Button* self = b.get();
    listener->onTouchBegan = [self](Touch& t) {
        if (!self->m_enabled || !self->isVisibleInTree() || !self->hitTest(t.getLocation())) return false;
        self->m_pressed = true;
        self->showState();
        if (self->m_callback) self->m_callback(self, TouchEventType::Began);
        return true;
    };
    listener->onTouchMoved = [self](Touch& t) {
        const bool inside = self->hitTest(t.getLocation());
        // The image changes only when the finger crosses the edge, but the callback hears each
        // move.
        if (inside != self->m_pressed) {
            self->m_pressed = inside;
            self->showState();
        }
        if (self->m_callback) self->m_callback(self, TouchEventType::Moved);
    };
    listener->onTouchEnded = [self](Touch& t) {
        const bool inside = self->hitTest(t.getLocation());
        self->m_pressed = false;
        self->showState();
        // Letting go outside the button reports Canceled, not Ended.
        if (self->m_callback) self->m_callback(self, inside ? TouchEventType::Ended : TouchEventType::Canceled);
    };
    listener->onTouchCancelled = [self](Touch&) {
        self->m_pressed = false;
        self->showState();
        if (self->m_callback) self->m_callback(self, TouchEventType::Canceled);
    };
    b->m_listener = listener;
    Engine::current().events().addTouchListener(listener, self);
    return b;
}

Button::~Button() = default;

bool Button::hitTest(Vec2 world) const {
    // Testing in the node's own space lets the plain rectangle 0..width by 0..height serve
    // wherever the button is placed.
    const Vec2 local = convertToNodeSpace(world);
    const Size s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(local);
}

void Button::setEnabled(bool enabled) {
    m_enabled = enabled;
    showState();
}

void Button::loadTextureNormal(const std::string& image) {
    m_normal = image;
    showState();
}

void Button::showState() {
    // The size stays the normal image's; the pressed and disabled images only change the look.
    const Size size = getContentSize();
    // Disabled wins over pressed, and an empty image name falls back to the normal image.
    const std::string* image = &m_normal;
    if (!m_enabled && !m_disabledImage.empty()) image = &m_disabledImage;
    else if (m_pressed && !m_pressedImage.empty()) image = &m_pressedImage;
    if (getImageName() == *image) return;
    const bool isNormal = image == &m_normal;
    setTexture(*image);
    // Puts back the size read before setTexture; the normal image keeps the size that setTexture
    // leaves.
    if (!isNormal) setContentSize(size);
}

}  // namespace engine
