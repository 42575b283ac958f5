// SPDX-License-Identifier: GPL-3.0-or-later
// Sound through SDL2_mixer on the dummy audio driver.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "common/files.h"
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

bool Within(const std::function<bool()>& done, int ms) {
  for (int t = 0; t < ms && !done(); t += 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done();
}

// A 5.6 s tone at 11025 Hz mono, so it is decoded as it plays and converted on the way.
TEST_F(AudioTest, LongOggPlaysStreamedLikeAnyOtherSound) {
  std::filesystem::copy_file(std::string(MF_CORE_TEST_DATA) + "/long_tone.ogg", "long.ogg");
  auto tone = core::LoadSound("LONG.ogg");
  ASSERT_NE(tone, 0u);
  const std::uint64_t before = core::AudibleSamples();
  const int once = core::PlaySound(tone);
  const int looped = core::PlaySound(tone, -1);
  ASSERT_GE(once, 0);
  ASSERT_GE(looped, 0);
  EXPECT_NE(once, looped) << "plays overlap";
  EXPECT_TRUE(HeardWithin(before, 2000));
  // Restart takes the last channel again and starts it from the beginning.
  EXPECT_EQ(core::RestartSound(tone, -1), looped);
  // The single play ends by itself, the looped one runs on past the end.
  EXPECT_TRUE(Within([once] { return !Mix_Playing(once); }, 15000));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(Mix_Playing(looped));
  const std::uint64_t later = core::AudibleSamples();
  EXPECT_TRUE(HeardWithin(later, 2000)) << "the looped play is heard after the end";
  core::SetSoundVolume(tone, 0.5f);
  core::StopSound(tone);
  EXPECT_FALSE(core::SoundPlaying(tone));
  core::FreeSound(tone);
  EXPECT_EQ(core::PlaySound(tone), -1);
}

TEST_F(AudioTest, DamagedLongOggNeitherCrashesNorHangs) {
  const auto whole = common::ReadFile(std::string(MF_CORE_TEST_DATA) + "/long_tone.ogg");
  ASSERT_TRUE(whole);
  // Its middle overwritten (still long, so streamed), and cut short: what decodes plays.
  std::string garbled = *whole;
  for (std::size_t i = garbled.size() * 2 / 3; i < garbled.size() * 3 / 4; ++i) garbled[i] = 'x';
  ASSERT_TRUE(common::WriteFileAtomic("garbled.ogg", garbled));
  ASSERT_TRUE(common::WriteFileAtomic("cut.ogg", whole->substr(0, whole->size() - 200)));
  for (const char* path : {"garbled.ogg", "cut.ogg"}) {
    auto id = core::LoadSound(path);
    ASSERT_NE(id, 0u) << path;
    const std::uint64_t before = core::AudibleSamples();
    ASSERT_GE(core::PlaySound(id, 2), 0) << path;
    EXPECT_TRUE(HeardWithin(before, 2000)) << path;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    core::FreeSound(id);
  }
}

// One note of a piano, half a second long at the default tempo; then the end of the track.
const std::string kNote("\x00\x90\x3c\x60\x83\x60\x80\x3c\x00\x00\xff\x2f\x00", 13);

std::string Midi(const std::string& track) {
  std::string size(4, '\0');
  size[3] = static_cast<char>(track.size());
  return std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xe0MTrk", 18) + size + track;
}

// A piece with a damaged soundfont beside it still plays, with the system's.
TEST_F(AudioTest, MidiWithAnUnreadableSoundfontFallsBackToTheSystemOne) {
  const char* system = Mix_GetSoundFonts();
  if (!system) GTEST_SKIP() << "no system soundfont";
  const std::string before = system;
  std::filesystem::create_directory("midi");
  ASSERT_TRUE(common::WriteFileAtomic("midi/Music.sf2", "RIFF not really a soundfont"));
  ASSERT_TRUE(common::WriteFileAtomic("midi/tune.mid", Midi(kNote)));
  EXPECT_TRUE(core::PlayMusic("midi/TUNE.MID", false));
  EXPECT_EQ(core::MusicSoundFonts(), before);
  core::StopMusic();
}

// The game's own small soundfont, beside the pieces written here: no system one needed.
void SoundFontBesideThePieces() {
  std::filesystem::copy_file(MF_TEST_SOUNDFONT, "Music.sf2",
                             std::filesystem::copy_options::overwrite_existing);
}

std::size_t Threads() {
  std::error_code ec;
  std::size_t n = 0;
  for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++n;
  return n;
}

TEST_F(AudioTest, MidiPlaysLoopsAndFollowsTheMusicVolume) {
  SoundFontBesideThePieces();
  ASSERT_TRUE(common::WriteFileAtomic("tune.mid", Midi(kNote)));
  // Once: over after its half second and the two the synthesiser lets the notes ring on.
  // Loading the soundfont leaves no threads behind (at most the device's, woken).
  const std::size_t threads = Threads();
  ASSERT_TRUE(core::PlayMusic("tune.mid", false));
  EXPECT_LE(Threads(), threads + 1);
  EXPECT_TRUE(core::MusicPlaying());
  EXPECT_TRUE(HeardWithin(core::AudibleSamples(), 1000));
  EXPECT_TRUE(Within([] { return !core::MusicPlaying(); }, 5000));
  std::uint64_t ended = core::AudibleSamples();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(core::AudibleSamples(), ended) << "silence after the end";
  // Looped, started at volume 0: silent, and its note stays so when the volume goes up
  // (the synthesiser drops an inaudible voice), so what is heard next is its second pass.
  core::SetMusicVolume(0);
  ASSERT_TRUE(core::PlayMusic("tune.mid", true));
  const std::uint64_t muted = core::AudibleSamples();
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_EQ(core::AudibleSamples(), muted);
  core::SetMusicVolume(1);
  EXPECT_TRUE(HeardWithin(muted, 5000));
  core::MusicTick();
  EXPECT_TRUE(core::MusicPlaying());
  core::StopMusic();
  EXPECT_FALSE(core::MusicPlaying());
}

TEST_F(AudioTest, DamagedMidiIsRefusedOrEndsWithoutLooping) {
  SoundFontBesideThePieces();
  const std::string whole = Midi(kNote);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case refused[] = {{"empty", ""},
                          {"garbage", std::string(whole.size(), 'x')},
                          {"cut in its track", whole.substr(0, whole.size() - 4)},
                          {"header only", whole.substr(0, 14)}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(common::WriteFileAtomic("bad.mid", c.bytes));
    EXPECT_FALSE(core::PlayMusic("bad.mid", true));
    EXPECT_FALSE(core::MusicPlaying());
  }
  // Whole, but the synthesiser does not read its track: looping it would start it again on
  // every pass.
  ASSERT_TRUE(common::WriteFileAtomic("bad.mid", Midi(std::string("\x00\x3c\x60\x00", 4))));
  EXPECT_TRUE(core::PlayMusic("bad.mid", true));
  EXPECT_TRUE(Within([] { return !core::MusicPlaying(); }, 1000));
  core::MusicTick();
  EXPECT_FALSE(core::MusicPlaying());
}

// Two seconds of game time with nothing playing close the device; the next play opens it
// again as it was.
void Rest() {
  core::MusicTick();
  core::AdvanceClock(2500);
  core::MusicTick();
}

bool DeviceOpen() {
  return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
}

TEST_F(AudioTest, DeviceRestsWhileSilentAndWakesAsItWasForTheNextPlay) {
  auto tone = core::LoadSound("tone.wav");
  ASSERT_NE(tone, 0u);
  core::SetChannelCount(24);
  core::SetMusicVolume(0.25f);
  // A looping sound keeps it open however long it plays.
  ASSERT_GE(core::PlaySound(tone, -1), 0);
  Rest();
  EXPECT_TRUE(DeviceOpen());
  EXPECT_TRUE(core::SoundPlaying(tone));
  core::StopSound(tone);
  Rest();
  ASSERT_FALSE(DeviceOpen());
  // Asking, stopping and setting leave it closed.
  EXPECT_TRUE(core::AudioReady());
  EXPECT_FALSE(core::SoundPlaying(tone));
  EXPECT_FALSE(core::MusicPlaying());
  core::StopAllSounds();
  core::StopMusic();
  core::SetMusicVolume(0.5f);
  core::SetSoundVolume(tone, 0.5f);
  EXPECT_FALSE(DeviceOpen());
  // The next sound is heard, the mixer set up as before.
  const std::uint64_t before = core::AudibleSamples();
  EXPECT_GE(core::PlaySound(tone), 0);
  EXPECT_TRUE(DeviceOpen());
  EXPECT_TRUE(HeardWithin(before, 2000));
  EXPECT_EQ(Mix_AllocateChannels(-1), 24);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
  // Music wakes it too, and a sound freed while it rests is gone.
  core::StopSound(tone);
  Rest();
  ASSERT_FALSE(DeviceOpen());
  core::FreeSound(tone);
  ASSERT_TRUE(core::PlayMusic("tone.wav", true));
  EXPECT_TRUE(core::MusicPlaying());
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
  core::StopMusic();
}

TEST_F(AudioTest, ADeviceThatDoesNotOpenAgainLeavesTheGameSilent) {
  auto tone = core::LoadSound("tone.wav");
  ASSERT_NE(tone, 0u);
  Rest();
  ASSERT_FALSE(DeviceOpen());
  while (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  EXPECT_EQ(core::PlaySound(tone), -1);
  EXPECT_FALSE(core::PlayMusic("tone.wav", false));
  EXPECT_EQ(core::RestartSound(tone), -1);
  EXPECT_FALSE(core::AudioReady());
  EXPECT_EQ(core::LoadSound("tone.wav"), 0u);
  core::MusicTick();
  core::StopAllSounds();
  EXPECT_FALSE(core::SoundPlaying(tone));
  core::FreeSound(tone);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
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
