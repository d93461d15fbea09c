/*
 * Checks the limits an audio source puts on its pitch and volume, and how its main clip and its
 * one-shots are stopped. Each test builds its own Engine with one source on a new object, then
 * reads the result back from that source without stepping the engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Engine.h"

namespace dr {
namespace {

TEST(AudioSource, PitchStaysInTheRangeEveryChannelAllows) {
    EXPECT_EQ(AudioSource::kMinPitch, 0.0f);
    EXPECT_EQ(AudioSource::kMaxPitch, 3.0f);
    struct Case {
        float asked;
        float kept;
    };
    // A finite pitch outside the range goes to the nearer limit, so 10.6667 is kept as 3. Infinity
    // and NaN fall back to 1 instead.
    const Case cases[] = {
        {-1.0f, 0.0f}, {0.0f, 0.0f}, {0.0001f, 0.0001f}, {1.0f, 1.0f}, {2.6667f, 2.6667f},
        {3.0f, 3.0f}, {10.6667f, 3.0f}, {std::numeric_limits<float>::infinity(), 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
    };
    Engine engine;
    auto& source = engine.CreateObject("Channel").AddComponent<AudioSource>();
    for (const Case& c : cases) {
        source.SetPitch(c.asked);
        EXPECT_EQ(source.pitch(), c.kept) << c.asked;
    }
}

TEST(AudioSource, VolumeStaysWithinZeroToOne) {
    Engine engine;
    auto& source = engine.CreateObject("Channel").AddComponent<AudioSource>();
    const float cases[][2] = {{-0.74f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.74f, 1.0f}};
    for (const auto& c : cases) {
        source.SetVolume(c[0]);
        EXPECT_EQ(source.volume(), c[1]) << c[0];
    }
}

TEST(AudioSource, StoppingTheClipLeavesItsOneShots) {
    Engine engine;
    auto& source = engine.CreateObject("Car").AddComponent<AudioSource>();
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(44100, 0.1f);
    source.clip = clip;
    source.loop = true;
    source.Play();
    // The same clip now sounds both as the looping main clip and as a one-shot. StopClip ends only
    // the first; Stop clears the one-shot too.
    source.PlayOneShot(clip, 0.8f);
    source.StopClip();
    EXPECT_FALSE(source.isPlaying());
    ASSERT_EQ(source.oneShots().size(), 1u);
    source.Stop();
    EXPECT_TRUE(source.oneShots().empty());
}

}  // namespace
}  // namespace dr
