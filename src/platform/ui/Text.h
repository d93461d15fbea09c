#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/ui/Graphic.h"

namespace dr::ui {

/// Where a text sits in its rectangle.
enum class TextAnchor : std::uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

/// One stretch of a text drawn in one weight on one line.
struct TextRun {
    /// Where its characters are in the text itself (a run never spans a tag).
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    bool bold = false;
    /// 0 for the first line; "\n" starts the next.
    std::uint32_t line = 0;
};

/// Splits `text` into runs: "<b>" starts bold and "</b>" ends it (nested pairs count), "\n"
/// starts a new line. The tags never become runs, even unmatched ones; with `richText` off
/// every character is plain text. `out` is emptied first and reused. Returns the number of
/// lines (at least 1).
std::uint32_t ParseRichText(std::string_view text, bool richText, std::vector<TextRun>& out);

/// A line (or lines) of interface text in DejaVu Sans. "<b>...</b>" spans are drawn bold and
/// the tags never show.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }   // labels let presses through to what they sit on

    std::string text;
    /// Font size (the em height), canvas units.
    float fontSize = 32;
    /// The whole text in the bold weight.
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Read "<b>" and "</b>" as weight changes.
    bool richText = true;
    /// Distance between lines as a multiple of the normal line height.
    float lineSpacing = 1;

    /// The runs of the current text (parsed again only when the text changed).
    const std::vector<TextRun>& Runs();
    /// The text without its tags.
    std::string PlainText();
    /// Width of the widest line, canvas units.
    float PreferredWidth(const TextMeasurer& measure);

    void Record(UiDrawContext& context, const UiRect& rect, Color finalColor) override;

private:
    void Refresh(const TextMeasurer& measure);

    std::string parsedText_;            // the text the runs were made from
    bool parsedRichText_ = true;
    bool parsed_ = false;
    std::vector<TextRun> runs_;
    std::uint32_t lineCount_ = 1;
    // Widths at font size 1 (text widths scale with the size), measured by `measuredWith_`.
    std::vector<float> unitWidths_;
    std::vector<float> lineUnitWidths_;
    const Renderer* measuredWith_ = nullptr;
    bool measuredBold_ = false;
    bool measured_ = false;
};

}  // namespace dr::ui
