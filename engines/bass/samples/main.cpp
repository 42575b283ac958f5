// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a few sounds through the audio calls: a chime made on the spot, started over,
// let run, looped at three frequencies and faded by volume. Usage:
//   bass_sample [sound-file ...]   (no files: a made-up chime)
#include <SDL2/SDL.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bass/bass.h"

namespace {

void PutLe(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}

// A bell-like chime: two partials with a soft attack and a long decay.
std::string Chime(float hz, int ms) {
  const int n = 44100 * ms / 1000;
  std::string pcm;
  for (int i = 0; i < n; ++i) {
    double t = i / 44100.0;
    double env = std::min(1.0, t / 0.005) * std::exp(-t * 5);
    double s = std::sin(2 * M_PI * hz * t) + 0.4 * std::sin(2 * M_PI * hz * 2.76 * t);
    PutLe(pcm, static_cast<std::uint16_t>(static_cast<std::int16_t>(9000 * env * s)), 2);
  }
  std::string wav = "RIFF";
  PutLe(wav, static_cast<std::uint32_t>(36 + pcm.size()), 4);
  wav += "WAVEfmt ";
  PutLe(wav, 16, 4);     // format block size
  PutLe(wav, 1, 2);      // PCM
  PutLe(wav, 1, 2);      // mono
  PutLe(wav, 44100, 4);  // samples per second
  PutLe(wav, 88200, 4);  // bytes per second
  PutLe(wav, 2, 2);      // bytes per sample
  PutLe(wav, 16, 2);     // bits per sample
  wav += "data";
  PutLe(wav, static_cast<std::uint32_t>(pcm.size()), 4);
  return wav + pcm;
}

void Wait(int ms) {
  SDL_Delay(static_cast<Uint32>(ms));
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("audio library version %08X\n", BASS_GetVersion());
  if (!BASS_Init(-1, 44100, 0, nullptr, nullptr)) {
    std::printf("no audio device: the sample stays silent\n");
    return 0;
  }
  std::vector<HSTREAM> streams;
  const std::string chime = Chime(660, 900);
  if (argc < 2) {
    if (HSTREAM h = BASS_StreamCreateFile(true, chime.data(), 0, chime.size(), 0))
      streams.push_back(h);
  } else {
    for (int i = 1; i < argc; ++i) {
      HSTREAM h = BASS_StreamCreateFile(false, argv[i], 0, 0, 0);
      std::printf("%s: %s\n", argv[i], h ? "loaded" : "cannot be played");
      if (h) streams.push_back(h);
    }
  }
  for (HSTREAM h : streams) {
    std::printf("play, then start over twice\n");
    BASS_ChannelPlay(h, true);
    Wait(250);
    BASS_ChannelPlay(h, true);
    Wait(250);
    BASS_ChannelPlay(h, true);
    Wait(900);
    std::printf("play, and a second play lets it run\n");
    BASS_ChannelPlay(h, true);
    Wait(250);
    BASS_ChannelPlay(h, false);
    Wait(900);
    std::printf("looped at three frequencies, fading\n");
    BASS_ChannelFlags(h, BASS_SAMPLE_LOOP, BASS_SAMPLE_LOOP);
    for (float f : {44100.0f, 33075.0f, 55125.0f}) {
      BASS_ChannelSetAttribute(h, BASS_ATTRIB_FREQ, f);
      BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, 1);
      BASS_ChannelPlay(h, true);
      for (int step = 10; step >= 0; --step) {
        BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, step / 10.0f);
        Wait(120);
      }
    }
    BASS_ChannelStop(h);
  }
  BASS_Free();
  return 0;
}
