#pragma once
// Label: text drawn with a font file; its content size is the measured text.
#include <string>

#include "engine/nodes/node.h"

namespace engine {

class Label : public Node {
public:
    static std::shared_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                                Size dimensions = {}, TextAlign align = TextAlign::Left,
                                                TextVAlign valign = TextVAlign::Top);
    const char* typeName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return m_run.text; }
    void setTextColor(Color4B c);
    Color3B getTextColor() const { return m_run.color; }
    void enableOutline(Color4B color, int width);
    void setAlignment(TextAlign h, TextVAlign v);
    const TextRun& getTextRun() const { return m_run; }

protected:
    void draw(DrawList& out, const Affine& world, uint8_t opacity) override;

private:
    void remeasure();
    TextRun m_run;
    Size m_dimensions;  // fixed box, or zero to fit the text
};

}  // namespace engine
