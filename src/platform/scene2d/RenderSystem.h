#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Color.h"
#include "platform/EngineSystem.h"
#include "platform/render/Camera2D.h"
#include "platform/render/DrawList.h"
#include "platform/render/RgbaImage.h"

namespace dr {

class Engine;
class Renderer;
class SdlRenderer;
class SpriteRenderer;
class ParticleEmitter;
namespace ui {
class Canvas;
}

/// Draws the frame: the world's sprites and particles through the main camera in sorting
/// order, the world-space canvases, the screen canvases that blur with the scene, then the
/// camera's screen blur, then the sharp canvases on top (the fader's text), then presents.
///
/// With a renderer (a window) every frame is drawn. Without one (headless) the frame is only
/// recorded, which is cheap, and drawn offscreen only when a screenshot is asked for, so tests
/// and the simulator stay fast.
class RenderSystem final : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// The drawing system of `engine`, or null.
    static RenderSystem* Of(const Engine& engine);

    /// The window's renderer: every frame is drawn and shown (null: headless). It must outlive
    /// this system or be taken away first. Its output size becomes the Screen size.
    void SetRenderer(Renderer* renderer);
    Renderer* renderer() const { return renderer_; }

    /// Off: nothing is recorded at all (a simulator that nobody watches). Animations and
    /// particles still run: they are behaviours.
    bool recording = true;

    void Draw(Engine& engine) override;

    /// Writes the next drawn frame as a PNG once it is drawn; `done` hears whether it worked.
    void RequestScreenshot(std::filesystem::path path, std::function<void(bool)> done = {});
    /// Draws the scene as it stands now and writes it as a PNG; false if drawing or writing failed.
    bool ScreenshotNow(const std::filesystem::path& path);
    /// Draws the scene as it stands now and reads its pixels; false if that failed.
    bool RenderNow(RgbaImage& out);

    // What the latest frame recorded (tests, tools) ------------------------------------------
    /// World units, through `lastCamera()`.
    const DrawList& worldList() const { return world_; }
    /// Screen pixels: the canvases drawn before the blur, and after it.
    const DrawList& underBlurList() const { return underBlur_; }
    const DrawList& overBlurList() const { return overBlur_; }
    bool hadCamera() const { return hasCamera_; }
    const Camera2D& lastCamera() const { return camera_; }
    Color lastClearColor() const { return clearColor_; }
    float lastBlurLevel() const { return blurLevel_; }
    int spritesDrawn() const { return spritesDrawn_; }
    int spritesCulled() const { return spritesCulled_; }
    /// Frames actually drawn by a renderer so far.
    std::uint64_t framesRendered() const { return framesRendered_; }

private:
    struct WorldItem {
        int order;
        float depth;
        std::uint64_t serial;
        SpriteRenderer* sprite;
        ParticleEmitter* emitter;
    };
    void Record(Renderer* measuringWith);
    bool Render(Renderer& renderer);
    /// The renderer for a frame drawn now: the window's, or the offscreen one made for
    /// screenshots (null if it cannot be made).
    Renderer* RendererForCapture();

    Engine& engine_;
    Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> offscreen_;
    DrawList world_;
    DrawList underBlur_;
    DrawList overBlur_;
    std::vector<WorldItem> items_;
    std::vector<ui::Canvas*> canvases_;
    Camera2D camera_;
    bool hasCamera_ = false;
    Color clearColor_ = Color::Black();
    float blurLevel_ = 0;
    int spritesDrawn_ = 0;
    int spritesCulled_ = 0;
    std::uint64_t framesRendered_ = 0;
    struct Screenshot {
        std::filesystem::path path;
        std::function<void(bool)> done;
    };
    std::vector<Screenshot> screenshots_;
};

}  // namespace dr
