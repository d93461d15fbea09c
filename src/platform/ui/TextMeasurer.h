#pragma once

#include <string_view>

namespace dr {
class Renderer;
}

namespace dr::ui {

/// Widths of text lines for layout. With a renderer they come from its fonts; without one
/// (headless runs that draw nothing) from a table of DejaVu Sans's typical advances, which
/// is close enough to place texts that nobody sees.
class TextMeasurer {
public:
    TextMeasurer() = default;
    explicit TextMeasurer(Renderer* renderer) : renderer_(renderer) {}

    /// Width of `text` at font size `size`, in the units of `size`.
    float Width(std::string_view text, float size, bool bold) const;
    const Renderer* renderer() const { return renderer_; }

    /// The table estimate alone.
    static float Estimate(std::string_view text, float size, bool bold);

private:
    Renderer* renderer_ = nullptr;
};

/// Height of one line of DejaVu Sans, as a multiple of the font size.
inline constexpr float kLineHeightPerSize = 1.17f;

}  // namespace dr::ui
