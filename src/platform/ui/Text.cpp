/*
 * Splits a string into runs of one weight on one line, measures them and records them for drawing.
 * Each step builds on a cached one: Runs parses again when the string or the rich text flag
 * changed and marks the widths stale, Refresh then measures again, also when the renderer or the
 * weight changed, and PreferredWidth and Record scale the widths by the font size. The runs hold
 * offsets into parsedText_, so the two have to change together.
 */
#include "platform/ui/Text.h"

#include <algorithm>

namespace dr::ui {

namespace {
/// The length of the tag at `at` if it is one the text reads, else 0; `boldChange` is +1 for
/// an opening bold tag, -1 for a closing one, 0 for an italic tag (shown upright: the game
/// has no italic face).
std::size_t TagAt(std::string_view text, std::size_t at, int& boldChange) {
    static constexpr struct {
        std::string_view tag;
        int bold;
    } kTags[] = {{"<b>", 1}, {"</b>", -1}, {"<B>", 1}, {"</B>", -1}, {"<i>", 0}, {"</i>", 0}, {"<I>", 0}, {"</I>", 0}};
    const std::string_view rest = text.substr(at);
    // Only these exact spellings match; "<b >" gives 0 and stays in the text as ordinary
    // characters.
    for (const auto& t : kTags) {
        if (rest.starts_with(t.tag)) {
            boldChange = t.bold;
            return t.tag.size();
        }
    }
    return 0;
}
}  // namespace

std::uint32_t ParseRichText(std::string_view text, bool richText, std::vector<TextRun>& out) {
    out.clear();
    std::uint32_t line = 0;
    int boldDepth = 0;
    std::size_t runStart = 0;
    // Reads the current depth and line, so it has to be called before either changes. An empty
    // stretch adds nothing: a blank line has no run and only shows in the line numbers.
    auto closeRun = [&](std::size_t end) {
        if (end > runStart)
            out.push_back({static_cast<std::uint32_t>(runStart), static_cast<std::uint32_t>(end - runStart), boldDepth > 0,
                           line});
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            closeRun(i);
            ++line;
            runStart = ++i;
            continue;
        }
        if (c == '<' && richText) {
            int boldChange = 0;
            if (const std::size_t tagLength = TagAt(text, i, boldChange)) {
                closeRun(i);
                boldDepth = std::max(0, boldDepth + boldChange);   // a stray "</b>" is dropped
                i += tagLength;
                runStart = i;
                continue;
            }
        }
        ++i;
    }
    closeRun(text.size());
    return line + 1;
}

const std::vector<TextRun>& Text::Runs() {
    if (!parsed_ || parsedRichText_ != richText || parsedText_ != text) {
        parsedText_ = text;
        parsedRichText_ = richText;
        // Parses the stored copy, so the offsets still fit parsedText_ if the public `text` is
        // edited before the next call.
        lineCount_ = ParseRichText(parsedText_, richText, runs_);
        parsed_ = true;
        measured_ = false;
    }
    return runs_;
}

std::string Text::PlainText() {
    std::string plain;
    std::uint32_t line = 0;
    for (const TextRun& run : Runs()) {
        // Blank lines have no run, so their breaks are rebuilt from the gap in line numbers; the
        // loop after the runs adds the breaks of blank lines at the end.
        while (line < run.line) {
            plain.push_back('\n');
            ++line;
        }
        plain.append(parsedText_, run.offset, run.length);
    }
    while (line + 1 < lineCount_) {
        plain.push_back('\n');
        ++line;
    }
    return plain;
}

void Text::Refresh(const TextMeasurer& measure) {
    Runs();
    // The font size is not part of this test because the widths are kept at size 1. `measured_` is
    // needed besides the pointer, since the renderer is also null when the widths are estimates.
    if (measured_ && measuredWith_ == measure.renderer() && measuredBold_ == bold) return;
    unitWidths_.resize(runs_.size());
    lineUnitWidths_.assign(lineCount_, 0.0f);
    const std::string_view all = parsedText_;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        const TextRun& run = runs_[r];
        unitWidths_[r] = measure.Width(all.substr(run.offset, run.length), 1.0f, bold || run.bold);
        lineUnitWidths_[run.line] += unitWidths_[r];
    }
    measuredWith_ = measure.renderer();
    measuredBold_ = bold;
    measured_ = true;
}

float Text::PreferredWidth(const TextMeasurer& measure) {
    Refresh(measure);
    float widest = 0;
    for (float w : lineUnitWidths_) widest = std::max(widest, w);
    return widest * fontSize;
}

void Text::Record(UiDrawContext& context, const UiRect& rect, Color finalColor) {
    // Written as a negation so that a NaN size is turned away too.
    if (text.empty() || !(fontSize > 0)) return;
    Refresh(context.measure);
    if (runs_.empty()) return;

    const float lineHeight = fontSize * kLineHeightPerSize * lineSpacing;
    const float total = lineHeight * static_cast<float>(lineCount_);
    // TextAnchor lists its values row by row, three to a row, and this relies on that order:
    // MiddleRight is 5, so row 1 and column 2.
    const int row = static_cast<int>(alignment) / 3;      // 0 upper, 1 middle, 2 lower
    const int column = static_cast<int>(alignment) % 3;   // 0 left, 1 centre, 2 right
    // This is the middle of the first line, with y up. At size 32 and spacing 1 a line is 37.44
    // high; two lines in the middle row then sit 18.72 above and 18.72 below the centre.
    float firstLineY = 0;
    switch (row) {
        case 0: firstLineY = rect.max().y - 0.5f * lineHeight; break;
        case 1: firstLineY = rect.center().y + 0.5f * total - 0.5f * lineHeight; break;
        default: firstLineY = rect.min.y + total - 0.5f * lineHeight; break;
    }

    const std::string_view all = parsedText_;
    // Starts at a number no run has, so the first run also sets x; later runs of the same line
    // continue where the last one ended.
    std::uint32_t currentLine = ~0u;
    float x = 0;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        const TextRun& run = runs_[r];
        if (run.line != currentLine) {
            currentLine = run.line;
            const float width = lineUnitWidths_[run.line] * fontSize;
            x = column == 0 ? rect.min.x : column == 1 ? rect.center().x - 0.5f * width : rect.max().x - width;
        }
        const float y = firstLineY - lineHeight * static_cast<float>(run.line);
        context.list.Text(all.substr(run.offset, run.length), {x, y}, fontSize, finalColor, TextAlign::Left,
                          bold || run.bold);
        x += unitWidths_[r] * fontSize;
    }
}

}  // namespace dr::ui
