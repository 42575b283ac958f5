// SPDX-License-Identifier: GPL-3.0-or-later
#include "cryptfield/music.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace cryptfield {

MusicPlayer::~MusicPlayer() {
  if (music_) {
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
  }
  if (audioOpen_) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
}

bool MusicPlayer::PlayLooped(const std::string& path) {
  if (!audioOpen_) {
    // SDL would otherwise take over SIGINT and SIGTERM from the Qt program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
      error_ = SDL_GetError();
      return false;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
      error_ = Mix_GetError();
      Mix_Quit();
      SDL_Quit();
      return false;
    }
    audioOpen_ = true;
  }
  if (music_) {
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
  music_ = Mix_LoadMUS(path.c_str());
  if (!music_) {
    error_ = Mix_GetError();
    return false;
  }
  // The mixer restarts the piece at its end itself: the loop has no gap and needs no
  // notification back on the window's thread.
  if (Mix_PlayMusic(music_, -1) != 0) {
    error_ = Mix_GetError();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    return false;
  }
  return true;
}

}  // namespace cryptfield
