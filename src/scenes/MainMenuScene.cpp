/*
 * Builds the main menu: the garage world behind, the canvases in front, and the objects that carry
 * the game's controllers and managers. BuildMainMenuScene creates the game and menu controllers
 * first, then hands the menu controller to a series of panel builders, which store references to
 * their widgets in it. A press goes through MenuActions, which finds the controller again, plays
 * the click and runs an action on it. The panels share one RaceChoice, which remembers the open
 * race kind so that closing a side panel or the garage brings it back.
 */
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "ads/AdManager.h"
#include "core/GameController.h"
#include "core/GameServicesManager.h"
#include "core/PopUp.h"
#include "garage/GarageShops.h"
#include "garage/MenuCar.h"
#include "menus/AnchorAspectFitter.h"
#include "menus/MainMenuAnimation.h"
#include "menus/MainMenuController.h"
#include "menus/MenuScreenFitter.h"
#include "menus/PopUpTemplate.h"
#include "menus/ResolutionManager.h"
#include "platform/Engine.h"
#include "platform/scene2d/BlurEffect.h"
#include "platform/scene2d/Camera.h"
#include "platform/scene2d/SpriteRenderer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/UiFactory.h"
#include "progression/AchievementsManager.h"
#include "progression/DailyRewardManager.h"
#include "progression/LeaderBoardManager.h"
#include "scenes/RaceHud.h"
#include "scenes/Scenes.h"
#include "scenes/art/CarLayers.h"
#include "scenes/art/MenuArt.h"
#include "scenes/art/MenuArtIcons.h"
#include "scenes/sounds/SynthesisedSounds.h"

namespace dr {

using namespace ui;

namespace {

// ---- Layout --------------------------------------------------------------------------------
// Canvas units on the 1600 × 720 reference box, which the screen fitter keeps whole on every
// window: the top bar along the top edge, the choice of race kinds along the bottom with the
// open race panel just above it, the garage car in the middle, and the statistics and offers
// panels sliding in from the left and the right while the camera makes room for them.

/// The world is drawn at this many canvas units per metre: the 4.5 m car is about 585 wide.
constexpr float kUnitsPerMetre = 130;
/// The camera's height over the garage floor, metres: the floor sits 310 units up the screen.
constexpr float kCameraHeight = 0.385f;
constexpr float kCameraDepth = -10;

constexpr float kMargin = 24;
constexpr float kTopBarHeight = 76;
constexpr float kDockHeight = 92;
constexpr float kStripHeight = 140;
constexpr float kStripBottom = kMargin / 2 + kDockHeight + kMargin / 2 + 8;   // 124
constexpr Vec2 kSidePanelSize{676, 488};
// A side panel is 676 wide and stands 24 from its edge, so a shift of 700 just clears the screen;
// 760 takes it 60 further. If kSidePanelSize grows, this must grow with it.
constexpr float kSidePanelHiddenShift = 760;

constexpr Color kControl = look::kControl;
constexpr Color kPanel{0.09f, 0.11f, 0.15f, 0.94f};
constexpr Color kCard{0.16f, 0.18f, 0.24f, 1};
constexpr Color kWarning{0.78f, 0.20f, 0.14f, 1};
constexpr Color kDimmedButton{0.30f, 0.33f, 0.40f, 1};

// The tints of the menu's options and tabs (scene data of the menu controller).
constexpr Color kActiveColor = look::kAccent;
constexpr Color kDisabledColor{0.25f, 0.28f, 0.35f, 1};
// Alpha 0: a tab tinted with this shows its label and no background.
constexpr Color kNoColor{1, 1, 1, 0};
constexpr Color kSoundOnColor = look::kAccent;
constexpr Color kSoundOffColor{0.38f, 0.40f, 0.45f, 1};

using IconDraw = void (*)(DrawList&, const UiRect&, Color);

// Places the text in a fixed box. The anchor is a fraction of the parent, {0, 1} being its top
// left corner, and the offset runs from there with y upwards, so things hung from the top take
// negative y. Panel and Icon below place their elements the same way.
Text& Label(SceneObject& parent, const char* name, const std::string& text, float size, Vec2 anchor, Vec2 box,
            Vec2 offset, TextAnchor align = TextAnchor::MiddleCenter, bool bold = false, Color color = look::kText) {
    Text& t = CreateText(parent, name, text, size, color, align);
    t.bold = bold;
    RectOf(t.object()).SetFixed(anchor, box, offset);
    return t;
}

Image& Panel(SceneObject& parent, const char* name, Color color, Vec2 anchor, Vec2 size, Vec2 offset) {
    Image& image = CreateImage(parent, name, color, ImageShape::RoundedRectangle);
    RectOf(image.object()).SetFixed(anchor, size, offset);
    return image;
}

// The picture comes from the draw function, called with the element's rectangle and colour. The
// icon is no raycast target, so a press on it reaches the button underneath.
Image& Icon(SceneObject& parent, const char* name, IconDraw draw, Color color, Vec2 anchor, Vec2 size, Vec2 offset) {
    Image& icon = CreateImage(parent, name, color, ImageShape::Custom);
    icon.customDraw = draw;
    icon.raycastTarget = false;
    RectOf(icon.object()).SetFixed(anchor, size, offset);
    return icon;
}

/// Everything a control of the menu does goes through the menu controller (found again at the
/// press, so a control never outlives what it calls) after the click sound.
struct MenuActions {
    Ref<MainMenuController> menu;

    // Wraps an action into a callback that a button can keep. The reference is copied into a local
    // first so that the closure holds the reference itself and not a pointer to this MenuActions,
    // which is a local of BuildMainMenuScene and gone by the time anything is pressed.
    std::function<void()> Do(std::function<void(MainMenuController&)> action) const {
        Ref<MainMenuController> target = menu;
        return [target, action = std::move(action)] {
            MainMenuController* m = target.Get();
            // With the menu gone, the press does nothing, not even the click. A missing audio
            // source only silences the click; the action below still runs.
            if (!m) return;
            if (AudioSource* click = m->buttonAudioSource.Get()) click->PlayOneShot(click->clip, 1.0f);
            action(*m);
        };
    }
};

Button& MenuButton(SceneObject& parent, const char* name, const std::string& label, Vec2 anchor, Vec2 size,
                   Vec2 offset, std::function<void()> onClick, float fontSize = 34, Color color = look::kAccent) {
    Button& button = CreateButton(parent, name, label, std::move(onClick), fontSize);
    // The colour goes on the button's target graphic, the same image that RaceChoice::Highlight
    // repaints later for the tabs.
    if (auto* image = button.targetGraphic.Get()) image->color = color;
    RectOf(button.object()).SetFixed(anchor, size, offset);
    return button;
}

/// A button with an icon on its left and a label beside it.
Button& IconButton(SceneObject& parent, const char* name, const std::string& label, IconDraw icon, Vec2 anchor,
                   Vec2 size, Vec2 offset, std::function<void()> onClick, Color color = kControl,
                   Color iconColor = look::kText, float fontSize = 30) {
    Button& button = MenuButton(parent, name, "", anchor, size, offset, std::move(onClick), fontSize, color);
    SceneObject& b = button.object();
    // The proportions follow the button's height. A button 212 × 76 gets an icon of about 43
    // starting at 20, and a label from 70 to 206, which leaves 6 free on the right. Without a
    // label the icon is centred instead.
    const float iconSize = size.y * 0.56f;
    if (label.empty()) {
        Icon(b, "Icon", icon, iconColor, {0.5f, 0.5f}, {iconSize, iconSize}, {});
    } else {
        Icon(b, "Icon", icon, iconColor, {0, 0.5f}, {iconSize, iconSize}, {size.y * 0.26f, 0});
        Label(b, "Label", label, fontSize, {0, 0.5f}, {size.x - size.y * 1.0f, size.y}, {size.y * 0.92f, 0},
              TextAnchor::MiddleLeft, true);
    }
    return button;
}

/// An animation that slides a panel between its shown place and a place off the screen by a
/// boolean parameter: the panel is shown while `parameter` equals `shownWhen`.
void AddSlide(Animator& animator, RectTransform& rect, const char* parameter, bool shownWhen, Vec2 shownAt,
              Vec2 hiddenAt) {
    constexpr float kSlideSeconds = 0.32f;
    struct From {
        Vec2 at;
    };
    // Both states' update functions share this one start point through the pointer, and it must
    // outlive this call because the animator keeps the functions.
    auto from = std::make_shared<From>();
    Ref<RectTransform> r(rect);
    auto slide = [r, from](Vec2 target) {
        return [r, from, target](float seconds) {
            RectTransform* t = r.Get();
            if (!t) return;
            // The start is read from the panel at the state's first update, not assumed to be the
            // opposite end. A panel sent back halfway through its slide therefore turns round
            // where it is instead of jumping.
            if (seconds <= 0) from->at = t->anchoredPosition;
            const float k = Clamp01(seconds / kSlideSeconds);
            // Cubic ease-out: fast at first, then settling. Half way through the time, at 0.16 s,
            // k = 0.5 and the panel has covered 1 - 0.125 = 0.875 of the distance. Past the end k
            // stays at 1, so the panel rests on the target.
            const float eased = 1 - (1 - k) * (1 - k) * (1 - k);
            t->anchoredPosition = from->at + (target - from->at) * eased;
        };
    };
    // The first state is the one the panel starts in: out of view.
    AnimatorState& hidden = animator.AddState("Hidden");
    hidden.length = kSlideSeconds;
    hidden.onUpdate = slide(hiddenAt);
    AnimatorState& shown = animator.AddState("Shown");
    shown.length = kSlideSeconds;
    shown.onUpdate = slide(shownAt);
    // The parameter starts at the value that means hidden, so no transition fires until someone
    // changes it. For "StatsOut", shown when false, that is true; for "OffersIn", shown when true,
    // it is false.
    animator.AddParameter(parameter, !shownWhen);
    animator.AddTransition("Hidden", "Shown", parameter, shownWhen);
    animator.AddTransition("Shown", "Hidden", parameter, !shownWhen);
    // Puts the panel out of view at once, so it is not seen in its shown place before the
    // animator's first update.
    rect.anchoredPosition = hiddenAt;
}

/// A tab of the statistics panel with a notice: at rest, selected, or blinking while it has
/// something to claim ("HasEvent"), whatever its selection ("HasClicked").
void AddNoticeTab(Animator& animator, Image& tab, Color selected, Color unselected) {
    Ref<Image> image(tab);
    auto tint = [image](Color c) {
        if (auto* i = image.Get()) i->color = c;
    };
    AnimatorState& normal = animator.AddState("Normal");
    normal.onUpdate = [tint, unselected](float) { tint(unselected); };
    AnimatorState& chosen = animator.AddState("Selected");
    chosen.onUpdate = [tint, selected](float) { tint(selected); };
    AnimatorState& notice = animator.AddState("Notice");
    notice.length = 1.0f;
    notice.loop = true;
    notice.onUpdate = [tint](float seconds) {
        // One whole cosine per second, the length of the state, so the loop has no visible seam.
        // At 0 s the pulse is 1 and the alpha 1; at 0.5 s the pulse is 0 and the alpha 0.25.
        const float pulse = 0.5f + 0.5f * std::cos(seconds * 2 * kPi);
        tint({look::kAccent.r, look::kAccent.g, look::kAccent.b, 0.25f + 0.75f * pulse});
    };
    animator.AddParameter("HasEvent", false);
    animator.AddParameter("HasClicked", false);
    // The empty source name stands for whichever state the tab is in, so the notice takes over
    // from both Normal and Selected.
    animator.AddTransition("", "Notice", "HasEvent", true);
    // The notice ends in Normal even for a selected tab; if "HasClicked" is still set, the next
    // transition carries it on to Selected, so the selection is not lost.
    animator.AddTransition("Notice", "Normal", "HasEvent", false);
    animator.AddTransition("Normal", "Selected", "HasClicked", true);
    animator.AddTransition("Selected", "Normal", "HasClicked", false);
}

/// The notice of a control outside the panel (the statistics button): a dot that blinks while
/// "HasEvent" is set.
void AddNoticeDot(Animator& animator, Image& dot) {
    Ref<Image> image(dot);
    AnimatorState& quiet = animator.AddState("Normal");
    // The dot is hidden by switching off its image alone. The object stays active, and the Notice
    // state switches the image on again.
    quiet.onUpdate = [image](float) {
        if (auto* i = image.Get()) i->enabled = false;
    };
    AnimatorState& notice = animator.AddState("Notice");
    notice.length = 0.8f;
    notice.loop = true;
    notice.onUpdate = [image](float seconds) {
        if (auto* i = image.Get()) {
            i->enabled = true;
            // One cosine per 0.8 s loop: the alpha runs from 1 at the start down to 0.35 at 0.4 s
            // and back, so the dot dims but does not vanish between blinks.
            i->color.a = 0.35f + 0.65f * (0.5f + 0.5f * std::cos(seconds / 0.8f * 2 * kPi));
        }
    };
    animator.AddParameter("HasEvent", false);
    animator.AddTransition("Normal", "Notice", "HasEvent", true);
    animator.AddTransition("Notice", "Normal", "HasEvent", false);
}

/// Which race panel the choice along the bottom last opened, so that closing a side panel
/// brings it back.
struct RaceChoice {
    // These values double as indices into `tabs`, which Highlight compares with the chosen kind.
    // Their order must stay that of the tab table in BuildRaceChoice, or the wrong tab lights up.
    enum Kind { Quick = 0, Local = 1, Online = 2, Garage = 3 };
    // Holds Quick, Local or Online. The garage tab returns before storing itself here, so Reopen
    // has a race panel to go back to after the garage closes.
    int last = Quick;
    std::array<Ref<Image>, 4> tabs;
    Ref<SceneObject> statsButton;
    Ref<SceneObject> offersButton;

    // Repaints all four tabs on each call, so the one lit before needs no separate reset. A tab
    // whose image is gone is skipped.
    void Highlight(int kind) {
        for (int i = 0; i < 4; ++i)
            if (auto* image = tabs[static_cast<std::size_t>(i)].Get()) image->color = i == kind ? look::kAccent : kControl;
    }
    void Reopen(MainMenuController& menu) {
        if (last == Local) menu.OpenLocalLanMenu();
        else if (last == Online) menu.OpenOnlineRaceMenu();
        else menu.OpenQuickRaceMenu();
    }
};

// Looked up by tag at each use rather than kept. The result is null when there is no camera or it
// lacks the animation, so callers must check it.
MainMenuAnimation* MenuCamera(Engine& engine) {
    SceneObject* camera = engine.FindWithTag("MainCamera");
    return camera ? camera->GetComponent<MainMenuAnimation>() : nullptr;
}

// ---- The world: camera, garage and the garage car ----------------------------------------

SceneObject& BuildCamera(Engine& engine) {
    SceneObject& camera = engine.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.localPosition = {0, kCameraHeight, kCameraDepth};
    auto& view = camera.AddComponent<Camera>();
    // Half the visible height in metres: 360 / 130 is about 2.77, so the full 720 canvas units
    // show about 5.54 m. This keeps one metre of the world at 130 canvas units.
    view.orthographicSize = 360.0f / kUnitsPerMetre;
    view.backgroundColor = {0.06f, 0.07f, 0.09f, 1};
    auto& music = camera.AddComponent<AudioSource>();
    music.clip = GameSounds().menuMusic;
    music.loop = true;
    music.playOnAwake = true;
    // The menu starts fully blurred, so the fade-out after a load is seen.
    auto& blur = camera.AddComponent<BlurEffect>();
    blur.enabled = true;
    blur.blurSize = 3;
    camera.AddComponent<MainMenuAnimation>().camTransform = &camera;
    return camera;
}

void BuildGarage(Engine& engine) {
    SceneObject& backdrop = engine.CreateObject("Garage");
    auto& picture = backdrop.AddComponent<SpriteRenderer>(art::MenuBackdrop());
    // Far below the car's layers in the drawing order, so the backdrop stays behind them.
    picture.sortingOrder = -100;

    // The garage car in the middle, on the turntable; it wears the player's paint.
    SceneObject& car = engine.CreateObject("MenuCar");
    car.tag = "MenuCar";
    const art::CarLayers layers = art::BuildCarLayers(car, {});
    auto& menuCar = car.AddComponent<MenuCar>();
    // The behaviour gets references to the separate layers, so the layers have to be built before
    // these lines.
    menuCar.body = layers.body;
    menuCar.rimsF = layers.rimsF;
    menuCar.rimsB = layers.rimsB;
    menuCar.breakF = layers.breakF;
    menuCar.breakB = layers.breakB;
    menuCar.discF = layers.discF;
    menuCar.discB = layers.discB;
    menuCar.stickerR = layers.sticker;
}

// ---- The top bar ---------------------------------------------------------------------------

void BuildTopBar(SceneObject& root, MainMenuController& menu, const MenuActions& act,
                 const std::shared_ptr<RaceChoice>& choice) {
    // The player's name: saved when the editing ends.
    TextInput& name = CreateTextInput(root, "NameField", "Enter your name", 16, 32);
    RectOf(name.object()).SetFixed({0, 1}, {360, kTopBarHeight}, {kMargin, -20});
    if (auto* text = name.textComponent.Get()) text->bold = true;
    Ref<MainMenuController> menuRef(menu);
    // The typed text in the callback is ignored: SetPlayerName takes no argument, and the menu
    // holds the field itself through playerNameText. The reference is checked because the field
    // could finish editing after the menu has gone.
    name.onEndEdit.push_back([menuRef](const std::string&) {
        if (auto* m = menuRef.Get()) m->SetPlayerName();
    });
    menu.playerNameText = name;

    // The money.
    Image& pill = Panel(root, "MoneyPill", kPanel, {0, 1}, {380, kTopBarHeight}, {kMargin + 360 + 16, -20});
    Icon(pill.object(), "Coin", art::icons::Coin, Color::White(), {0, 0.5f}, {52, 52}, {14, 0});
    menu.playerMoneyText = Label(pill.object(), "MoneyText", "", 38, {0, 0.5f}, {300, 64}, {76, 0},
                                 TextAnchor::MiddleLeft, true);

    // The statistics and offers panels, the sound switch and the way out.
    IconButton(root, "ExitButton", "", art::icons::Exit, {1, 1}, {kTopBarHeight, kTopBarHeight}, {-kMargin, -20},
               act.Do([](MainMenuController& m) { m.QuitGamePopup(); }));
    // The controls on the right are placed by their right edges, counted back from the screen's
    // edge with gaps of 16. Exit ends at -24 and is 76 wide, so sound ends at -116; that one is 76
    // wide too, so offers ends at -208; with a width of 212, statistics ends at -436. Changing one
    // width moves all those to its left.
    Button& sound = IconButton(root, "SoundButton", "", art::icons::SoundOn, {1, 1}, {kTopBarHeight, kTopBarHeight},
                               {-kMargin - 92, -20}, act.Do([](MainMenuController& m) { m.ToggleSound(); }),
                               kSoundOnColor);
    // The icon follows the stored setting.
    if (SceneObject* icon = sound.object().FindChild("Icon"))
        if (auto* image = icon->GetComponent<Image>())
            image->customDraw = [](DrawList& l, const UiRect& r, Color c) {
                // Read afresh at each drawing, so the icon needs no notice of a change. A value of
                // 1 draws the sound-on icon and any other value the sound-off icon; with no
                // controller yet, it shows on.
                const GameController* gc = GameController::instance;
                if (!gc || gc->sound == 1) art::icons::SoundOn(l, r, c);
                else art::icons::SoundOff(l, r, c);
            };
    menu.soundOnOff = sound;

    // SpecialOfferButton switches the panel in or out, so the state is asked after the call. Only
    // when the panel has just left does the last race panel come back.
    Button& offers = IconButton(root, "OffersButton", "OFFERS", art::icons::Offers, {1, 1}, {212, kTopBarHeight},
                                {-kMargin - 184, -20}, act.Do([choice](MainMenuController& m) {
                                    m.SpecialOfferButton();
                                    if (!m.offersIn()) choice->Reopen(m);
                                }),
                                kControl, look::kAccent);
    // The offers panel is sent away first, so that the two side panels do not share the screen.
    // Mind the direction of the test: statsOut() is true when the statistics panel is off the
    // screen, the opposite sense of offersIn(), so here true means that it has just closed.
    Button& stats = IconButton(root, "StatsButton", "STATS", art::icons::Stats, {1, 1}, {190, kTopBarHeight},
                               {-kMargin - 412, -20}, act.Do([choice](MainMenuController& m) {
                                   m.SpecialOfferOff();
                                   m.StatsOnOff();
                                   if (m.statsOut()) choice->Reopen(m);
                               }),
                               kControl, look::kAccent);
    // The statistics button blinks a dot while an achievement waits to be claimed.
    Image& dot = CreateImage(stats.object(), "NoticeDot", look::kAccent, ImageShape::Circle);
    dot.raycastTarget = false;
    // The explicit pivot puts the dot's centre, not its corner, 4 units beyond the button's top
    // right corner, so it straddles the edge like a badge.
    RectOf(dot.object()).SetFixed({1, 1}, {22, 22}, {4, 4}, Vec2{0.5f, 0.5f});
    // The animator sits on the button and the image on the child dot, so whoever raises the notice
    // sets "HasEvent" on the button's own object.
    AddNoticeDot(stats.object().AddComponent<Animator>(), dot);
    // Filled in only now, although the garage tab and the garage's back control were built
    // earlier. That works because their actions share this RaceChoice and read these references at
    // the press, not when they are made.
    choice->statsButton = &stats.object();
    choice->offersButton = &offers.object();
}

// ---- The race panels and the choice of race kinds -----------------------------------------

/// A wide strip just above the choice of race kinds, with a title block on its left.
SceneObject& RaceStrip(SceneObject& root, const char* name, const char* title, const char* subtitle) {
    // The width is 1600 less a margin of 24 on each side. The strip spans 124 to 264 from the
    // bottom, so it ends below the garage floor at 310 and leaves the car uncovered.
    Image& strip = Panel(root, name, kPanel, {0.5f, 0}, {1552, kStripHeight}, {0, kStripBottom});
    SceneObject& s = strip.object();
    Label(s, "Title", title, 38, {0, 0.5f}, {300, 50}, {28, 20}, TextAnchor::MiddleLeft, true);
    Label(s, "Subtitle", subtitle, 24, {0, 0.5f}, {300, 36}, {28, -26}, TextAnchor::MiddleLeft, false, look::kDimText);
    return s;
}

/// An option of the quick race: a tinted button with its name and a caption below.
Button& OptionChip(SceneObject& parent, const char* name, const char* label, const std::string& caption, float x,
                   float width, std::function<void()> onClick) {
    // Every option starts in the unselected tint; the references stored in the menu controller let
    // it colour the chosen ones.
    Button& chip = MenuButton(parent, name, "", {0, 0.5f}, {width, 84}, {x, -14}, std::move(onClick), 30, kDisabledColor);
    Label(chip.object(), "Label", label, 30, {0.5f, 0.5f}, {width, 40}, {0, 14}, TextAnchor::MiddleCenter, true);
    Label(chip.object(), "Caption", caption, 22, {0.5f, 0.5f}, {width, 30}, {0, -20}, TextAnchor::MiddleCenter, false,
          {1, 1, 1, 0.85f});
    return chip;
}

void BuildQuickRacePanel(SceneObject& root, MainMenuController& menu, const MenuActions& act, const GameController& gc) {
    SceneObject& s = RaceStrip(root, "QuickRaceMenu", "QUICK RACE", "Beat the computer car");
    menu.quickRaceMenu = &s;

    Label(s, "LengthLabel", "LENGTH", 22, {0, 0.5f}, {200, 30}, {336, 46}, TextAnchor::MiddleLeft, true, look::kDimText);
    // The argument is the length the controller is to use: 0 for half and 1 for full. The chips
    // are 170 wide, so HALF runs from 336 to 506 and FULL starts 12 further on, at 518.
    menu.halfLength = OptionChip(s, "HalfLengthButton", "HALF", "250 m", 336, 170,
                                 act.Do([](MainMenuController& m) { m.changeQuickRaceMode(0); }));
    menu.fullLength = OptionChip(s, "FullLengthButton", "FULL", "500 m", 518, 170,
                                 act.Do([](MainMenuController& m) { m.changeQuickRaceMode(1); }));

    Label(s, "DifficultyLabel", "DIFFICULTY", 22, {0, 0.5f}, {240, 30}, {728, 46}, TextAnchor::MiddleLeft, true,
          look::kDimText);
    // Labels and reward names are out of step: EASY shows quickeasyReward, HARD shows
    // quicknormalReward and PRO shows quickhardReward, with difficulties 0, 1 and 2. The captions
    // are formatted once, when the scene is built, so the rewards must have their values by then;
    // a later change would not show.
    menu.quickRaceEasy = OptionChip(s, "EasyButton", "EASY", fmt::format("WIN $ {}", gc.quickeasyReward), 728, 164,
                                    act.Do([](MainMenuController& m) { m.changeQuickRaceDiff(0); }));
    menu.quickRaceHard = OptionChip(s, "HardButton", "HARD", fmt::format("WIN $ {}", gc.quicknormalReward), 904, 164,
                                    act.Do([](MainMenuController& m) { m.changeQuickRaceDiff(1); }));
    menu.quickRacePro = OptionChip(s, "ProButton", "PRO", fmt::format("WIN $ {}", gc.quickhardReward), 1080, 164,
                                   act.Do([](MainMenuController& m) { m.changeQuickRaceDiff(2); }));

    // Hung from the strip's right end: it covers 1270 to 1532 of the 1552, just clear of the PRO
    // chip, which ends at 1244.
    Button& start = MenuButton(s, "StartButton", "", {1, 0.5f}, {262, 104}, {-20, 0},
                               act.Do([](MainMenuController& m) { m.StartQuickRace(); }));
    Label(start.object(), "Label", "START", 44, {0.5f, 0.5f}, {180, 60}, {-22, 0}, TextAnchor::MiddleCenter, true);
    Icon(start.object(), "Icon", art::icons::Play, look::kText, {1, 0.5f}, {40, 40}, {-26, 0});
}

void BuildOnlinePanel(SceneObject& root, MainMenuController& menu) {
    SceneObject& s = RaceStrip(root, "OnlineRaceMenu", "ONLINE RACE", "Race drivers anywhere");
    menu.onlineRaceMenu = &s;
    Label(s, "Note", "Online races open soon. Race the computer or a friend nearby meanwhile.", 28, {0.5f, 0.5f},
          {760, 90}, {-40, 0}, TextAnchor::MiddleCenter, false, look::kDimText);
    Button& find = MenuButton(s, "FindMatchButton", "FIND MATCH", {1, 0.5f}, {300, 96}, {-20, 0}, {}, 34, kDimmedButton);
    // Nothing in the menu starts an online race yet: the control shows that it cannot be used.
    find.interactable = false;
}

void BuildLocalPanel(SceneObject& root, MainMenuController& menu, const MenuActions& act) {
    SceneObject& s = RaceStrip(root, "LocalLanMenu", "LOCAL RACE", "A friend's phone nearby");
    menu.localLanMenu = &s;
    Label(s, "Note", "One phone hosts, the other finds it.", 28, {0, 0.5f}, {420, 90}, {360, 0}, TextAnchor::MiddleLeft,
          false, look::kDimText);
    MenuButton(s, "HostGameButton", "HOST GAME", {1, 0.5f}, {280, 96}, {-620, 0},
               act.Do([](MainMenuController& m) { m.HostOfflineGame(); }));
    MenuButton(s, "FindGameButton", "FIND GAME", {1, 0.5f}, {280, 96}, {-320, 0},
               act.Do([](MainMenuController& m) { m.FindOfflineGame(); }));
    // Shown by the local match while it searches; it is asked to hide again when it ends.
    Button& cancel = MenuButton(s, "CancelSearchButton", "CANCEL", {1, 0.5f}, {280, 96}, {-20, 0}, {}, 34, kDimmedButton);
    // The menu controller keeps the object rather than the button, because it is the whole control
    // that is shown and hidden.
    menu.cancelButton = &cancel.object();
    cancel.object().SetActive(false);
}

void BuildRaceChoice(SceneObject& root, MainMenuController& menu, const MenuActions& act,
                     const std::shared_ptr<RaceChoice>& choice) {
    SceneObject& dock = CreateElement(root, "RaceMenu");
    // Four tabs of 304 with three gaps of 16 make 1264. The tabs below are set 320 apart, so the
    // last one runs from 960 to 1264 and fills the dock exactly.
    RectOf(dock).SetFixed({0.5f, 0}, {4 * 304 + 3 * 16, kDockHeight}, {0, kMargin / 2});
    menu.raceMenu = &dock;

    struct Tab {
        const char* name;
        const char* label;
        IconDraw icon;
        int kind;
    };
    // The order must match RaceChoice::Kind: a tab's image is stored by its position here, while
    // the lighting goes by its kind.
    const Tab tabs[] = {{"QuickRaceTab", "QUICK RACE", art::icons::Play, RaceChoice::Quick},
                        {"LocalRaceTab", "LOCAL RACE", art::icons::Flag, RaceChoice::Local},
                        {"OnlineRaceTab", "ONLINE RACE", art::icons::Flag, RaceChoice::Online},
                        {"GarageTab", "GARAGE", art::icons::Garage, RaceChoice::Garage}};
    for (int i = 0; i < 4; ++i) {
        const Tab& t = tabs[i];
        const int kind = t.kind;
        // The kind is captured by value, since `t` and the loop variable are gone when the tab is
        // pressed. The camera is looked up at the press as well, through the menu's engine.
        auto open = act.Do([choice, kind](MainMenuController& m) {
            MainMenuAnimation* camera = MenuCamera(m.engine());
            choice->Highlight(kind);
            if (kind == RaceChoice::Garage) {
                m.OpenGarageMenu();
                // The shops take the right of the screen: the camera shows the car on the left.
                if (camera) camera->moveToMenuPosition();
                // The buttons for the side panels go while the garage is open, so neither panel
                // can be slid in over the shops. The garage's back control shows them again.
                if (auto* b = choice->statsButton.Get()) b->SetActive(false);
                if (auto* b = choice->offersButton.Get()) b->SetActive(false);
                return;
            }
            // Stored only for the race kinds, after the garage branch has returned. Moving this
            // above that branch would make Reopen forget which race panel was open.
            choice->last = kind;
            if (kind == RaceChoice::Local) m.OpenLocalLanMenu();
            else if (kind == RaceChoice::Online) m.OpenOnlineRaceMenu();
            else m.OpenQuickRaceMenu();
            // A side panel the choice closed leaves the camera where it was: back to the middle.
            if (camera && camera->swayCentre() != camera->defaultPosition.x) camera->moveToDefaultPosition();
        });
        Button& tab = IconButton(dock, t.name, t.label, t.icon, {0, 0.5f}, {304, kDockHeight},
                                 {static_cast<float>(i) * 320, 0}, std::move(open), kControl, look::kText, 30);
        // The tab's background image is what Highlight tints, so it is kept by index once the
        // button exists.
        choice->tabs[static_cast<std::size_t>(i)] = tab.targetGraphic;
    }
    choice->Highlight(RaceChoice::Quick);
}

// ---- The garage panel ----------------------------------------------------------------------

/// The garage: its back control on the car's side, and the shops, made by the garage's own
/// builder inside the panel.
void BuildGaragePanel(Engine& engine, SceneObject& root, MainMenuController& menu, const MenuActions& act,
                      const std::shared_ptr<RaceChoice>& choice, SceneObject& popUpParent, const TemplateRef& popUp) {
    SceneObject& garage = CreateElement(root, "GarageMenu");
    RectTransform& rect = RectOf(garage);
    rect.SetStretch();
    // Stretched over the canvas, then trimmed by 12 at the bottom and 20 + 76 + 16 = 112 at the
    // top. The size therefore shrinks by 124, and the centre moves down by (112 - 12) / 2 = 50. On
    // a height of 720 the panel is 596 high and runs from 12 to 608, which leaves the top bar
    // free.
    rect.sizeDelta = {-2 * kMargin, -(kMargin / 2 + 20 + kTopBarHeight + 16)};
    rect.anchoredPosition = {0, -(20 + kTopBarHeight + 16 - kMargin / 2) / 2};
    menu.garageMenu = &garage;

    IconButton(garage, "GarageBack", "BACK", art::icons::Back, {0, 0}, {220, kDockHeight}, {0, 0},
               act.Do([choice](MainMenuController& m) {
                   // Undoes what opening the garage changed: the dock and the two side buttons are
                   // shown, the camera returns to the middle, and the last race kind is lit and
                   // opened again. Highlight is needed because the garage tab was lit while `last`
                   // kept the race kind.
                   if (auto* dock = m.raceMenu.Get()) dock->SetActive(true);
                   if (auto* b = choice->statsButton.Get()) b->SetActive(true);
                   if (auto* b = choice->offersButton.Get()) b->SetActive(true);
                   if (auto* camera = MenuCamera(m.engine())) camera->moveToDefaultPosition();
                   choice->Highlight(choice->last);
                   choice->Reopen(m);
               }));

    GarageShopsOptions options;
    // Both the layer for questions and the pop-up template come from the caller, so the shops'
    // questions appear on the same layer as the menu's own.
    options.popUpParent = &popUpParent;
    options.popUpTemplate = popUp;
    BuildGarageShops(engine, garage, options);
    // Hidden once the shops are complete; the garage tab opens it through OpenGarageMenu.
    garage.SetActive(false);
}

// ---- The statistics panel ------------------------------------------------------------------

Button& PanelTab(SceneObject& row, const char* name, const char* label, float x, std::function<void()> onClick) {
    // Starts without a background. The tabs are 140 wide and 146 apart, so with the row's offset
    // of 16 the fourth ends at 594, and the close control begins at 598 on a panel 676 wide. There
    // is no room for a fifth tab or a wider one.
    Button& tab = MenuButton(row, name, "", {0, 0.5f}, {140, 64}, {x, 0}, std::move(onClick), 26, kNoColor);
    tab.colors.highlightedColor = {1, 1, 1, 1};
    Label(tab.object(), "Label", label, 26, {0.5f, 0.5f}, {140, 60}, {}, TextAnchor::MiddleCenter, true);
    return tab;
}

Button& CloseButton(SceneObject& panel, const char* name, std::function<void()> onClick) {
    return IconButton(panel, name, "", art::icons::Close, {1, 1}, {64, 64}, {-14, -14}, std::move(onClick), kControl);
}

/// One of the three race counts: a card with the figure over its name.
void CountCard(SceneObject& parent, const char* name, const char* label, float x, Ref<Text>& figure) {
    // The cards are 196 wide and 210 apart, so the three end at 616 within a content width of 636.
    // They reach down to 158 below the top, and the first length heading starts at 180.
    Image& card = Panel(parent, name, kCard, {0, 1}, {196, 100}, {x, -58});
    // The figure is handed back through the caller's reference, which lets the menu controller
    // rewrite the number without searching for it.
    figure = Label(card.object(), "Value", "0", 52, {0.5f, 0.5f}, {190, 64}, {0, 12}, TextAnchor::MiddleCenter, true);
    Label(card.object(), "Label", label, 22, {0.5f, 0}, {190, 30}, {0, 8}, TextAnchor::MiddleCenter, true,
          look::kDimText);
}

SceneObject& TabContent(SceneObject& panel, const char* name) {
    SceneObject& content = CreateElement(panel, name);
    RectTransform& r = RectOf(content);
    r.SetStretch();
    // On a panel of 676 × 488 this leaves 636 × 384. Lowering the centre by 42 turns the 104
    // trimmed from the height into 94 at the top, clear of the tabs that end at 80, and 10 at the
    // bottom.
    r.sizeDelta = {-40, -104};
    r.anchoredPosition = {0, -42};
    return content;
}

void BuildStatsPanel(SceneObject& root, MainMenuController& menu, const MenuActions& act,
                     const std::shared_ptr<RaceChoice>& choice) {
    Image& panel = Panel(root, "StatsPanel", kPanel, {0, 0.5f}, kSidePanelSize, {kMargin, 8});
    panel.cornerRadius = 24;
    SceneObject& p = panel.object();
    Animator& slide = p.AddComponent<Animator>();
    // Shown while "StatsOut" is false. The hidden place is 24 - 760 = -736 from the left edge, so
    // the panel's right side ends 60 units outside the screen.
    AddSlide(slide, RectOf(p), "StatsOut", false, {kMargin, 8}, {kMargin - kSidePanelHiddenShift, 8});
    menu.statsAnim = slide;

    // The four tabs along the top and the close control.
    SceneObject& row = CreateElement(p, "Tabs");
    RectOf(row).SetFixed({0, 1}, {600, 64}, {16, -16});
    Button& statsTab = PanelTab(row, "StatsTab", "STATS", 0, act.Do([](MainMenuController& m) { m.StatsMenuClicked(); }));
    Button& boardTab = PanelTab(row, "LeaderBoardTab", "RANKS", 146,
                                act.Do([](MainMenuController& m) { m.LeaderBoardMenuClicked(); }));
    Button& achievementTab = PanelTab(row, "AchievementsTab", "AWARDS", 292,
                                      act.Do([](MainMenuController& m) { m.AchievementMenuClicked(); }));
    Button& dailyTab = PanelTab(row, "DailyRewardsTab", "DAILY", 438,
                                act.Do([](MainMenuController& m) { m.DailyRewardsClicked(); }));
    // These two tabs have no notice, so the menu gets their images to tint directly. The other two
    // can blink, so it gets their animators instead, and their colour follows the animator's
    // state.
    menu.statsMenu = statsTab.targetGraphic;
    menu.leaderBoardMenu = boardTab.targetGraphic;
    Animator& achievementAnim = achievementTab.object().AddComponent<Animator>();
    // The selected tab takes the solid grey and the unselected one no background, so the colour
    // named for disabled options marks the open tab here.
    AddNoticeTab(achievementAnim, *achievementTab.targetGraphic, kDisabledColor, kNoColor);
    menu.achievementsMenu = achievementAnim;
    Animator& dailyAnim = dailyTab.object().AddComponent<Animator>();
    AddNoticeTab(dailyAnim, *dailyTab.targetGraphic, kDisabledColor, kNoColor);
    menu.dailyRewardsMenu = dailyAnim;
    CloseButton(p, "StatsClose", act.Do([choice](MainMenuController& m) {
        // StatsOnOff switches both ways, so a second press while the panel is already leaving
        // would bring it back. This check makes the control one that only closes.
        if (m.statsOut()) return;
        m.StatsOnOff();
        choice->Reopen(m);
    }));

    // Statistics: the quick races.
    SceneObject& stats = TabContent(p, "StatsContent");
    menu.statsMenuContent = &stats;
    Label(stats, "Heading", "QUICK RACES", 30, {0, 1}, {400, 40}, {4, -10}, TextAnchor::MiddleLeft, true, look::kAccent);
    CountCard(stats, "WinsCard", "WINS", 0, menu.quickRaceWins);
    CountCard(stats, "LossesCard", "LOSSES", 210, menu.quickRaceLosts);
    CountCard(stats, "DrawsCard", "DRAWS", 420, menu.quickRaceDraws);
    // Each entry pairs a heading with the addresses of two of the menu's references, so the loop
    // below can fill both lengths with the same code. The pointers are used only within the loop.
    struct Best {
        const char* heading;
        Ref<Text>* speed;
        Ref<Text>* time;
        float y;
    };
    // Each block takes a heading at y, the speed 32 below and the time 64 below. The first runs
    // from 180 to 278 below the top and the second starts at 284; its last line ends at 382, just
    // inside the 384 of the tab's content.
    for (const Best& b : {Best{"HALF LENGTH  ·  250 m", &menu.bestSpeedHalf, &menu.bestTimeHalf, -180},
                          Best{"FULL LENGTH  ·  500 m", &menu.bestSpeedFull, &menu.bestTimeFull, -284}}) {
        Label(stats, "LengthHeading", b.heading, 24, {0, 1}, {600, 32}, {4, b.y}, TextAnchor::MiddleLeft, true,
              look::kDimText);
        *b.speed = Label(stats, "BestSpeed", "", 28, {0, 1}, {600, 34}, {4, b.y - 32}, TextAnchor::MiddleLeft);
        *b.time = Label(stats, "BestTime", "", 28, {0, 1}, {600, 34}, {4, b.y - 64}, TextAnchor::MiddleLeft);
    }

    // Leaderboards: the two boards fill their list; the account's own screen beside it.
    SceneObject& boards = TabContent(p, "LeaderBoardContent");
    menu.leaderBoardMenuContent = &boards;
    Label(boards, "Heading", "LEADERBOARDS", 30, {0, 1}, {400, 40}, {4, -10}, TextAnchor::MiddleLeft, true,
          look::kAccent);
    SceneObject& list = CreateElement(boards, "LeaderBoardList");
    RectOf(list).SetFixed({0, 1}, {636, 260}, {0, -56});
    // Two boards of 312 hung from opposite ends of the list's 636 leave a gap of 12 between them.
    Image& best = Panel(list, "BestRacersBoard", kCard, {0, 1}, {312, 260}, {0, 0});
    Label(best.object(), "Heading", "BEST RACERS", 24, {0.5f, 1}, {300, 34}, {0, -10}, TextAnchor::MiddleCenter, true,
          look::kDimText);
    Image& rich = Panel(list, "RichestPlayersBoard", kCard, {1, 1}, {312, 260}, {0, 0});
    Label(rich.object(), "Heading", "RICHEST PLAYERS", 24, {0.5f, 1}, {300, 34}, {0, -10}, TextAnchor::MiddleCenter,
          true, look::kDimText);
    CreateElement(boards, "LeaderBoardLoader");
    Button& allScores = MenuButton(boards, "LeaderBoardUIButton", "ALL SCORES", {0.5f, 0}, {300, 76}, {0, 0},
                                   act.Do([](MainMenuController& m) { m.OpenLeaderBoardUI(); }), 30);
    // Starts unusable. The menu keeps the button so that it can be enabled once the account's own
    // screen can be opened; the achievements button below starts the same way.
    allScores.interactable = false;
    menu.leaderBoardUI = allScores;

    // Achievements: the list of the nine, built when the tab opens.
    SceneObject& achievements = TabContent(p, "AchievementsContent");
    menu.achievementsMenuContent = &achievements;
    Label(achievements, "Heading", "ACHIEVEMENTS", 30, {0, 1}, {400, 40}, {4, -10}, TextAnchor::MiddleLeft, true,
          look::kAccent);
    SceneObject& achievementList = CreateElement(achievements, "AchievementList");
    RectOf(achievementList).SetFixed({0, 1}, {636, 270}, {0, -56});
    CreateElement(achievements, "AchievementLoader");
    Button& accountAchievements = MenuButton(achievements, "AchievementUIButton", "ALL ACHIEVEMENTS", {0.5f, 0},
                                             {360, 76}, {0, 0},
                                             act.Do([](MainMenuController& m) { m.OpenAchievementsUI(); }), 30);
    accountAchievements.interactable = false;
    menu.achievementUI = accountAchievements;

    // Daily rewards: the row of the ten days.
    SceneObject& daily = TabContent(p, "DailyRewardsContent");
    menu.dailyRewardsMenuContent = &daily;
    Label(daily, "Heading", "DAILY REWARDS", 30, {0, 1}, {400, 40}, {4, -10}, TextAnchor::MiddleLeft, true,
          look::kAccent);
    Label(daily, "Note", "Race every day: each day in a row pays more.", 26, {0, 1}, {636, 36}, {4, -52},
          TextAnchor::MiddleLeft, false, look::kDimText);
    SceneObject& rewardRow = CreateElement(daily, "DailyRewardRow");
    RectOf(rewardRow).SetFixed({0, 1}, {636, 220}, {0, -100});
}

// ---- The offers panel ----------------------------------------------------------------------

void OfferCard(SceneObject& panel, const char* name, const char* title, const char* note, int price, float y,
               const char* buyName, std::function<void()> onBuy, Ref<Button>& button, Ref<Text>& label) {
    // A card is 140 high. The two callers place them at -124 and -282, so the first ends at -264,
    // 18 above the second, which ends at -422; the footer begins at -432. A third card would not
    // fit in the panel's 488.
    Image& card = Panel(panel, name, kCard, {0.5f, 1}, {628, 140}, {0, y});
    SceneObject& c = card.object();
    Icon(c, "Icon", art::icons::Offers, look::kAccent, {0, 0.5f}, {60, 60}, {22, 0});
    Label(c, "Title", title, 28, {0, 1}, {380, 40}, {100, -16}, TextAnchor::MiddleLeft, true);
    Label(c, "Note", note, 22, {0, 1}, {340, 32}, {100, -56}, TextAnchor::MiddleLeft, false, look::kDimText);
    Label(c, "Price", fmt::format("$ {}", price), 30, {0, 0}, {300, 40}, {100, 14}, TextAnchor::MiddleLeft, true,
          look::kAccent);
    Button& buy = MenuButton(c, buyName, "BUY", {1, 0.5f}, {150, 84}, {-20, 0}, std::move(onBuy), 32);
    button = buy;
    // The button makes its own label, so it is found by name. The menu gets it to change the
    // wording, and the reference is left as it was if no such child exists.
    if (SceneObject* l = buy.object().FindChild("Label")) label = l->GetComponent<Text>();
}

void BuildOffersPanel(SceneObject& root, MainMenuController& menu, const MenuActions& act,
                      const std::shared_ptr<RaceChoice>& choice) {
    Image& panel = Panel(root, "OffersPanel", kPanel, {1, 0.5f}, kSidePanelSize, {-kMargin, 8});
    panel.cornerRadius = 24;
    SceneObject& p = panel.object();
    Animator& slide = p.AddComponent<Animator>();
    // Shown while "OffersIn" is true. The panel hangs from the right edge, so its hidden shift has
    // the opposite sign: -24 + 760 = 736, with its left side 60 units beyond the edge.
    AddSlide(slide, RectOf(p), "OffersIn", true, {-kMargin, 8}, {-kMargin + kSidePanelHiddenShift, 8});
    menu.specialOffersMenu = slide;

    Label(p, "Title", "SPECIAL OFFERS", 36, {0, 1}, {500, 50}, {26, -22}, TextAnchor::MiddleLeft, true);
    Label(p, "Subtitle", "Race without interruptions, paid with race money.", 24, {0, 1}, {600, 34}, {26, -72},
          TextAnchor::MiddleLeft, false, look::kDimText);
    CloseButton(p, "OffersClose", act.Do([choice](MainMenuController& m) {
        // SpecialOfferButton works both ways, so a press on a panel that is already leaving is
        // dropped here; without the check it would slide in again.
        if (!m.offersIn()) return;
        m.SpecialOfferButton();
        choice->Reopen(m);
    }));
    OfferCard(p, "RemoveBannerCard", "NO BANNER ADS", "No banner under the menu.",
              MainMenuController::kRemoveBannerPrice, -124, "RemoveBannerBuy",
              act.Do([](MainMenuController& m) { m.RemoveBannerButton(); }), menu.removeBanner, menu.removeBannerLabel);
    OfferCard(p, "RemoveInterCard", "NO FULL-SCREEN ADS", "No ads between races.",
              MainMenuController::kRemoveInterPrice, -282, "RemoveInterBuy",
              act.Do([](MainMenuController& m) { m.RemoveInterButton(); }), menu.removeInter, menu.removeInterLabel);
    Label(p, "Footer", "Each is bought once and stays bought.", 22, {0.5f, 0}, {600, 34}, {0, 22},
          TextAnchor::MiddleCenter, false, look::kDimText);
}

// ---- The warning banner --------------------------------------------------------------------

void BuildWarning(SceneObject& root, MainMenuController& menu) {
    // Hangs 20 + 76 + 16 = 112 below the top edge, so it comes just under the top bar and covers
    // none of its controls.
    Image& banner = Panel(root, "WarningBanner", kWarning, {0.5f, 1}, {940, 74}, {0, -(20 + kTopBarHeight + 16)});
    SceneObject& b = banner.object();
    Icon(b, "Icon", art::icons::Warning, {1.0f, 0.85f, 0.35f, 1}, {0, 0.5f}, {46, 46}, {20, 0});
    Text& text = Label(b, "WarningText", "", 32, {0.5f, 0.5f}, {820, 66}, {26, 0}, TextAnchor::MiddleCenter, true);
    // The text blinks for a moment when a warning comes, then stays.
    Animator& blink = text.object().AddComponent<Animator>();
    Ref<Text> t(text);
    AnimatorState& steady = blink.AddState("Idle");
    // Restores the full alpha on every update, so the text stays solid whatever the blinking left
    // behind.
    steady.onUpdate = [t](float) {
        if (auto* w = t.Get()) w->color.a = 1;
    };
    AnimatorState& blinking = blink.AddState("WarningBlinkAnim");
    // The cosine makes two turns a second, so 1.5 s hold three whole blinks between alpha 1 and
    // 0.25. It ends on alpha 1, and the step to Idle is not seen. No transition leads here: the
    // state has to be started by its name.
    blinking.length = 1.5f;
    blinking.next = "Idle";
    blinking.onUpdate = [t](float seconds) {
        if (auto* w = t.Get()) w->color.a = 0.25f + 0.75f * (0.5f + 0.5f * std::cos(seconds * 4 * kPi));
    };
    auto& hide = b.AddComponent<HideWarning>();
    // The behaviour sits on the banner and is given the banner itself as the object to hide. It
    // comes before the banner is switched off below, so everything is in place when a warning
    // first shows it.
    hide.parentObj = &b;
    menu.warningText = text;
    menu.warningObject = &b;
    b.SetActive(false);
}

// ---- The layer of pop-ups and the touch-blocking overlay ----------------------------------

SceneObject& BuildPopUpLayer(Engine& engine, MainMenuController& menu) {
    // Kept at the reference height on every screen, so a question box is always the same share
    // of the screen's height.
    Canvas& canvas = CreateCanvas(engine, "PopUpCanvas", {1600, 720}, 50);
    canvas.matchWidthOrHeight = 1;
    SceneObject& root = canvas.object();

    SceneObject& parent = CreateElement(root, "PopUpParent");
    RectOf(parent).SetFixed({0.5f, 0.5f}, {1600, 720}, {});
    parent.AddComponent<ResolutionManager>().Refheight = 720;
    menu.popUpParent = &parent;

    // Covers the whole canvas and, unlike the icons, is left as a raycast target, so while it is
    // active it takes the presses meant for the controls under it. The menu switches it on through
    // disableButtonsObj.
    Image& overlay = CreateImage(root, "DisableButtons", {0.02f, 0.03f, 0.05f, 0.45f});
    RectOf(overlay.object()).SetStretch();
    // A square badge at a fixed share of the screen's height, in the middle.
    Image& badge = CreateImage(overlay.object(), "PleaseWait", kPanel, ImageShape::RoundedRectangle);
    RectTransform& badgeRect = RectOf(badge.object());
    // The height is 0.57 - 0.43 = 0.14 of the canvas, 100.8 units of 720. The anchored side is the
    // right one, at the middle of the screen, and the shift of 0.07 × 720 = 50.4 is half that
    // height. A square badge therefore reaches 50.4 to either side of the middle. The figure
    // relies on the canvas keeping its height of 720.
    badgeRect.anchorMin = {0.46f, 0.43f};
    badgeRect.anchorMax = {0.5f, 0.57f};
    badgeRect.pivot = {1, 0.5f};
    badgeRect.sizeDelta = {};
    badgeRect.anchoredPosition = {0.07f * 720, 0};
    badge.object().AddComponent<AnchorAspectFitter>();
    Text& dots = CreateText(badge.object(), "Dots", "...", 44, look::kAccent);
    dots.bold = true;
    RectOf(dots.object()).SetStretch();
    menu.disableButtonsObj = &overlay.object();
    // Switched off only after the badge and its dots are built, so that showing it later is a
    // matter of one SetActive.
    overlay.object().SetActive(false);
    return parent;
}

}  // namespace

void BuildMainMenuScene(Engine& engine) {
    // The game controller comes first because the quick race panel reads the rewards from it while
    // being built.
    SceneObject& controller = engine.CreateObject("GameController");
    // The controller's own channel: the coin on every money change; its own clip is the
    // interface click the result table's button plays.
    auto& controllerSound = controller.AddComponent<AudioSource>();
    controllerSound.clip = GameSounds().buttonClick;
    auto& gc = controller.AddComponent<GameController>();
    gc.coins = GameSounds().coin;
    // The race screen's sound button: the accent colour for on, a dim grey for off.
    gc.soundOnColor = kSoundOnColor;
    gc.soundOffColor = kSoundOffColor;
    // ---- Scene data of the controller: the computer car of the quick race ----------------
    gc.AIcar = MakeDressedComputerCar();
    // ------------------------------------------------------------------------------------------

    SceneObject& camera = BuildCamera(engine);
    BuildGarage(engine);

    // The menu controller with the click of its controls.
    SceneObject& menuObject = engine.CreateObject("MainMenu");
    menuObject.tag = "MainMenuControl";
    auto& click = menuObject.AddComponent<AudioSource>();
    click.clip = GameSounds().buttonClick;
    auto& menu = menuObject.AddComponent<MainMenuController>();
    menu.buttonAudioSource = click;
    menu.aMixer = &engine.mixer();
    menu.soundOnColor = kSoundOnColor;
    menu.soundOffColor = kSoundOffColor;
    // The same three tints the builders use for the starting look, so a control does not change
    // shade when the menu first colours it.
    menu.activeColor = kActiveColor;
    menu.disabledColor = kDisabledColor;
    menu.noColor = kNoColor;
    // Set before the panels are built, since the garage panel receives a copy of this reference
    // further down.
    menu.popUp = MakePopUpTemplate();
    const MenuActions act{menu};
    // One shared object for all the builders: their button actions keep it alive after this
    // function has returned.
    auto choice = std::make_shared<RaceChoice>();

    // The menu's interface.
    Canvas& canvas = CreateCanvas(engine, "MenuCanvas", {1600, 720}, 0);
    SceneObject& root = canvas.object();
    // First of the menu's behaviours, so that it has fitted the layout to a new window size
    // before anything that measures the layout hears of the change.
    auto& fitter = root.AddComponent<MenuScreenFitter>();
    fitter.canvases = {Ref<Canvas>(canvas)};
    fitter.menuCamera = camera.GetComponent<Camera>();
    // Has to be the same scale as the one BuildCamera used for the view's size, or the fitter
    // would size the world differently from the interface and the car would drift from the panels
    // around it.
    fitter.canvasUnitsPerWorldUnit = kUnitsPerMetre;
    BuildQuickRacePanel(root, menu, act, gc);
    BuildOnlinePanel(root, menu);
    BuildLocalPanel(root, menu, act);
    // Only the quick race panel is open at the start, to match the tab that BuildRaceChoice
    // lights. These lines need the panels built, since the builders are what set the two
    // references.
    menu.onlineRaceMenu->SetActive(false);
    menu.localLanMenu->SetActive(false);
    BuildRaceChoice(root, menu, act, choice);
    // Built ahead of the garage panel, which needs this parent for its questions. It has its own
    // canvas with a higher order, 50 against the menu's 0, so pop-ups lie above every panel made
    // later on the menu's canvas.
    SceneObject& popUpParent = BuildPopUpLayer(engine, menu);
    BuildGaragePanel(engine, root, menu, act, choice, popUpParent, menu.popUp);
    BuildStatsPanel(root, menu, act, choice);
    BuildOffersPanel(root, menu, act, choice);
    BuildTopBar(root, menu, act, choice);
    BuildWarning(root, menu);

    BuildFader(engine);

    // The long-lived paint holders come with the first scene.
    art::AddPaintHolders(engine);

    // The managers of the statistics panel's tabs.
    SceneObject& achievements = engine.CreateObject("AchievementManager");
    achievements.tag = "AchievementManager";
    achievements.AddComponent<AchievementsManager>();
    SceneObject& boards = engine.CreateObject("LeaderBoardManager");
    boards.tag = "LeaderBoardManager";
    boards.AddComponent<LeaderBoardManager>();
    SceneObject& daily = engine.CreateObject("DailyRewardManager");
    daily.tag = "DailyRewardManager";
    daily.AddComponent<DailyRewardManager>();

    engine.CreateObject("AdManager").AddComponent<AdManager>();
    engine.CreateObject("GameServicesManager").AddComponent<GameServicesManager>();
}

}  // namespace dr
