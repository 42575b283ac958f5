// SPDX-License-Identifier: GPL-3.0-or-later
// The audio calls against the core's mixer on SDL's dummy audio driver, which plays in
// real time: waits below poll with a generous limit and never spin.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bass/bass.h"
#include "common/files.h"
#include "common/scratch_dir.h"
#include "core/audio.h"

namespace {

namespace fs = std::filesystem;

// Exercises the audio calls against a running mixer, with tone files that the fixture writes into
// a scratch directory for each test. Results are checked from three sides: what the calls return,
// what SDL_mixer's channels hold (their number, sample length and finish callback), and the core's
// count of audible samples. The long tone outlasts the steps of a test, while the blip ends within
// one, so each test picks the file that suits it. Tests that need the library open it themselves,
// and TearDown closes everything again, so no stream or open mixer passes from one test to the
// next.
void PutLe(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}

// A mono 16-bit 44100 Hz sine tone as a wave file's bytes.
std::string Tone(int ms, float hz = 440) {
  // 3000 ms gives 132300 samples. The product is an int, which holds up to about 48 seconds of
  // tone.
  const int n = 44100 * ms / 1000;
  std::string pcm;
  // The detour through int16 and uint16 keeps the bit pattern of negative samples: -1 is written
  // as FF FF.
  for (int i = 0; i < n; ++i)
    PutLe(pcm,
          static_cast<std::uint16_t>(
              static_cast<std::int16_t>(9000 * std::sin(2 * 3.14159265 * hz * i / 44100))),
          2);
  std::string wav = "RIFF";
  PutLe(wav, static_cast<std::uint32_t>(36 + pcm.size()), 4);
  wav += "WAVEfmt ";
  PutLe(wav, 16, 4);
  PutLe(wav, 1, 2);
  PutLe(wav, 1, 2);
  PutLe(wav, 44100, 4);
  // 44100 samples a second of 2 bytes each, in one channel.
  PutLe(wav, 88200, 4);
  PutLe(wav, 2, 2);
  PutLe(wav, 16, 2);
  wav += "data";
  PutLe(wav, static_cast<std::uint32_t>(pcm.size()), 4);
  return wav + pcm;
}

// Counts its own 10 ms sleeps, so the real wait can run somewhat over max_ms. The last check
// outside the loop catches a condition that comes true during the final sleep.
bool WaitUntil(const std::function<bool()>& done, int max_ms = 3000) {
  for (int waited = 0; waited < max_ms; waited += 10) {
    if (done()) return true;
    SDL_Delay(10);
  }
  return done();
}

// Atomic because the mixer can report a finished channel from the audio thread while a test reads
// the count.
std::atomic<int> halted{0};
void CountFinished(int) {
  ++halted;
}

// Bytes of the sample data on the channel playing now (0 when none plays).
std::uint32_t PlayingLength() {
  // Passing -1 asks for the number of channels without changing it.
  for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch)) return Mix_GetChunk(ch)->alen;
  return 0;
}

class BassTest : public common::testing::InScratchDir {
 protected:
  void SetUp() override {
    // The base class goes first, because the paths below are relative to the directory it sets up.
    InScratchDir::SetUp();
    fs::create_directories("Data/Sound");
    ASSERT_TRUE(common::WriteFileAtomic("Data/Sound/long.wav", Tone(3000)));
    ASSERT_TRUE(common::WriteFileAtomic("Data/Sound/blip.wav", Tone(60)));
    // Begins with the Ogg signature but has no valid page behind it, so a check of the first bytes
    // alone would accept it.
    ASSERT_TRUE(
        common::WriteFileAtomic("Data/Sound/garbled.ogg", "OggS this is not a stream at all"));
    // The count is global and would otherwise carry over from an earlier test.
    halted = 0;
  }
  void TearDown() override {
    // Streams go while the mixer is still open; after AudioClose, BASS_Free would find the library
    // stopped and do nothing. In a test that never started the library it just returns false.
    BASS_Free();
    Mix_ChannelFinished(nullptr);
    core::AudioClose();
    InScratchDir::TearDown();
  }
  static bool Init() { return BASS_Init(-1, 44100, 0, nullptr, nullptr); }
  static HSTREAM Open(const char* path) { return BASS_StreamCreateFile(false, path, 0, 0, 0); }
};

// Compares the upper half only, so the low 16 bits may be anything.
TEST(BassVersion, IsTwoPointFour) {
  EXPECT_EQ(BASS_GetVersion() >> 16, 0x0204u);
}

TEST_F(BassTest, NoDeviceFailsCleanlyAndEverythingStaysSilent) {
  // Override priority beats a driver chosen through the environment, so opening the device must
  // fail.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no_such_driver", SDL_HINT_OVERRIDE);
  EXPECT_FALSE(Init());
  // Put back at once, as the hint is process-wide and later tests need a driver that opens. The
  // calls below still fail, because no Init has succeeded.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  HSTREAM h = Open("Data\\Sound\\long.wav");
  EXPECT_EQ(h, 0u);
  EXPECT_FALSE(BASS_ChannelPlay(h, true));
  EXPECT_FALSE(BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, 1));
  EXPECT_EQ(BASS_ChannelIsActive(h), BASS_ACTIVE_STOPPED);
  EXPECT_FALSE(BASS_Free());
  // Only the default and the first device exist.
  EXPECT_FALSE(BASS_Init(7, 44100, 0, nullptr, nullptr));
}

TEST_F(BassTest, MissingOrGarbledFileGivesANullHandleThatPlaysNothing) {
  ASSERT_TRUE(Init());
  EXPECT_FALSE(Init());  // started already
  for (const char* path : {"Data\\Sound\\none.ogg", "Data\\Sound\\garbled.ogg", ""}) {
    HSTREAM h = Open(path);
    EXPECT_EQ(h, 0u) << path;
    EXPECT_FALSE(BASS_ChannelPlay(h, true)) << path;
    EXPECT_FALSE(BASS_ChannelPlay(h, false)) << path;
  }
  EXPECT_EQ(BASS_StreamCreateFile(false, nullptr, 0, 0, 0), 0u);
  // Gives a sound started by mistake time to show up on a channel.
  SDL_Delay(50);
  EXPECT_EQ(PlayingLength(), 0u);
  // The library still works for the files that are there, found case-insensitively.
  HSTREAM h = Open("data\\sound\\LONG.WAV");
  ASSERT_NE(h, 0u);
  EXPECT_TRUE(BASS_ChannelPlay(h, true));
  EXPECT_EQ(BASS_ChannelIsActive(h), BASS_ACTIVE_PLAYING);
}

TEST_F(BassTest, RestartStartsOverWhileAPlainPlayLetsItRun) {
  ASSERT_TRUE(Init());
  Mix_ChannelFinished(CountFinished);
  // At three seconds the tone will not run out during these steps, so a finished channel means
  // that a call cut it off.
  HSTREAM h = Open("Data\\Sound\\long.wav");
  ASSERT_NE(h, 0u);
  EXPECT_TRUE(BASS_ChannelPlay(h, true));
  EXPECT_TRUE(BASS_ChannelPlay(h, false));  // playing: left alone
  EXPECT_EQ(halted.load(), 0);
  EXPECT_EQ(BASS_ChannelIsActive(h), BASS_ACTIVE_PLAYING);
  EXPECT_TRUE(BASS_ChannelPlay(h, true));  // cut off and started again
  // Read without polling: the old playback must have ended by the time the restart returns.
  EXPECT_EQ(halted.load(), 1);
  EXPECT_EQ(BASS_ChannelIsActive(h), BASS_ACTIVE_PLAYING);
  // Never two copies of one stream at once.
  int playing = 0;
  // Mix_Playing gives 1 or 0 for a single channel, so the sum is the number of busy channels.
  for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) playing += Mix_Playing(ch);
  EXPECT_EQ(playing, 1);
  EXPECT_TRUE(BASS_ChannelStop(h));
  EXPECT_EQ(BASS_ChannelIsActive(h), BASS_ACTIVE_STOPPED);
}

TEST_F(BassTest, AFinishedStreamPlaysAgainWithoutRestart) {
  ASSERT_TRUE(Init());
  HSTREAM h = Open("Data\\Sound\\blip.wav");
  ASSERT_NE(h, 0u);
  ASSERT_TRUE(BASS_ChannelPlay(h, true));
  // The 60 ms blip ends at the pace of the audio driver, hence polling and not a fixed delay.
  ASSERT_TRUE(WaitUntil([h] { return BASS_ChannelIsActive(h) == BASS_ACTIVE_STOPPED; }));
  // Taken between the two plays, so any rise comes from the second one.
  const auto before = core::AudibleSamples();
  EXPECT_TRUE(BASS_ChannelPlay(h, false));
  EXPECT_EQ(BASS_ChannelIsActive(h), BASS_ACTIVE_PLAYING);
  EXPECT_TRUE(WaitUntil([before] { return core::AudibleSamples() > before; }));
}

TEST_F(BassTest, LoopFlagKeepsAShortSoundGoing) {
  ASSERT_TRUE(Init());
  HSTREAM h = Open("Data\\Sound\\blip.wav");
  ASSERT_NE(h, 0u);
  EXPECT_EQ(BASS_ChannelFlags(h, BASS_SAMPLE_LOOP, BASS_SAMPLE_LOOP), BASS_SAMPLE_LOOP);
  ASSERT_TRUE(BASS_ChannelPlay(h, true));
  SDL_Delay(300);  // five times its length
  EXPECT_EQ(BASS_ChannelIsActive(h), BASS_ACTIVE_PLAYING);
  EXPECT_EQ(BASS_ChannelFlags(h, 0, BASS_SAMPLE_LOOP), 0u);
  // Clearing the flag does not end the loop already running; the new start picks it up, and the
  // sound then runs out.
  ASSERT_TRUE(BASS_ChannelPlay(h, true));
  EXPECT_TRUE(WaitUntil([h] { return BASS_ChannelIsActive(h) == BASS_ACTIVE_STOPPED; }));
  // Created looping.
  HSTREAM looped = BASS_StreamCreateFile(false, "Data\\Sound\\blip.wav", 0, 0, BASS_SAMPLE_LOOP);
  // A mask of 0 changes nothing and only reads the flags back.
  EXPECT_EQ(BASS_ChannelFlags(looped, 0, 0), BASS_SAMPLE_LOOP);
  EXPECT_EQ(BASS_ChannelFlags(0, 0, 0), 0xFFFFFFFFu);
}

TEST_F(BassTest, VolumeZeroIsSilentAndFullVolumeIsHeard) {
  ASSERT_TRUE(Init());
  HSTREAM h = Open("Data\\Sound\\blip.wav");
  ASSERT_NE(h, 0u);
  // Starts outside the valid range, so a call that left it unwritten would show.
  float v = -1;
  EXPECT_TRUE(BASS_ChannelGetAttribute(h, BASS_ATTRIB_VOL, &v));
  EXPECT_EQ(v, 1.0f);
  ASSERT_TRUE(BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, 0));
  auto before = core::AudibleSamples();
  ASSERT_TRUE(BASS_ChannelPlay(h, true));
  ASSERT_TRUE(WaitUntil([h] { return BASS_ChannelIsActive(h) == BASS_ACTIVE_STOPPED; }));
  // Lets the last mixed blocks be counted before the totals are compared.
  SDL_Delay(50);
  EXPECT_EQ(core::AudibleSamples(), before);
  ASSERT_TRUE(BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, 1));
  before = core::AudibleSamples();
  ASSERT_TRUE(BASS_ChannelPlay(h, true));
  EXPECT_TRUE(WaitUntil([before] { return core::AudibleSamples() > before; }));
  // Out of range values are held to 0..1.
  EXPECT_TRUE(BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, 5));
  EXPECT_TRUE(BASS_ChannelGetAttribute(h, BASS_ATTRIB_VOL, &v));
  EXPECT_EQ(v, 1.0f);
}

TEST_F(BassTest, FrequencyChangesTheSpeedOfPlay) {
  ASSERT_TRUE(Init());
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // The rate comes from the open mixer, so the test does not depend on its being 44100.
  ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
  HSTREAM h = Open("Data\\Sound\\long.wav");
  ASSERT_NE(h, 0u);
  float f = 0;
  EXPECT_TRUE(BASS_ChannelGetAttribute(h, BASS_ATTRIB_FREQ, &f));
  EXPECT_EQ(f, static_cast<float>(rate));
  // The output rate is the stream's own: the same samples play.
  ASSERT_TRUE(BASS_ChannelSetAttribute(h, BASS_ATTRIB_FREQ, static_cast<float>(rate)));
  ASSERT_TRUE(BASS_ChannelPlay(h, true));
  // Byte length at the normal speed, the yardstick for the ratios below.
  const std::uint32_t own = PlayingLength();
  ASSERT_GT(own, 0u);
  // Half the frequency: twice as many samples to play; double: half as many.
  struct Case {
    float factor;
    double ratio;
  };
  // The third case goes back to a frequency already used, which takes the kept copy and makes no
  // new one.
  for (const Case& c : {Case{0.5f, 2.0}, Case{2.0f, 0.5}, Case{0.5f, 2.0}}) {
    ASSERT_TRUE(BASS_ChannelSetAttribute(h, BASS_ATTRIB_FREQ, rate * c.factor));
    ASSERT_TRUE(BASS_ChannelPlay(h, true));
    // At 44100, a factor of 0.5 sets 22050 Hz, and the three seconds stretch to six. The tolerance
    // leaves room for a few frames at the edges of the conversion.
    EXPECT_NEAR(static_cast<double>(PlayingLength()) / own, c.ratio, 0.01) << c.factor;
    int playing = 0;
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) playing += Mix_Playing(ch);
    EXPECT_EQ(playing, 1) << "the copy at the old frequency stops";
  }
  EXPECT_TRUE(BASS_ChannelGetAttribute(h, BASS_ATTRIB_FREQ, &f));
  // An exact match needs an even rate, as the stored frequency is a whole number: half of 44100 is
  // 22050.
  EXPECT_EQ(f, rate * 0.5f);
  // 0 returns to the stream's own frequency.
  ASSERT_TRUE(BASS_ChannelSetAttribute(h, BASS_ATTRIB_FREQ, 0));
  ASSERT_TRUE(BASS_ChannelPlay(h, true));
  EXPECT_EQ(PlayingLength(), own);
}

TEST_F(BassTest, StreamsFromMemoryAndFromPartOfAFile) {
  ASSERT_TRUE(Init());
  const std::string wav = Tone(200);
  HSTREAM mem = BASS_StreamCreateFile(true, wav.data(), 0, wav.size(), 0);
  ASSERT_NE(mem, 0u);
  EXPECT_TRUE(BASS_ChannelPlay(mem, true));
  EXPECT_EQ(BASS_StreamCreateFile(true, wav.data(), 0, 0, 0), 0u);  // no length
  // A wave stored after 16 bytes of something else.
  ASSERT_TRUE(common::WriteFileAtomic("Data/Sound/packed.bin", std::string(16, 'x') + wav));
  // Offset 16 with length 0 takes the rest of the file, which is exactly the wave.
  HSTREAM part = BASS_StreamCreateFile(false, "Data\\Sound\\packed.bin", 16, 0, 0);
  EXPECT_NE(part, 0u);
  // 1 << 20 lies far past the end: the file has 16 + 44 + 17640 = 17700 bytes.
  EXPECT_EQ(BASS_StreamCreateFile(false, "Data\\Sound\\packed.bin", 1 << 20, 0, 0), 0u);
}

TEST_F(BassTest, FreeForgetsStreamsAndALaterRunStartsAfresh) {
  ASSERT_TRUE(Init());
  HSTREAM h = Open("Data\\Sound\\long.wav");
  ASSERT_NE(h, 0u);
  ASSERT_TRUE(BASS_ChannelPlay(h, true));
  EXPECT_TRUE(BASS_Free());
  // Freeing a stream that is still playing must silence it as well.
  EXPECT_EQ(PlayingLength(), 0u);
  EXPECT_FALSE(BASS_ChannelPlay(h, true));
  EXPECT_TRUE(core::AudioReady());  // the mixer stays for the engine's music
  ASSERT_TRUE(Init());
  HSTREAM again = Open("Data\\Sound\\long.wav");
  // The handle counter runs on across BASS_Free and the second Init.
  EXPECT_NE(again, h);  // handles are not reused
  // The core shutting its audio at the end of a run: the next run starts again.
  core::AudioClose();
  EXPECT_FALSE(BASS_ChannelPlay(again, true));
  EXPECT_TRUE(Init());
}

}  // namespace
