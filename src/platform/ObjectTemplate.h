#pragma once

#include <functional>
#include <memory>
#include <string>

namespace dr {

class Engine;
class SceneObject;

/// A template object (the computer car, the opponent car, a road piece, a pop-up): it belongs
/// to no scene and lives as long as whoever holds it. `Engine::Instantiate` makes a fresh copy
/// by running its build function on a new root object, so every copy has its own components.
struct ObjectTemplate {
    std::string name;
    std::function<void(SceneObject& root)> build;
};

using TemplateRef = std::shared_ptr<const ObjectTemplate>;

inline TemplateRef MakeTemplate(std::string name, std::function<void(SceneObject& root)> build) {
    return std::make_shared<const ObjectTemplate>(ObjectTemplate{std::move(name), std::move(build)});
}

}  // namespace dr
