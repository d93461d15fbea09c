#include "core/Fader.h"

#include <algorithm>

#include "core/GameController.h"
#include "menus/MainMenuController.h"
#include "platform/Engine.h"
#include "platform/scene2d/BlurEffect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dr {

namespace {
// Each step of a fade moves the blur by this much, every 0.025 s of game time.
constexpr float kBlurStep = 0.5f;
constexpr float kStepSeconds = 0.025f;
constexpr float kStartWaitSeconds = 0.1f;
}  // namespace

void Fader::InitializeFader() {
    if (engine().ActiveSceneIndex() == kMainMenuScene && !mainMenuControl)
        mainMenuControl = engine().FindFirst<MainMenuController>();
    if (!mainC) mainC = engine().FindWithTag("MainCamera");
    if (!blurEffect)
        if (auto* camera = mainC.Get()) blurEffect = camera->GetComponent<BlurEffect>();
    if (!img) img = object().GetComponent<ui::Image>();
}

float Fader::level() const {
    auto* blur = blurEffect.Get();
    return blur ? blur->blurSize : 0.0f;
}

void Fader::SetLevel(float value) {
    if (auto* blur = blurEffect.Get()) blur->blurSize = value;
}

Routine Fader::FadeIn(std::string textToShow) {
    // 1. overlay and blur on, no text yet
    InitializeFader();
    if (auto* image = img.Get()) image->enabled = true;
    if (auto* blur = blurEffect.Get()) blur->enabled = true;
    if (auto* text = fadeText.Get()) {
        text->text.clear();
        text->object().SetActive(false);
    }
    // 2. a short pause
    co_await WaitForSeconds{kStartWaitSeconds};
    // 3.-6. raise the blur step by step; the text shows once the picture is well blurred
    while (true) {
        float value = level();
        if (value >= blurMax) {
            SetLevel(blurMax);
            co_return;
        }
        // Never past the maximum, whatever level the fade started from.
        value = std::min(value + kBlurStep, blurMax);
        SetLevel(value);
        if (value > 1 && !textToShow.empty())
            if (auto* text = fadeText.Get()) {
                text->text = textToShow;
                text->object().SetActive(true);
            }
        co_await WaitForSeconds{kStepSeconds};
    }
}

Routine Fader::FadeOut(std::string warning) {
    // 1.-2.
    InitializeFader();
    co_await WaitForSeconds{kStartWaitSeconds};
    // 3. no text while clearing
    if (auto* text = fadeText.Get()) text->object().SetActive(false);
    // 4. lower the blur step by step
    float value = level();
    while (value > blurMin) {
        value = std::max(value - kBlurStep, blurMin);
        SetLevel(value);
        co_await WaitForSeconds{kStepSeconds};
        value = level();
    }
    // 5. clear
    SetLevel(blurMin);
    if (auto* blur = blurEffect.Get()) blur->enabled = false;
    if (auto* image = img.Get()) image->enabled = false;
    // 6. the warning for the menu
    if (engine().ActiveSceneIndex() == kMainMenuScene && !warning.empty())
        if (auto* menu = mainMenuControl.Get()) menu->DisplayWarning(warning);
}

}  // namespace dr
