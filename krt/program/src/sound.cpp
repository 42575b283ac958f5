// Eleven numbered sounds and the intro tune through the sound library, seven MIDI pieces
// through the engine's music player. A failed start or SoundVolume 0 silences all of it.
#include <string>

#include "bass/bass.h"
#include "krt/krt_game.h"
#include "zetra/zetra.h"

namespace krt {

using namespace zetra;

bool SoundOK = false;
std::array<int, 13> SoundPlays{};
int MusicPlays = 0;
std::string LastMusic;

namespace {

using Stream = decltype(BASS_StreamCreateFile(false, nullptr, 0, 0, 0));
std::array<Stream, 13> streams{};

const char* const kSoundNames[12] = {"",          "Flash.OGG", "howl.MP3", "Not.OGG",
                                     "OK.OGG",    "Boom.OGG",  "Exp.OGG",  "Red.OGG",
                                     "Green.OGG", "Blue.OGG",  "Cast.OGG", "Trea.OGG"};

Stream Open(const std::string& path) {
  return BASS_StreamCreateFile(false, path.c_str(), 0, 0, 0);
}

bool Audible() {
  return SoundOK && Settings.SoundVolume != 0;
}

void Play(int k) {
  if (!Audible() || k < 1 || k > kIntroStream) return;
  BASS_ChannelPlay(streams[k], true);
  ++SoundPlays[k];
}

}  // namespace

void InitSound() {
  streams.fill(0);
  if (!BASS_Init(-1, 44100, 0, nullptr, nullptr)) {
    SoundOK = false;
    return;
  }
  SoundOK = true;
  Snd_Init();
  streams[kIntroStream] = Open("Data\\Sound\\Intro.OGG");
  for (int k = 1; k <= 11; ++k) streams[k] = Open(std::string("Data\\Sound\\") + kSoundNames[k]);
  PlaySound(kSoundHowl);
}

void PlaySound(int k) {
  if (k >= 1 && k <= 11) Play(k);
}

void PlayIntroMusic() {
  Play(kIntroStream);
}

void PlayMusic() {
  if (!Audible()) return;
  LastMusic = "Data\\Midi\\" + std::to_string(Rng().Below(7) + 1) + ".MID";
  Media_Play(LastMusic.c_str(), 1);
  ++MusicPlays;
}

void StopMusic() {
  Media_Stop();
  // The library is started once per run: a later run in the same process starts it anew.
  BASS_Free();
}

}  // namespace krt
