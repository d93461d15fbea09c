/*
 * Turns the car's speed into one of six pictures and puts it on the background and its tiles. Each
 * frame passes the speed through the band lookup, and the sprites are written only when the band
 * changes.
 */
#include "menus/BackGroundBlur.h"

#include "platform/Engine.h"
#include "vehicle/CarController.h"

namespace dr {

int BackGroundBlur::Band(float speedKmh) {
    // Written so that a speed that is not a number counts as standing still.
    if (!(speedKmh >= kBandWidthKmh)) return 0;
    // Capped before the cast, so a huge or infinite speed can't overflow the integer; 37 km/h
    // gives 3.7, so band 3.
    if (speedKmh >= kBandWidthKmh * (kBandCount - 1)) return kBandCount - 1;
    return static_cast<int>(speedKmh / kBandWidthKmh);
}

const SpriteRef& BackGroundBlur::PictureOfBand(int band) const {
    switch (band) {
        case 1: return ten;
        case 2: return twenty;
        case 3: return thirty;
        case 4: return fourty;
        case 5: return fifty;
        default: return normal;
    }
}

void BackGroundBlur::SetPictures(const std::array<SpriteRef, kBandCount>& pictures) {
    normal = pictures[0];
    ten = pictures[1];
    twenty = pictures[2];
    thirty = pictures[3];
    fourty = pictures[4];
    fifty = pictures[5];
    // No band equals -1, so the next Show writes the new pictures even at an unchanged speed.
    shownBand_ = -1;
}

void BackGroundBlur::Show(float speedKmh) {
    const int band = Band(speedKmh);
    if (band == shownBand_) return;   // swapping only on a change keeps the frame cheap
    shownBand_ = band;
    const SpriteRef& picture = PictureOfBand(band);
    if (auto* display = bg.Get()) display->sprite = picture;
    for (const Ref<SpriteRenderer>& tile : tiles)
        if (auto* display = tile.Get()) display->sprite = picture;
}

void BackGroundBlur::OnFirstFrame() {
    if (!cc)
        if (SceneObject* player = engine().FindWithTag("Player")) cc = player->GetComponent<CarController>();
    OnFrame();
}

void BackGroundBlur::OnFrame() {
    const CarController* car = cc.Get();
    Show(car ? car->speed : 0.0f);
}

}  // namespace dr
