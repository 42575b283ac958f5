// SPDX-License-Identifier: GPL-3.0-or-later
#include "bass/bass.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/files.h"
#include "common/paths.h"
#include "core/audio.h"

namespace {

// Implements the stream calls on top of the core's sounds: each handle leads to a Stream that owns
// one sound at the output rate and a resampled copy for each other frequency asked for. The
// channel calls look a handle up through Find, which first checks by way of Started that the mixer
// is still open. Playing picks one sound with Current, while stopping, volume and the activity
// query go through every copy with ForEachSound. The path or bytes stay with the stream because
// Resample decodes the source again for each new frequency.
struct Stream {
  core::SoundId sound = 0;  // at the stream's own frequency
  std::string path;         // where it came from (empty: from `bytes`)
  std::string bytes;
  // Holds the loop bit and no other; both places that write it mask the rest away.
  std::uint32_t flags = 0;
  float volume = 1;
  int frequency = 0;  // 0: its own
  // Keyed by the rounded frequency in Hz. An id of 0 marks a failed conversion, which Current and
  // ForEachSound step over.
  std::map<int, core::SoundId> resampled;
};

struct State {
  bool started = false;
  std::unordered_map<HSTREAM, Stream> streams;
  // Starts at 1 because 0 is the null handle. BASS_Free leaves the count alone, so a handle from
  // before it stays unknown.
  HSTREAM next = 1;
};

State& S() {
  static State state;
  return state;
}

// The core closes the mixer when a game's run ends; a later run in the same process
// starts from scratch.
bool Started() {
  auto& s = S();
  if (s.started && !core::AudioReady()) {
    s.started = false;
    s.streams.clear();
  }
  return s.started;
}

// The pointer survives the adding of other streams, but not the clearing of the map in BASS_Free
// or Started.
Stream* Find(std::uint32_t handle) {
  if (!Started()) return nullptr;
  auto it = S().streams.find(handle);
  return it == S().streams.end() ? nullptr : &it->second;
}

int OutputRate() {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  return Mix_QuerySpec(&rate, &format, &channels) ? rate : 44100;
}

// The core loads sounds from files only: bytes that are not a file of their own go
// through a scratch file that is removed once loaded.
core::SoundId LoadBytes(std::string_view bytes) {
  // The process id and this counter keep scratch names apart between processes and between calls.
  static int counter = 0;
  const auto scratch = std::filesystem::temp_directory_path() /
                       ("mf_bass_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
  {
    // The inner block closes the file, and so flushes it, before LoadSound opens it by name.
    std::ofstream out(scratch, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(scratch, ec);
      return 0;
    }
  }
  core::SoundId id = core::LoadSound(scratch.string());
  // With an error_code a failed removal does not throw, and the loaded sound is still returned.
  std::error_code ec;
  std::filesystem::remove(scratch, ec);
  return id;
}

// Lowest byte first: 44100 is 0xAC44, so four bytes come out as 44 AC 00 00.
void PutLe(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}

// The stream's sound at `frequency`: its decoded samples, taken as recorded at that
// rate and converted to the output rate, so they play faster or slower.
core::SoundId Resample(const Stream& st, int frequency) {
  Mix_Chunk* chunk =
      st.path.empty()
          ? Mix_LoadWAV_RW(SDL_RWFromConstMem(st.bytes.data(), static_cast<int>(st.bytes.size())),
                           1)
          : Mix_LoadWAV(common::ResolveRead(st.path).c_str());
  if (!chunk) return 0;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  std::string pcm;
  // Declaring the input as recorded at `frequency` is what changes the speed. With an output rate
  // of 44100 and a frequency of 22050, each input frame becomes two, so the sound lasts twice as
  // long and drops an octave.
  if (SDL_AudioStream* conv =
          SDL_NewAudioStream(format, static_cast<Uint8>(channels), frequency, AUDIO_S16LSB,
                             static_cast<Uint8>(channels), rate)) {
    // The flush releases the tail the converter holds back; without it the length read next would
    // come out short.
    if (SDL_AudioStreamPut(conv, chunk->abuf, static_cast<int>(chunk->alen)) == 0 &&
        SDL_AudioStreamFlush(conv) == 0) {
      pcm.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(conv)));
      // Trims to the bytes really delivered; an error (-1) becomes 0 and leaves pcm empty, which
      // ends in a null sound.
      pcm.resize(static_cast<std::size_t>(
          std::max(0, SDL_AudioStreamGet(conv, pcm.data(), static_cast<int>(pcm.size())))));
    }
    SDL_FreeAudioStream(conv);
  }
  Mix_FreeChunk(chunk);
  if (pcm.empty()) return 0;
  // A plain 16-bit PCM wave of the converted samples.
  std::string wav = "RIFF";
  // The size field counts what follows it: 4 for WAVE, 24 for the format block and 8 for the data
  // header make 36, plus the samples.
  PutLe(wav, static_cast<std::uint32_t>(36 + pcm.size()), 4);
  wav += "WAVEfmt ";
  PutLe(wav, 16, 4);
  PutLe(wav, 1, 2);
  PutLe(wav, static_cast<std::uint32_t>(channels), 2);
  PutLe(wav, static_cast<std::uint32_t>(rate), 4);
  PutLe(wav, static_cast<std::uint32_t>(rate * channels * 2), 4);
  PutLe(wav, static_cast<std::uint32_t>(channels * 2), 2);
  PutLe(wav, 16, 2);
  wav += "data";
  PutLe(wav, static_cast<std::uint32_t>(pcm.size()), 4);
  wav += pcm;
  return LoadBytes(wav);
}

// The sound that plays for the stream's present frequency.
core::SoundId Current(const Stream& st) {
  if (st.frequency == 0) return st.sound;
  auto it = st.resampled.find(st.frequency);
  return it != st.resampled.end() && it->second ? it->second : st.sound;
}

template <typename F>
void ForEachSound(const Stream& st, F f) {
  f(st.sound);
  for (const auto& [freq, id] : st.resampled)
    if (id) f(id);
}

}  // namespace

std::uint32_t BASS_GetVersion() {
  return 0x02040000;
}

// Started comes first, so a mixer closed since the last successful call does not count as started
// and can be opened again.
bool BASS_Init(int device, std::uint32_t, std::uint32_t, void*, const void*) {
  if (Started()) return false;
  if (device != -1 && device != 1) return false;
  std::string error;
  if (!core::AudioInit(&error)) {
    std::fprintf(stderr, "bass: no audio device (%s); sound is off\n", error.c_str());
    return false;
  }
  S().started = true;
  return true;
}

bool BASS_Free() {
  if (!Started()) return false;
  for (auto& [handle, st] : S().streams)
    ForEachSound(st, [](core::SoundId id) { core::FreeSound(id); });
  S().streams.clear();
  S().started = false;
  return true;
}

HSTREAM BASS_StreamCreateFile(bool from_memory, const void* file, std::uint64_t offset,
                              std::uint64_t length, std::uint32_t flags) {
  if (!Started() || !file) return 0;
  Stream st;
  if (from_memory) {
    if (length == 0) return 0;
    // Copies the bytes, so the caller may release its buffer after the call.
    st.bytes.assign(static_cast<const char*>(file) + offset, length);
    st.sound = LoadBytes(st.bytes);
  } else if (offset == 0 && length == 0) {
    st.path = static_cast<const char*>(file);
    st.sound = core::LoadSound(st.path);
  } else {
    auto data = common::ReadFile(common::ResolveRead(static_cast<const char*>(file)));
    if (!data || offset >= data->size()) return 0;
    // substr cuts a length that runs past the end: offset 4 and length 100 in a 10-byte file give
    // 6 bytes.
    st.bytes = data->substr(offset, length == 0 ? std::string::npos : length);
    st.sound = LoadBytes(st.bytes);
  }
  // A failed load returns before a handle number is used up.
  if (!st.sound) return 0;
  st.flags = flags & BASS_SAMPLE_LOOP;
  auto& s = S();
  HSTREAM handle = s.next++;
  s.streams.emplace(handle, std::move(st));
  return handle;
}

bool BASS_ChannelPlay(std::uint32_t handle, bool restart) {
  Stream* st = Find(handle);
  if (!st) return false;
  const core::SoundId sound = Current(*st);
  // A frequency change since the last start leaves the old copy playing: stop it.
  ForEachSound(*st, [sound](core::SoundId id) {
    if (id != sound) core::StopSound(id);
  });
  const int loops = st->flags & BASS_SAMPLE_LOOP ? -1 : 0;
  if (restart) return core::RestartSound(sound, loops) >= 0;
  if (core::SoundPlaying(sound)) return true;
  return core::PlaySound(sound, loops) >= 0;
}

bool BASS_ChannelStop(std::uint32_t handle) {
  Stream* st = Find(handle);
  if (!st) return false;
  ForEachSound(*st, [](core::SoundId id) { core::StopSound(id); });
  return true;
}

// Asks every copy, since after a frequency change the old copy plays on until the next start.
std::uint32_t BASS_ChannelIsActive(std::uint32_t handle) {
  Stream* st = Find(handle);
  if (!st) return BASS_ACTIVE_STOPPED;
  bool playing = false;
  ForEachSound(*st, [&playing](core::SoundId id) { playing = playing || core::SoundPlaying(id); });
  return playing ? BASS_ACTIVE_PLAYING : BASS_ACTIVE_STOPPED;
}

std::uint32_t BASS_ChannelFlags(std::uint32_t handle, std::uint32_t flags, std::uint32_t mask) {
  Stream* st = Find(handle);
  if (!st) return 0xFFFFFFFF;
  // Bits other than the loop flag are ignored, and a mask of 0 turns the call into a plain query.
  mask &= BASS_SAMPLE_LOOP;
  st->flags = (st->flags & ~mask) | (flags & mask);
  return st->flags;
}

bool BASS_ChannelSetAttribute(std::uint32_t handle, std::uint32_t attribute, float value) {
  Stream* st = Find(handle);
  if (!st || std::isnan(value)) return false;
  if (attribute == BASS_ATTRIB_VOL) {
    st->volume = std::clamp(value, 0.0f, 1.0f);
    // Every copy gets the volume, so a later change of frequency keeps the loudness.
    ForEachSound(*st, [st](core::SoundId id) { core::SetSoundVolume(id, st->volume); });
    return true;
  }
  if (attribute == BASS_ATTRIB_FREQ) {
    const int rate = OutputRate();
    // At a rate of 44100 the range is 5512.5 to 352800, so a request for 1000 is held to 5512.5
    // and rounds to 5513.
    int f =
        value <= 0 ? 0 : static_cast<int>(std::lround(std::clamp(value, rate / 8.0f, rate * 8.0f)));
    // The output rate is stored as 0, so asking for it never makes a copy.
    if (f == rate) f = 0;
    st->frequency = f;
    if (f && !st->resampled.contains(f)) {
      core::SoundId id = Resample(*st, f);
      // A new copy has missed earlier volume changes and takes the stream's present volume here.
      if (id) core::SetSoundVolume(id, st->volume);
      st->resampled[f] = id;  // a failure is kept too: the stream plays at its own speed
    }
    return true;
  }
  return false;
}

// Reports the value in force after clamping and rounding, which may differ from the one that was
// set.
bool BASS_ChannelGetAttribute(std::uint32_t handle, std::uint32_t attribute, float* value) {
  Stream* st = Find(handle);
  if (!st || !value) return false;
  if (attribute == BASS_ATTRIB_VOL) {
    *value = st->volume;
    return true;
  }
  if (attribute == BASS_ATTRIB_FREQ) {
    *value = static_cast<float>(st->frequency ? st->frequency : OutputRate());
    return true;
  }
  return false;
}
