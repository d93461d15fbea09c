#pragma once

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace dr {

/// The countdown of a race scene (tag "CountDown"): its animation "Counting" shows the count,
/// ticks at each step and releases both cars at one instant of the game clock.
class CountDownPrefab : public Behaviour {
public:
    ClipRef smallSound;
    ClipRef startSound;
    Ref<AudioSource> aSource;
    Ref<SceneObject> playerTwo;
    Ref<SceneObject> playerOne;

    /// Plays the state "Counting" of the animation controller on this object.
    void StartCountDown();
    /// Animation event: one count step.
    void playSmallSound();
    /// Animation event: the end of the count; both cars go.
    void FinishCountDown();

    void OnCreated() override;
};

/// The quick race's back control: leaves the race uncounted.
class SinglePlayerBackButton : public Behaviour {
public:
    void ReturnMainMenu();
};

}  // namespace dr
