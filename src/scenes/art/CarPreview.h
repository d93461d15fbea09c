#pragma once

#include <filesystem>
#include <string>

#include "platform/Color.h"
#include "platform/Math.h"

namespace dr {

class DrawList;

namespace art {

/// The look of one car: the five paint colours and the two design indexes.
struct CarLook {
    Color body = Color::White();
    Color sticker = Color::Black();
    Color brake = Color::White();
    Color disc = Color::White();
    Color rims = Color::White();
    /// 0..13, or 14 (or anything else) for no decal.
    int stickerIndex = 14;
    int rimsIndex = 0;
};

/// Draws a whole car straight into `list`, without scene objects: the car's origin (the road
/// under its middle) at `position`, world units, the wheels turned by `wheelDegrees`.
void DrawCarPicture(DrawList& list, const CarLook& look, Vec2 position, float wheelDegrees = 0);

/// Renders a sheet of the artwork into a PNG file: 14 cars, car i with decal i, rims i and
/// preset colour i, then the 14 rims designs large; `pixelsPerUnit` of the sheet (150 gives a
/// sheet of 1500 × 1927 pixels). False (and `whyNot` filled) on failure.
bool WriteCarPreviewSheet(const std::filesystem::path& path, std::string* whyNot = nullptr,
                          float pixelsPerUnit = 150);

/// Renders one car alone into a PNG file `widthPixels` wide, its wheels turned by
/// `wheelDegrees`. False (and `whyNot` filled) on failure.
bool WriteCarPicture(const std::filesystem::path& path, const CarLook& look, int widthPixels = 1200,
                     float wheelDegrees = 0, std::string* whyNot = nullptr);

}  // namespace art
}  // namespace dr
