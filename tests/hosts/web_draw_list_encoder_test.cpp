// The browser host's draw-list encoding: the page's painter walks the numbers
// by the record layout alone, so a composition's record must say how many
// records below it belong to it (at every depth), and names and texts must
// keep their ids from frame to frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hosts/web/draw_list_encoder.h"

namespace {

using engine::DrawCommand;
namespace field = web::field;

// Builds an image command in which almost every field has its own value, so a record with two
// fields swapped cannot pass for the right one. The command keeps the pointer to the name, so the
// string must outlive every encode of the list.
DrawCommand image(const std::string* name) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Image;
    c.image = name;
    c.source = {1, 2, 30, 40};
    c.size = {60, 80};
    c.flipX = true;
    c.color = {10, 20, 30, 128};
    c.blend = engine::BlendFunc::additive();
    c.transform = {2, 0, 0, 3, 5, 7};
    return c;
}

// Wraps commands in an off-screen buffer of the given size but draws it at half that size. A 200 x
// 100 buffer is drawn at 100 x 50, which lets a test tell the record's Box (buffer) from its Size
// (drawn).
DrawCommand composed(std::vector<DrawCommand> inside, engine::Size buffer) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Composed;
    c.color = {255, 255, 255, 255};
    c.size = {buffer.width / 2, buffer.height / 2};
    c.composition = std::make_shared<engine::Composition>(engine::Composition{buffer, std::move(inside)});
    return c;
}

/// What the painter does: the top-level records, each skipping its composition's own.
std::vector<int> topLevelKinds(const std::vector<float>& b) {
    std::vector<int> kinds;
    size_t at = web::kHeaderSize;
    // The header's second number counts top-level commands only, so records inside a composition
    // must not use up a turn of this loop.
    for (int i = 0; i < static_cast<int>(b[1]); ++i) {
        const int kind = static_cast<int>(b[at + field::Kind]);
        kinds.push_back(kind);
        // Kind 3 is a composition. With Children at 4 the walk moves on five records: the
        // composition's own and the four below it.
        at += field::Count * (kind == 3 ? static_cast<size_t>(b[at + field::Children]) + 1 : 1);
    }
    EXPECT_EQ(at, b.size()) << "the walk ends where the buffer does";
    return kinds;
}

TEST(WebDrawListEncoder, NestedCompositionsCountEveryRecordBelowThem) {
    // The commands point at these strings, so they are declared before the list and live as long
    // as it does.
    const std::string skeleton = "p1_skeleton.png", mask = "p1_xray_trans.png";
    engine::DrawList list;
    list.fadeToBlack = 0.25f;
    list.commands.push_back(image(&skeleton));
    // Seven records come out of this list, but only three are top-level: an image, this
    // composition with four records below it, and another image.
    list.commands.push_back(composed({image(&mask), composed({image(&skeleton), image(&mask)}, {50, 60})}, {200, 100}));
    list.commands.push_back(image(&mask));

    web::DrawListEncoder encoder;
    encoder.encode(list);
    const std::vector<float>& b = encoder.buffer();
    EXPECT_FLOAT_EQ(b[0], 0.25f);
    EXPECT_EQ(topLevelKinds(b), (std::vector<int>{0, 3, 0}));

    const size_t outer = web::kHeaderSize + field::Count;
    EXPECT_EQ(b[outer + field::Children], 4) << "its image, the inner composition and the inner one's two images";
    EXPECT_EQ(b[outer + field::Box], 200);
    EXPECT_EQ(b[outer + field::Box + 1], 100);
    EXPECT_EQ(b[outer + field::Size], 100) << "drawn at the command's size, not the buffer's";
    // Records lie depth first: the outer composition, its mask image, then the inner composition
    // two records further on.
    const size_t inner = outer + 2 * field::Count;
    EXPECT_EQ(b[inner + field::Kind], 3);
    EXPECT_EQ(b[inner + field::Children], 2);

    const size_t first = web::kHeaderSize;
    const std::vector<float> record(b.begin() + static_cast<long>(first), b.begin() + static_cast<long>(first) + 21);
    // The order is kind, six transform numbers, source rectangle, size, flip, colour, the two
    // blend factors and the name. The name's id is taken from the record itself, so this
    // comparison accepts any id; the next check resolves it.
    EXPECT_EQ(record, (std::vector<float>{0, 2, 0, 0, 3, 5, 7, 1, 2, 30, 40, 60, 80, 1, 10, 20, 30, 128, 4, 1,
                                          record[field::Name]}));
    EXPECT_EQ(encoder.text(static_cast<int>(b[first + field::Name])), skeleton);
}

TEST(WebDrawListEncoder, TextsKeepTheirIdsAcrossFrames) {
    engine::TextRun run;
    run.text = "Level 1";
    run.fontFile = "ARCO for OSX.otf";
    run.fontSize = 40;
    run.outlineWidth = 3;
    run.outlineColor = {1, 2, 3, 4};
    run.align = engine::TextAlign::Right;
    run.valign = engine::TextVAlign::Bottom;
    run.box = {120, 50};
    DrawCommand label;
    label.kind = DrawCommand::Kind::Text;
    // The label holds a pointer to the run, so editing the run's text below changes what the next
    // encode sees without rebuilding the list.
    label.text = &run;
    label.color = {255, 255, 255, 255};
    engine::DrawList list;
    list.commands.push_back(label);

    web::DrawListEncoder encoder;
    encoder.encode(list);
    const size_t at = web::kHeaderSize;
    const float textId = encoder.buffer()[at + field::Name];
    EXPECT_EQ(encoder.text(static_cast<int>(textId)), "Level 1");
    EXPECT_EQ(encoder.text(static_cast<int>(encoder.buffer()[at + field::Font])), "ARCO for OSX.otf");
    // Both alignments share one number, horizontal plus three times vertical: right is 2 and
    // bottom is 2, giving 8.
    EXPECT_EQ(encoder.buffer()[at + field::Align], 2 + 3 * 2);
    EXPECT_EQ(encoder.buffer()[at + field::Box], 120);

    run.text = "Level 2";
    encoder.encode(list);
    // Another text was encoded in between, so the id must come from a table that outlasts the
    // frame, not from the previous frame alone.
    run.text = "Level 1";
    encoder.encode(list);
    EXPECT_EQ(encoder.buffer()[at + field::Name], textId) << "the page asks for each text once";
    EXPECT_EQ(encoder.text(0), "");
    EXPECT_EQ(encoder.text(999), "") << "an unknown id is the empty text";
}

}  // namespace
