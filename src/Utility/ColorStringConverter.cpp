/*
 * Hands colour texts to ParseColorText and keeps one converter alive across scenes: the first to
 * be created claims `instance`, and a later one is destroyed.
 */
#include "Utility/ColorStringConverter.h"

#include "Utility/ColorText.h"
#include "platform/Engine.h"

namespace dr {

ColorStringConverter* ColorStringConverter::instance = nullptr;

std::optional<Color> ColorStringConverter::StringToColor(std::string_view str) { return ParseColorText(str); }

void ColorStringConverter::OnCreated() {
    if (instance == nullptr) {
        instance = this;
        engine().KeepAcrossScenes(object());
    } else if (instance != this) {
        engine().Destroy(object());
    }
}

void ColorStringConverter::OnDestroyed() {
    // A surplus copy also passes here and must leave the survivor's pointer alone.
    if (instance == this) instance = nullptr;
}

}  // namespace dr
