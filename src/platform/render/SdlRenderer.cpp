/*
 * Turns recorded draw lists into pixels through SDL, either in a window or in an offscreen
 * surface, and can blur the picture part-way through a frame. BeginFrame settles sizes and
 * targets, the draw calls map list vertices and text into frame pixels, and EndFrame copies the
 * frame texture, if there is one, to the output and presents it. Whether `frame` is null decides
 * the path: with it, drawing goes to a texture that may be supersampled and blur runs as render
 * passes; without it, drawing goes straight to the output and blur runs on the CPU. Draw and blur
 * calls outside BeginFrame and EndFrame are ignored. Text textures and blur targets outlive a
 * frame and are dropped on a device reset.
 */
#include "platform/render/SdlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include <SDL.h>

#include "platform/Log.h"
#include "platform/render/BoxBlur.h"
#include "platform/render/PngWriter.h"
#include "platform/render/SdlTextCache.h"

namespace dr {
namespace {

/// Blur standard deviation (frame pixels) that one step of the halving chain adds per unit of
/// downscale: the chain that shrinks the picture F times blurs it by about this × F.
/// Measured on the edge spread of the chain against the CPU blur of the same sigma.
constexpr float kChainSigmaPerDownscale = 1.1f;
// Limits the halvings only; the size and level arrays in BlurOnCard have one more slot for the
// final fractional step.
constexpr int kMaxChainLevels = 12;
/// Blur targets not used for this many frames are given back.
constexpr std::uint64_t kTargetFramesKept = 120;
// A soft limit: AcquireTarget evicts only idle targets, so the pool may grow past it while all of
// them are in use.
constexpr std::size_t kMaxPooledTargets = 16;
constexpr int kMaxOffscreenSide = 16384;
constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_ARGB8888;

// Rounds to the nearest step and clamps before the cast, since converting an out-of-range float to
// Uint8 is undefined: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Call this directly after the SDL call that failed, because a later SDL call may replace the
// error text. A null `whyNot` means the caller does not want the reason.
void SetWhyNot(std::string* whyNot, const char* what) {
    if (whyNot) *whyNot = std::string(what) + ": " + SDL_GetError();
}

// A render target owned by the pool. `inUse` is set only while one blur runs; `lastUse` holds the
// frame number that eviction and sweeping compare.
struct PooledTarget {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t lastUse = 0;
    bool inUse = false;
};

/// Where a list's units land in the frame: frame = (x·sx + ox, y·sy + oy).
struct Placement {
    float sx = 1, sy = 1, ox = 0, oy = 0;
};

}  // namespace

struct SdlRenderer::Impl {
    SDL_Renderer* renderer = nullptr;
    /// The offscreen picture (null for a window).
    SDL_Surface* surface = nullptr;
    // Belongs to the caller; the destructor does not destroy it.
    SDL_Window* window = nullptr;
    std::string backendName;
    /// Draw the frame into `frame` (a target texture) rather than straight to the output.
    bool useFrameTexture = false;
    // The factor asked for. `supersampling` is the one in effect, which can be lower if a texture
    // of the wanted size cannot be made.
    int wantedSupersampling = 1;
    int supersampling = 1;
    SDL_Texture* frame = nullptr;
    // Output is what the caller sees and reads back; frame is what is drawn into. Each frame side
    // is the output side times `supersampling`.
    int outputWidth = 0, outputHeight = 0;
    int frameWidth = 0, frameHeight = 0;
    bool inFrame = false;
    // Counts finished frames and serves as the clock for the ages of pooled targets.
    std::uint64_t frameCount = 0;

    std::unique_ptr<SdlTextCache> text;
    std::vector<SDL_Vertex> vertices;
    std::vector<PooledTarget> pool;
    BlurScratch blurScratch;
    // Shared by BlurOnCpu and Read. Both fill it before reading it, so nothing in it has to
    // survive between calls.
    std::vector<std::uint8_t> pixelScratch;
    // Carries the CPU-blurred picture back to a window that has no frame texture; made on first
    // need.
    SDL_Texture* upload = nullptr;
    int uploadWidth = 0, uploadHeight = 0;
    bool loggedBlurFailure = false;

    // The order matters: destroying an SDL renderer also frees its textures, so the text cache and
    // the targets must go first, while their handles are still valid. The surface goes last
    // because the software renderer draws into it.
    ~Impl() {
        text.reset();
        DropTargets();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    // Nulling the pointers is what makes EnsureFrameTexture and BlurOnCpu create new textures on
    // their next run. The stored sizes are left as they were.
    void DropTargets() {
        for (PooledTarget& t : pool) SDL_DestroyTexture(t.texture);
        pool.clear();
        if (frame) SDL_DestroyTexture(frame);
        frame = nullptr;
        if (upload) SDL_DestroyTexture(upload);
        upload = nullptr;
    }

    // ---- Frame target ---------------------------------------------------------------------

    void UpdateOutputSize() {
        // The offscreen picture keeps the size it was created with.
        if (surface) return;
        int w = 0, h = 0;
        // If the query fails or reports an empty area, the last good size stays, so later
        // divisions and texture sizes never see a zero from here.
        if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
            outputWidth = w;
            outputHeight = h;
        }
    }

    // Brings the frame size in line with the output size, so UpdateOutputSize has to run first.
    // Without a frame texture the two sizes are simply equal.
    void EnsureFrameTexture() {
        if (!useFrameTexture) {
            frameWidth = outputWidth;
            frameHeight = outputHeight;
            return;
        }
        const int wantW = outputWidth * wantedSupersampling, wantH = outputHeight * wantedSupersampling;
        if (frame && frameWidth == wantW && frameHeight == wantH) return;
        // The blur targets go too, since their sizes are derived from the old frame size.
        DropTargets();
        // Steps down when the card refuses the large texture: a 1920×1080 output at factor 2 tries
        // 3840×2160, then 1920×1080.
        for (int ss = wantedSupersampling; ss >= 1 && !frame; --ss) {
            frame = SDL_CreateTexture(renderer, kFrameFormat, SDL_TEXTUREACCESS_TARGET, outputWidth * ss, outputHeight * ss);
            if (frame) {
                supersampling = ss;
                frameWidth = outputWidth * ss;
                frameHeight = outputHeight * ss;
                // Linear filtering lets the copy in EndFrame average the extra pixels when it
                // shrinks the frame to the output.
                SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
            }
        }
        // Clearing `useFrameTexture` makes this lasting: later frames go straight to the output
        // and blur on the CPU.
        if (!frame) {
            Log::Errorf("renderer: no frame texture ({}); drawing straight to the window", SDL_GetError());
            useFrameTexture = false;
            supersampling = 1;
            frameWidth = outputWidth;
            frameHeight = outputHeight;
        }
    }

    // ---- Lists ----------------------------------------------------------------------------

    void Draw(const DrawList& list, const Placement& place) {
        const std::span<const DrawVertex> source = list.Vertices();
        // The whole list is transformed once, and the commands then pick their ranges from it. The
        // vector is a member so that its capacity is reused from list to list.
        vertices.resize(source.size());
        for (std::size_t i = 0; i < source.size(); ++i) {
            const DrawVertex& v = source[i];
            vertices[i].position = {v.position.x * place.sx + place.ox, v.position.y * place.sy + place.oy};
            vertices[i].color = ToSdl(v.color);
            vertices[i].tex_coord = {0, 0};
        }
        const std::span<const int> indices = list.Indices();
        // Triangles and text are issued in recorded order, which keeps the list's back-to-front
        // layering.
        for (const DrawCommand& command : list.Commands()) {
            if (command.kind == DrawCommand::Kind::Triangles) {
                if (command.count == 0) continue;
                // The vertex pointer is moved to the command's first vertex, so the indices must
                // count from there, 0 to vertexCount - 1, and not from the start of the list.
                SDL_RenderGeometry(renderer, nullptr, vertices.data() + command.firstVertex,
                                   static_cast<int>(command.vertexCount), indices.data() + command.first,
                                   static_cast<int>(command.count));
            } else {
                DrawTextItem(list, list.Texts()[command.first], place);
            }
        }
    }

    void DrawTextItem(const DrawList& list, const DrawText& item, const Placement& place) {
        // World placement has a negative `sy`, and a size must stay positive, so the absolute
        // horizontal scale converts list units to frame pixels.
        const float pixelSize = item.size * std::fabs(place.sx);
        const SdlTextCache::Line* line = text->Get(list.TextChars(item), item.textLength, pixelSize, item.bold);
        if (!line) return;
        // The cached line may be rasterised at another size than the one wanted, and the quad
        // makes up the difference: a 100-pixel-wide line made at size 24 and wanted at 30 is drawn
        // 1.25 times larger, 125 pixels wide.
        const float scale = pixelSize / static_cast<float>(line->pixelSize);
        const float w = static_cast<float>(line->width) * scale;
        const float h = static_cast<float>(line->height) * scale;
        const float anchorX = item.position.x * place.sx + place.ox;
        const float anchorY = item.position.y * place.sy + place.oy;
        // Distance from the text's left edge to its anchor. It shifts the quad and is also the
        // horizontal pivot, so rotated text turns about its anchor. Vertically the anchor is the
        // middle of the line.
        const float alongAnchor = item.align == TextAlign::Left ? 0.0f : item.align == TextAlign::Center ? 0.5f * w : w;
        // SDL turns clockwise on screen; a list whose y points up turns the other way.
        const float angle = place.sy < 0 ? -item.rotation : item.rotation;
        SDL_FRect dst{anchorX - alongAnchor, anchorY - 0.5f * h, w, h};
        const SDL_Color c = ToSdl(item.color);
        // Colour and alpha are state stored on the texture, so they are set before each draw and
        // nothing is left over from an earlier one.
        SDL_SetTextureColorMod(line->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(line->texture, c.a);
        if (std::fabs(angle) < 1e-3f) {
            if (std::fabs(scale - 1.0f) < 1e-4f) {
                // Glyphs drawn 1:1 on whole pixels stay crisp.
                dst.x = std::round(dst.x);
                dst.y = std::round(dst.y);
            }
            SDL_RenderCopyF(renderer, line->texture, nullptr, &dst);
        } else {
            // SDL measures the pivot from the top-left corner of `dst`, not from the target's
            // origin.
            const SDL_FPoint pivot{alongAnchor, 0.5f * h};
            SDL_RenderCopyExF(renderer, line->texture, nullptr, &dst, angle, &pivot, SDL_FLIP_NONE);
        }
    }

    // ---- Blur -------------------------------------------------------------------------------

    SDL_Texture* AcquireTarget(int width, int height) {
        // Sizes must match exactly. Skipping targets in use guarantees that two steps of one blur
        // with equal sizes get different textures, as a texture cannot be read while it is being
        // drawn to.
        for (PooledTarget& t : pool) {
            if (!t.inUse && t.width == width && t.height == height) {
                t.inUse = true;
                t.lastUse = frameCount;
                return t.texture;
            }
        }
        if (pool.size() >= kMaxPooledTargets) {
            // `end()` stands for "no idle target found yet"; if it is still that after the loop,
            // nothing is evicted.
            auto oldest = pool.end();
            for (auto it = pool.begin(); it != pool.end(); ++it)
                if (!it->inUse && (oldest == pool.end() || it->lastUse < oldest->lastUse)) oldest = it;
            if (oldest != pool.end()) {
                SDL_DestroyTexture(oldest->texture);
                pool.erase(oldest);
            }
        }
        SDL_Texture* texture = SDL_CreateTexture(renderer, kFrameFormat, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!texture) return nullptr;
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        pool.push_back({texture, width, height, frameCount, true});
        return texture;
    }

    // Only makes the targets available again; the textures stay alive so that the next blur can
    // reuse them.
    void ReleaseTargets() {
        for (PooledTarget& t : pool) t.inUse = false;
    }

    void SweepTargets() {
        for (auto it = pool.begin(); it != pool.end();) {
            // With a limit of 120, a target last used in frame 10 is destroyed at the end of frame
            // 131, when its age reaches 121.
            if (!it->inUse && frameCount - it->lastUse > kTargetFramesKept) {
                SDL_DestroyTexture(it->texture);
                it = pool.erase(it);
            } else {
                ++it;
            }
        }
    }

    /// Draws `source` over the whole current target four times, the samples shifted
    /// diagonally by half a destination pixel (at least half a source texel) each way, and
    /// averages the four: with linear filtering each draw already averages 2×2 texels, so the
    /// result is a small tent filter, at any size ratio.
    void TentCopy(SDL_Texture* source, int sourceW, int sourceH, int targetW, int targetH) {
        const float ratioX = static_cast<float>(sourceW) / static_cast<float>(targetW);
        const float ratioY = static_cast<float>(sourceH) / static_cast<float>(targetH);
        // Shifts are fractions of the source. Halving 1920 to 960 has a ratio of 2, giving 1/1920:
        // one source texel, or half a target pixel. Growing 960 to 1920 has a ratio of 0.5, raised
        // to 1, giving half a source texel.
        const float du = 0.5f * std::max(ratioX, 1.0f) / static_cast<float>(sourceW);
        const float dv = 0.5f * std::max(ratioY, 1.0f) / static_cast<float>(sourceH);
        static constexpr float kShift[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        // A 3 × 3 grid of corners per draw: SDL takes texture coordinates within 0..1 only, so
        // the shifted sampling is cut where it would leave the texture and the edge texels are
        // stretched over the rest, as sampling past the edge would give.
        static constexpr int kGrid[24] = {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4, 3, 4, 7, 3, 7, 6, 4, 5, 8, 4, 8, 7};
        // With an opaque source, the weights even out: the second draw leaves 1/2 each, the third
        // takes 1/3 and scales the others to 1/3, and the fourth ends near 1/4 for each tap.
        for (int tap = 0; tap < 4; ++tap) {
            float xs[3], us[3], ys[3], vs[3];
            ShiftedAxis(kShift[tap][0] * du, static_cast<float>(targetW), xs, us);
            ShiftedAxis(kShift[tap][1] * dv, static_cast<float>(targetH), ys, vs);
            // A running average: the k-th draw covers 1/k of what is there.
            const SDL_Color c{255, 255, 255, static_cast<Uint8>(255 / (tap + 1))};
            SDL_Vertex grid[9];
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) grid[j * 3 + i] = {{xs[i], ys[j]}, c, {us[i], vs[j]}};
            // The first tap replaces the target's contents, which matters because a pooled target
            // still holds an older picture; the later ones blend onto it.
            SDL_SetTextureBlendMode(source, tap == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            // A failing pass would repeat the message for each tap and frame, so it is logged once
            // per renderer and the blur carries on.
            if (SDL_RenderGeometry(renderer, source, grid, 9, kGrid, 24) != 0 && !loggedBlurFailure) {
                loggedBlurFailure = true;
                Log::Errorf("renderer: blur pass failed: {}", SDL_GetError());
            }
        }
    }

    /// Splits one axis of a copy whose texture coordinate is shifted by `shift` (a fraction of
    /// the texture) at the place where it would leave 0..1: positions `xs`, coordinates `us`.
    static void ShiftedAxis(float shift, float size, float xs[3], float us[3]) {
        // For a size of 100, a shift of 0.25 gives positions 0, 75, 100 with coordinates 0.25, 1,
        // 1; a shift of -0.25 gives positions 0, 25, 100 with 0, 0, 0.75. The sloped part advances
        // 1/size per pixel in both cases, so the picture is moved but not stretched.
        if (shift >= 0) {
            xs[0] = 0, xs[1] = size * (1 - shift), xs[2] = size;
            us[0] = shift, us[1] = 1, us[2] = 1;
        } else {
            xs[0] = 0, xs[1] = -shift * size, xs[2] = size;
            us[0] = 0, us[1] = 0, us[2] = 1 + shift;
        }
    }

    /// The graphics-card blur: shrink the frame by halves (and one last fractional step) to
    /// 1/F of its size, grow it back the same way, lay it over the frame.
    bool BlurOnCard(float sigma) {
        // Example: sigma 22 gives a downscale of 20. A 1920×1080 frame goes through 960×540,
        // 480×270, 240×135 and 120×68 (factor 16), then a last step to 96×54.
        const float downscale = std::max(1.0f, sigma / kChainSigmaPerDownscale);
        struct Size {
            int w, h;
        };
        std::array<Size, kMaxChainLevels + 1> sizes{};
        int count = 0;
        float reached = 1;
        while (reached * 2 <= downscale && count < kMaxChainLevels) {
            reached *= 2;
            sizes[count++] = {std::max(1, static_cast<int>(std::ceil(static_cast<float>(frameWidth) / reached))),
                              std::max(1, static_cast<int>(std::ceil(static_cast<float>(frameHeight) / reached)))};
        }
        // A remainder of 5 % or less is not worth another pass.
        if (downscale > reached * 1.05f) {
            const Size last{std::max(1, static_cast<int>(std::lround(static_cast<float>(frameWidth) / downscale))),
                            std::max(1, static_cast<int>(std::lround(static_cast<float>(frameHeight) / downscale)))};
            // On very small frames, rounding can give the size already reached, and that step is
            // dropped.
            if (count == 0 || last.w != sizes[count - 1].w || last.h != sizes[count - 1].h) sizes[count++] = last;
        }
        // A weak blur needs no shrinking, but the passes below expect at least one level, so a
        // full-size one is used.
        if (count == 0) sizes[count++] = {frameWidth, frameHeight};

        std::array<SDL_Texture*, kMaxChainLevels + 1> levels{};
        for (int i = 0; i < count; ++i) {
            // Every target is acquired before anything is drawn, so running out of them leaves the
            // frame sharp and intact.
            levels[i] = AcquireTarget(sizes[i].w, sizes[i].h);
            if (!levels[i]) {
                ReleaseTargets();
                return false;
            }
        }
        SDL_Texture* result = AcquireTarget(frameWidth, frameHeight);
        if (!result) {
            ReleaseTargets();
            return false;
        }

        SDL_Texture* source = frame;
        Size sourceSize{frameWidth, frameHeight};
        // Each level is made from the one before it, starting from the sharp frame.
        for (int i = 0; i < count; ++i) {
            SDL_SetRenderTarget(renderer, levels[i]);
            TentCopy(source, sourceSize.w, sourceSize.h, sizes[i].w, sizes[i].h);
            source = levels[i];
            sourceSize = sizes[i];
        }
        // On the way up the levels are overwritten with the enlarged, blurrier picture. The loop
        // starts at count - 2 because the smallest level is its first source; with a single level
        // it does not run.
        for (int i = count - 2; i >= 0; --i) {
            SDL_SetRenderTarget(renderer, levels[i]);
            TentCopy(levels[i + 1], sizes[i + 1].w, sizes[i + 1].h, sizes[i].w, sizes[i].h);
        }
        // The full-size blur gets its own texture because the sharp frame is still needed for the
        // mix below.
        SDL_SetRenderTarget(renderer, result);
        TentCopy(levels[0], sizes[0].w, sizes[0].h, frameWidth, frameHeight);

        // The chain's smallest blur is about kChainSigmaPerDownscale; a weaker one mixes it
        // with the sharp frame so the blur grows smoothly from nothing.
        SDL_SetRenderTarget(renderer, frame);
        // Sigma 0.55 gives a mix of 0.5, so the blurred picture is laid over the sharp one at
        // alpha 128. From sigma 1.1 upwards it replaces the frame.
        const float mix = std::clamp(sigma / kChainSigmaPerDownscale, 0.0f, 1.0f);
        SDL_SetTextureBlendMode(result, mix >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(result, ToByte(mix));
        SDL_RenderCopy(renderer, result, nullptr, nullptr);
        SDL_SetTextureAlphaMod(result, 255);
        ReleaseTargets();
        return true;
    }

    void BlurOnCpu(float sigma) {
        if (surface) {
            // SDL may still hold queued draw calls; they must reach the surface before its pixels
            // are changed directly, or they would land on top unblurred.
            SDL_RenderFlush(renderer);
            if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
            BlurRgba(static_cast<std::uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch, sigma,
                     blurScratch);
            if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
            return;
        }
        // A window without target textures: read the picture back, blur it, put it back.
        const int w = frameWidth, h = frameHeight;
        pixelScratch.resize(static_cast<std::size_t>(w) * h * 4);
        // If the picture cannot be read back, it stays as drawn, without blur.
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixelScratch.data(), w * 4) != 0) return;
        BlurRgba(pixelScratch.data(), w, h, w * 4, sigma, blurScratch);
        // The streaming texture is kept between blurs and remade only when the picture size
        // changes.
        if (!upload || uploadWidth != w || uploadHeight != h) {
            if (upload) SDL_DestroyTexture(upload);
            upload = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
            uploadWidth = w;
            uploadHeight = h;
            if (!upload) return;
        }
        SDL_UpdateTexture(upload, nullptr, pixelScratch.data(), w * 4);
        // The blurred picture replaces what is there; blending would let its alpha mix the sharp
        // one back in.
        SDL_SetTextureBlendMode(upload, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, upload, nullptr, nullptr);
    }

    // ---- Reading back -----------------------------------------------------------------------

    bool Read(RgbaImage& out) {
        if (outputWidth <= 0 || outputHeight <= 0) return false;
        out.width = outputWidth;
        out.height = outputHeight;
        const std::size_t stride = static_cast<std::size_t>(outputWidth) * 4;
        out.pixels.resize(stride * static_cast<std::size_t>(outputHeight));
        if (surface) {
            SDL_RenderFlush(renderer);
            if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
            // Copied row by row because surface rows may be padded to `pitch` bytes, while
            // RgbaImage has no gaps.
            for (int y = 0; y < outputHeight; ++y)
                std::memcpy(out.pixels.data() + stride * y, static_cast<std::uint8_t*>(surface->pixels) + surface->pitch * y,
                            stride);
            if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
            return true;
        }
        // Remembered and restored below, so that reading in the middle of a frame does not
        // redirect later drawing. After EndFrame the frame texture still holds the finished
        // picture, which is why it is read instead of the window.
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        if (frame) SDL_SetRenderTarget(renderer, frame);
        bool ok;
        if (!frame || supersampling == 1) {
            ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(),
                                      static_cast<int>(stride)) == 0;
        } else {
            const int ss = supersampling;
            const std::size_t frameStride = static_cast<std::size_t>(frameWidth) * 4;
            pixelScratch.resize(frameStride * static_cast<std::size_t>(frameHeight));
            ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixelScratch.data(),
                                      static_cast<int>(frameStride)) == 0;
            // The same average of ss × ss pixels that presenting the frame makes.
            for (int y = 0; ok && y < outputHeight; ++y) {
                for (int x = 0; x < outputWidth; ++x) {
                    for (int c = 0; c < 4; ++c) {
                        int sum = 0;
                        for (int j = 0; j < ss; ++j)
                            for (int i = 0; i < ss; ++i)
                                sum += pixelScratch[frameStride * (y * ss + j) + (x * ss + i) * 4 + c];
                        // Adding half the divisor rounds to nearest: at factor 2, samples 10, 10,
                        // 11, 11 sum to 42, and (42 + 2) / 4 gives 11.
                        out.pixels[stride * y + x * 4 + c] = static_cast<std::uint8_t>((sum + ss * ss / 2) / (ss * ss));
                    }
                }
            }
        }
        if (frame) SDL_SetRenderTarget(renderer, previous);
        return ok;
    }
};

// ---- Construction --------------------------------------------------------------------------------

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here because unique_ptr needs the complete Impl type to destroy it.
SdlRenderer::~SdlRenderer() = default;

// From the first allocation on, an early return lets Impl's destructor release whatever has been
// made so far.
std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(int width, int height, std::string* whyNot) {
    if (width <= 0 || height <= 0 || width > kMaxOffscreenSide || height > kMaxOffscreenSide) {
        if (whyNot) *whyNot = "offscreen picture size out of range";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // RGBA32 means the byte order red, green, blue, alpha on either endianness, the layout of
    // RgbaImage, so Read can copy rows without converting them.
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!impl->surface) {
        SetWhyNot(whyNot, "cannot make the offscreen picture");
        return nullptr;
    }
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        SetWhyNot(whyNot, "cannot make the software renderer");
        return nullptr;
    }
    impl->backendName = "software";
    // `useFrameTexture` stays false here, so no frame texture is made and both sizes are equal
    // with a supersampling of 1.
    impl->outputWidth = impl->frameWidth = width;
    impl->outputHeight = impl->frameHeight = height;
    impl->text = std::make_unique<SdlTextCache>(impl->renderer);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window, const SdlRendererOptions& options,
                                                          std::string* whyNot) {
    if (!window) {
        if (whyNot) *whyNot = "no window";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.software)
        impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
    // Reached when software rendering was asked for and also when the accelerated renderer could
    // not be created.
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsync);
    if (!impl->renderer) {
        SetWhyNot(whyNot, "cannot make a renderer for the window");
        return nullptr;
    }
    // Zeroed first, so a failed query leaves no name and no flags, which then counts as not
    // accelerated.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl->renderer, &info);
    impl->backendName = info.name ? info.name : "";
    // The software renderer's textured triangles sample the nearest texel only, so its blur
    // is done on the CPU, on the picture read back.
    const bool accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    impl->useFrameTexture = accelerated && SDL_RenderTargetSupported(impl->renderer);
    // Extra pixels need a frame texture to live in, so without one the factor is 1. Otherwise
    // requests are limited to 1 or 2: 0 becomes 1 and 4 becomes 2.
    impl->wantedSupersampling = impl->useFrameTexture ? std::clamp(options.supersampling, 1, 2) : 1;
    impl->supersampling = impl->wantedSupersampling;
    // The size comes first, as the frame texture is sized from it.
    impl->UpdateOutputSize();
    impl->EnsureFrameTexture();
    impl->text = std::make_unique<SdlTextCache>(impl->renderer);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

// ---- Frame -------------------------------------------------------------------------------------

void SdlRenderer::BeginFrame(Color clearColor) {
    Impl& m = *impl_;
    m.UpdateOutputSize();
    m.EnsureFrameTexture();
    // A null `frame` selects SDL's default target, the window or the offscreen surface.
    SDL_SetRenderTarget(m.renderer, m.frame);
    const SDL_Color c = ToSdl(clearColor);
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m.renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m.renderer);
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
    m.inFrame = true;
}

void SdlRenderer::DrawWorld(const DrawList& list, const Camera2D& camera) {
    Impl& m = *impl_;
    // Written as a negated comparison so that a NaN size is turned away along with zero and
    // negative ones.
    if (!m.inFrame || list.Empty() || !(camera.orthographicSize > 0)) return;
    const Vec2 frameSize{static_cast<float>(m.frameWidth), static_cast<float>(m.frameHeight)};
    // Uses the frame size, not the output size, so supersampling is included. At scale 100 on a
    // 1920×1080 frame with the camera at (2, 1), the point (3, 2) lands at x = 300 + 960 - 200 =
    // 1060 and y = -200 + 540 + 100 = 440.
    const float scale = camera.PixelsPerUnit(frameSize);
    // The same mapping as Camera2D::WorldToScreen, spread into a scale and an offset.
    const Placement place{scale, -scale, 0.5f * frameSize.x - camera.position.x * scale,
                          0.5f * frameSize.y + camera.position.y * scale};
    m.Draw(list, place);
}

void SdlRenderer::DrawScreen(const DrawList& list) {
    Impl& m = *impl_;
    if (!m.inFrame || list.Empty()) return;
    // Screen lists are in output pixels, so only the supersampling factor separates them from
    // frame pixels.
    const float ss = static_cast<float>(m.supersampling);
    m.Draw(list, Placement{ss, ss, 0, 0});
}

void SdlRenderer::SetBlur(float level) {
    Impl& m = *impl_;
    // Zero, negative, NaN and infinite levels leave the picture unchanged.
    if (!m.inFrame || !(level > 0) || !std::isfinite(level)) return;
    // Level 3 gives a share of 0.025, which is sigma 27 on a frame 1080 high and 54 on one 2160
    // high, so the blur looks equally wide with supersampling. The cap takes effect from level 30.
    const float share = std::min(level * kBlurSigmaPerLevel, kMaxBlurSigmaShare);
    const float sigma = share * static_cast<float>(m.frameHeight);
    if (m.frame) {
        if (!m.BlurOnCard(sigma)) Log::Errorf("renderer: no blur targets: {}", SDL_GetError());
        // The blur passes switch render targets; what is drawn next must go to the frame again.
        SDL_SetRenderTarget(m.renderer, m.frame);
        SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
    } else {
        m.BlurOnCpu(sigma);
    }
}

void SdlRenderer::EndFrame() {
    Impl& m = *impl_;
    if (!m.inFrame) return;
    if (m.frame) {
        SDL_SetRenderTarget(m.renderer, nullptr);
        SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
        SDL_RenderClear(m.renderer);
        // Copied without blending, so alpha left in the frame cannot let the black backdrop show
        // through.
        SDL_SetTextureBlendMode(m.frame, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(m.renderer, m.frame, nullptr, nullptr);
    }
    SDL_RenderPresent(m.renderer);
    m.text->EndFrame();
    // Runs before the counter moves on, so targets used in this frame have age 0.
    m.SweepTargets();
    ++m.frameCount;
    m.inFrame = false;
}

bool SdlRenderer::ReadPixels(RgbaImage& out) { return impl_->Read(out); }

bool SdlRenderer::Screenshot(const std::filesystem::path& path) {
    RgbaImage image;
    if (!ReadPixels(image)) {
        Log::Errorf("screenshot: cannot read the picture: {}", SDL_GetError());
        return false;
    }
    // The picture is opaque; a clear colour with alpha must not make the file see-through.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    // WritePng reports failed encoding and failed writing alike, so the message names only the
    // path.
    if (!WritePng(path, image)) {
        Log::Errorf("screenshot: cannot write {}", path.string());
        return false;
    }
    return true;
}

float SdlRenderer::MeasureText(std::string_view text, float size, bool bold) {
    return impl_->text->Measure(text, size, bold);
}

Vec2 SdlRenderer::OutputSize() const {
    return {static_cast<float>(impl_->outputWidth), static_cast<float>(impl_->outputHeight)};
}

std::string_view SdlRenderer::BackendName() const { return impl_->backendName; }
// The same test by which SetBlur picks its method, so the answer can change if the frame texture
// is lost or cannot be made.
bool SdlRenderer::BlursOnGraphicsCard() const { return impl_->frame != nullptr; }
int SdlRenderer::Supersampling() const { return impl_->supersampling; }
std::size_t SdlRenderer::CachedTextCount() const { return impl_->text->Size(); }

// Textures made before the reset are given up, and the next BeginFrame builds a new frame texture.
// Until then `inFrame` is false, so the rest of an interrupted frame is skipped instead of being
// drawn without its target.
void SdlRenderer::OnDeviceReset() {
    Impl& m = *impl_;
    m.text->DropTextures();
    m.DropTargets();
    m.inFrame = false;
}

}  // namespace dr
