// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Journals: a play of a game recorded as the core saw it, and replayed exactly.
//
//   int main() {
//     if (!core::journal::StartFromEnvironment(kJournalProgram)) return 2;   // refused
//     return Game();
//   }
//
// MF_RECORD=FILE records, MF_REPLAY=FILE replays (MF_REPLAY_HEADLESS=1: without a window,
// as fast as possible; MF_FRAME_HASHES=1: one line "frame N HASH" per presented frame on
// standard output; MF_REPLAY_SCREENSHOT=PNG: the last frame saved when the replay ends).
//
// What makes a replay exact: the program's generator is seeded from the journal (see
// common::ClockSeed), the program's state files (settings, records) are put back as they
// were when the recording started, every loop iteration runs at its recorded clock time
// and every input event is handled at its recorded time, in its recorded order.
//
// How: the loop reads the clock and its input from one source and from nothing else. A
// recording wraps that source, passing it through and writing every clock reading and
// event that passes; a replay stands in for it, reading them all from the file (the
// window's close button still ends a replay).
//
// The file is text, one record per line, written and flushed as the game runs, so a
// crash keeps everything up to the crash:
//
//   mf-journal 1                  format version (this header line first)
//   program NAME                  which program recorded it
//   build ID                      the program's journal build (see Program::build)
//   seed N                        seed of the program's generator (decimal)
//   languages L1:L2               the desktop's languages at the recording, best first
//                                 (none: the program's own texts); a replay speaks them
//   file SIZE PATH                a state file as it was at the start: the next SIZE
//   <SIZE bytes>                  bytes are its contents, followed by a newline
//   nofile PATH                   a state file that did not exist at the start
//   window W H                    the window's size when it opened
//   start T                       the loop started at core-clock time T (ms)
//   i T                           a loop iteration ran at time T; the events before it
//                                 belong to it
//   m T X Y                       mouse moved to (X, Y)
//   b T BUTTON DOWN X Y           SDL button number, 1 = down / 0 = up, position
//   w T X Y FLIPPED               wheel steps (SDL's x and y), 1 when flipped
//   k T DOWN SCANCODE KEYCODE REPEAT   key down (1) or up (0), SDL scan code and key code
//   t T HEX                       text typed, UTF-8 bytes in hexadecimal
//   v T EVENT DATA1 DATA2         window event (SDL_WindowEventID and its data)
//   q T                           the window's close button
//   end                           the program ended normally
//
// Paths are relative to the working directory, with '/' separators.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core::journal {

inline constexpr int kFormatVersion = 1;

struct Program {
  std::string name;  // e.g. "krt"
  // The program's journal build: journals replay only on a build with the same id.
  // Bump it whenever the game reacts differently to the same input, seed and files
  // (rules, timings, layouts, assets), so that old journals are refused clearly
  // rather than replayed into a different game.
  std::string build;
  // The files the program reads at start and writes (settings, records), relative to
  // the working directory as the game names them; a replay starts from their recorded
  // contents.
  std::vector<std::string> state_files;
};

// ---------------------------------------------------------------------------------------
// The journal as data (the reader is shared by the replay, the tests and a fuzz target)

enum class EventKind : std::uint8_t { kMotion, kButton, kWheel, kKey, kText, kWindow, kQuit };

struct Event {
  EventKind kind = EventKind::kMotion;
  std::uint64_t time = 0;
  std::int32_t a = 0, b = 0, c = 0, d = 0, e = 0;  // the fields of its line, in order
  std::string text;                                // kText
};

struct Iteration {
  std::uint64_t time = 0;
  std::vector<Event> events;  // handled before the iteration's timers, in this order
};

struct StateFile {
  std::string path;
  bool exists = false;
  std::string contents;
};

struct Journal {
  int version = 0;
  std::string program;
  std::string build;
  std::uint64_t seed = 0;
  std::string languages;  // the desktop's languages when recorded; empty: the source texts
  int width = 0, height = 0;
  std::vector<StateFile> files;
  bool has_start = false;
  std::uint64_t start = 0;
  std::vector<Iteration> iterations;
  bool complete = false;  // ends with "end"
  // A journal cut short (a crash while recording) keeps every whole record before the
  // cut; events after the last iteration are dropped.
  bool truncated = false;
};

// Parses a whole journal. False with `error` for anything but a clean cut at the end.
bool Parse(std::string_view text, Journal* out, std::string* error);

// ---------------------------------------------------------------------------------------
// Recording and replaying (one at a time per process)

// `seed` starts the journal's sequence of seeds where a test needs the same game each
// time; without it the clock picks it, as in play.
bool StartRecording(const std::filesystem::path& file, const Program& program, std::string* error,
                    std::optional<std::uint64_t> seed = std::nullopt);

struct ReplayOptions {
  bool headless = false;      // no window, no pacing
  bool frame_hashes = false;  // print one line per frame on standard output
  bool keep_hashes = false;   // collect them for FrameHashes()
  bool keep_last_frame = false;
};

// Checks the journal against `program` (a journal of another program or build is
// refused with a message in `error`), puts the state files back, seeds the generator
// and makes the next Run() follow the journal; the loop quits after its last iteration.
bool StartReplay(const std::filesystem::path& file, const Program& program,
                 const ReplayOptions& options, std::string* error);

// MF_RECORD / MF_REPLAY as described above. False, with a message on stderr, when the
// journal cannot be written or is refused.
bool StartFromEnvironment(const Program& program);

// Ends the recording (writing "end") or the replay.
void Stop();

bool Recording();
bool Replaying();
// The replay has run all its iterations.
bool ReplayFinished();
std::vector<std::uint64_t> FrameHashes();
// Pixels (ARGB8888) of the last presented frame of the replay.
std::vector<std::uint32_t> LastFrame(int* width, int* height);

// FNV-1a (64 bit) of a frame's ARGB8888 pixels.
std::uint64_t HashPixels(const std::uint32_t* pixels, std::size_t count);

}  // namespace core::journal
