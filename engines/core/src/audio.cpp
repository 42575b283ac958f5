// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <unordered_map>

#include "common/paths.h"
#include "state.h"

namespace core {
namespace {

// A piece that ends sooner than this after its start is not worth looping: it is
// damaged or empty.
constexpr Uint32 kShortestLoopMs = 250;

detail::Audio& A() {
  return detail::S().audio;
}

// Runs on the audio thread.
void PostMix(void*, Uint8* stream, int len) {
  std::uint64_t n = 0;
  const auto* samples = reinterpret_cast<const Sint16*>(stream);
  for (int i = 0; i < len / 2; ++i)
    if (samples[i] != 0) ++n;
  if (n) detail::S().process.audible.fetch_add(n, std::memory_order_relaxed);
}

using detail::Sound;

Sound* Find(SoundId id) {
  auto it = A().sounds.find(id);
  return it == A().sounds.end() ? nullptr : &it->second;
}

constexpr int kMaxChannels = 64;

int PlayOn(Sound& s, int channel, int loops) {
  int ch = Mix_PlayChannel(channel, s.chunk, loops);
  if (ch < 0 && channel < 0 && A().channels < kMaxChannels) {
    // Every channel busy: overlap needs more of them rather than a dropped effect.
    A().channels = std::min(kMaxChannels, A().channels * 2);
    Mix_AllocateChannels(A().channels);
    ch = Mix_PlayChannel(-1, s.chunk, loops);
  }
  if (ch >= 0) s.last_channel = ch;
  return ch;
}

}  // namespace

bool AudioInit(std::string* error) {
  auto& a = A();
  if (a.ready) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_MID);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    if (error) *error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(a.channels);
  Mix_SetPostMix(PostMix, nullptr);
  a.ready = true;
  return true;
}

bool AudioReady() {
  return A().ready;
}

void AudioClose() {
  auto& a = A();
  if (!a.ready) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_SetPostMix(nullptr, nullptr);
  for (auto& [id, s] : a.sounds) Mix_FreeChunk(s.chunk);
  if (a.music) Mix_FreeMusic(a.music);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  a = {};
}

SoundId LoadSound(std::string_view path) {
  auto& a = A();
  if (!a.ready) return 0;
  Mix_Chunk* chunk = Mix_LoadWAV(common::ResolveRead(path).c_str());
  if (!chunk) {
    std::fprintf(stderr, "core: cannot load sound '%.*s': %s\n", static_cast<int>(path.size()),
                 path.data(), Mix_GetError());
    return 0;
  }
  SoundId id = detail::S().process.next_sound++;
  a.sounds[id] = Sound{chunk, -1};
  return id;
}

void FreeSound(SoundId id) {
  Sound* s = Find(id);
  if (!s) return;
  StopSound(id);
  Mix_FreeChunk(s->chunk);
  A().sounds.erase(id);
}

void SetSoundVolume(SoundId id, float volume) {
  if (Sound* s = Find(id))
    Mix_VolumeChunk(s->chunk, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int PlaySound(SoundId id, int loops) {
  Sound* s = Find(id);
  return s ? PlayOn(*s, -1, loops) : -1;
}

int RestartSound(SoundId id, int loops) {
  Sound* s = Find(id);
  if (!s) return -1;
  int ch = s->last_channel;
  if (ch >= 0 && Mix_GetChunk(ch) == s->chunk && Mix_Playing(ch)) {
    Mix_HaltChannel(ch);
    return PlayOn(*s, ch, loops);
  }
  return PlayOn(*s, -1, loops);
}

void StopSound(SoundId id) {
  Sound* s = Find(id);
  if (!s) return;
  for (int ch = 0; ch < A().channels; ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == s->chunk) Mix_HaltChannel(ch);
}

void StopAllSounds() {
  if (A().ready) Mix_HaltChannel(-1);
}

bool SoundPlaying(SoundId id) {
  Sound* s = Find(id);
  if (!s) return false;
  for (int ch = 0; ch < A().channels; ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == s->chunk) return true;
  return false;
}

void SetChannelCount(int channels) {
  auto& a = A();
  a.channels = std::clamp(channels, 1, kMaxChannels);
  if (a.ready) Mix_AllocateChannels(a.channels);
}

bool PlayMusic(std::string_view path, bool loop) {
  auto& a = A();
  if (!a.ready) return false;
  if (a.music) {
    Mix_HaltMusic();
    Mix_FreeMusic(a.music);
    a.music = nullptr;
  }
  a.music = Mix_LoadMUS(common::ResolveRead(path).c_str());
  if (!a.music) {
    std::fprintf(stderr, "core: cannot load music '%.*s': %s\n", static_cast<int>(path.size()),
                 path.data(), Mix_GetError());
    return false;
  }
  a.music_restarts = loop && Mix_MusicDuration(a.music) <= 0;
  a.music_started_ms = SDL_GetTicks();
  return Mix_PlayMusic(a.music, loop && !a.music_restarts ? -1 : 1) == 0;
}

void MusicTick() {
  auto& a = A();
  if (!a.ready || !a.music || !a.music_restarts || Mix_PlayingMusic()) return;
  const Uint32 now = SDL_GetTicks();
  if (now - a.music_started_ms < kShortestLoopMs) {
    std::fprintf(stderr, "core: the music ends as soon as it starts (damaged?); not looped\n");
    a.music_restarts = false;
    return;
  }
  a.music_started_ms = now;
  Mix_PlayMusic(a.music, 1);
}

void StopMusic() {
  A().music_restarts = false;
  if (A().ready) Mix_HaltMusic();
}

bool MusicPlaying() {
  return A().ready && Mix_PlayingMusic();
}

void SetMusicVolume(float volume) {
  if (A().ready) Mix_VolumeMusic(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::uint64_t AudibleSamples() {
  return detail::S().process.audible.load(std::memory_order_relaxed);
}

}  // namespace core
