/*
 * Measures a line with the renderer's fonts when there is a renderer, else by adding up an
 * approximate advance for each character.
 */
#include "platform/ui/TextMeasurer.h"

#include "platform/render/Renderer.h"

namespace dr::ui {

float TextMeasurer::Width(std::string_view text, float size, bool bold) const {
    if (renderer_) return renderer_->MeasureText(text, size, bold);
    return Estimate(text, size, bold);
}

float TextMeasurer::Estimate(std::string_view text, float size, bool bold) {
    // Advances of DejaVu Sans in ems, by kind of character.
    float ems = 0;
    // Each character counts by its first byte, so a two-byte "é" adds 0.62 once. "Hi 5" gives 0.70
    // + 0.60 + 0.318 + 0.636 = 2.254 ems: 22.54 at size 10, about 24.79 in bold.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) continue;   // continuation byte of a wider character
        if (c == ' ') ems += 0.318f;
        else if (c >= '0' && c <= '9') ems += 0.636f;
        else if (c >= 'A' && c <= 'Z') ems += 0.70f;
        else if (c >= 'a' && c <= 'z') ems += 0.60f;
        else if (c == '.' || c == ',' || c == ':' || c == ';' || c == '!' || c == '\'' || c == '|') ems += 0.34f;
        else ems += 0.62f;
    }
    return ems * size * (bold ? 1.1f : 1.0f);
}

}  // namespace dr::ui
