#include "scenes/art/CarArt.h"

#include <string>

#include "scenes/art/VectorPicture.h"

namespace dr::art {

SpriteRef MakePictureSprite(std::string name, const VectorPicture& picture) {
    const Vec2 min = picture.BoundsMin();
    const Vec2 size = picture.BoundsMax() - min;
    const VectorPicture* shown = &picture;
    return MakeSprite(std::move(name), min, size, [shown](DrawList& list) { shown->Draw(list); });
}

SpriteRef UnderbodySprite() {
    static const SpriteRef sprite = MakePictureSprite("CarUnderbody", UnderbodyPicture());
    return sprite;
}

SpriteRef TyreSprite() {
    static const SpriteRef sprite = MakePictureSprite("Tyre", TyrePicture());
    return sprite;
}

SpriteRef DiscSprite() {
    static const SpriteRef sprite = MakePictureSprite("BrakeDisc", DiscPicture());
    return sprite;
}

SpriteRef CalliperSprite() {
    static const SpriteRef sprite = MakePictureSprite("BrakeCalliper", CalliperPicture());
    return sprite;
}

SpriteRef BodySprite() {
    static const SpriteRef sprite = MakePictureSprite("CarBody", BodyPicture());
    return sprite;
}

SpriteRef BodyShadeSprite() {
    static const SpriteRef sprite = MakePictureSprite("CarBodyShade", BodyShadePicture());
    return sprite;
}

const std::vector<SpriteRef>& RimsSprites() {
    static const std::vector<SpriteRef> sprites = [] {
        std::vector<SpriteRef> made;
        for (int i = 0; i < kRimsDesignCount; ++i) made.push_back(MakePictureSprite("Rims" + std::to_string(i), RimsPicture(i)));
        return made;
    }();
    return sprites;
}

const std::vector<SpriteRef>& DecalSprites() {
    static const std::vector<SpriteRef> sprites = [] {
        std::vector<SpriteRef> made;
        for (int i = 0; i < kDecalDesignCount; ++i) made.push_back(MakePictureSprite("Decal" + std::to_string(i), DecalPicture(i)));
        return made;
    }();
    return sprites;
}

const std::vector<Color>& PresetPaintColors() {
    // Paints that read well on a small screen against the grey strip and a blue sky: two
    // neutrals and two metals, then the colour wheel from red round to pink.
    static const std::vector<Color> colors = {
        {0.95f, 0.95f, 0.93f, 1},  // arctic white
        {0.09f, 0.09f, 0.10f, 1},  // jet black
        {0.70f, 0.72f, 0.75f, 1},  // silver
        {0.30f, 0.32f, 0.36f, 1},  // gunmetal
        {0.84f, 0.07f, 0.10f, 1},  // racing red
        {0.98f, 0.42f, 0.05f, 1},  // sunset orange
        {1.00f, 0.80f, 0.06f, 1},  // signal yellow
        {0.55f, 0.84f, 0.12f, 1},  // lime
        {0.04f, 0.36f, 0.20f, 1},  // racing green
        {0.00f, 0.62f, 0.62f, 1},  // teal
        {0.20f, 0.60f, 0.95f, 1},  // sky blue
        {0.08f, 0.20f, 0.68f, 1},  // royal blue
        {0.46f, 0.18f, 0.76f, 1},  // violet
        {0.95f, 0.25f, 0.56f, 1},  // hot pink
    };
    return colors;
}

}  // namespace dr::art
