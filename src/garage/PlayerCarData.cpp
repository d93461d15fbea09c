/*
 * Dresses the race car on its first frame by copying the player's paint from the game controller
 * to the sprite layers. Sprites come from the rims and decal managers; a missing manager, sprite
 * or layer is skipped and the rest of the paint still goes on. With no controller nothing changes.
 */
#include "garage/PlayerCarData.h"

#include "core/GameController.h"
#include "garage/RimsManager.h"
#include "garage/StickerManager.h"

namespace dr {
namespace {

void SetColor(const Ref<SpriteRenderer>& layer, const Color& color) {
    if (auto* sr = layer.Get()) sr->color = color;
}

}  // namespace

void PlayerCarData::OnFirstFrame() {
    gc = GameController::instance;
    AssaignColors();
}

void PlayerCarData::AssaignColors() {
    if (!gc) gc = GameController::instance;
    GameController* game = gc.Get();
    if (!game) return;

    // 1. the body colour, then the rims design
    SetColor(BodySR, game->carBodyColor);
    // Nested tests rather than an early return: without a rims sprite the colours and the decal
    // must still be set.
    if (RimsManager* rims = RimsManager::instance) {
        if (SpriteRef sprite = rims->SpriteAt(game->playerRimsIndex)) {
            if (auto* sr = RimFrontSR.Get()) sr->sprite = sprite;
            if (auto* sr = RimRearSR.Get()) sr->sprite = sprite;
        }
    }
    // 2. the other colours
    SetColor(RimFrontSR, game->carRimsColor);
    SetColor(RimRearSR, game->carRimsColor);
    SetColor(BreakFrontSR, game->carBreakColor);
    SetColor(BreakRearSR, game->carBreakColor);
    SetColor(DiscFrontSR, game->carDiscColor);
    SetColor(DiscRearSR, game->carDiscColor);
    SetColor(DecalSR, game->carStickerColor);
    // 3. the decal, unless there is none
    if (game->playerStickerIndex == StickerManager::kNoSticker) return;
    StickerManager* stickers = StickerManager::instance;
    SpriteRef sprite = stickers ? stickers->SpriteAt(game->playerStickerIndex) : nullptr;
    if (!sprite) return;
    if (auto* sr = DecalSR.Get()) {
        // Switched on once a sprite is found, so a bad index does not reveal a hidden layer.
        sr->enabled = true;
        sr->sprite = sprite;
    }
}

}  // namespace dr
