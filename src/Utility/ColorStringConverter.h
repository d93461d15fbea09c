#pragma once

#include <optional>
#include <string_view>

#include "platform/Behaviour.h"
#include "platform/Color.h"

namespace dr {

/// The long-lived colour text parser (no data). Single instance: the first one made survives
/// scene loads, a later copy destroys itself.
class ColorStringConverter : public Behaviour {
public:
    static ColorStringConverter* instance;

    /// Reads the colour text form "RGBA(r, g, b, a)". A text with fewer than four parts or a
    /// part that is not a number gives nothing: the caller refuses the input (a damaged save
    /// file, a malformed message) instead of going on with a made-up colour.
    static std::optional<Color> StringToColor(std::string_view str);

    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace dr
