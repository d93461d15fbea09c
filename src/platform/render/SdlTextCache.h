#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Texture;

namespace dr {

/// Lines of text rendered once with SDL_ttf into white textures and kept while they are drawn,
/// so an unchanged text is not rendered again every frame; the colour is applied when drawing.
/// The fonts are read into memory once, so no font file stays open.
class SdlTextCache {
public:
    struct Line {
        SDL_Texture* texture = nullptr;
        /// Texture size in pixels.
        int width = 0;
        int height = 0;
        /// The font size the glyphs were rendered at; the caller scales the texture by
        /// (wanted size / pixelSize).
        int pixelSize = 0;
    };

    explicit SdlTextCache(SDL_Renderer* renderer);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    /// False if SDL_ttf or the fonts could not be loaded; text is then left out.
    bool Ready() const;

    /// The texture of `text` (NUL-terminated UTF-8 of `length` bytes) for a font size of
    /// `pixelSize` pixels; null if it cannot be rendered (empty text, no font).
    const Line* Get(const char* text, std::size_t length, float pixelSize, bool bold);

    /// Width of `text` at font size `size`, in the units of `size`.
    float Measure(std::string_view text, float size, bool bold);

    /// Ages the entries; drops those not drawn for a while.
    void EndFrame();
    /// Drops every texture (after the renderer lost its device).
    void DropTextures();

    /// The font size actually rendered for a wanted size: whole pixels, coarser steps for
    /// large text, within the range the cache renders.
    static int RenderedPixelSize(float pixelSize);

    /// Entries held (for tests).
    std::size_t Size() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace dr
