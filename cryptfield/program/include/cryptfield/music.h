// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Background music through SDL2_mixer. Every failure (no sound device, missing or
// unreadable file) leaves the player silent; the game does not depend on it.
#include <string>

struct _Mix_Music;

namespace cryptfield {

class MusicPlayer {
 public:
  MusicPlayer() = default;
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;
  ~MusicPlayer();

  // Opens the file and plays it in a loop until the player is destroyed.
  bool PlayLooped(const std::string& path);
  bool playing() const { return music_ != nullptr; }
  const std::string& error() const { return error_; }

 private:
  bool audioOpen_ = false;
  _Mix_Music* music_ = nullptr;
  std::string error_;
};

}  // namespace cryptfield
