#pragma once

#include <string>

#include "core/PopUp.h"
#include "platform/Color.h"
#include "platform/ObjectTemplate.h"
#include "platform/Ref.h"
#include "platform/scene2d/SpriteRenderer.h"

namespace dr {

class Engine;
class SceneObject;
class GameController;
class MainMenuController;

// What the four garage shops do alike: the price question, the payment, the saving.

/// "Are you sure ? <b>You will pay $ " + the price as a plain whole number + "</b>" (the bold
/// part is drawn bold).
std::string PaymentQuestion(int price);

/// Asks the price question on a fresh copy of the pop-up template, placed under `parent` at
/// the parent's position (or, with `atParentPosition` false, at the template's own), at unit
/// scale and with no size offset, so that it fills the parent by its anchors. The lists are
/// cleared, then `yes` and `no` added. Null when the template or the parent is missing.
PopUp* AskToPay(Engine& engine, const TemplateRef& popUp, SceneObject* parent, int price, PopUpHandler yes,
                PopUpHandler no, bool atParentPosition = true);

/// Takes `price` through the money property (floored at 0, the coin, the money text) and
/// counts it in `totalmoneySpend`.
void Pay(GameController& gc, int price);
/// Saves the player and the statistics files, then asks the achievements manager (tag
/// "AchievementManager") to check its progress again.
void SaveAndRecheck(Engine& engine, GameController& gc);
/// A refusal in the menu's warning banner; nothing without a menu.
void Warn(const Ref<MainMenuController>& menu, const std::string& text);

/// The paint panels' preview: the garage car's layers a part stands for. Both panels keep the
/// same fields by the same names, so these serve both.
template <class Panel>
void PaintPart(Panel& panel, typename Panel::bodyParts part, const Color& color) {
    using P = typename Panel::bodyParts;
    auto paint = [&](const Ref<SpriteRenderer>& layer) {
        if (auto* sr = layer.Get()) sr->color = color;
    };
    switch (part) {
        case P::Body: paint(panel.BodySR); break;
        case P::Rim: paint(panel.RimFrontSR); paint(panel.RimRearSR); break;
        case P::Break: paint(panel.BreakFrontSR); paint(panel.BreakRearSR); break;
        case P::Disc: paint(panel.DiscFrontSR); paint(panel.DiscRearSR); break;
        case P::Decals: paint(panel.DecalSR); break;
        default: break;
    }
}

/// Part button numbers: 0 body, 1 brakes, 2 decal, 3 discs, 4 rims; false for any other.
template <class Parts>
bool PartOfButton(int partID, Parts& out) {
    switch (partID) {
        case 0: out = Parts::Body; return true;
        case 1: out = Parts::Break; return true;
        case 2: out = Parts::Decals; return true;
        case 3: out = Parts::Disc; return true;
        case 4: out = Parts::Rim; return true;
        default: return false;
    }
}

/// The five colours of the preview become the player's car paint (a missing layer keeps the
/// colour the player has).
template <class Panel>
void StorePreview(const Panel& panel, GameController& gc);

/// The panel's preview layers are the garage car's.
template <class Panel, class Car>
void TakeCarLayers(Panel& panel, Car& car) {
    panel.BodySR = car.body;
    panel.RimFrontSR = car.rimsF;
    panel.RimRearSR = car.rimsB;
    panel.BreakFrontSR = car.breakF;
    panel.BreakRearSR = car.breakB;
    panel.DiscFrontSR = car.discF;
    panel.DiscRearSR = car.discB;
    panel.DecalSR = car.stickerR;
}

}  // namespace dr

#include "core/GameController.h"

namespace dr {

template <class Panel>
void StorePreview(const Panel& panel, GameController& gc) {
    auto take = [](const Ref<SpriteRenderer>& layer, Color& into) {
        if (auto* sr = layer.Get()) into = sr->color;
    };
    take(panel.BodySR, gc.carBodyColor);
    take(panel.RimFrontSR, gc.carRimsColor);
    take(panel.BreakFrontSR, gc.carBreakColor);
    take(panel.DiscFrontSR, gc.carDiscColor);
    take(panel.DecalSR, gc.carStickerColor);
}

}  // namespace dr
