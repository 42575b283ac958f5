// SPDX-License-Identifier: GPL-3.0-or-later
// Eleven numbered sounds and the intro tune through the sound library, seven MIDI pieces
// through the engine's music player. A failed start or SoundVolume 0 silences all of it.
#include <string>

#include "bass/bass.h"
#include "krt/game.h"
#include "zetra/zetra.h"

namespace krt {

using namespace zetra;

namespace {

const char* const kSoundNames[12] = {"",          "Flash.OGG", "howl.MP3", "Not.OGG",
                                     "OK.OGG",    "Boom.OGG",  "Exp.OGG",  "Red.OGG",
                                     "Green.OGG", "Blue.OGG",  "Cast.OGG", "Trea.OGG"};

HSTREAM Open(const std::string& path) {
  return BASS_StreamCreateFile(false, path.c_str(), 0, 0, 0);
}

bool Audible() {
  TProgram& p = State();
  return p.SoundOK && p.Settings.SoundVolume != 0;
}

void Play(int k) {
  TProgram& p = State();
  if (!Audible() || k < 1 || k > kIntroStream) return;
  BASS_ChannelPlay(p.Streams[k], true);
  ++p.SoundPlays[k];
}

}  // namespace

void InitSound() {
  TProgram& p = State();
  if (!BASS_Init(-1, 44100, 0, nullptr, nullptr)) {
    p.SoundOK = false;
    return;
  }
  p.SoundOK = true;
  Snd_Init();
  p.Streams[kIntroStream] = Open("Data\\Sound\\Intro.OGG");
  for (int k = 1; k <= 11; ++k) p.Streams[k] = Open(std::string("Data\\Sound\\") + kSoundNames[k]);
  PlaySound(kSoundHowl);
}

void PlaySound(int k) {
  if (k >= 1 && k <= 11) Play(k);
}

void PlayIntroMusic() {
  Play(kIntroStream);
}

void PlayMusic() {
  TProgram& p = State();
  if (!Audible()) return;
  p.LastMusic = "Data\\Midi\\" + std::to_string(Rng().Below(7) + 1) + ".MID";
  Media_Play(p.LastMusic.c_str(), 1);
  ++p.MusicPlays;
}

void StopMusic() {
  Media_Stop();
  // The library is started once per run: a later run in the same process starts it anew.
  BASS_Free();
}

}  // namespace krt
