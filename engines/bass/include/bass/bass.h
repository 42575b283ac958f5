// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The audio-library calls of krt and minebot: streams made from sound files, played
// through the core's mixer.
//
// Behaviour the games rely on:
// - BASS_Init fails (false) where no audio device opens; every later call then fails
//   quietly: stream creation gives the null handle 0, and playing 0 does nothing.
// - A missing or undecodable file gives the null handle.
// - BASS_ChannelPlay(h, true) starts h again from its beginning; BASS_ChannelPlay(h,
//   false) lets a playing h run on and starts a stopped (or finished) h from its
//   beginning. Different streams overlap.
// - Handles are never reused within a process; a handle kept past BASS_Free or the
//   core's shutdown is harmless.
//
// Frequency: a stream's own frequency is the mixer's output rate (44100 Hz), since
// every file is converted to it when it is loaded. Setting BASS_ATTRIB_FREQ to another
// value f plays the stream at f / 44100 of its speed (and pitch), from a copy resampled
// once per distinct frequency and kept; f is held within 1/8 to 8 times the output
// rate, and 0 means the stream's own frequency.
//
// A change of the loop flag applies from the stream's next start.
#include <cstdint>

using HSTREAM = std::uint32_t;

inline constexpr std::uint32_t BASS_SAMPLE_LOOP = 4;  // stream flag: repeat for ever
inline constexpr std::uint32_t BASS_ATTRIB_FREQ = 1;  // Hz
inline constexpr std::uint32_t BASS_ATTRIB_VOL = 2;   // 0..1
inline constexpr std::uint32_t BASS_ACTIVE_STOPPED = 0;
inline constexpr std::uint32_t BASS_ACTIVE_PLAYING = 1;

// 2.4, packed with the major and minor numbers in the upper 16 bits (0x0204....).
std::uint32_t BASS_GetVersion();

// device -1 (the default) or 1 (the first device); other devices fail. freq, flags,
// window and class id are accepted and play no part. False when no device opens or the
// library is started already.
bool BASS_Init(int device, std::uint32_t freq, std::uint32_t flags, void* window,
               const void* class_id);
// Stops and forgets every stream. The mixer itself stays open for the engine's music.
bool BASS_Free();

// A stream of a whole file (from_memory false: `file` is a path, written as the games
// write it) or of `length` bytes at `file` (from_memory true). offset and length pick a
// part of a file (length 0: to its end). Flags: BASS_SAMPLE_LOOP. 0 on failure.
HSTREAM BASS_StreamCreateFile(bool from_memory, const void* file, std::uint64_t offset,
                              std::uint64_t length, std::uint32_t flags);

bool BASS_ChannelPlay(std::uint32_t handle, bool restart);
bool BASS_ChannelStop(std::uint32_t handle);
std::uint32_t BASS_ChannelIsActive(std::uint32_t handle);
// Sets the bits of `mask` to those of `flags`; the flags now in force, or 0xFFFFFFFF
// for an unknown handle.
std::uint32_t BASS_ChannelFlags(std::uint32_t handle, std::uint32_t flags, std::uint32_t mask);
bool BASS_ChannelSetAttribute(std::uint32_t handle, std::uint32_t attribute, float value);
bool BASS_ChannelGetAttribute(std::uint32_t handle, std::uint32_t attribute, float* value);
