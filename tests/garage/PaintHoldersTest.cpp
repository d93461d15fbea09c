/*
 * Tests the colour text parser, the rule that one holder serves across scene loads, and the sprite
 * lookups by index. The instance test is one body run for four holder types: two scenes each bring
 * a copy, and marked content shows which copy answers afterwards. The lookup test builds its
 * holders directly, without an engine or a scene.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>

#include "Utility/ColorStringConverter.h"
#include "garage/ColorManager.h"
#include "garage/RimsManager.h"
#include "garage/StickerManager.h"
#include "platform/Engine.h"
#include "scenes/art/CarArt.h"

namespace dr {
namespace {

// --- the colour text parser -------------------------------------------------------------------

TEST(ColorStringConverter, ReadsTheWrittenForm) {
    // Four different channel values, so a parser that swapped two channels would fail.
    const std::optional<Color> c = ColorStringConverter::StringToColor("RGBA(0.250, 0.500, 0.750, 1.000)");
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->r, 0.25f);
    EXPECT_FLOAT_EQ(c->g, 0.5f);
    EXPECT_FLOAT_EQ(c->b, 0.75f);
    EXPECT_FLOAT_EQ(c->a, 1.0f);
}

TEST(ColorStringConverter, RefusesMalformedText) {
    // The decimal-comma entry splits at its commas into five parts, not four. The last two need
    // their own care: C number parsing accepts "nan", and it stops quietly before a trailing "x".
    const char* const malformed[] = {
        "",
        "RGBA()",
        "RGBA(0.250, 0.500, 0.750)",          // three parts
        "RGBA(0.250, 0.500, , 1.000)",        // an empty part
        "RGBA(0.250, red, 0.750, 1.000)",     // not a number
        "RGBA(0,250; 0,500; 0,750; 1,000)",   // another locale's decimal comma
        "RGBA(0.250, 0.500, 0.750, nan)",
        "RGBA(0.250, 0.500, 0.750, 1.000x)",
    };
    for (const char* text : malformed) EXPECT_FALSE(ColorStringConverter::StringToColor(text)) << text;
}

// --- the single-instance rule of the four holders ----------------------------------------------

/// A holder of each kind, filled so the test can see which copy serves.
template <class Holder>
void FillMarked(Holder& holder, float mark) {
    // ColorStringConverter matches none of these branches and stays unmarked, so for it the test
    // compares only the instance pointer.
    if constexpr (std::is_same_v<Holder, ColorManager>) holder.paletteColors[0] = {mark, 0, 0, 1};
    if constexpr (std::is_same_v<Holder, StickerManager>)
        holder.stickerSprites.assign(1, MakeSprite("decal " + std::to_string(mark), [](DrawList&) {}));
    if constexpr (std::is_same_v<Holder, RimsManager>)
        holder.rimsSprites.assign(1, MakeSprite("rims " + std::to_string(mark), [](DrawList&) {}));
}

template <class Holder>
class SingleInstance : public ::testing::Test {};

using Holders = ::testing::Types<ColorManager, StickerManager, RimsManager, ColorStringConverter>;
TYPED_TEST_SUITE(SingleInstance, Holders);

// The first holder claims the instance and survives the next scene; the copy that comes with
// that scene removes itself at once, and the first one keeps serving with its own content.
TYPED_TEST(SingleInstance, ALaterCopyDestroysItself) {
    using Holder = TypeParam;
    Engine engine;
    Holder* second = nullptr;
    Ref<SceneObject> secondObject;
    for (int scene : {0, 1}) {
        engine.RegisterScene(scene, [&, scene](Engine& e) {
            SceneObject& o = e.CreateObject("Holder");
            Holder& holder = o.AddComponent<Holder>();
            // Scene 0 marks its copy 0.1 and scene 1 marks its copy 1.1.
            FillMarked(holder, 0.1f + scene);
            if (scene == 1) {
                second = &holder;
                // The Ref turns false once the object is destroyed. The raw pointer beside it only
                // proves that a second copy was made, and must not be followed after the frame.
                secondObject = &o;
            }
        });
    }
    engine.LoadSceneNow(0);
    Holder* first = Holder::instance;
    ASSERT_NE(first, nullptr);
    const Ref<Holder> firstRef = first;
    EXPECT_TRUE(first->object().survivesSceneLoads());

    engine.LoadSceneNow(1);
    engine.RunFrame(1.0f / 60);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(secondObject) << "the later copy should be gone";
    ASSERT_TRUE(firstRef) << "the first holder should survive the scene load";
    EXPECT_EQ(Holder::instance, first);
    if constexpr (std::is_same_v<Holder, ColorManager>) {
        EXPECT_FLOAT_EQ(Holder::instance->paletteColors[0].r, 0.1f);
    } else if constexpr (std::is_same_v<Holder, StickerManager>) {
        // std::to_string prints six decimals, so the mark 0.1 reads 0.100000; the later copy would
        // read 1.100000.
        EXPECT_EQ(Holder::instance->SpriteAt(0)->name, "decal 0.100000");
    } else if constexpr (std::is_same_v<Holder, RimsManager>) {
        EXPECT_EQ(Holder::instance->SpriteAt(0)->name, "rims 0.100000");
    }
}

TEST(PaintHolders, SpriteLookupsRefuseIndexesOutsideTheArtwork) {
    StickerManager stickers;
    stickers.stickerSprites = art::DecalSprites();
    RimsManager rims;
    rims.rimsSprites = art::RimsSprites();
    // Both sets hold 14 sprites, so 14 is the first index past the end and 13, checked below, the
    // last good one.
    for (int index : {-1, 14, 15, 1000}) {
        EXPECT_FALSE(stickers.SpriteAt(index)) << index;
        EXPECT_FALSE(rims.SpriteAt(index)) << index;
    }
    EXPECT_EQ(stickers.SpriteAt(0), art::DecalSprites()[0]);
    EXPECT_EQ(rims.SpriteAt(13), art::RimsSprites()[13]);
}

}  // namespace
}  // namespace dr
