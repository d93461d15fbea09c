#pragma once

#include <array>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/scene2d/SpriteRenderer.h"
#include "platform/scene2d/VectorSprite.h"

namespace dr {

class CarController;

/// The race background that blurs with speed: every frame it reads the player's car speed and
/// shows the picture of its band, from sharp below 10 km/h to the most streaked from 50 km/h.
///
/// Wiring in a race scene: `bg` is the background's sprite display (and `tiles` the other tiles
/// of a repeating background, which show the same picture); the six pictures come from
/// `SetPictures`; `cc` is the player's car, found by the tag "Player" when the behaviour
/// starts if it was not set.
class BackGroundBlur : public Behaviour {
public:
    /// Number of speed bands, and their width in km/h.
    static constexpr int kBandCount = 6;
    static constexpr float kBandWidthKmh = 10;

    Ref<SpriteRenderer> bg;
    /// Pictures by band: below 10 km/h, 10 to below 20, ... 50 and above (scene data).
    SpriteRef normal, ten, twenty, thirty, fourty, fifty;
    /// The player's car: its shown speed, whole km/h.
    Ref<CarController> cc;
    /// Further displays of the same background (the other tiles of a scrolling layer).
    std::vector<Ref<SpriteRenderer>> tiles;

    /// Band of a speed in km/h: 0 below 10 (reversing included), 5 from 50 up.
    static int Band(float speedKmh);
    /// The picture of a band (0..5).
    const SpriteRef& PictureOfBand(int band) const;
    /// Sets the six pictures in band order.
    void SetPictures(const std::array<SpriteRef, kBandCount>& pictures);
    /// Shows the picture for `speedKmh` on every display now.
    void Show(float speedKmh);
    /// The band shown at the latest frame, -1 before the first.
    int shownBand() const { return shownBand_; }

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    int shownBand_ = -1;
};

}  // namespace dr
