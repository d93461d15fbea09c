#include "garage/GarageShops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameController.h"
#include "core/PopUp.h"
#include "garage/ColorPalette.h"
#include "garage/CustomColorPalette.h"
#include "garage/HsvColorField.h"
#include "garage/RimsMenu.h"
#include "garage/StickerMenu.h"
#include "platform/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/scene2d/Screen.h"
#include "platform/ui/UiFactory.h"
#include "scenes/art/CarArt.h"
#include "scenes/art/CarPreview.h"
#include "platform/ui/Graphic.h"
#include "scenes/art/VectorPicture.h"

namespace dr {
namespace {

using ui::RectTransform;
using ui::RectOf;
namespace look = ui::look;

// Sizes in canvas units of a 720-unit-high canvas. Touch targets are at least a tenth of the
// screen height; no text is smaller than 3 % of it.
constexpr float kPad = 20;            // inside a card
constexpr float kGap = 12;            // between controls
constexpr float kRowHeight = 76;      // buttons and part selectors
constexpr float kNoteHeight = 30;
constexpr float kTitleSize = 36;
constexpr float kButtonFont = 28;
constexpr float kNoteFont = 24;
/// A card keeps one width (it holds five part buttons or a buy bar side by side), so that on
/// a wider window the car gets the room, not the card.
constexpr float kCardWidth = 660;
/// On tall screens a card keeps to this height, centred beside the car.
constexpr float kCardMaxHeight = 660;
constexpr float kBuyWidth = 236;
constexpr float kResetWidth = 140;

constexpr Color kCard{0.10f, 0.12f, 0.16f, 0.94f};
constexpr Color kWell{0.06f, 0.07f, 0.10f, 1};
constexpr Color kNoteRed{1.0f, 0.45f, 0.42f, 1};
constexpr Color kSelected = look::kAccent;
constexpr Color kUnselected = look::kControl;

// Placing elements ------------------------------------------------------------------------

/// A band across the parent at `top` units below its top edge, `height` high, inset
/// `left` and `right` from the sides.
void PlaceTop(SceneObject& o, float top, float height, float left = 0, float right = 0) {
    RectTransform& r = RectOf(o);
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 1};
    r.sizeDelta = {-(left + right), height};
    r.anchoredPosition = {(left - right) / 2, -top};
}

void PlaceBottom(SceneObject& o, float bottom, float height, float left = 0, float right = 0) {
    RectTransform& r = RectOf(o);
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 0};
    r.pivot = {0.5f, 0};
    r.sizeDelta = {-(left + right), height};
    r.anchoredPosition = {(left - right) / 2, bottom};
}

/// Fills the parent less the given insets.
void PlaceFill(SceneObject& o, float left, float right, float top, float bottom) {
    RectTransform& r = RectOf(o);
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 0.5f};
    r.sizeDelta = {-(left + right), -(top + bottom)};
    r.anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
}

/// A fixed-size element against the right (or left) end of a row, `offset` units in.
void PlaceInRow(SceneObject& o, bool fromRight, float offset, float width, float height) {
    RectTransform& r = RectOf(o);
    const float side = fromRight ? 1.0f : 0.0f;
    r.anchorMin = r.anchorMax = {side, 0.5f};
    r.pivot = {side, 0.5f};
    r.sizeDelta = {width, height};
    r.anchoredPosition = {fromRight ? -offset : offset, 0};
}

/// The i-th of `count` equal parts of the parent's width, `gap` between them.
void PlaceShare(SceneObject& o, int i, int count, float gap) {
    RectTransform& r = RectOf(o);
    r.anchorMin = {static_cast<float>(i) / count, 0};
    r.anchorMax = {static_cast<float>(i + 1) / count, 1};
    r.pivot = {0.5f, 0.5f};
    r.sizeDelta = {-gap, 0};
    r.anchoredPosition = {0, 0};
}

ui::Text& Label(SceneObject& parent, std::string name, std::string text, float size, Color color,
                ui::TextAnchor alignment) {
    ui::Text& t = ui::CreateText(parent, std::move(name), std::move(text), size, color, alignment);
    return t;
}

/// A control-grey button (the accent is kept for the one to press now: buy, yes).
ui::Button& QuietButton(SceneObject& parent, std::string name, std::string label, std::function<void()> onClick) {
    ui::Button& b = ui::CreateButton(parent, std::move(name), std::move(label), std::move(onClick), kButtonFont);
    if (auto* image = b.targetGraphic.Get()) image->color = look::kControl;
    return b;
}

ui::Text* LabelOf(ui::Button& button) { return button.object().GetComponentInChildren<ui::Text>(true); }

// Pictures ---------------------------------------------------------------------------------

/// The player's car paint as the garage car wears it (white before the controller is up).
art::CarLook PlayerLook() {
    art::CarLook look;
    if (const GameController* gc = GameController::instance) {
        look.body = gc->carBodyColor;
        look.sticker = gc->carStickerColor;
        look.brake = gc->carBreakColor;
        look.disc = gc->carDiscColor;
        look.rims = gc->carRimsColor;
        look.stickerIndex = gc->playerStickerIndex;
        look.rimsIndex = gc->playerRimsIndex;
    }
    return look;
}

/// A decal shows best on a body that differs from it: the player's own paint, unless body
/// and decal are too close to tell apart.
void ReadableDecalLook(art::CarLook& look) {
    const auto luma = [](Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    if (std::fabs(luma(look.body) - luma(look.sticker)) < 0.25f)
        look.sticker = luma(look.body) > 0.5f ? Color{0.08f, 0.08f, 0.10f, 1} : Color{0.96f, 0.96f, 0.96f, 1};
}

/// A simple wheel for the small pictures: tyre, sidewall line and a rims disc in the rims
/// colour (a handful of triangles where the full wheel has two thousand).
void DrawSimpleWheel(DrawList& list, Vec2 centre, Color rims) {
    list.FillCircle(centre, art::kWheelRadius, {0.07f, 0.07f, 0.08f, 1});
    list.FillRing(centre, art::kWheelRadius * 0.80f, art::kWheelRadius * 0.86f, {0.30f, 0.30f, 0.32f, 1});
    list.FillCircle(centre, art::kWheelRadius * 0.70f, ui::Tint(rims, {0.82f, 0.82f, 0.84f, 1}));
    list.FillCircle(centre, art::kWheelRadius * 0.18f, ui::Tint(rims, {0.55f, 0.55f, 0.58f, 1}));
}

/// A car fitted into `rect` with a margin, standing on its lower part: the body and its decal
/// with simple wheels. The garage car's glass and trim are left out: at this size they are a
/// few pixels, and they are most of a car's triangles (a shop shows fourteen of these).
void DrawCarIn(DrawList& list, const ui::UiRect& rect, const art::CarLook& look, float alpha) {
    const float scale = std::min(rect.size.x / (art::kCarLength * 1.08f), rect.size.y / (art::kCarHeight * 1.25f));
    list.PushTransform();
    list.Translate({rect.center().x, rect.center().y - 0.5f * art::kCarHeight * scale});
    list.Scale(scale);
    list.PushTint({1, 1, 1, alpha});
    art::UnderbodyPicture().Draw(list);
    DrawSimpleWheel(list, art::kRearWheelCentre, look.rims);
    DrawSimpleWheel(list, art::kFrontWheelCentre, look.rims);
    list.PushTint(look.body);
    art::BodyPicture().Draw(list);
    list.PopTint();
    if (look.stickerIndex >= 0 && look.stickerIndex < art::kDecalDesignCount) {
        list.PushTint(look.sticker);
        art::DecalPicture(look.stickerIndex).Draw(list);
        list.PopTint();
    }
    list.PopTint();
    list.PopTransform();
}

/// One wheel (tyre, disc, calliper, rims) fitted into `rect`.
void DrawWheelIn(DrawList& list, const ui::UiRect& rect, int design, const art::CarLook& look, float alpha) {
    const float scale = 0.5f * std::min(rect.size.x, rect.size.y) / (art::kWheelRadius * 1.1f);
    list.PushTransform();
    list.Translate(rect.center());
    list.Scale(scale);
    list.PushTint({1, 1, 1, alpha});
    // Tyre and disc as plain shapes (the full pictures are a thousand triangles a wheel, and
    // the shop shows fourteen); the rims, what is on sale, in full.
    const float r = art::kWheelRadius;
    list.FillCircle({0, 0}, r, {0.07f, 0.07f, 0.08f, 1});
    list.FillRing({0, 0}, r * 0.93f, r * 0.96f, {0.24f, 0.24f, 0.26f, 1});
    list.FillCircle({0, 0}, r * 0.66f, ui::Tint(look.disc, {0.62f, 0.62f, 0.65f, 1}));
    list.FillRing({0, 0}, r * 0.50f, r * 0.58f, ui::Tint(look.disc, {0.45f, 0.45f, 0.48f, 1}));
    list.PushTint(look.brake);
    art::CalliperPicture().Draw(list);
    list.PopTint();
    list.PushTint(look.rims);
    art::RimsPicture(design).Draw(list);
    list.PopTint();
    list.PopTint();
    list.PopTransform();
}

const std::shared_ptr<const HsvColorField>& SharedColorField() {
    static const std::shared_ptr<const HsvColorField> field = std::make_shared<const HsvColorField>();
    return field;
}

/// A picture drawn by `draw` inside `parent`, letting presses through to it.
ui::Image& Picture(SceneObject& parent, std::string name,
                   std::function<void(DrawList&, const ui::UiRect&, Color)> draw, float inset) {
    ui::Image& image = ui::CreateImage(parent, std::move(name), Color::White(), ui::ImageShape::Custom);
    image.customDraw = std::move(draw);
    image.raycastTarget = false;
    PlaceFill(image.object(), inset, inset, inset, inset);
    return image;
}

// The garage's layout -----------------------------------------------------------------------

/// Lays the garage out for the panel's size: the cards' width and the grids of buttons,
/// again whenever the panel's size changes (a resized window, another screen shape).
class GarageShopsLayout : public Behaviour {
public:
    struct Grid {
        Ref<SceneObject> area;
        std::vector<Ref<SceneObject>> cells;
        /// Cell width over height.
        float aspect = 1;
        float maxCellHeight = 120;
        /// The area's insets in its card: left, right, top, bottom.
        float left = 0, right = 0, top = 0, bottom = 0;
    };
    struct PriceLabel {
        Ref<ui::Text> text;
        std::function<std::string(const GameController&)> make;
    };

    Ref<SceneObject> root;
    /// Shown whenever the garage opens; the shops start closed.
    Ref<SceneObject> chooser;
    std::vector<Ref<SceneObject>> shops;
    float topReserved = 0;
    std::vector<Ref<SceneObject>> cards;
    std::vector<Grid> grids;
    std::vector<PriceLabel> prices;

    void OnEnabled() override {
        for (const Ref<SceneObject>& shop : shops)
            if (auto* s = shop.Get()) s->SetActive(false);
        if (auto* c = chooser.Get()) c->SetActive(true);
        RefreshPrices();
        if (auto* r = root.Get())
            if (RectOf(*r).ComputeScreenRect()) Relayout();
    }
    /// A new window size: laid out again at once, so that what measures itself in this
    /// frame (the colour picker's field) measures the new layout.
    ScreenResizeSubscription resized{[this](int, int) {
        if (!isActiveAndEnabled()) return;
        if (auto* r = root.Get())
            if (RectOf(*r).ComputeScreenRect()) Relayout();
    }};
    /// Before the frame is drawn: again if the panel's size changed since the last layout.
    void OnLateFrame() override {
        if (auto* r = root.Get())
            if (RectOf(*r).rect().size != laidOutFor_) Relayout();
    }

    void RefreshPrices() {
        const GameController* gc = GameController::instance;
        if (!gc) return;
        for (PriceLabel& p : prices)
            if (auto* t = p.text.Get()) t->text = p.make(*gc);
    }

    void Relayout() {
        SceneObject* r = root.Get();
        if (!r) return;
        const Vec2 size = RectOf(*r).rect().size;
        if (size.x <= 0 || size.y <= 0) return;
        laidOutFor_ = size;
        // The cards fill the panel's right part to its edges: the menu insets its panel already.
        const float cardWidth = std::min(kCardWidth, size.x);
        const float room = size.y - topReserved;
        const float cardHeight = std::min(room, kCardMaxHeight);
        for (const Ref<SceneObject>& card : cards) {
            SceneObject* c = card.Get();
            if (!c) continue;
            RectTransform& rt = RectOf(*c);
            rt.anchorMin = rt.anchorMax = {1, 0};
            rt.pivot = {1, 0.5f};
            rt.sizeDelta = {cardWidth, cardHeight};
            rt.anchoredPosition = {0, room / 2};
        }
        for (Grid& g : grids) Flow(g, {cardWidth - g.left - g.right, cardHeight - g.top - g.bottom});
    }

private:
    /// Picks the number of columns that gives the largest cells in the area, then places
    /// the cells in rows, centred.
    static void Flow(Grid& g, Vec2 area) {
        const int n = static_cast<int>(g.cells.size());
        if (n == 0 || area.x <= 0 || area.y <= 0) return;
        float bestWidth = 0;
        int bestColumns = std::min(n, 7);
        for (int columns = 2; columns <= std::min(n, 7); ++columns) {
            const int rows = (n + columns - 1) / columns;
            const float byWidth = (area.x - (columns - 1) * kGap) / columns;
            const float byHeight = (area.y - (rows - 1) * kGap) / rows;
            const float width = std::min({byWidth, byHeight * g.aspect, g.maxCellHeight * g.aspect});
            if (width > bestWidth + 0.5f) {
                bestWidth = width;
                bestColumns = columns;
            }
        }
        const int columns = bestColumns;
        const int rows = (n + columns - 1) / columns;
        const float w = std::max(bestWidth, 1.0f), h = w / g.aspect;
        const float blockH = rows * h + (rows - 1) * kGap;
        for (int i = 0; i < n; ++i) {
            SceneObject* cell = g.cells[i].Get();
            if (!cell) continue;
            const int row = i / columns, col = i % columns;
            const int inRow = std::min(columns, n - row * columns);
            const float rowW = inRow * w + (inRow - 1) * kGap;
            RectTransform& rt = RectOf(*cell);
            rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
            rt.pivot = {0.5f, 0.5f};
            rt.sizeDelta = {w, h};
            rt.anchoredPosition = {-rowW / 2 + w / 2 + col * (w + kGap), blockH / 2 - h / 2 - row * (h + kGap)};
        }
    }

    Vec2 laidOutFor_{};
};

/// What a shop card is made of: the card, its header and its content well.
struct Card {
    SceneObject* card = nullptr;
    ui::Button* back = nullptr;
    ui::Text* price = nullptr;
};

std::string Dollars(int amount) { return "$ " + std::to_string(amount); }

Card MakeCard(SceneObject& parent, const std::string& name, const std::string& title, GarageShopsLayout& layout,
              std::function<int(const GameController&)> price) {
    Card c;
    ui::Image& card = ui::CreateImage(parent, name, kCard, ui::ImageShape::RoundedRectangle);
    card.cornerRadius = 24;
    c.card = &card.object();
    layout.cards.push_back(c.card);

    SceneObject& header = ui::CreateElement(*c.card, "Header");
    PlaceTop(header, kPad, kRowHeight - 8, kPad, kPad);
    ui::Text& t = Label(header, "Title", title, kTitleSize, look::kText, ui::TextAnchor::MiddleCenter);
    t.bold = true;
    RectOf(t.object()).SetStretch();
    if (price) {
        ui::Text& p = Label(header, "Price", "", kButtonFont, look::kAccent, ui::TextAnchor::MiddleRight);
        p.bold = true;
        RectOf(p.object()).SetStretch();
        c.price = &p;
        layout.prices.push_back({&p, [price](const GameController& gc) { return Dollars(price(gc)); }});
    }
    return c;
}

/// A "Back" button at the header's left: closes `panel` and shows `chooser`.
ui::Button& BackButton(Card& c, const std::string& name, SceneObject& panel, SceneObject& chooser) {
    SceneObject* header = c.card->FindChild("Header");
    Ref<SceneObject> panelRef(panel), chooserRef(chooser);
    ui::Button& b = QuietButton(*header, name, "\xE2\x80\xB9 Back", [panelRef, chooserRef] {
        if (auto* p = panelRef.Get()) p->SetActive(false);
        if (auto* g = chooserRef.Get()) g->SetActive(true);
    });
    PlaceInRow(b.object(), false, 0, 150, kRowHeight - 8);
    c.back = &b;
    return b;
}

/// The five part buttons (numbers 0..4: body, brakes, decal, discs, rims) with their
/// highlight marks, under the header; a press selects the part and moves the mark to it.
template <class Panel>
void PartRow(SceneObject& card, const std::string& prefix, Panel& panel) {
    static const char* const kNames[5] = {"Body", "Brakes", "Decal", "Discs", "Rims"};
    SceneObject& row = ui::CreateElement(card, prefix + "Parts");
    PlaceTop(row, kPad + kRowHeight - 8 + kGap, kRowHeight, kPad, kPad);
    std::array<ui::Image*, 5> marks{};
    auto marksShared = std::make_shared<std::array<Ref<ui::Image>, 5>>();
    Ref<Panel> shop(panel);
    for (int i = 0; i < 5; ++i) {
        ui::Button& b = QuietButton(row, prefix + "Part" + std::to_string(i), kNames[i], [shop, marksShared, i] {
            if (Panel* p = shop.Get()) p->changePart(i);
            for (int k = 0; k < 5; ++k)
                if (auto* m = (*marksShared)[k].Get()) m->enabled = (k == i);
        });
        PlaceShare(b.object(), i, 5, 10);
        ui::Image& mark = ui::CreateImage(b.object(), "Selected", look::kAccent, ui::ImageShape::RoundedRectangle);
        mark.cornerRadius = 3;
        mark.raycastTarget = false;
        PlaceBottom(mark.object(), 6, 6, 18, 18);
        mark.enabled = (i == 0);
        marks[i] = &mark;
        (*marksShared)[i] = &mark;
    }
    panel.bodyButtonImg = marks[0];
    panel.breakButtonImg = marks[1];
    panel.decalsButtonImg = marks[2];
    panel.discButtonImg = marks[3];
    panel.rimsButtonImg = marks[4];
}

/// The bottom bar: the buy button (accent) at the right, the reset button beside it, and the
/// note that says the price cannot be paid above the buy button.
struct BottomBar {
    ui::Button* buy = nullptr;
    ui::Button* reset = nullptr;
    ui::Text* note = nullptr;
    SceneObject* bar = nullptr;
};

BottomBar MakeBottomBar(SceneObject& card, const std::string& prefix, GarageShopsLayout& layout,
                        std::function<int(const GameController&)> price, std::function<void()> buy,
                        std::function<void()> reset, const std::string& noteText = "Not enough money") {
    BottomBar b;
    SceneObject& bar = ui::CreateElement(card, prefix + "Bar");
    PlaceBottom(bar, kPad, kRowHeight, kPad, kPad);
    b.bar = &bar;
    b.buy = &ui::CreateButton(bar, prefix + "Buy", "Buy", std::move(buy), kButtonFont);
    PlaceInRow(b.buy->object(), true, 0, kBuyWidth, kRowHeight);
    layout.prices.push_back({LabelOf(*b.buy), [price](const GameController& gc) { return "Buy  " + Dollars(price(gc)); }});
    b.reset = &QuietButton(bar, prefix + "Cancel", "Reset", std::move(reset));
    PlaceInRow(b.reset->object(), true, kBuyWidth + kGap, kResetWidth, kRowHeight);

    ui::Text& note = Label(card, prefix + "Note", noteText, kNoteFont, kNoteRed, ui::TextAnchor::MiddleRight);
    PlaceBottom(note.object(), kPad + kRowHeight + 6, kNoteHeight, kPad, kPad);
    note.enabled = false;
    b.note = &note;
    return b;
}

/// The well a grid of buttons sits in, between the card's top rows and its bottom rows.
SceneObject& GridArea(SceneObject& card, const std::string& name, float top, float bottom, GarageShopsLayout& layout,
                      float aspect, float maxCellHeight, GarageShopsLayout::Grid*& out) {
    SceneObject& area = ui::CreateElement(card, name);
    PlaceFill(area, kPad, kPad, top, bottom);
    layout.grids.push_back({});
    out = &layout.grids.back();
    out->area = &area;
    out->aspect = aspect;
    out->maxCellHeight = maxCellHeight;
    out->left = out->right = kPad;
    out->top = top;
    out->bottom = bottom;
    return area;
}

constexpr float kHeaderBlock = kPad + kRowHeight - 8 + kGap;               // header and its gap
constexpr float kPartsBlock = kHeaderBlock + kRowHeight + kGap + 4;        // header, parts row, gap
constexpr float kBottomBlock = kPad + kRowHeight + 6 + kNoteHeight + 8;    // bar and note

// The pop-up --------------------------------------------------------------------------------

void BuildPopUp(SceneObject& root) {
    RectOf(root).SetStretch();
    auto& dim = root.AddComponent<ui::Image>();
    dim.color = {0.02f, 0.03f, 0.05f, 0.62f};   // dims what is behind and swallows its presses
    auto& popUp = root.AddComponent<PopUp>();
    Ref<PopUp> answer(popUp);

    ui::Image& box = ui::CreateImage(root, "Box", {kCard.r, kCard.g, kCard.b, 1}, ui::ImageShape::RoundedRectangle);
    box.cornerRadius = 24;
    box.outlineThickness = 3;
    box.outlineColor = {1.0f, 0.56f, 0.12f, 0.9f};
    RectOf(box.object()).SetFixed({0.5f, 0.5f}, {700, 300});

    ui::Text& message = Label(box.object(), "Message", "", 30, look::kText, ui::TextAnchor::MiddleCenter);
    message.richText = true;
    PlaceTop(message.object(), 40, 120, 24, 24);
    popUp.popUpMessage = message;

    SceneObject& buttons = ui::CreateElement(box.object(), "Answers");
    PlaceBottom(buttons, 32, kRowHeight, 60, 60);
    ui::Button& no = QuietButton(buttons, "PopUpNo", "No", [answer] {
        if (auto* p = answer.Get()) p->setNoButton(true);
    });
    PlaceInRow(no.object(), false, 0, 240, kRowHeight);
    ui::Button& yes = ui::CreateButton(buttons, "PopUpYes", "Yes", [answer] {
        if (auto* p = answer.Get()) p->setYesButton(true);
    }, kButtonFont);
    PlaceInRow(yes.object(), true, 0, 240, kRowHeight);

    // The rewarded-video offer fills and shows this; the garage's questions leave it hidden.
    SceneObject& ad = ui::CreateElement(box.object(), "Ad");
    PlaceTop(ad, 150, 60, 24, 24);
    ui::Text& level = Label(ad, "AdLevel", "", kNoteFont, look::kDimText, ui::TextAnchor::MiddleLeft);
    RectOf(level.object()).SetStretch();
    ui::Text& amount = Label(ad, "AdAmount", "", kButtonFont, look::kAccent, ui::TextAnchor::MiddleRight);
    amount.bold = true;
    RectOf(amount.object()).SetStretch();
    popUp.ad = &ad;
    popUp.adLevelText = level;
    popUp.adAmountText = amount;
    ad.SetActive(false);
}

// The chooser ---------------------------------------------------------------------------

void ChooserEntry(SceneObject& list, int index, const std::string& name, const std::string& title,
                  const std::string& subtitle, std::function<int(const GameController&)> price,
                  std::function<void(DrawList&, const ui::UiRect&, Color)> icon, Ref<SceneObject> chooser,
                  Ref<SceneObject> panel, GarageShopsLayout& layout) {
    ui::Button& b = QuietButton(list, name, "", [chooser, panel] {
        if (auto* c = chooser.Get()) c->SetActive(false);
        if (auto* p = panel.Get()) p->SetActive(true);
    });
    constexpr float kEntry = 92;
    PlaceTop(b.object(), index * (kEntry + kGap), kEntry);
    SceneObject& iconBox = ui::CreateElement(b.object(), "Icon");
    PlaceInRow(iconBox, false, 10, 112, kEntry - 12);
    Picture(iconBox, "Picture", std::move(icon), 0);

    ui::Text& t = Label(b.object(), "Title", title, 30, look::kText, ui::TextAnchor::MiddleLeft);
    t.bold = true;
    PlaceFill(t.object(), 140, 150, 10, kEntry / 2 - 4);
    ui::Text& s = Label(b.object(), "Subtitle", subtitle, kNoteFont, look::kDimText, ui::TextAnchor::MiddleLeft);
    PlaceFill(s.object(), 140, 150, kEntry / 2 - 2, 10);
    ui::Text& p = Label(b.object(), "Price", "", kButtonFont, look::kAccent, ui::TextAnchor::MiddleRight);
    p.bold = true;
    PlaceFill(p.object(), 140, 20, 0, 0);
    layout.prices.push_back({&p, [price](const GameController& gc) { return Dollars(price(gc)); }});
}

}  // namespace

TemplateRef MakeGaragePopUpTemplate() { return MakeTemplate("PopUp", BuildPopUp); }

GarageShops BuildGarageShops([[maybe_unused]] Engine& engine, SceneObject& garagePanel,
                             const GarageShopsOptions& options) {
    GarageShops shops;
    shops.popUpTemplate = options.popUpTemplate ? options.popUpTemplate : MakeGaragePopUpTemplate();
    SceneObject* popUpParent = options.popUpParent;
    if (!popUpParent)
        if (ui::Canvas* canvas = ui::Canvas::RootCanvasOf(garagePanel)) popUpParent = &canvas->object();
    if (!popUpParent) popUpParent = &garagePanel;

    // Made hidden and shown whole at the end, so that no hook of a shop runs half-built
    // (a builder may run in a live scene as well as in a scene being loaded).
    SceneObject& root = ui::CreateElement(garagePanel, "GarageShops");
    root.SetActive(false);
    RectOf(root).SetStretch();
    auto& layout = root.AddComponent<GarageShopsLayout>();
    layout.root = &root;
    layout.topReserved = options.topReserved;

    // The chooser -------------------------------------------------------------------------
    Card chooserCard = MakeCard(root, "GarageChooser", "Garage", layout, nullptr);
    SceneObject& chooser = *chooserCard.card;
    shops.garageMenu = &chooser;
    if (options.onBack) {
        auto back = options.onBack;
        ui::Button& b = QuietButton(*chooser.FindChild("Header"), "GarageChooserBack", "\xE2\x80\xB9 Back", back);
        PlaceInRow(b.object(), false, 0, 150, kRowHeight - 8);
    }
    SceneObject& entries = ui::CreateElement(chooser, "Shops");
    PlaceFill(entries, kPad, kPad, kHeaderBlock + 4, kPad);
    ui::Text& hint = Label(chooser, "GarageHint", "Every choice shows on your car before you pay.", kNoteFont,
                           look::kDimText, ui::TextAnchor::MiddleCenter);
    PlaceBottom(hint.object(), kPad, kNoteHeight, kPad, kPad);

    // The four shop panels, hidden until chosen.
    Card paint = MakeCard(root, "PaintShop", "Paint", layout, [](const GameController& gc) { return gc.normalColorCost; });
    Card custom = MakeCard(root, "CustomPaintShop", "Custom Paint", layout,
                           [](const GameController& gc) { return gc.customColorCost; });
    Card decals = MakeCard(root, "DecalShop", "Decals", layout, [](const GameController& gc) { return gc.stickerCost; });
    Card rims = MakeCard(root, "RimsShop", "Rims", layout, [](const GameController& gc) { return gc.rimCost; });
    for (const Card* c : {&paint, &custom, &decals, &rims}) {
        c->card->SetActive(false);
        layout.shops.push_back(c->card);
    }
    layout.chooser = &chooser;
    shops.paintPanel = paint.card;
    shops.customPaintPanel = custom.card;
    shops.stickerPanel = decals.card;
    shops.rimsPanel = rims.card;

    // Chooser entries, each with a picture of what it sells.
    ChooserEntry(entries, 0, "GaragePaintButton", "Paint", "14 preset colours",
                 [](const GameController& gc) { return gc.normalColorCost; },
                 [](DrawList& list, const ui::UiRect& r, Color c) {
                     const std::vector<Color>& colors = art::PresetPaintColors();
                     const float d = std::min(r.size.x / 4.4f, r.size.y / 2.2f);
                     for (int i = 0; i < 8; ++i) {
                         const Vec2 at{r.center().x + (static_cast<float>(i % 4) - 1.5f) * d * 1.05f,
                                       r.center().y + (i < 4 ? 0.55f : -0.55f) * d};
                         Color k = colors[(i * 3 + 4) % colors.size()];
                         k.a *= c.a;
                         list.FillCircle(at, 0.45f * d, k);
                     }
                 },
                 &chooser, paint.card, layout);
    ChooserEntry(entries, 1, "GarageCustomPaintButton", "Custom Paint", "Any colour you like",
                 [](const GameController& gc) { return gc.customColorCost; },
                 [](DrawList& list, const ui::UiRect& r, Color c) {
                     SharedColorField()->Draw(list, {r.min.x + 6, r.min.y + 6}, {r.size.x - 12, r.size.y - 12}, c);
                 },
                 &chooser, custom.card, layout);
    ChooserEntry(entries, 2, "GarageDecalsButton", "Decals", "Stripes, flames, numbers ...",
                 [](const GameController& gc) { return gc.stickerCost; },
                 [](DrawList& list, const ui::UiRect& r, Color c) {
                     art::CarLook look = PlayerLook();
                     if (look.stickerIndex < 0 || look.stickerIndex >= art::kDecalDesignCount) look.stickerIndex = 2;
                     ReadableDecalLook(look);
                     DrawCarIn(list, r, look, c.a);
                 },
                 &chooser, decals.card, layout);
    ChooserEntry(entries, 3, "GarageRimsButton", "Rims", "14 wheel designs",
                 [](const GameController& gc) { return gc.rimCost; },
                 [](DrawList& list, const ui::UiRect& r, Color c) {
                     const art::CarLook look = PlayerLook();
                     DrawWheelIn(list, r, look.rimsIndex, look, c.a);
                 },
                 &chooser, rims.card, layout);

    // The preset paint panel ------------------------------------------------------------------
    {
        SceneObject& panel = *paint.card;
        auto& palette = panel.AddComponent<ColorPalette>();
        shops.colorPalette = palette;
        Ref<ColorPalette> shop(palette);
        BackButton(paint, "PaintBack", panel, chooser);
        PartRow(panel, "Paint", palette);
        GarageShopsLayout::Grid* grid = nullptr;
        SceneObject& area = GridArea(panel, "PaintSwatches", kPartsBlock, kBottomBlock, layout, 1.0f, 96, grid);
        const std::vector<Color>& preset = art::PresetPaintColors();
        for (int i = 0; i < ColorPalette::kPaletteSize && i < static_cast<int>(preset.size()); ++i) {
            palette.paletteColors[i] = preset[i];
            ui::Button* made = nullptr;
            made = &ui::CreateButton(area, "PaintSwatch" + std::to_string(i), "", {}, kButtonFont);
            Ref<ui::Image> bucket(made->targetGraphic);
            made->onClick.push_back([shop, bucket] {
                if (shop && bucket) shop->changeColor(*bucket.Get());
            });
            if (auto* image = made->targetGraphic.Get()) image->cornerRadius = 14;
            grid->cells.push_back(&made->object());
        }
        palette.colorPalette = &area;
        BottomBar bar = MakeBottomBar(panel, "Paint", layout, [](const GameController& gc) { return gc.normalColorCost; },
                                      [shop] { if (shop) shop->ApplyChangedColor(); },
                                      [shop] { if (shop) shop->cancelColorChanges(); });
        palette.applyButton = bar.buy;
        palette.applyButtonText = bar.note;
        palette.garageMenu = &chooser;
        palette.popUp = shops.popUpTemplate;
        palette.popUpParent = popUpParent;
    }

    // The colour picker panel ------------------------------------------------------------------
    {
        SceneObject& panel = *custom.card;
        auto& picker = panel.AddComponent<CustomColorPalette>();
        shops.customColorPalette = picker;
        Ref<CustomColorPalette> shop(picker);
        BackButton(custom, "PickerBack", panel, chooser);
        PartRow(panel, "Picker", picker);

        ui::Image& well = ui::CreateImage(panel, "PickerWell", kWell, ui::ImageShape::RoundedRectangle);
        well.cornerRadius = 12;
        well.raycastTarget = false;
        PlaceFill(well.object(), kPad, kPad, kPartsBlock, kBottomBlock);
        // The field itself: drawn from the same triangles the in-memory field is computed from.
        ui::Image& field = ui::CreateImage(well.object(), "PickerField", Color::White(), ui::ImageShape::Custom);
        auto fieldSource = SharedColorField();
        field.customDraw = [fieldSource](DrawList& list, const ui::UiRect& r, Color c) {
            fieldSource->Draw(list, r.min, r.size, c);
        };
        PlaceFill(field.object(), 6, 6, 6, 6);
        auto& press = field.object().AddComponent<ui::PointerHandler>();
        press.colors.pressedColor = press.colors.highlightedColor = Color::White();   // the field never darkens
        Ref<ui::PointerHandler> pressRef(press);
        press.onPointerDown.push_back([shop, pressRef] {
            if (shop && pressRef) shop->PointAt(pressRef->lastEvent().screenPosition);
        });
        press.onDrag.push_back([shop](const ui::PointerEvent& e) {
            if (auto* s = shop.Get()) s->PointAt(e.screenPosition);
        });
        picker.hsvTexture = fieldSource;
        picker.hsvColorImg = field;

        // The cursor: a white ring with a dark rim, readable on white and on black.
        ui::Image& cursor = ui::CreateImage(field.object(), "PickerCursor", Color::White(), ui::ImageShape::Custom);
        cursor.raycastTarget = false;
        cursor.customDraw = [](DrawList& list, const ui::UiRect& r, Color c) {
            const float radius = 0.5f * std::min(r.size.x, r.size.y);
            list.FillRing(r.center(), radius - 4, radius, {0.05f, 0.05f, 0.08f, 0.85f * c.a});
            list.FillRing(r.center(), radius - 8, radius - 4, {1, 1, 1, c.a});
        };
        RectOf(cursor.object()).SetFixed({0.5f, 0.5f}, {40, 40});
        picker.picker = &cursor.object();

        BottomBar bar = MakeBottomBar(panel, "Picker", layout, [](const GameController& gc) { return gc.customColorCost; },
                                      [shop] { if (shop) shop->applyCustomColor(); },
                                      [shop] { if (shop) shop->cancelColorChanges(); });
        // The chosen colour and the button that puts it on the selected part.
        ui::Image& chosen = ui::CreateImage(*bar.bar, "PickerChosen", Color::White(), ui::ImageShape::Custom);
        chosen.raycastTarget = false;
        chosen.customDraw = [shop](DrawList& list, const ui::UiRect& r, Color c) {
            Color k = shop ? shop->chosenColor : Color::Black();
            k.a *= c.a;
            list.FillRoundedRect(r.min, r.size, 14, {1, 1, 1, 0.85f * c.a});
            list.FillRoundedRect({r.min.x + 4, r.min.y + 4}, {r.size.x - 8, r.size.y - 8}, 11, k);
        };
        PlaceInRow(chosen.object(), false, 0, kRowHeight, kRowHeight);
        ui::Button& apply = QuietButton(*bar.bar, "PickerPaint", "Paint", [shop] { if (shop) shop->changeColor(); });
        PlaceInRow(apply.object(), false, kRowHeight + kGap, 130, kRowHeight);
        picker.applyButton = bar.buy;
        picker.applyButtonText = bar.note;
        picker.garageMenu = &chooser;
        picker.popUp = shops.popUpTemplate;
        picker.popUpParent = popUpParent;
    }

    // The decal shop ---------------------------------------------------------------------------
    {
        SceneObject& panel = *decals.card;
        auto& menu = panel.AddComponent<StickerMenu>();
        shops.stickerMenu = menu;
        Ref<StickerMenu> shop(menu);
        menu.selectedColor = kSelected;
        menu.unselectedColor = kUnselected;
        menu.disabledColor = look::kDimText;
        BackButton(decals, "DecalBack", panel, chooser);
        constexpr float kRemoveBlock = kRowHeight + kGap;
        GarageShopsLayout::Grid* grid = nullptr;
        SceneObject& area = GridArea(panel, "DecalButtons", kHeaderBlock + 4, kBottomBlock + kRemoveBlock, layout, 2.3f,
                                     80, grid);
        for (int i = 0; i < StickerMenu::kMaxButtons; ++i) {
            ui::Button& b = ui::CreateButton(area, "Decal" + std::to_string(i), "", [shop, i] {
                if (shop) shop->changeSticker(i);
            });
            b.object().tag = "Decal";
            if (auto* image = b.targetGraphic.Get()) {
                image->color = kUnselected;
                image->cornerRadius = 14;
            }
            Picture(b.object(), "Thumb", [i](DrawList& list, const ui::UiRect& r, Color c) {
                art::CarLook look = PlayerLook();
                look.stickerIndex = i;
                ReadableDecalLook(look);
                DrawCarIn(list, r, look, c.a);
            }, 4);
            grid->cells.push_back(&b.object());
        }
        SceneObject& removeRow = ui::CreateElement(panel, "DecalRemoveRow");
        PlaceBottom(removeRow, kBottomBlock, kRowHeight, kPad, kPad);
        ui::Button& remove = QuietButton(removeRow, "DecalRemove", "Remove", [shop] { if (shop) shop->removeSticker(); });
        constexpr float kRemoveWidth = 270;
        PlaceInRow(remove.object(), false, 0, kRemoveWidth, kRowHeight);
        layout.prices.push_back({LabelOf(remove), [](const GameController& gc) {
                                     return "Remove  " + Dollars(gc.stickerRemoveCost);
                                 }});
        ui::Text& removeNote = Label(removeRow, "DecalRemoveNote", "", kNoteFont, look::kDimText, ui::TextAnchor::MiddleLeft);
        PlaceFill(removeNote.object(), kRemoveWidth + kGap + 4, 0, 0, 0);
        layout.prices.push_back({removeNote, [](const GameController& gc) {
                                     return "Needs a decal and " + Dollars(gc.stickerRemoveCost);
                                 }});
        menu.removeButton = remove;
        menu.removeButtonText = removeNote;

        BottomBar bar = MakeBottomBar(panel, "Decal", layout, [](const GameController& gc) { return gc.stickerCost; },
                                      [shop] { if (shop) shop->applySticker(); },
                                      [shop] { if (shop) shop->cancelStickerChange(); });
        menu.applyButton = bar.buy;
        menu.applyButtonText = bar.note;
        menu.garageMenu = &chooser;
        menu.popUp = shops.popUpTemplate;
        menu.popUpParent = popUpParent;
    }

    // The rims shop ----------------------------------------------------------------------------
    {
        SceneObject& panel = *rims.card;
        auto& menu = panel.AddComponent<RimsMenu>();
        shops.rimsMenu = menu;
        Ref<RimsMenu> shop(menu);
        menu.selectedColor = kSelected;
        menu.unselectedColor = kUnselected;
        BackButton(rims, "RimsBack", panel, chooser);
        GarageShopsLayout::Grid* grid = nullptr;
        SceneObject& area = GridArea(panel, "RimsButtons", kHeaderBlock + 4, kBottomBlock, layout, 1.0f, 112, grid);
        for (int i = 0; i < RimsMenu::kMaxButtons; ++i) {
            ui::Button& b = ui::CreateButton(area, "Rims" + std::to_string(i), "", [shop, i] {
                if (shop) shop->ChangeRims(i);
            });
            b.object().tag = "Rims";
            if (auto* image = b.targetGraphic.Get()) {
                image->color = kUnselected;
                image->cornerRadius = 14;
            }
            Picture(b.object(), "Thumb", [i](DrawList& list, const ui::UiRect& r, Color c) {
                DrawWheelIn(list, r, i, PlayerLook(), c.a);
            }, 6);
            grid->cells.push_back(&b.object());
        }
        BottomBar bar = MakeBottomBar(panel, "Rims", layout, [](const GameController& gc) { return gc.rimCost; },
                                      [shop] { if (shop) shop->ApplyChanges(); },
                                      [shop] { if (shop) shop->CancelRimChanges(); });
        menu.applyButton = bar.buy;
        menu.applyText = bar.note;
        menu.garageMenu = &chooser;
        menu.popUp = shops.popUpTemplate;
        menu.popUpParent = popUpParent;
    }
    root.SetActive(true);
    return shops;
}

}  // namespace dr
