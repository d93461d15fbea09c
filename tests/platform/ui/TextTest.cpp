/*
 * Checks rich text in two stages: ParseRichText cuts a string into plain and bold runs with line
 * numbers, and a frame then records those runs as positioned texts in a draw list. The parser
 * tests need no engine and compare runs as Span values. The layout tests use one canvas at 0.8 px
 * per unit and work out the expected positions from TextMeasurer::Estimate, so they depend on no
 * particular glyph widths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Text.h"

namespace dr::test {
namespace {

// Holds a copy of a run's text in place of its offsets, so that expectations can be written as
// literals. The stream operator lets a failed comparison print the runs readably.
struct Span {
    std::string text;
    bool bold;
    std::uint32_t line;
    friend bool operator==(const Span&, const Span&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Span& s) {
        return os << "{\"" << s.text << "\", " << (s.bold ? "bold" : "plain") << ", line " << s.line << "}";
    }
};

std::vector<Span> Spans(std::string_view text, bool richText = true) {
    std::vector<ui::TextRun> runs;
    ui::ParseRichText(text, richText, runs);
    std::vector<Span> out;
    // Offsets count in the source with its tags: in "watch a <b>short</b> video ?" the bold run
    // starts at 11, after eight characters and the three of the tag.
    for (const ui::TextRun& r : runs) out.push_back({std::string(text.substr(r.offset, r.length)), r.bold, r.line});
    return out;
}

TEST(RichTextTest, BoldTagsBecomeBoldRunsAndNeverShow) {
    struct Case {
        const char* name;
        const char* text;
        bool richText;
        std::vector<Span> spans;
    };
    // Bold nests by depth: in the nested case "c" is still bold after the first closing tag, and
    // only "d" is plain. A tag that is read ends the run even if the weight stays the same, which
    // is why "stray" and " tag" come apart. Empty runs are left out, and a line break belongs to
    // no run but raises the line number.
    const Case cases[] = {
        {"plain", "Loading...", true, {{"Loading...", false, 0}}},
        {"a shop's price question", "Are you sure ? <b>You will pay $ 40000</b>", true,
         {{"Are you sure ? ", false, 0}, {"You will pay $ 40000", true, 0}}},
        {"bold in the middle", "watch a <b>short</b> video ?", true,
         {{"watch a ", false, 0}, {"short", true, 0}, {" video ?", false, 0}}},
        {"unclosed bold runs to the end", "<b>unclosed", true, {{"unclosed", true, 0}}},
        {"a stray closing tag is dropped", "stray</b> tag", true, {{"stray", false, 0}, {" tag", false, 0}}},
        {"nested bold", "<b>a<b>b</b>c</b>d", true,
         {{"a", true, 0}, {"b", true, 0}, {"c", true, 0}, {"d", false, 0}}},
        {"italic tags are read and shown upright", "<i>fast</i>", true, {{"fast", false, 0}}},
        {"lines", "Wins\n<b>12</b>", true, {{"Wins", false, 0}, {"12", true, 1}}},
        {"empty bold", "<b></b>", true, {}},
        {"unknown tags are text", "1 < 2 <bold>", true, {{"1 < 2 <bold>", false, 0}}},
        {"rich text off", "<b>x</b>", false, {{"<b>x</b>", false, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Spans(c.text, c.richText), c.spans) << c.name;
}

TEST(RichTextTest, LineCountIncludesEmptyLines) {
    std::vector<ui::TextRun> runs;
    EXPECT_EQ(ui::ParseRichText("", true, runs), 1u);
    EXPECT_EQ(ui::ParseRichText("a\n\nb\n", true, runs), 4u);
}

TEST_F(UiFixture, ATextIsRecordedInItsWeightsWithoutItsTags) {
    // Puts the text into the list over the blur, which is the one read below.
    canvas->blurredWithScene = false;
    ui::Text& t = ui::CreateText(root(), "Question", "Are you sure ? <b>You will pay $ 40000</b>", 40);
    ui::RectOf(t.object()).SetStretch();
    EXPECT_EQ(t.PlainText(), "Are you sure ? You will pay $ 40000");
    Frame();

    const DrawList& list = renderSystem.overBlurList();
    std::vector<std::pair<std::string, bool>> recorded;
    for (const DrawText& d : list.Texts()) recorded.emplace_back(std::string(list.TextOf(d)), d.bold);
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0], (std::pair<std::string, bool>{"Are you sure ? ", false}));
    EXPECT_EQ(recorded[1], (std::pair<std::string, bool>{"You will pay $ 40000", true}));
    // 40 canvas units at 0.8 px per unit; the bold part follows the plain one on the same line.
    EXPECT_FLOAT_EQ(list.Texts()[0].size, 32.0f);
    EXPECT_EQ(list.Texts()[0].position.y, list.Texts()[1].position.y);
    EXPECT_GT(list.Texts()[1].position.x, list.Texts()[0].position.x);
    // Centred on the screen: the line's middle is the screen's middle.
    const float plainWidth = ui::TextMeasurer::Estimate("Are you sure ? ", 32, false);
    const float boldWidth = ui::TextMeasurer::Estimate("You will pay $ 40000", 32, true);
    // A recorded x is the left end of its run, and y is the middle of the line. The two widths are
    // estimated in their own weights and centred as one line, so the plain part starts half their
    // sum to the left of 640.
    EXPECT_NEAR(list.Texts()[0].position.x, 640 - 0.5f * (plainWidth + boldWidth), 0.01f);
    EXPECT_NEAR(list.Texts()[0].position.y, 288, 0.01f);
}

TEST_F(UiFixture, TextAlignmentPlacesLinesInTheRectangle) {
    canvas->blurredWithScene = false;
    ui::Text& t = ui::CreateText(root(), "Stats", "A\nB", 50);
    ui::RectOf(t.object()).SetFixed({0, 0}, {500, 400}, {100, 100}, Vec2{0, 0});   // canvas (100,100)-(600,500)
    struct Case {
        ui::TextAnchor anchor;
        float firstX;        // screen pixels
        float firstY;
    };
    // Line height: 50 × 1.17 = 58.5 units = 46.8 px; the rectangle spans x 80..480, y 176..496 px.
    const float widthA = ui::TextMeasurer::Estimate("A", 40, false);
    const Case cases[] = {
        {ui::TextAnchor::UpperLeft, 80, 176 + 23.4f},
        {ui::TextAnchor::MiddleCenter, 280 - 0.5f * widthA, 336 - 23.4f},
        {ui::TextAnchor::LowerRight, 480 - widthA, 496 - 46.8f - 23.4f},
    };
    for (const Case& c : cases) {
        t.alignment = c.anchor;
        Frame();
        const DrawList& list = renderSystem.overBlurList();
        // Still two after the second and third frame: the list is filled afresh for a frame, not
        // added to.
        ASSERT_EQ(list.Texts().size(), 2u);
        EXPECT_NEAR(list.Texts()[0].position.x, c.firstX, 0.01f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(list.Texts()[0].position.y, c.firstY, 0.01f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(list.Texts()[1].position.y - list.Texts()[0].position.y, 46.8f, 0.01f);
    }
}

}  // namespace
}  // namespace dr::test
