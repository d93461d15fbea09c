/*
 * Builds the pop-up's object tree in code and hands it over as a template. The root holds the
 * backdrop and the PopUp component, and a centred box holds everything else. The build function
 * stores the message and advertising references in that component, while the two buttons report
 * their answers to it through callbacks.
 */
#include "menus/PopUpTemplate.h"

#include "core/PopUp.h"
#include "platform/SceneObject.h"
#include "platform/ui/UiFactory.h"
#include "scenes/art/MenuArtIcons.h"

namespace dr {

using namespace ui;

namespace {
constexpr Color kBackdrop{0.02f, 0.03f, 0.05f, 0.62f};
constexpr Color kNoButton{0.30f, 0.33f, 0.40f, 1};
/// Wide enough for the longest question, a price confirmation with its bold part, and narrow
/// enough for a 4:3 window (the pop-up layer is 720 units high, so 960 wide there).
constexpr float kBoxWidth = 900;
}  // namespace

TemplateRef MakePopUpTemplate() {
    return MakeTemplate("PopUp", [](SceneObject& root) {
        RectTransform& rootRect = RectOf(root);
        rootRect.SetStretch();
        Image& dim = root.AddComponent<Image>();
        dim.color = kBackdrop;
        auto& popUp = root.AddComponent<PopUp>();

        // Added under the root after the backdrop image; the icon, message, buttons and
        // advertising panel are all children of this box, so they keep their places relative to
        // it.
        Image& box = CreateImage(root, "PopUpBox", look::kPanel, ImageShape::RoundedRectangle);
        box.color = {0.12f, 0.14f, 0.19f, 0.98f};
        box.cornerRadius = 26;
        box.outlineThickness = 3;
        box.outlineColor = look::kAccent;
        RectOf(box.object()).SetFixed({0.5f, 0.5f}, {kBoxWidth, 380});
        SceneObject& b = box.object();

        Image& icon = CreateImage(b, "PopUpIcon", look::kAccent, ImageShape::Custom);
        icon.customDraw = art::icons::Warning;
        // The icon is decoration only and takes no touches itself.
        icon.raycastTarget = false;
        RectOf(icon.object()).SetFixed({0.5f, 1}, {64, 64}, {0, -58});

        Text& message = CreateText(b, "PopUpMessage", "", 36, look::kText, TextAnchor::MiddleCenter);
        // 840 units wide, which leaves a margin of 30 on each side of the box.
        RectOf(message.object()).SetFixed({0.5f, 0.5f}, {kBoxWidth - 60, 120}, {0, 36});
        popUp.popUpMessage = message;

        // Both callbacks capture this Ref instead of the local reference and look the component up
        // at each click; a click that finds none does nothing.
        Ref<PopUp> self(popUp);
        Button& yes = CreateButton(b, "PopUpYes", "YES", [self] {
            if (auto* p = self.Get()) p->setYesButton(true);
        }, 38);
        // Centres 150 units either side of the middle, with a width of 260, leave a gap of 40
        // between the buttons.
        RectOf(yes.object()).SetFixed({0.5f, 0}, {260, 96}, {-150, 40});
        Button& no = CreateButton(b, "PopUpNo", "NO", [self] {
            if (auto* p = self.Get()) p->setNoButton(true);
        }, 38);
        // Only NO is recoloured, so YES keeps the colour CreateButton gave it.
        if (auto* image = no.targetGraphic.Get()) image->color = kNoButton;
        RectOf(no.object()).SetFixed({0.5f, 0}, {260, 96}, {150, 40});

        // The rewarded-video offer's panel, shown by the advertising only.
        Image& ad = CreateImage(b, "PopUpAd", {0.18f, 0.21f, 0.28f, 1}, ImageShape::RoundedRectangle);
        RectOf(ad.object()).SetFixed({0.5f, 0.5f}, {560, 70}, {0, -30});
        Text& level = CreateText(ad.object(), "AdLevel", "", 30, look::kDimText, TextAnchor::MiddleLeft);
        RectOf(level.object()).SetFixed({0, 0.5f}, {260, 60}, {150, 0});
        Text& amount = CreateText(ad.object(), "AdAmount", "", 34, look::kAccent, TextAnchor::MiddleRight);
        amount.bold = true;
        RectOf(amount.object()).SetFixed({1, 0.5f}, {260, 60}, {-150, 0});
        popUp.ad = &ad.object();
        popUp.adLevelText = level;
        popUp.adAmountText = amount;
        // Hidden last, once its texts are built and stored in the PopUp.
        ad.object().SetActive(false);
    });
}

}  // namespace dr
