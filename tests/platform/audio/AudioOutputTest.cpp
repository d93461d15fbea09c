/*
 * Plays generated clips through the audio output and checks either the samples it renders or the
 * voices it hands out. The fixture joins an engine, an output and a sink in memory; a test opens
 * the output in a mode, sets up channels on scene objects and steps the engine, which makes the
 * output render. Level, pitch and timing are measured on the samples, and most of these tests run
 * with both OpenAL's loopback renderer and the game's mixer. Sharing of voices is checked in
 * silent mode, through the output's voice table. The last tests cover capture to a wave file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/Engine.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioTestSupport.h"
#include "support/AllocationCounter.h"
#include "support/TempDir.h"

namespace dr {
namespace {

using test::ConstantClip;
using test::RecordingSink;
using test::Rms;
using test::SineClip;
using test::ZeroCrossings;

constexpr float kFrame = 1.0f / 60;

/// A headless engine with an output rendering into memory, and what it rendered.
struct AudioFixture : ::testing::Test {
    Engine engine;
    AudioOutput output;
    RecordingSink sink;

    // One channel by default, so a rendered frame is one sample and the sizes of sample lists can
    // be read as times. The sink is attached after opening, with the output then added to the
    // engine as a system so that frames drive it.
    void Open(AudioOutputMode mode, int channels = 1, int voices = 32) {
        AudioOutputSettings settings;
        settings.mode = mode;
        settings.channels = channels;
        settings.voiceCount = voices;
        output.Open(settings);
        output.SetSink(&sink);
        engine.AddSystem(&output);
    }
    // Members are destroyed in reverse order, so the output goes before the engine. Removing it
    // first keeps the engine from holding a pointer to a dead system.
    void TearDown() override { engine.RemoveSystem(&output); }

    // Makes a scene object with a source that is set up but not playing. A lower priority number
    // means a more important channel.
    AudioSource& Channel(ClipRef clip, bool loop = true, int priority = 128, std::string name = "Channel") {
        auto& source = engine.CreateObject(std::move(name)).AddComponent<AudioSource>();
        source.clip = std::move(clip);
        source.loop = loop;
        source.priority = priority;
        return source;
    }
    /// The samples rendered from now on during `seconds` of game time.
    std::vector<float> Render(float seconds) {
        // Cleared first, so that samples from earlier frames do not mix into what is measured.
        sink.samples.clear();
        engine.RunFor(seconds, kFrame);
        return sink.samples;
    }
    // Counts the channel's own clip and its one-shots together, as each takes a voice of its own.
    int VoicesOf(const AudioSource& source) const {
        int n = 0;
        for (const auto& v : output.voices()) n += v.inUse && v.source == &source;
        return n;
    }
};

// The two ways of rendering into memory: OpenAL Soft's loopback renderer and the game's own mixer.
struct RenderCase {
    AudioOutputMode mode;
    float pitch;
    float volume;
};

TEST_F(AudioFixture, ASineRendersAtItsLevelAndAtItsPitch) {
    const RenderCase cases[] = {
        {AudioOutputMode::Loopback, 1.0f, 1.0f}, {AudioOutputMode::Loopback, 2.0f, 0.5f},
        {AudioOutputMode::Loopback, 0.5f, 0.8f}, {AudioOutputMode::Software, 1.0f, 1.0f},
        {AudioOutputMode::Software, 2.0f, 0.5f}, {AudioOutputMode::Software, 0.5f, 0.8f},
    };
    // At 44100 samples a second this tone has exactly 100 samples to a cycle, so one second holds
    // whole cycles and the RMS is not skewed by a cut one.
    constexpr double kHz = 441;
    constexpr float kAmplitude = 0.25f;
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << ToString(c.mode) << " pitch " << c.pitch << " volume " << c.volume);
        Open(c.mode);
        // The output reports the mode it really runs in, which may differ from the one asked for.
        // The checks below hold for either renderer, so the case goes on.
        if (c.mode == AudioOutputMode::Loopback && output.mode() != AudioOutputMode::Loopback)
            std::printf("OpenAL has no loopback renderer here; the game's own mixer renders instead\n");
        engine.mixer().SetFloat(AudioMixer::kMasterLevel, 0);
        AudioSource& source = Channel(SineClip(kHz, kAmplitude));
        source.SetVolume(c.volume);
        source.SetPitch(c.pitch);
        source.Play();
        Render(0.1f);   // settle
        const std::vector<float> out = Render(1.0f);
        ASSERT_NEAR(static_cast<double>(out.size()), 44100, 2);
        // The RMS of a sine is its amplitude over the square root of 2: 0.25 gives 0.1768 at full
        // volume and 0.0884 at volume 0.5.
        EXPECT_NEAR(Rms(out), kAmplitude / std::sqrt(2.0) * c.volume, 0.002);
        // A sine crosses zero twice a cycle. At pitch 2 that makes 2 * 441 * 2 = 1764 crossings in
        // the second, with a few allowed for the edges.
        EXPECT_NEAR(ZeroCrossings(out), 2 * kHz * c.pitch, 3);
        // Without this the tone would go on sounding in the next case and add to its level.
        engine.Destroy(source.object());
    }
}

TEST_F(AudioFixture, TheMixerLevelScalesEverySoundItCarries) {
    struct Level {
        float decibels;
        float gain;
    };
    // Gain is 10 to the power of decibels / 20, so 5 dB gives 1.7783 and -6 dB gives 0.5012. By
    // that formula -80 dB would be 0.0001, but it is expected to be full silence.
    const Level levels[] = {{0, 1.0f}, {5, 1.7783f}, {-6, 0.5012f}, {-80, 0.0f}};
    for (AudioOutputMode mode : {AudioOutputMode::Loopback, AudioOutputMode::Software}) {
        Open(mode);
        AudioSource& music = Channel(SineClip(441, 0.2f));
        music.SetVolume(0.5f);
        music.Play();
        AudioSource& oneShots = Channel(nullptr);
        for (const Level& level : levels) {
            SCOPED_TRACE(testing::Message() << ToString(mode) << " " << level.decibels << " dB");
            engine.mixer().SetFloat(AudioMixer::kMasterLevel, level.decibels);
            // A clip of zeros occupies a voice whose gain can be checked, yet adds nothing to the
            // measured music. It lasts 2 s, longer than the 0.6 s rendered per level, so it is
            // still in use when the voices are looked at.
            oneShots.PlayOneShot(ConstantClip(0.0f, 2.0), 0.8f);
            Render(0.1f);
            const std::vector<float> out = Render(0.5f);
            // The music's RMS is 0.2 / 1.4142 * 0.5 = 0.0707 at 0 dB and 0.1257 at 5 dB.
            EXPECT_NEAR(Rms(out), 0.2 / std::sqrt(2.0) * 0.5 * level.gain, 0.002);
            if (level.gain == 0) {
                // Exact zeros are asked for, since the tolerance above would also let a faint
                // remainder through.
                EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.0f; }));
            }
            for (const auto& v : output.voices()) {
                if (!v.inUse) continue;
                // A voice's gain is its own volume times the mixer's. At 5 dB the one-shot reaches
                // 0.8 * 1.7783 = 1.4226, so gains above 1 must not be cut off.
                const float expected = (v.oneShot ? 0.8f : 0.5f) * level.gain;
                EXPECT_NEAR(v.gain, expected, 1e-4);
            }
            // The channels themselves keep their own volume whatever the level.
            EXPECT_FLOAT_EQ(music.volume(), 0.5f);
        }
        engine.Destroy(music.object());
        engine.Destroy(oneShots.object());
        engine.RunFrame(kFrame);
    }
}

TEST_F(AudioFixture, EachFrameRendersItsFrameTimeOfSamples) {
    Open(AudioOutputMode::Software);
    Channel(SineClip(441, 0.2f)).Play();
    // Uneven times on purpose: 1/144 s is 306.25 samples, and 0.013 s is 573.3. The fractions have
    // to be carried from frame to frame, or the rendered total would drift away from game time
    // over the 100 frames.
    const float frameTimes[] = {1.0f / 60, 1.0f / 30, 0.013f, 0.1f, 1.0f / 144};
    double gameTime = 0;
    for (int round = 0; round < 20; ++round)
        for (float dt : frameTimes) {
            engine.RunFrame(dt);
            gameTime += dt;
            // Never more than one sample frame behind game time, never ahead of it.
            const double owed = gameTime * 44100 - static_cast<double>(output.framesRendered());
            ASSERT_GE(owed, -1e-6);
            ASSERT_LT(owed, 1.0 + 1e-6);
        }
    // With one channel a frame is one sample, so the sink must have received precisely as many as
    // the output counts.
    EXPECT_EQ(sink.samples.size(), output.framesRendered());
}

TEST_F(AudioFixture, PitchZeroHoldsAVoiceSilentAndItGoesOnFromThereLater) {
    for (AudioOutputMode mode : {AudioOutputMode::Loopback, AudioOutputMode::Software}) {
        SCOPED_TRACE(ToString(mode));
        Open(mode);
        engine.mixer().SetFloat(AudioMixer::kMasterLevel, 0);
        // One second, 1 for its first half and 0.5 after: the level tells where it stands.
        auto clip = std::make_shared<AudioClip>();
        clip->sampleRate = 44100;
        clip->samples.assign(44100, 0.5f);
        // The first 22050 samples are the first half second, so a rendered value of 1 or 0.5 tells
        // on which side of 0.5 s the voice stands.
        std::fill(clip->samples.begin(), clip->samples.begin() + 22050, 1.0f);
        AudioSource& source = Channel(clip, false);
        source.Play();
        const std::vector<float> before = Render(0.3f);
        ASSERT_FALSE(before.empty());
        EXPECT_NEAR(before.back(), 1.0f, 1e-3);
        source.SetPitch(0);
        Render(kFrame);   // OpenAL fades a held voice out over a few samples rather than clicking
        EXPECT_EQ(Rms(Render(1.0f)), 0.0);
        EXPECT_EQ(VoicesOf(source), 1);   // it keeps its voice while held
        source.SetPitch(1);
        // On from 0.3 s of the clip: had it run on while held, the clip would be over.
        const std::vector<float> after = Render(0.1f);
        ASSERT_GT(after.size(), 4000u);
        // The middle of this stretch is about 0.35 s into the clip, still in its louder half.
        EXPECT_NEAR(after[after.size() / 2], 1.0f, 1e-3);
        const std::vector<float> later = Render(0.2f);
        // 0.3 + 0.1 + 0.2 = 0.6 s into the clip, past the change. Had the voice started over after
        // the hold, it would stand at 0.3 s and still give 1.
        EXPECT_NEAR(later.back(), 0.5f, 1e-3);
        engine.Destroy(source.object());
        engine.RunFrame(kFrame);
    }
}

TEST_F(AudioFixture, WhenTheVoicesRunOutTheMoreImportantChannelsSound) {
    // Two voices for three loops, so one channel has to go without. Silent mode still hands out
    // voices, which is all this test looks at.
    Open(AudioOutputMode::Silent, 1, 2);
    AudioSource& low = Channel(SineClip(100, 0.1f), true, 200, "Low");
    AudioSource& high = Channel(SineClip(100, 0.1f), true, 5, "High");
    AudioSource& middle = Channel(SineClip(100, 0.1f), true, 50, "Middle");
    // The least important channel starts alone and gets a voice, so that it has one to lose when
    // the others come.
    low.Play();
    engine.RunFrame(kFrame);
    EXPECT_EQ(VoicesOf(low), 1);
    high.Play();
    middle.Play();
    engine.RunFrame(kFrame);
    EXPECT_EQ(VoicesOf(high), 1);
    EXPECT_EQ(VoicesOf(middle), 1);
    EXPECT_EQ(VoicesOf(low), 0);   // gave its voice away
    // An equally important one-shot does not take a voice from a playing loop.
    middle.PlayOneShot(ConstantClip(0.1f, 0.5));
    engine.RunFrame(kFrame);
    // The voices are held by High at 5 and by the loop of Middle at 50. The one-shot has Middle's
    // own priority, so it finds no less important voice to take.
    EXPECT_EQ(VoicesOf(middle), 1);
    // A destroyed channel lets its voice go, and the waiting loop takes it.
    engine.Destroy(high.object());
    // The first frame carries out the destruction, and the second leaves room for the waiting loop
    // to pick up the freed voice.
    engine.RunFrame(kFrame);
    engine.RunFrame(kFrame);
    EXPECT_EQ(VoicesOf(low), 1);
    EXPECT_EQ(output.voicesInUse(), 2);
}

TEST_F(AudioFixture, OneShotsPlayOnTheirOwnVoicesAndOnlyStopStopsThem) {
    Open(AudioOutputMode::Silent);
    AudioSource& car = Channel(SineClip(100, 0.1f), true);   // the skid loop
    car.Play();
    car.PlayOneShot(ConstantClip(0.1f, 0.5), 0.8f);          // a gear shift
    engine.RunFrame(kFrame);
    EXPECT_EQ(VoicesOf(car), 2);
    car.StopClip();   // the skid rule: the loop only
    engine.RunFrame(kFrame);
    ASSERT_EQ(VoicesOf(car), 1);
    // One voice is left, and it must be the one-shot's: a count of 1 alone would not show that the
    // loop was the one to stop.
    EXPECT_TRUE(std::any_of(output.voices().begin(), output.voices().end(),
                            [&](const auto& v) { return v.inUse && v.source == &car && v.oneShot; }));
    // The one-shot plays out and lets its voice go.
    engine.RunFor(0.6f, kFrame);
    EXPECT_EQ(VoicesOf(car), 0);

    car.Play();
    car.PlayOneShot(ConstantClip(0.1f, 0.5));
    engine.RunFrame(kFrame);
    EXPECT_EQ(VoicesOf(car), 2);
    car.Stop();   // everything on the channel
    engine.RunFrame(kFrame);
    EXPECT_EQ(VoicesOf(car), 0);
}

TEST_F(AudioFixture, AHiddenChannelFallsSilentAndItsLoopComesBackWithIt) {
    Open(AudioOutputMode::Silent);
    AudioSource& loop = Channel(SineClip(100, 0.1f), true);
    // Five seconds long, so it cannot simply have run out in the few frames of this test. Its
    // missing voice at the end comes from the hiding.
    AudioSource& single = Channel(ConstantClip(0.1f, 5.0), false, 128, "Single");
    loop.Play();
    single.Play();
    engine.RunFrame(kFrame);
    EXPECT_EQ(output.voicesInUse(), 2);
    loop.object().SetActive(false);
    single.object().SetActive(false);
    engine.RunFrame(kFrame);
    EXPECT_EQ(output.voicesInUse(), 0);
    loop.object().SetActive(true);
    single.object().SetActive(true);
    engine.RunFrame(kFrame);
    EXPECT_EQ(VoicesOf(loop), 1);
    EXPECT_EQ(VoicesOf(single), 0);   // a single clip is not started again by itself
}

TEST_F(AudioFixture, ARunningOutputAllocatesNothing) {
    for (AudioOutputMode mode : {AudioOutputMode::Silent, AudioOutputMode::Software, AudioOutputMode::Loopback}) {
        SCOPED_TRACE(ToString(mode));
        Open(mode, 2);
        // The recording sink's growing sample list would allocate and be counted, so nothing is
        // recorded here.
        output.SetSink(nullptr);
        std::vector<AudioSource*> layers;
        for (int i = 0; i < 4; ++i) {
            AudioSource& layer = Channel(SineClip(110.0 * (i + 1), 0.1f), true, 10 + i);
            layer.Play();
            layers.push_back(&layer);
        }
        const ClipRef shift = ConstantClip(0.1f, 0.2);
        // The clip is prepared before counting starts, as are the running loops, so that first-use
        // work stays out of the count.
        output.Preload(shift);
        engine.RunFor(0.5f, kFrame);
        layers[0]->PlayOneShot(shift);   // reaches its one-shot list's size before counting
        engine.RunFor(0.5f, kFrame);

        test::AllocationCounter counter;
        // A counter that is not hooked in would report zero and let the test pass without checking
        // anything.
        ASSERT_TRUE(counter.Active());
        for (int frame = 0; frame < 120; ++frame) {
            for (std::size_t i = 0; i < layers.size(); ++i) {
                layers[i]->SetVolume(0.5f + 0.4f * std::sin(frame * 0.1f + static_cast<float>(i)));
                // Frames 0, 30, 60 and 90 hold the voices at pitch 0 and the rest run from just
                // above 1 up to 1.99, so holding and resuming are counted along with plain changes
                // of volume and pitch.
                layers[i]->SetPitch(frame % 30 == 0 ? 0.0f : 1.0f + frame / 120.0f);
            }
            engine.RunFrame(kFrame);
        }
        EXPECT_EQ(counter.NewCount(), 0u);
        for (AudioSource* layer : layers) engine.Destroy(layer->object());
        engine.RunFrame(kFrame);
    }
}

TEST_F(AudioFixture, ARaceCanBeWrittenToAWaveFile) {
    test::TempDir dir;
    const auto file = dir / "race.wav";
    // A second output beside the fixture's. It is local to the test, so it is taken off the engine
    // below before it goes out of scope.
    AudioOutput capture;
    ASSERT_TRUE(StartWavCapture(engine, capture, file));
    EXPECT_NE(capture.mode(), AudioOutputMode::Silent);
    engine.mixer().SetFloat(AudioMixer::kMasterLevel, 0);
    AudioSource& source = Channel(SineClip(441, 0.5f));
    source.Play();
    engine.RunFor(1.0f, kFrame);
    // The capture is ended before the file is read, so that the header and all samples are in it.
    ASSERT_TRUE(StopWavCapture(capture));
    engine.RemoveSystem(&capture);

    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A 44-byte header and then 4 bytes a frame, two channels of two bytes each: 44100 frames make
    // 176444 bytes.
    ASSERT_EQ(bytes.size(), 44u + capture.framesRendered() * 4);   // 16-bit stereo
    EXPECT_NEAR(static_cast<double>(capture.framesRendered()), 44100, 1);
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    // In a header of 44 bytes the data chunk's name stands at 36, followed by its four-byte size
    // and then the samples.
    EXPECT_EQ(std::string(bytes.data() + 36, 4), "data");
    // Sound in the second half of the file.
    int loud = 0;
    // The start is always even, since the file size is 44 plus a multiple of 4, so the pairs of
    // bytes line up with the samples. The bound on i + 1 keeps the second byte inside the file.
    for (std::size_t i = 44 + bytes.size() / 2; i + 1 < bytes.size(); i += 2) {
        // Wave samples are little-endian. The bytes go through unsigned first, because a negative
        // char would spread its sign over the upper bits.
        const auto v = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) | (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        // A tone of amplitude 0.5 peaks near 16384 in 16 bits, so most of its samples are far over
        // 1000, while near-silence would stay below.
        loud += std::abs(v) > 1000;
    }
    EXPECT_GT(loud, 1000);
}

TEST(AudioOutputCapture, NeedsAnOutputThatRendersAndAFileThatCanBeMade) {
    Engine engine;
    AudioOutput output;
    EXPECT_EQ(output.mode(), AudioOutputMode::Silent);
    EXPECT_FALSE(output.StartCapture("/nonexistent/never.wav"));   // silent: nothing rendered to write
    AudioOutputSettings settings;
    settings.mode = AudioOutputMode::Software;
    // Opening in software mode gives the output something to render, so the refusal that follows
    // is due to the path and not to the silent mode.
    ASSERT_TRUE(output.Open(settings));
    EXPECT_FALSE(output.StartCapture("/nonexistent-directory/x.wav"));   // the file cannot be made
    // A failed start must not leave the output believing that it is writing a file.
    EXPECT_FALSE(output.capturing());
}

}  // namespace
}  // namespace dr
