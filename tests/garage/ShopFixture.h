#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/PlayerData.h"
#include "core/PlayerStatsData.h"
#include "core/PopUp.h"
#include "core/SaveFileStore.h"
#include "garage/MenuCar.h"
#include "platform/scene2d/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/GameFixture.h"

namespace dr::test {

/// The whole game on its menu scene, with the garage open and the player's money set; the
/// shops are worked through their buttons, as a finger would.
struct ShopFixture : GameFixture {
    void StartGarage(int money) {
        StartGame(3.0f);   // past the start-up fade, so nothing swallows the taps
        gc().setPlayerMoney(money);
        menu()->OpenGarageMenu();
        Frames(2);
    }
    void TearDown() override {
        GameFixture::TearDown();
        Screen::Reset();
    }

    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) engine->RunFrame(1.0f / 60);
    }
    /// Taps the interface object of that name and lets two frames pass.
    void Tap(std::string_view name) {
        SceneObject* object = engine->Find(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(game->ui().InjectTap(*object)) << name;
        Frames(2);
    }
    bool Usable(std::string_view name) {
        SceneObject* object = engine->Find(name);
        auto* button = object ? object->GetComponent<ui::Button>() : nullptr;
        return button && button->IsInteractable();
    }
    bool Shown(std::string_view name) { return engine->Find(name) != nullptr; }
    bool TextShown(std::string_view name) {
        SceneObject* object = engine->Find(name);
        auto* text = object ? object->GetComponent<ui::Text>() : nullptr;
        return text && text->enabled;
    }

    template <class T>
    T& Shop() {
        T* shop = engine->FindFirst<T>(true);
        EXPECT_NE(shop, nullptr);
        return *shop;
    }
    MenuCar& Car() { return *engine->FindFirst<MenuCar>(true); }
    PopUp* Question() { return engine->FindFirst<PopUp>(); }
    void Answer(bool yes) { Tap(yes ? "PopUpYes" : "PopUpNo"); }
    std::string Warning() {
        auto* text = menu()->warningText.Get();
        return text ? text->text : std::string();
    }

    PlayerData SavedPlayer() {
        auto load = SaveFileStore(dir.path()).LoadPlayer();
        EXPECT_EQ(load.state, SaveFileState::Loaded) << load.error;
        return load.record;
    }
    PlayerStatsData SavedStats() {
        auto load = SaveFileStore(dir.path()).LoadStats();
        EXPECT_EQ(load.state, SaveFileState::Loaded) << load.error;
        return load.record;
    }
    /// The two files a purchase writes, byte for byte.
    std::vector<char> PurchaseFiles() {
        std::vector<char> bytes = ReadBytes(dir / "playerData.dat");
        const std::vector<char> stats = ReadBytes(dir / "playerStatsData.dat");
        bytes.insert(bytes.end(), stats.begin(), stats.end());
        return bytes;
    }
};

}  // namespace dr::test
