#pragma once
// Button: an image that reports touch events to a callback. It swallows the
// touches it takes and reacts only while it and its ancestors are visible.
#include <functional>
#include <memory>
#include <string>

#include "engine/nodes/sprite.h"

namespace engine {

class TouchListener;

class Button : public Sprite {
public:
    enum class TouchEventType { Began, Moved, Ended, Canceled };
    using Callback = std::function<void(Button*, TouchEventType)>;

    static std::shared_ptr<Button> create(const std::string& normal, const std::string& pressed = "",
                                          const std::string& disabled = "");
    ~Button() override;
    const char* typeName() const override { return "Button"; }

    void addTouchEventListener(Callback cb) { m_callback = std::move(cb); }
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    bool isHighlighted() const { return m_pressed; }
    /// Changes the normal image (and so the size).
    void loadTextureNormal(const std::string& image);
    const std::string& getNormalImage() const { return m_normal; }

private:
    bool hitTest(Vec2 world) const;
    void showState();
    std::string m_normal, m_pressedImage, m_disabledImage;
    bool m_enabled = true;
    bool m_pressed = false;
    Callback m_callback;
    std::shared_ptr<TouchListener> m_listener;
};

}  // namespace engine
