/*
 * Draws cars straight into a draw list, without scene objects, and writes the result as PNG files:
 * a single car, or a sheet with the decal and rims designs. Both writers fill a list in world
 * units, choose a camera that frames it, and pass the two to RenderToPng. That function renders at
 * three times the final size and averages the pixels down. DrawCarPicture and DrawWheel repeat the
 * back-to-front order of the scene's car layers by their order of calls, so moving a call changes
 * what covers what.
 */
#include "scenes/art/CarPreview.h"

#include <algorithm>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/PngWriter.h"
#include "platform/render/SdlRenderer.h"
#include "scenes/art/CarArt.h"
#include "scenes/art/VectorPicture.h"

namespace dr::art {
namespace {

// The tint is pushed and popped around a single picture, so a paint cannot leak into the layers
// that carry their own colours.
void DrawTinted(DrawList& list, const VectorPicture& picture, Color tint) {
    list.PushTint(tint);
    picture.Draw(list);
    list.PopTint();
}

// The calliper lies between disc and rims but must not turn, so the rotation is dropped for it and
// applied again afterwards. At 30 degrees the tyre, disc and rims are turned by 30 and the
// calliper by 0. The outer pop removes the second rotation together with the translation.
void DrawWheel(DrawList& list, const CarLook& look, Vec2 centre, float wheelDegrees) {
    list.PushTransform();
    list.Translate(centre);
    list.PushTransform();
    list.Rotate(wheelDegrees);
    TyrePicture().Draw(list);
    DrawTinted(list, DiscPicture(), look.disc);
    list.PopTransform();
    DrawTinted(list, CalliperPicture(), look.brake);
    list.Rotate(wheelDegrees);
    DrawTinted(list, RimsPicture(look.rimsIndex), look.rims);
    list.PopTransform();
}

/// Averages each block of factor × factor pixels into one: smooth edges from a sharp picture.
RgbaImage Downsample(const RgbaImage& big, int factor) {
    RgbaImage small;
    // Whole-number division: pixels left over at the right and bottom edges, too few for a full
    // block, are ignored.
    small.width = big.width / factor;
    small.height = big.height / factor;
    small.pixels.assign(static_cast<std::size_t>(small.width) * small.height * 4, 0);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const std::uint8_t* p = big.At(x * factor + dx, y * factor + dy);
                    for (int k = 0; k < 4; ++k) sum[k] += p[k];
                }
            std::uint8_t* out = small.At(x, y);
            // Rounds down. With a factor of 3, a block with four samples of 255 and five of 0
            // gives 1020 / 9 = 113.
            for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>(sum[k] / (factor * factor));
        }
    return small;
}

}  // namespace

void DrawCarPicture(DrawList& list, const CarLook& look, Vec2 position, float wheelDegrees) {
    list.PushTransform();
    list.Translate(position);
    UnderbodyPicture().Draw(list);
    DrawWheel(list, look, kRearWheelCentre, wheelDegrees);
    DrawWheel(list, look, kFrontWheelCentre, wheelDegrees);
    DrawTinted(list, BodyPicture(), look.body);
    // An index outside the designs, such as 14 for "no decal", leaves the paint bare.
    if (look.stickerIndex >= 0 && look.stickerIndex < kDecalDesignCount)
        DrawTinted(list, DecalPicture(look.stickerIndex), look.sticker);
    BodyShadePicture().Draw(list);
    list.PopTransform();
}

namespace {

/// Draws `list` through `camera` on an offscreen picture `kSupersample` times larger, then
/// averages it down and writes it.
constexpr int kSupersample = 3;

// Returns false at the first step that fails. `whyNot` may be null; when the renderer cannot be
// made, the reason is left to CreateOffscreen.
bool RenderToPng(const std::filesystem::path& path, const DrawList& list, const Camera2D& camera, int width,
                 int height, Color background, std::string* whyNot) {
    auto renderer = SdlRenderer::CreateOffscreen(width * kSupersample, height * kSupersample, whyNot);
    if (!renderer) return false;
    renderer->BeginFrame(background);
    renderer->DrawWorld(list, camera);
    renderer->EndFrame();
    RgbaImage big;
    if (!renderer->ReadPixels(big)) {
        if (whyNot) *whyNot = "could not read the rendered picture";
        return false;
    }
    if (!WritePng(path, Downsample(big, kSupersample))) {
        if (whyNot) *whyNot = "could not write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

bool WriteCarPicture(const std::filesystem::path& path, const CarLook& look, int widthPixels, float wheelDegrees,
                     std::string* whyNot) {
    constexpr float kWorldWidth = kCarLength + 0.3f;
    constexpr float kWorldHeight = kCarHeight + 0.25f;
    const float pixelsPerUnit = static_cast<float>(widthPixels) / kWorldWidth;
    // The height follows from the width to keep the car's proportions. A width of 480 gives 100
    // pixels per unit over 4.8 units, and 1.515 units of height become 151 pixels.
    const int heightPixels = static_cast<int>(kWorldHeight * pixelsPerUnit);
    DrawList list;
    // The list is told the scale of the enlarged picture it will be rendered at, not that of the
    // final file.
    list.SetPixelsPerUnit(pixelsPerUnit * kSupersample);
    DrawCarPicture(list, look, {0, 0}, wheelDegrees);
    Camera2D camera;
    // The view runs from 0.08 below the road, leaving room for the shadow, to 1.435 above it,
    // which clears the roof by 0.17.
    camera.position = {0, 0.5f * kWorldHeight - 0.08f};
    camera.orthographicSize = 0.5f * kWorldHeight;
    return RenderToPng(path, list, camera, widthPixels, heightPixels, {0.86f, 0.88f, 0.91f, 1}, whyNot);
}

// World y points up with 0 at the bottom of the sheet: seven rows of cars fill the top 10.85 units
// and the rims the lowest 2. At 50 pixels per unit the file is 500 by 642 pixels.
bool WriteCarPreviewSheet(const std::filesystem::path& path, std::string* whyNot, float pixelsPerUnit) {
    constexpr float kCellWidth = 5.0f, kCellHeight = 1.55f;
    constexpr int kColumns = 2, kRows = 7;
    constexpr float kRimsRowHeight = 1.0f;       // two rows of seven large rims
    const float worldWidth = kColumns * kCellWidth;
    const float worldHeight = kRows * kCellHeight + 2 * kRimsRowHeight;
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(pixelsPerUnit >= 10 && pixelsPerUnit <= 600)) {
        if (whyNot) *whyNot = "the sheet's scale must lie between 10 and 600 pixels per unit";
        return false;
    }
    const int width = static_cast<int>(worldWidth * pixelsPerUnit);
    const int height = static_cast<int>(worldHeight * pixelsPerUnit);

    const std::vector<Color>& palette = PresetPaintColors();
    DrawList list;
    list.SetPixelsPerUnit(pixelsPerUnit * kSupersample);
    // Light backdrop cells, so dark paints show their edges.
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            const Color cell = ((row + col) % 2 == 0) ? Color{0.86f, 0.88f, 0.91f, 1} : Color{0.80f, 0.83f, 0.87f, 1};
            list.FillRect({col * kCellWidth, worldHeight - (row + 1) * kCellHeight}, {kCellWidth, kCellHeight}, cell);
        }
    // One index picks both decal and rims, so the cars show all designs of both as long as the two
    // counts are equal. The grid has exactly 2 × 7 = 14 cells; more designs need more rows.
    for (int i = 0; i < kDecalDesignCount; ++i) {
        const int row = i / kColumns, col = i % kColumns;
        CarLook look;
        look.body = palette[i % palette.size()];
        // Red, green and blue add up to at most 3 for ordinary colours; below 1.2 the body counts
        // as dark and its decal takes the colour six places further on, wrapping round at the end
        // of the palette.
        const bool darkBody = look.body.r + look.body.g + look.body.b < 1.2f;
        look.sticker = darkBody ? palette[(i + 6) % palette.size()] : palette[1];
        // This car's body is already palette[1], so a decal in that colour would vanish into it.
        if (i == 1) look.sticker = palette[6];
        look.rims = (i % 3 == 0) ? palette[2] : (i % 3 == 1 ? palette[1] : palette[0]);
        look.brake = (i % 2 == 0) ? palette[4] : palette[6];
        look.disc = Color{0.80f, 0.80f, 0.82f, 1};
        look.stickerIndex = i;
        look.rimsIndex = i;
        // Car space has its origin on the road, so the car stands 0.12 above its cell's lower
        // edge. Design 3 sits in row 1, column 1, at (7.5, 9.87).
        const Vec2 origin{col * kCellWidth + 0.5f * kCellWidth, worldHeight - (row + 1) * kCellHeight + 0.12f};
        DrawCarPicture(list, look, origin, 0);
    }
    // The rims large, on their tyres, with disc and calliper.
    for (int i = 0; i < kRimsDesignCount; ++i) {
        const int row = i / 7, col = i % 7;
        CarLook look;
        look.rims = palette[2];
        look.brake = palette[4];
        look.disc = Color{0.80f, 0.80f, 0.82f, 1};
        look.rimsIndex = i;
        // Row 0 is centred at y = 1.5 and row 1 at 0.5. Design 8 lands in row 1, column 1, at
        // about (2.14, 0.5).
        const Vec2 centre{(col + 0.5f) * (worldWidth / 7), (1.5f - row) * kRimsRowHeight};
        list.PushTransform();
        list.Translate(centre);
        // Enlarged, a tyre's radius is 0.34 × 1.35 = 0.459, which just fits the half row of 0.5.
        list.Scale(1.35f);
        // DrawWheel moves to the wheel centre it is given; this shift cancels that, so the wheel
        // is scaled about its own middle and stays on `centre`.
        list.Translate(Vec2{0, 0} - kRearWheelCentre);
        DrawWheel(list, look, kRearWheelCentre, 0);
        list.PopTransform();
    }

    Camera2D camera;
    camera.position = {0.5f * worldWidth, 0.5f * worldHeight};
    camera.orthographicSize = 0.5f * worldHeight;
    return RenderToPng(path, list, camera, width, height, {0.93f, 0.94f, 0.96f, 1}, whyNot);
}

}  // namespace dr::art
