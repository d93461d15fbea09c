#pragma once

#include <filesystem>
#include <string_view>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/render/Camera2D.h"
#include "platform/render/DrawList.h"
#include "platform/render/RgbaImage.h"

namespace dr {

/// Draws the frame's lists. One frame is BeginFrame, any number of DrawWorld / DrawScreen /
/// SetBlur calls in back-to-front order, then EndFrame. All calls on the thread that made it.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// Starts a frame filled with `clearColor`. Picks up a changed output size.
    virtual void BeginFrame(Color clearColor) = 0;
    /// Draws a list recorded in world units through `camera`.
    virtual void DrawWorld(const DrawList& list, const Camera2D& camera) = 0;
    /// Draws a list recorded in output pixels, origin top-left, y down.
    virtual void DrawScreen(const DrawList& list) = 0;
    /// Blurs everything drawn so far in this frame; what is drawn afterwards stays sharp on
    /// top. `level` is the screen-blur size: 0 leaves the picture as it is, and each unit
    /// widens the blur by a fixed share of the screen height (see kBlurSigmaPerLevel).
    virtual void SetBlur(float level) = 0;
    /// Finishes the frame and shows it (on a window: presents it).
    virtual void EndFrame() = 0;

    /// The picture as it stands (the finished frame after EndFrame), in output pixels.
    /// False if the pixels could not be read.
    virtual bool ReadPixels(RgbaImage& out) = 0;
    /// Writes ReadPixels as a PNG file. False if reading or writing failed.
    virtual bool Screenshot(const std::filesystem::path& path) = 0;

    /// Width of `text` drawn at font size `size`, in the same units as `size`.
    virtual float MeasureText(std::string_view text, float size, bool bold) = 0;
    /// Size of the picture in pixels (width, height).
    virtual Vec2 OutputSize() const = 0;

    /// Standard deviation of the blur per unit of level, as a share of the output height: at
    /// the fader's full level of 3 the blur spreads over about 2.5 % of the screen height,
    /// which leaves shapes and colours but no readable detail.
    static constexpr float kBlurSigmaPerLevel = 1.0f / 120.0f;
    /// Above this the picture is a wash of colour anyway; larger levels blur no further.
    static constexpr float kMaxBlurSigmaShare = 0.25f;
};

}  // namespace dr
