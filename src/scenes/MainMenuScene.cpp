#include "ads/AdManager.h"
#include "core/Fader.h"
#include "core/GameController.h"
#include "core/GameServicesManager.h"
#include "menus/MainMenuController.h"
#include "platform/Engine.h"
#include "platform/scene2d/BlurEffect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/Scenes.h"
#include "scenes/art/CarLayers.h"
#include "scenes/sounds/SynthesisedSounds.h"

namespace dr {

void BuildMainMenuScene(Engine& engine) {
    SceneObject& controller = engine.CreateObject("GameController");
    // The controller's own channel: the coin on every money change; its own clip is the
    // interface click the result table's button plays.
    auto& controllerSound = controller.AddComponent<AudioSource>();
    controllerSound.clip = GameSounds().buttonClick;
    auto& gc = controller.AddComponent<GameController>();
    gc.coins = GameSounds().coin;
    // The race screen's sound button: the accent colour for on, a dim grey for off.
    gc.soundOnColor = {1.0f, 0.56f, 0.12f, 1};
    gc.soundOffColor = {0.38f, 0.40f, 0.45f, 1};
    // Scene data of the controller: the computer car of the quick race.
    gc.AIcar = MakeDressedComputerCar();

    SceneObject& menu = engine.CreateObject("MainMenu");
    menu.tag = "MainMenuControl";
    auto& menuControl = menu.AddComponent<MainMenuController>();
    SceneObject& money = engine.CreateObject("MoneyText", &menu);
    menuControl.playerMoneyText = &money.AddComponent<ui::Text>();
    SceneObject& name = engine.CreateObject("NameText", &menu);
    menuControl.playerNameText = &name.AddComponent<ui::Text>();
    SceneObject& warning = engine.CreateObject("Warning", &menu);
    menuControl.warningText = &warning.AddComponent<ui::Text>();
    menuControl.warningPanel = &warning;
    warning.SetActive(false);

    SceneObject& camera = engine.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    auto& music = camera.AddComponent<AudioSource>();
    music.clip = GameSounds().menuMusic;
    music.loop = true;
    music.playOnAwake = true;
    // The menu starts fully blurred, so the fade-out after a load is seen.
    auto& blur = camera.AddComponent<BlurEffect>();
    blur.enabled = true;
    blur.blurSize = 3;

    SceneObject& faderObject = engine.CreateObject("Fader");
    faderObject.tag = "Fader";
    auto& overlay = faderObject.AddComponent<ui::Image>();
    overlay.color = {0, 0, 0, 0.25f};
    auto& fader = faderObject.AddComponent<Fader>();
    SceneObject& fadeText = engine.CreateObject("FadeText", &faderObject);
    fader.fadeText = &fadeText.AddComponent<ui::Text>();
    fadeText.SetActive(false);

    // The long-lived paint holders come with the first scene.
    art::AddPaintHolders(engine);

    engine.CreateObject("AdManager").AddComponent<AdManager>();
    engine.CreateObject("GameServicesManager").AddComponent<GameServicesManager>();
}

}  // namespace dr
