/*
 * Builds engine sound layers from a handful of recordings, mixes them at chosen engine speeds and
 * compares volumes and pitches with the crossfade formula. In the fixture, Make has to come first,
 * because its frame fills the layer records and the audio channels that the other helpers read.
 * Mix then sets the engine speed and runs the formula once. The records keep the raw results,
 * while the channels hold them limited to what can be played, so many checks read both. The last
 * two tests leave the fixture and cover the recording speeds and the audible output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/audio/AudioOutput.h"
#include "scenes/sounds/SynthesisedSounds.h"
#include "support/AllocationCounter.h"
#include "vehicle/EngineController.h"
#include "vehicle/EngineSoundController.h"

namespace dr {
namespace {

constexpr float kFrame = 1.0f / 60;

ClipRef Recording(int layer) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "Layer" + std::to_string(layer);
    clip->samples.assign(2205, 0.1f);
    return clip;
}

/// The engine sound on an object of its own, with `clips` recordings, set up by its first frame.
struct EngineSoundFixture : ::testing::Test {
    Engine engine;
    EngineSoundController* sound = nullptr;

    // The recordings must be in the list before the frame runs, since that frame makes one layer
    // and one channel for each of them.
    void Make(int clips) {
        sound = &engine.CreateObject("EngineSound").AddComponent<EngineSoundController>();
        for (int i = 0; i < clips; ++i) sound->engineSounds.push_back(Recording(i));
        engine.RunFrame(kFrame);
    }
    /// One frame of the mix at engine speed c.
    void Mix(float c) {
        sound->currentRpm = c;
        sound->SoundFormula();
    }
    AudioSource& Channel(std::size_t i) { return *sound->layerChannels[i].Get(); }
    // Returns the raw volumes of the records, which may lie above 1 or below 0, unlike those of
    // the channels.
    std::vector<float> Volumes() const {
        std::vector<float> v;
        for (const EngineSound& s : sound->sounds) v.push_back(s.volume);
        return v;
    }
};

TEST_F(EngineSoundFixture, FourRecordingsMakeTheFourLayersOfTheWorkedExample) {
    Make(4);
    ASSERT_EQ(sound->sounds.size(), 4u);
    EXPECT_EQ(sound->rpmMax, 8000);
    // The centres split the 8000 rpm evenly, and each band reaches 35 percent to either side: 2000
    // gives 1300 to 2700. A layer starts where the band of the one before ends. The top layer has
    // no band of its own, so its low and high both equal its centre.
    const float mixpoint[] = {2000, 4000, 6000, 8000};
    const float low[] = {1300, 2600, 3900, 8000};
    const float high[] = {2700, 5400, 8100, 8000};
    const float start[] = {0, 2700, 5400, 8100};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const EngineSound& s = sound->sounds[i];
        EXPECT_NEAR(s.mixpoint, mixpoint[i], 0.01f);
        EXPECT_NEAR(s.lowValue, low[i], 0.01f);
        EXPECT_NEAR(s.highValue, high[i], 0.01f);
        EXPECT_NEAR(s.startValue, start[i], 0.01f);
        // One channel per layer: its clip, looping, playing silently, ranked by layer.
        AudioSource& channel = Channel(i);
        // Compares the shared pointers, so the channel has to play the very recording from the
        // list and not a copy with equal samples.
        EXPECT_EQ(channel.clip, sound->engineSounds[i]);
        EXPECT_TRUE(channel.loop);
        EXPECT_TRUE(channel.isPlaying());
        EXPECT_EQ(channel.priority, static_cast<int>(i) + 10);
        EXPECT_EQ(channel.volume(), 0.0f);
        EXPECT_EQ(channel.pitch(), 0.0f);
    }
    std::vector<AudioSource*> channels;
    sound->object().GetComponentsInChildren(channels);
    EXPECT_EQ(channels.size(), 4u);
}

TEST_F(EngineSoundFixture, TheWorkedExampleAtIdleAndAtTheFirstCentre) {
    Make(4);
    struct Case {
        float rpm;
        float volume[4];
        float pitch[4];
    };
    // 1000 rpm lies below the first band at 1300, so layer 0 plays alone. At its centre of 2000
    // the formula gives 0.3675 / 0.49 = 0.75 and the next layer gets the remaining 0.25. Its pitch
    // is the speed over 750. Silent layers have their pitch computed as well.
    const Case cases[] = {
        {1000, {1, 0, 0, 0}, {1.3333f, 0.9268f, 0.7091f, 0.2927f}},
        {2000, {0.75f, 0.25f, 0, 0}, {2.6667f, 1.1707f, 0.8909f, 0.5366f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpm);
        Mix(c.rpm);
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(sound->sounds[i].volume, c.volume[i], 1e-4);
            EXPECT_NEAR(sound->sounds[i].pitch, c.pitch[i], 1e-4);
            EXPECT_NEAR(Channel(i).volume(), c.volume[i], 1e-4);
            EXPECT_NEAR(Channel(i).pitch(), c.pitch[i], 1e-4);
        }
    }
}

TEST_F(EngineSoundFixture, TheCrossfadeUsesTheCurrentEngineSpeedInItsDenominator) {
    Make(4);
    // c = 1500 in layer 0's band: X = (2 m (1 - r) c + (1 + r)(3r - 1) m^2 - c^2) / (4 r^2 c^2).
    const float m = 2000, r = 0.35f, c = 1500;
    // With these numbers it is 1920000 / 1102500, about 1.74, which leaves about -0.74 for the
    // partner. The records keep both values, while the channels are held to 1 and 0. The textbook
    // curve would give about 0.98 here.
    const float x = (2 * m * (1 - r) * c + (1 + r) * (3 * r - 1) * m * m - c * c) / (4 * r * r * c * c);
    Mix(c);
    EXPECT_NEAR(sound->sounds[0].volume, x, 1e-4);
    EXPECT_NEAR(sound->sounds[1].volume, 1 - x, 1e-4);
    EXPECT_GT(x, 1.0f);   // near the bottom of the band X passes 1 and its partner falls below 0
    EXPECT_EQ(Channel(0).volume(), 1.0f);
    EXPECT_EQ(Channel(1).volume(), 0.0f);
    // Not the textbook 1 - ((c - low) / (high - low))^2.
    EXPECT_GT(std::abs(x - (1 - std::pow((c - 1300) / 1400, 2.0f))), 0.05f);
}

TEST_F(EngineSoundFixture, NoEngineSpeedIsSilence) {
    Make(4);
    Mix(2000);
    const std::vector<float> before = Volumes();
    // NaN belongs in this list because each ordered comparison with it is false, so a plain test
    // for c <= 0 would let it through into the formula. The channels must go silent without
    // stopping, which keeps them ready for the next positive speed.
    for (float c : {0.0f, -50.0f, std::nanf("")}) {
        SCOPED_TRACE(c);
        Mix(c);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(Channel(i).volume(), 0.0f);
            EXPECT_EQ(Channel(i).pitch(), 0.0f);
            EXPECT_TRUE(Channel(i).isPlaying());
        }
        EXPECT_EQ(Volumes(), before);   // the records keep their values
    }
}

TEST_F(EngineSoundFixture, OneRecordingPlaysAloneUpToTheTopAndNoFurther) {
    Make(1);
    const EngineSound& s = sound->sounds[0];
    EXPECT_EQ(s.mixpoint, 8000);
    EXPECT_EQ(s.lowValue, 8000);
    EXPECT_EQ(s.highValue, 8000);
    EXPECT_EQ(s.startValue, 0);
    struct Case {
        float rpm, volume, pitch, channelPitch;
    };
    // The pitch is the speed over 750 and has no limit in the record, but the channel stops at 3,
    // which is reached at 2250 rpm. The volume stays 1 up to and including 8000 and drops to 0
    // just above, as there is no neighbour to hand over to.
    const Case cases[] = {
        {0.5f, 1, 0.5f / 750, 0.5f / 750}, {1000, 1, 1.3333f, 1.3333f}, {2250, 1, 3, 3},
        {8000, 1, 10.6667f, 3}, {8000.5f, 0, 10.6673f, 3}, {9000, 0, 12, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpm);
        Mix(c.rpm);
        EXPECT_EQ(s.volume, c.volume);
        EXPECT_NEAR(s.pitch, c.pitch, 1e-4);
        EXPECT_NEAR(Channel(0).pitch(), c.channelPitch, 1e-4);
    }
}

TEST_F(EngineSoundFixture, AboveTheTopTheTopLayerKeepsItsLastCrossfadeVolume) {
    Make(4);
    Mix(8050);   // layer 2's band, which hands 1 - X to layer 3
    // At 8050 rpm X is about 0.013, so the top layer stands at about 0.987. From 8100 on no band
    // writes its volume any more. The value seen there depends on the mix before, which is why
    // this step has to come first.
    const float top = sound->sounds[3].volume;
    const float m = 6000, r = 0.35f, c = 8050;
    const float x = (2 * m * (1 - r) * c + (1 + r) * (3 * r - 1) * m * m - c * c) / (4 * r * r * c * c);
    EXPECT_NEAR(top, 1 - x, 1e-4);
    for (float c2 : {8100.0f, 8500.0f, 12000.0f}) {
        Mix(c2);
        EXPECT_EQ(sound->sounds[3].volume, top) << c2;
    }
}

TEST_F(EngineSoundFixture, TheSameEngineSpeedTwiceGivesTheSameMix) {
    Make(4);
    // Steps of 137 rpm from 100 to just below 9000 visit all the bands and the range above them
    // without landing on round values.
    for (float c = 100; c < 9000; c += 137) {
        SCOPED_TRACE(c);
        Mix(c + 2000);   // some other speed first, so the kept volumes differ from run to run
        Mix(c);
        const std::vector<float> first = Volumes();
        std::vector<float> pitches;
        for (std::size_t i = 0; i < 4; ++i) pitches.push_back(Channel(i).pitch());
        Mix(c);
        EXPECT_EQ(Volumes(), first);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(Channel(i).pitch(), pitches[i]);
    }
}

TEST_F(EngineSoundFixture, FollowsTheEngineModelOnThePlayer) {
    SceneObject& car = engine.CreateObject("Car");
    car.tag = "Player";
    auto& model = car.AddComponent<EngineController>();
    // The car is tagged and has its model before this call, because the sound looks for the player
    // during its set-up frame.
    Make(4);
    ASSERT_EQ(sound->ec.Get(), &model);
    model.rpm = 1000;
    engine.RunFrame(kFrame);
    // The speed now comes from the model and not from Mix: a frame copies it and mixes in one go,
    // so a stopped engine is silent after a single frame too.
    EXPECT_EQ(sound->currentRpm, 1000);
    EXPECT_NEAR(Channel(0).pitch(), 1.3333f, 1e-4);
    EXPECT_EQ(Channel(0).volume(), 1.0f);
    model.rpm = 0;
    engine.RunFrame(kFrame);
    EXPECT_EQ(Channel(0).volume(), 0.0f);
}

TEST_F(EngineSoundFixture, TheMixAllocatesNothing) {
    Make(4);
    // Created after Make, so the layers and channels built there are not counted.
    test::AllocationCounter allocations;
    for (int frame = 0; frame < 600; ++frame) {
        // Runs from 0 to 8955 rpm three times in the 600 frames, through silence, the bands and
        // the range above the top. No player exists here whose model could overwrite the value.
        sound->currentRpm = static_cast<float>(frame % 200) * 45;
        engine.RunFrame(kFrame);
    }
    EXPECT_EQ(allocations.Count(), 0u);
}

TEST(EngineSoundRecordings, EachLayerIsRecordedWhereItsPitchIsOneOverItsCentreRatio) {
    // At the centre m of layer i the pitch formula gives p; a recording at m / p rpm then sounds
    // exactly at m there.
    struct Case {
        int layers;
        std::vector<float> rpm;
    };
    const Case cases[] = {
        {1, {750}},
        {2, {750, 4000}},
        {4, {750, 2411.765f, 3707.865f, 4000}},
        {6, {750, 0, 0, 0, 0, 4000}},   // the ends are the same for any count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layers);
        std::vector<EngineSound> layers;
        // RecordedEngineSpeed is given neither the top speed nor the band ratio, so the 8000 and
        // 0.35 passed here must agree with those it works with.
        EngineSoundController::BuildLayers(c.layers, 8000, 0.35f, layers);
        for (int i = 0; i < c.layers; ++i) {
            const float recorded = EngineSoundController::RecordedEngineSpeed(i, c.layers);
            const float centre = layers[static_cast<std::size_t>(i)].mixpoint;
            EXPECT_NEAR(recorded * EngineSoundController::LayerPitch(layers, static_cast<std::size_t>(i), centre), centre, 0.01f);
            // A zero in the table means that no number is given for that layer. The product of
            // recorded speed and pitch is still checked above. For a single layer it is 750 times
            // 10.6667, which is the centre of 8000.
            if (c.rpm[static_cast<std::size_t>(i)] > 0) EXPECT_NEAR(recorded, c.rpm[static_cast<std::size_t>(i)], 0.01f) << i;
        }
    }
}

TEST(EngineSoundOutput, TheLayersAreHeardWhileTheEngineTurnsAndNotAtRest) {
    Engine engine;
    AudioOutput output;
    AudioOutputSettings settings;
    settings.mode = AudioOutputMode::Software;
    settings.channels = 1;
    output.Open(settings);
    engine.AddSystem(&output);
    // Measures loudness as the root mean square of the samples since the last Take. Taking a
    // reading clears the sums, so one engine speed cannot colour the next, and without samples the
    // result is 0 instead of a division by zero.
    struct Level : AudioSink {
        double energy = 0;
        std::size_t count = 0;
        void Consume(std::span<const float> s, int) override {
            for (float x : s) energy += static_cast<double>(x) * x;
            count += s.size();
        }
        double Take() {
            const double rms = count ? std::sqrt(energy / static_cast<double>(count)) : 0;
            energy = 0;
            count = 0;
            return rms;
        }
    } level;
    output.SetSink(&level);
    auto& sound = engine.CreateObject("EngineSound").AddComponent<EngineSoundController>();
    sound.engineSounds = GameSounds().engineLayers;
    engine.RunFor(0.2f, kFrame);
    EXPECT_EQ(level.Take(), 0.0);
    // The speeds are spread over the range, so a gap between two neighbouring layers would show as
    // a drop in level.
    for (float rpm : {1000.0f, 2000.0f, 3300.0f, 4000.0f, 6000.0f, 7500.0f}) {
        sound.currentRpm = rpm;
        engine.RunFor(0.2f, kFrame);
        EXPECT_GT(level.Take(), 0.05) << rpm;
    }
    sound.currentRpm = 0;
    engine.RunFrame(kFrame);
    // The frame in which the engine stops may still contain sound, so its reading is thrown away.
    // The 0.2 s after it must be exactly silent.
    level.Take();
    engine.RunFor(0.2f, kFrame);
    EXPECT_EQ(level.Take(), 0.0);
    // The engine holds the address of a local that is destroyed before it, because output is
    // declared later. It has to be taken out while both still exist.
    engine.RemoveSystem(&output);
}

}  // namespace
}  // namespace dr
