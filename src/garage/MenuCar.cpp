/*
 * Copies the player's paint from the game controller to the garage car's layers. AssaignColors
 * drives the pass: the rims sprite through ChangeRims, then the colours, then the decal, which
 * comes last because that step can return early. The controller and the rims holder are looked up
 * again when empty, so a call before OnEnabled can still find them.
 */
#include "garage/MenuCar.h"

#include "core/GameController.h"
#include "garage/RimsManager.h"
#include "garage/StickerManager.h"
#include "platform/Log.h"

namespace dr {
namespace {

void SetColor(const Ref<SpriteRenderer>& layer, const Color& color) {
    if (auto* sr = layer.Get()) sr->color = color;
}

}  // namespace

void MenuCar::OnEnabled() {
    gc = GameController::instance;
    rimsManager = RimsManager::instance;
}

GameController* MenuCar::controller() {
    if (!gc) gc = GameController::instance;
    return gc.Get();
}

void MenuCar::ChangeRims(int index) {
    if (!rimsManager) rimsManager = RimsManager::instance;
    RimsManager* rims = rimsManager.Get();
    if (!rims) {
        Log::Debug("garage car: no rims holder, rims left as they are");
        return;
    }
    SpriteRef sprite = rims->SpriteAt(index);
    // Checked before either layer is touched, so a missing sprite changes neither wheel.
    if (!sprite) return;
    if (auto* sr = rimsF.Get()) sr->sprite = sprite;
    if (auto* sr = rimsB.Get()) sr->sprite = sprite;
}

void MenuCar::AssaignColors() {
    GameController* game = controller();
    if (!game) return;

    // 1. the rims design
    ChangeRims(game->playerRimsIndex);
    // 2. the colours
    SetColor(body, game->carBodyColor);
    SetColor(rimsF, game->carRimsColor);
    SetColor(rimsB, game->carRimsColor);
    SetColor(breakF, game->carBreakColor);
    SetColor(breakB, game->carBreakColor);
    SetColor(discF, game->carDiscColor);
    SetColor(discB, game->carDiscColor);
    // Set ahead of the early returns below, so the decal colour is current even when no decal is
    // owned.
    SetColor(stickerR, game->carStickerColor);
    // 3. the decal; with none (14) the layer stays as it is, hidden unless the decal shop shows it
    if (game->playerStickerIndex == StickerManager::kNoSticker) return;
    StickerManager* stickers = StickerManager::instance;
    SpriteRef sprite = stickers ? stickers->SpriteAt(game->playerStickerIndex) : nullptr;
    if (!sprite) return;
    if (auto* sr = stickerR.Get()) {
        // Reached with a sprite in hand, so the layer is not switched on without artwork.
        sr->enabled = true;
        sr->sprite = sprite;
    }
}

}  // namespace dr
