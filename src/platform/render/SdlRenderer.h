#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Renderer.h"

struct SDL_Window;

namespace dr {

/// How a window's renderer is made.
struct SdlRendererOptions {
    /// Wait for the display's refresh when presenting.
    bool vsync = true;
    /// Use SDL's software renderer even if the graphics card could draw.
    bool software = false;
    /// Draw the frame at this many times the output size in each direction and average it
    /// down when presenting, which smooths the edges of slanted shapes. 1 or 2; only used
    /// when the renderer draws on the graphics card.
    int supersampling = 2;
};

/// The renderer on SDL_Renderer: triangles through SDL_RenderGeometry, text through SDL_ttf.
///
/// Two targets: a window (the frame is drawn into a target texture, blurred on the graphics
/// card by halving and doubling passes with linear filtering, then copied to the window), or
/// an offscreen picture in memory for headless runs and tests (SDL's software renderer on a
/// surface, blurred on the CPU). The offscreen one needs no display and no SDL_Init.
class SdlRenderer final : public Renderer {
public:
    /// A picture of `width` × `height` pixels in memory. Null (and `whyNot` filled) on failure.
    static std::unique_ptr<SdlRenderer> CreateOffscreen(int width, int height, std::string* whyNot = nullptr);
    /// A renderer for `window` (which must outlive it). Null (and `whyNot` filled) on failure.
    static std::unique_ptr<SdlRenderer> CreateForWindow(SDL_Window* window, const SdlRendererOptions& options,
                                                        std::string* whyNot = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void BeginFrame(Color clearColor) override;
    void DrawWorld(const DrawList& list, const Camera2D& camera) override;
    void DrawScreen(const DrawList& list) override;
    void SetBlur(float level) override;
    void EndFrame() override;
    bool ReadPixels(RgbaImage& out) override;
    bool Screenshot(const std::filesystem::path& path) override;
    float MeasureText(std::string_view text, float size, bool bold) override;
    Vec2 OutputSize() const override;

    /// SDL's name of the drawing backend ("software", "opengl", ...).
    std::string_view BackendName() const;
    /// True if the frame is drawn into a target texture and blurred on the graphics card.
    bool BlursOnGraphicsCard() const;
    /// Drawing pixels per output pixel along each axis (the supersampling in use).
    int Supersampling() const;
    /// Textures were lost with the graphics device: forget them; they are made again as needed.
    void OnDeviceReset();
    /// Texts held in the text cache (for tests).
    std::size_t CachedTextCount() const;

private:
    struct Impl;
    explicit SdlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace dr
