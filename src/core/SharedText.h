#pragma once

#include <memory>
#include <string>

namespace dr {

/// A text value as the save files know it: a shared, immutable string object, or empty for
/// "no text". Two fields that hold the same object are written once and referenced the second
/// time, which is how a first run's two reference times stay one object across saves.
using SharedText = std::shared_ptr<const std::string>;

inline SharedText MakeText(std::string value) {
    return std::make_shared<const std::string>(std::move(value));
}

/// The text, or "" for no text.
inline const std::string& TextOr(const SharedText& text, const std::string& fallback) {
    return text ? *text : fallback;
}

}  // namespace dr
