#pragma once

#include "platform/Color.h"
#include "platform/ui/UiRect.h"

namespace dr {
class DrawList;
}

/// Small flat icons of the menu's controls, drawn by the interface images that show them: each
/// draws centred in the square that fits its rectangle, in the colour it is given.
namespace dr::art::icons {

void SoundOn(DrawList& list, const ui::UiRect& rect, Color color);
void SoundOff(DrawList& list, const ui::UiRect& rect, Color color);
/// The power symbol of the exit control.
void Exit(DrawList& list, const ui::UiRect& rect, Color color);
/// Three rising bars: the statistics.
void Stats(DrawList& list, const ui::UiRect& rect, Color color);
/// A gift box: the offers.
void Offers(DrawList& list, const ui::UiRect& rect, Color color);
/// A gold coin with the dollar sign (its own colours, dimmed by `color`'s alpha).
void Coin(DrawList& list, const ui::UiRect& rect, Color color);
void Back(DrawList& list, const ui::UiRect& rect, Color color);
void Play(DrawList& list, const ui::UiRect& rect, Color color);
void Close(DrawList& list, const ui::UiRect& rect, Color color);
/// A warning triangle with its exclamation mark.
void Warning(DrawList& list, const ui::UiRect& rect, Color color);
/// A spanner: the garage.
void Garage(DrawList& list, const ui::UiRect& rect, Color color);
/// A flag: races.
void Flag(DrawList& list, const ui::UiRect& rect, Color color);

}  // namespace dr::art::icons
