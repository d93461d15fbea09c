#pragma once

#include <array>

#include "platform/Behaviour.h"
#include "platform/Color.h"

namespace dr {

/// The long-lived holder of the 14 preset paint colours: the paint shop's buttons and the
/// computer car's random paint read them. The first one made claims `instance` and survives
/// scene loads; a later copy (the menu scene loaded again) destroys itself.
class ColorManager : public Behaviour {
public:
    static constexpr int kPaletteSize = 14;

    /// The live holder; empty until the first one is created.
    static ColorManager* instance;

    /// The preset colours, by palette index (scene data).
    std::array<Color, kPaletteSize> paletteColors{};

    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace dr
