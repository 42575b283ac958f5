// SPDX-License-Identifier: GPL-3.0-or-later
// Sound through SDL2_mixer on the dummy audio driver.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <thread>

#include "core/app.h"
#include "core/audio.h"
#include "core/testing.h"

namespace {

// A short sine tone as a 16-bit mono WAV file.
void WriteTone(const char* path, double seconds) {
  const int rate = 22050;
  const int n = static_cast<int>(rate * seconds);
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  u32(36 + n * 2);
  f.write("WAVEfmt ", 8);
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  f.write("data", 4);
  u32(n * 2);
  for (int i = 0; i < n; ++i)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.12))));
}

// The dummy driver mixes in real time: wait a little for the hook to see samples.
bool HeardWithin(std::uint64_t before, int ms) {
  for (int t = 0; t < ms; t += 10) {
    if (core::AudibleSamples() > before) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::SetHeadless(true);
    std::string error;
    ASSERT_TRUE(core::AudioInit(&error)) << error;
    WriteTone("tone.wav", 0.5);
  }
  void TearDown() override { core::AudioClose(); }
  core::testing::RunDir dir_;
};

TEST_F(AudioTest, EffectsSoundOverlapAndRestart) {
  auto tone = core::LoadSound("Tone.WAV");
  ASSERT_NE(tone, 0u);
  std::uint64_t before = core::AudibleSamples();
  int first = core::PlaySound(tone);
  ASSERT_GE(first, 0);
  EXPECT_TRUE(core::SoundPlaying(tone));
  EXPECT_TRUE(HeardWithin(before, 2000));
  // Overlap: a second play takes another channel; restart reuses the last one.
  int second = core::PlaySound(tone);
  EXPECT_GE(second, 0);
  EXPECT_NE(second, first);
  EXPECT_EQ(core::RestartSound(tone), second);
  // More plays than channels still sound (more channels are made).
  for (int i = 0; i < 20; ++i) EXPECT_GE(core::PlaySound(tone), 0) << i;
  core::StopSound(tone);
  EXPECT_FALSE(core::SoundPlaying(tone));
  EXPECT_EQ(core::LoadSound("missing.wav"), 0u);
  EXPECT_EQ(core::PlaySound(0), -1);
}

TEST_F(AudioTest, MusicReplacesLoopsAndStops) {
  WriteTone("other.wav", 0.2);
  ASSERT_TRUE(core::PlayMusic("tone.wav", true));
  EXPECT_TRUE(core::MusicPlaying());
  ASSERT_TRUE(core::PlayMusic("other.wav", true));  // replaces
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_TRUE(core::MusicPlaying());  // looped past its 0.2 s
  core::StopMusic();
  EXPECT_FALSE(core::MusicPlaying());
  EXPECT_FALSE(core::PlayMusic("missing.ogg", true));
  EXPECT_FALSE(core::MusicPlaying());
}

TEST(AudioStart, FailsCleanlyWithoutADevice) {
  core::AudioClose();
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  std::string error;
  EXPECT_FALSE(core::AudioInit(&error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(core::AudioReady());
  // Silent, not broken.
  EXPECT_EQ(core::LoadSound("tone.wav"), 0u);
  EXPECT_FALSE(core::PlayMusic("tone.wav", false));
  core::StopAllSounds();
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

}  // namespace
