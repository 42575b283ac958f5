// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A machine with a sound system but no sound device, for as long as the object lives:
// the audio system starts, but its device cannot be opened (a disk "device" in a folder
// that does not exist), so a game's sound start fails. Afterwards the tests' dummy
// driver is back.
#include <SDL2/SDL.h>

#include <cstdlib>

namespace core::testing {

class NoSoundDevice {
 public:
  NoSoundDevice() {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
    ::setenv("SDL_DISKAUDIOFILE", "no-such-folder/sound.raw", 1);
    started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  ~NoSoundDevice() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ::unsetenv("SDL_DISKAUDIOFILE");
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  }
  NoSoundDevice(const NoSoundDevice&) = delete;
  NoSoundDevice& operator=(const NoSoundDevice&) = delete;

  // The audio system itself started (SDL_GetError() says why not).
  bool ok() const { return started_; }

 private:
  bool started_ = false;
};

}  // namespace core::testing
