// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound effects and music through SDL2_mixer.
//
// Opening audio may fail (no sound card, or no SDL_AUDIODRIVER under a test): then
// AudioInit() says so, every load returns 0 and every play call does nothing, and the
// game runs on, silent.
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Opens the audio device (idempotent). False with the reason in `error`.
// After two seconds of core time with nothing playing the device is closed (its thread
// stops) and the next play opens it again as it was; should that fail, the game goes on
// silent, AudioReady() false.
bool AudioInit(std::string* error = nullptr);
bool AudioReady();
void AudioClose();  // frees every sound and the music (Close() calls it)

using SoundId = std::uint32_t;  // 0 = none
// WAV, OGG, MP3, MIDI... 0 on failure (reported on stderr) or when audio is not ready.
// An Ogg Vorbis file is kept encoded and decoded as it plays; the rest are decoded whole
// here. Either plays the same way; a streamed play counts as playing
// until the mixer's next pass after its end.
SoundId LoadSound(std::string_view path);
void FreeSound(SoundId id);
// Volume 0..1 for this sound's later plays.
void SetSoundVolume(SoundId id, float volume);
// Plays on a free channel, overlapping earlier plays of the same sound; -1 when nothing
// played. loops: extra repetitions, -1 for ever.
int PlaySound(SoundId id, int loops = 0);
// Stops this sound's previous play, then plays it again (on the same channel if any).
int RestartSound(SoundId id, int loops = 0);
void StopSound(SoundId id);  // every channel playing it
void StopAllSounds();
bool SoundPlaying(SoundId id);
void SetChannelCount(int channels);  // default 16

// One music at a time: a new one replaces the old. A MIDI piece plays with the soundfont
// (.sf2) kept in its folder, the first there by name, else with the system's.
bool PlayMusic(std::string_view path, bool loop);
void StopMusic();
// Called by the loop once per frame: starts a looping piece of unknown length again when
// it has ended, reports a looping MIDI piece that ended as soon as it started, and closes
// the device once nothing has played for a while.
void MusicTick();
bool MusicPlaying();
void SetMusicVolume(float volume);  // 0..1

// For tests: number of mixed output samples that were not silent since audio opened
// (counted by a post-mix hook, so it includes effects and music).
std::uint64_t AudibleSamples();
// For tests: the soundfonts the MIDI piece playing now was loaded with, separated by ';'.
std::string MusicSoundFonts();

}  // namespace core
