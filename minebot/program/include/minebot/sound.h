// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six sound effects through the sound library. There is no music.
#include <cstdint>
#include <string>

namespace minebot {

struct GameSound {
  std::uint32_t stream = 0;  // the library's stream; 0 when the file did not load
  bool loaded = false;
  bool playedOnce = false;
  float volume = 1;
};

constexpr int kSampleRate = 44100;
constexpr float kMasterVolume = 1.0f;

// Starts the library on the default device. A failed start is reported in a message box
// and the game goes on silent.
void InitSound();
void LoadSound(GameSound& sound, const std::string& path, bool loop, float volume);
// Callers play only while sound is switched on.
void PlaySound(GameSound& sound);
void FreeSound();

}  // namespace minebot
