#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace dr {

namespace ui {
class Image;
class Text;
}  // namespace ui
class BlurEffect;
class MainMenuController;

/// Covers scene changes and waiting screens by blurring the whole picture (tag "Fader"), with an
/// optional text over the blur. The fade level is the blur size itself.
class Fader : public Behaviour {
public:
    Ref<ui::Image> img;
    Ref<ui::Text> fadeText;
    /// The main camera (its object carries the blur effect).
    Ref<SceneObject> mainC;
    Ref<BlurEffect> blurEffect;
    /// Blur size of the fully faded and of the clear screen.
    float blurMax = 3;
    float blurMin = 0;
    Ref<MainMenuController> mainMenuControl;

    Routine FadeIn(std::string textToShow);
    Routine FadeOut(std::string warning);
    void InitializeFader();

    /// The current blur size (0 when there is no blur effect).
    float level() const;

private:
    void SetLevel(float level);
};

}  // namespace dr
