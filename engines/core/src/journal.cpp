// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/journal.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "common/files.h"
#include "common/i18n.h"
#include "common/paths.h"
#include "common/random.h"
#include "core/app.h"
#include "frame_record.h"
#include "source.h"
#include "state.h"

namespace core::journal {
namespace {

using Mode = core::detail::JournalState::Mode;
using core::detail::SteadyMicros;

// Records a program's run as a text journal and plays it back. Starting either mode fills the
// state that J() returns and that the writers and sources share: a recording writes a header with
// the seed and state files, a replay parses the journal and puts files, languages and seed back.
// Wrap then places a recorder or replayer around the live event source according to the mode, so
// it must be called after the start. The recorder writes events followed by their iteration, and
// the replayer hands them out at their recorded times. Stop finishes the journal or saves the
// screenshot, then clears the state.
core::detail::JournalState& J() {
  return core::detail::S().process.journal;
}

// ---------------------------------------------------------------------------------------
// Reading

// Splits off the next space-separated field of `rest`.
std::string_view Field(std::string_view* rest) {
  // Leading spaces are skipped, so several spaces count as one separator; an empty result means
  // that no field was left.
  std::size_t start = rest->find_first_not_of(' ');
  if (start == std::string_view::npos) {
    *rest = {};
    return {};
  }
  std::string_view r = rest->substr(start);
  std::size_t end = r.find(' ');
  // With no further space, `end` is npos and substr takes everything that remains. Otherwise
  // `rest` resumes just after one space: "file 5 a b" gives "file" and leaves "5 a b".
  std::string_view f = r.substr(0, end);
  *rest = end == std::string_view::npos ? std::string_view{} : r.substr(end + 1);
  return f;
}

template <typename T>
bool Number(std::string_view* rest, T* value) {
  std::string_view f = Field(rest);
  if (f.empty()) return false;
  // The whole field has to be used up: "12x" stops at the x and fails, as does a number too large
  // for T or a minus sign on an unsigned T.
  auto [p, ec] = std::from_chars(f.data(), f.data() + f.size(), *value);
  return ec == std::errc{} && p == f.data() + f.size();
}

// Takes only the lower-case digits that AppendEvent writes; -1 marks any other character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Returns false whatever happens, so that a caller can report and leave in one statement; a null
// `error` drops the message.
bool Fail(std::string* error, std::size_t line_no, const std::string& what) {
  if (error) *error = "line " + std::to_string(line_no) + ": " + what;
  return false;
}

// The numbers of a record's `rest` and nothing after them.
template <typename... T>
bool Exactly(std::string_view rest, T*... values) {
  // The fold reads the values from left to right and stops at the first bad one. With no values it
  // only checks that nothing follows, which is how "end" is parsed.
  return (Number(&rest, values) && ...) && Field(&rest).empty();
}

// An event record: its key, and how many numbers follow its time.
struct EventShape {
  char key;
  EventKind kind;
  // For text this is 0, because its hex field is read separately. No shape may ask for more than
  // the five slots ParseEvent offers.
  int fields;
};
constexpr EventShape kEventShapes[] = {
    {'m', EventKind::kMotion, 2}, {'b', EventKind::kButton, 4}, {'w', EventKind::kWheel, 3},
    {'k', EventKind::kKey, 4},    {'t', EventKind::kText, 0},   {'v', EventKind::kWindow, 3},
    {'q', EventKind::kQuit, 0},
};

// Returns a pointer into the static table, or null for a key that is not exactly one known
// character; Parse then reports an unknown record.
const EventShape* EventShapeOf(std::string_view key) {
  for (const EventShape& shape : kEventShapes)
    if (key.size() == 1 && key[0] == shape.key) return &shape;
  return nullptr;
}

bool ParseEvent(const EventShape& shape, std::string_view rest, Event* ev) {
  // The numbers go into the slots in the order of the line, so what a slot means depends on the
  // kind. AppendEvent and ToSdl must agree on that order.
  std::int32_t* fields[5] = {&ev->a, &ev->b, &ev->c, &ev->d, &ev->e};
  ev->kind = shape.kind;
  if (!Number(&rest, &ev->time)) return false;
  for (int i = 0; i < shape.fields; ++i)
    if (!Number(&rest, fields[i])) return false;
  if (ev->kind == EventKind::kText) {
    std::string_view hex = Field(&rest);
    // SDL's text events hold at most 31 bytes.
    if (hex.empty() || hex.size() % 2 != 0 || hex.size() > 62) return false;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
      // A zero byte is refused because SDL's text is a zero-terminated string and would end there.
      if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return false;
      // Two digits make one byte: "c3a9" becomes 0xc3 (12 * 16 + 3) and 0xa9.
      ev->text.push_back(static_cast<char>(hi * 16 + lo));
    }
  }
  // Anything left on the line makes the event bad, so a record with too many numbers is not
  // quietly accepted.
  return Field(&rest).empty();
}

}  // namespace

// Reads records line by line into a local journal and moves it to `out` only on success, so a
// failure leaves `out` untouched. A journal cut short is still a success, with `truncated` set and
// the whole records before the cut kept.
bool Parse(std::string_view text, Journal* out, std::string* error) {
  Journal j;
  std::size_t pos = 0, line_no = 0;
  // Events and iterations share this one clock. Equal times are accepted; only a step backwards is
  // an error.
  std::uint64_t last_time = 0;
  // Events stand in the journal before the "i" line of their iteration, so they wait here until
  // that line claims them.
  std::vector<Event> pending;
  bool ended = false;
  // Records come in the order of their times.
  auto in_order = [&last_time](std::uint64_t time) {
    if (time < last_time) return false;
    last_time = time;
    return true;
  };
  while (pos < text.size()) {
    std::size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) {
      // A last line without its newline is a record cut by a crash.
      j.truncated = true;
      break;
    }
    ++line_no;
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    if (ended) return Fail(error, line_no, "records after \"end\"");
    std::string_view rest = line;
    std::string_view key = Field(&rest);
    // The first line is the only one that may carry the format name, and it is checked before
    // anything else because the meaning of later records depends on the version.
    if (line_no == 1) {
      if (key != "mf-journal") {
        if (error) *error = "not a journal (it does not start with \"mf-journal\")";
        return false;
      }
      if (!Exactly(rest, &j.version)) return Fail(error, line_no, "bad format version");
      if (j.version != kFormatVersion) {
        if (error)
          *error = "journal format version " + std::to_string(j.version) +
                   " is not supported (this build reads version " + std::to_string(kFormatVersion) +
                   ")";
        return false;
      }
      continue;
    }
    if (key == "program" || key == "build") {
      std::string_view value = Field(&rest);
      if (value.empty() || !Field(&rest).empty())
        return Fail(error, line_no, "bad " + std::string(key));
      (key == "program" ? j.program : j.build) = std::string(value);
    } else if (key == "seed") {
      if (!Exactly(rest, &j.seed)) return Fail(error, line_no, "bad seed");
    } else if (key == "languages") {
      std::string_view value = Field(&rest);
      if (value.empty() || !Field(&rest).empty()) return Fail(error, line_no, "bad languages");
      j.languages = std::string(value);
    } else if (key == "window") {
      if (!Exactly(rest, &j.width, &j.height)) return Fail(error, line_no, "bad window size");
    } else if (key == "file" || key == "nofile") {
      StateFile f;
      std::size_t size = 0;
      if (key == "file") {
        f.exists = true;
        if (!Number(&rest, &size)) return Fail(error, line_no, "bad file size");
      }
      // The name is the rest of the line rather than one field, so it may contain spaces.
      f.path = std::string(rest);
      if (f.path.empty() || f.path.find('\0') != std::string::npos)
        return Fail(error, line_no, "bad file name");
      if (f.exists) {
        // Subtracting from what is left, instead of adding to `pos`, keeps a huge size from
        // overflowing. One byte more than the contents is needed for the closing newline: with 5
        // bytes left, a size of 5 counts as cut off and a size of 4 fits.
        if (size > text.size() - pos || text.size() - pos - size < 1) {
          j.truncated = true;
          break;
        }
        // The contents are taken by length and not searched for line ends, so they may hold
        // newlines or text that looks like records.
        f.contents = std::string(text.substr(pos, size));
        pos += size;
        // Line numbers in messages count the contents' lines too, as an editor would.
        line_no +=
            static_cast<std::size_t>(std::count(f.contents.begin(), f.contents.end(), '\n')) + 1;
        if (text[pos] != '\n')
          return Fail(error, line_no, "file contents not followed by a newline");
        ++pos;
      }
      j.files.push_back(std::move(f));
    } else if (key == "start") {
      // Only one start is allowed, and its time becomes the lower limit for the events and
      // iterations that follow.
      if (j.has_start || !Exactly(rest, &j.start)) return Fail(error, line_no, "bad start");
      j.has_start = true;
      last_time = j.start;
    } else if (key == "i") {
      Iteration it;
      if (!j.has_start) return Fail(error, line_no, "iteration before the start");
      if (!Exactly(rest, &it.time)) return Fail(error, line_no, "bad iteration");
      if (!in_order(it.time)) return Fail(error, line_no, "time runs backwards");
      // The iteration takes over the waiting events; the clear afterwards gives the moved-from
      // vector a definite empty state for the next one.
      it.events = std::move(pending);
      pending.clear();
      j.iterations.push_back(std::move(it));
    } else if (key == "end") {
      if (!Exactly(rest)) return Fail(error, line_no, "bad end");
      ended = true;
      j.complete = true;
    } else if (const EventShape* shape = EventShapeOf(key)) {
      // This branch comes after the named records, so a one-letter event key can only be reached
      // when no record name matched. "i" in particular is already taken by iterations.
      Event ev;
      if (!j.has_start) return Fail(error, line_no, "event before the start");
      if (!ParseEvent(*shape, rest, &ev)) return Fail(error, line_no, "bad event");
      if (!in_order(ev.time)) return Fail(error, line_no, "time runs backwards");
      pending.push_back(std::move(ev));
    } else {
      return Fail(error, line_no, "unknown record \"" + std::string(key.substr(0, 20)) + "\"");
    }
  }
  // No first line was read: the text is empty or has no newline at all.
  if (j.version == 0) {
    if (error) *error = "empty journal";
    return false;
  }
  if (j.program.empty() || j.build.empty())
    return Fail(error, line_no, "the header names no program or build");
  // Events without a closing "i" line belong to an iteration that was cut off. They are dropped
  // and the journal is marked as truncated.
  if (!pending.empty()) j.truncated = true;
  *out = std::move(j);
  return true;
}

namespace {

// ---------------------------------------------------------------------------------------
// Writing

void Write(const std::string& s) {
  auto& j = J();
  // Without an open journal there is nothing to write to, and the text is dropped.
  if (!j.out) return;
  std::fwrite(s.data(), 1, s.size(), j.out);
}

// A record line: its key and its numeric fields, space-separated.
void AppendRecord(std::string* s, const char* key, std::initializer_list<long long> fields,
                  bool end_line = true) {
  *s += key;
  for (long long v : fields) {
    // The longest long long takes 20 characters with its sign, so 24 are enough; to_chars adds no
    // terminator, hence the append up to `p`.
    char buf[24];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    s->push_back(' ');
    s->append(buf, p);
  }
  // The text event leaves the line open to add its hex field after the time.
  if (end_line) s->push_back('\n');
}

// Gives the name as seen from the current folder, with forward slashes: /game/save/a.dat seen from
// /game becomes save/a.dat. If that fails, the path is kept as it was.
std::string Relative(const std::filesystem::path& p) {
  std::error_code ec;
  auto rel = std::filesystem::proximate(p, std::filesystem::current_path(ec), ec);
  return (ec ? p : rel).generic_string();
}

// The desktop's languages as the program will choose from them, ':'-separated.
std::string DesktopLanguageList() {
  std::string list;
  for (const std::string& language : common::i18n::DesktopLanguages()) {
    if (!list.empty()) list += ':';
    list += language;
  }
  return list;
}

// The replayed program picks its texts from the languages of the recording, whatever the
// desktop it is replayed on: a play recorded in one language draws other frames in another.
void SpeakAsRecorded(const std::string& languages) {
  // A list such as "de:en" sets LC_ALL to its first entry, "de", and LANGUAGE to the whole list.
  // An empty list selects the plain C locale and removes LANGUAGE, so that the desktop's own value
  // does not carry over.
  if (languages.empty()) {
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("LANGUAGE");
    return;
  }
  ::setenv("LC_ALL", languages.substr(0, languages.find(':')).c_str(), 1);
  ::setenv("LANGUAGE", languages.c_str(), 1);
}

// Puts the state files back as the journal found them. A state file the journal does not
// name came to the program after the recording (a new settings file, say): the recorded
// play never had it, so the replay starts without it.
bool RestoreFiles(const Journal& journal, const Program& program, std::string* error) {
  for (const std::string& name : program.state_files) {
    const bool named = std::any_of(journal.files.begin(), journal.files.end(), [&](const auto& f) {
      return common::SameNameIgnoringCase(f.path, name);
    });
    // The error code is taken and ignored: a file that is already absent is the state wanted here.
    std::error_code ec;
    if (!named) std::filesystem::remove(common::ResolveRead(name), ec);
  }
  for (const StateFile& f : journal.files) {
    std::filesystem::path path(f.path);
    if (path.is_absolute() || f.path.find("..") != std::string::npos) {
      if (error) *error = "the journal names a file outside the game's folder: " + f.path;
      return false;
    }
    // A "nofile" entry is restored too, by removing whatever now has that name, so the program
    // again finds no such file.
    if (f.exists) {
      auto target = common::ResolveWrite(f.path);
      std::error_code ec;
      if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
      if (!common::WriteFileAtomic(target, f.contents, error)) return false;
    } else {
      std::error_code ec;
      std::filesystem::remove(common::ResolveRead(f.path), ec);
    }
  }
  return true;
}

void Reset() {
  auto& j = J();
  // The file must be closed before the state is overwritten, or its handle would be lost. Both
  // starts call this first, so starting again ends the earlier session.
  if (j.out) std::fclose(j.out);
  j = {};
  common::UseSeedSequence(std::nullopt);
}

// The counterpart of AppendEvent: it reads the slots in the order in which that function wrote
// them. SDL fields that the journal does not hold, such as the window id and timestamp, stay zero.
SDL_Event ToSdl(const Event& ev) {
  SDL_Event e{};
  switch (ev.kind) {
    case EventKind::kMotion:
      e.type = SDL_MOUSEMOTION;
      e.motion.x = ev.a;
      e.motion.y = ev.b;
      break;
    case EventKind::kButton:
      e.type = ev.b ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = static_cast<Uint8>(ev.a);
      e.button.state = ev.b ? SDL_PRESSED : SDL_RELEASED;
      // The click count is not recorded, so a replayed button event carries one click.
      e.button.clicks = 1;
      e.button.x = ev.c;
      e.button.y = ev.d;
      break;
    case EventKind::kWheel:
      e.type = SDL_MOUSEWHEEL;
      e.wheel.x = ev.a;
      e.wheel.y = ev.b;
      e.wheel.direction = ev.c ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
      break;
    case EventKind::kKey:
      e.type = ev.a ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = ev.a ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = static_cast<SDL_Scancode>(ev.b);
      e.key.keysym.sym = ev.c;
      e.key.repeat = static_cast<Uint8>(ev.d != 0);
      break;
    case EventKind::kText:
      e.type = SDL_TEXTINPUT;
      // At most 31 of the 32 bytes are copied; the event began zeroed, so the text stays
      // terminated.
      std::memcpy(e.text.text, ev.text.data(), std::min<std::size_t>(ev.text.size(), 31));
      break;
    case EventKind::kWindow:
      e.type = SDL_WINDOWEVENT;
      e.window.event = static_cast<Uint8>(ev.a);
      e.window.data1 = ev.b;
      e.window.data2 = ev.c;
      break;
    case EventKind::kQuit:
      e.type = SDL_QUIT;
      break;
  }
  return e;
}

// Unset, empty and exactly "0" mean off; any other value, even "false", means on.
bool EnvOn(const char* name) {
  const char* v = std::getenv(name);
  return v && *v && std::strcmp(v, "0") != 0;
}

void SaveScreenshot() {
  auto& j = J();
  if (j.screenshot.empty() || j.last_frame.empty()) return;
  // The surface uses the pixels of `last_frame` in place, so that vector must stay unchanged until
  // the surface is freed. A row is four bytes per pixel, with no padding.
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(j.last_frame.data(), j.last_width, j.last_height, 32,
                                         j.last_width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s || IMG_SavePNG(s, j.screenshot.c_str()) != 0)
    std::fprintf(stderr, "journal: cannot save %s: %s\n", j.screenshot.c_str(), SDL_GetError());
  if (s) SDL_FreeSurface(s);
}

}  // namespace

// ---------------------------------------------------------------------------------------

bool StartRecording(const std::filesystem::path& file, const Program& program, std::string* error,
                    std::optional<std::uint64_t> fixed_seed) {
  Reset();
  auto& j = J();
  // Opening with "wb" empties an existing journal of that name. If it fails, the mode has not been
  // set and Wrap will not record.
  j.out = std::fopen(file.c_str(), "wb");
  if (!j.out) {
    if (error) *error = "cannot write the journal " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  common::UseSeedSequence(std::nullopt);
  const std::uint64_t seed = fixed_seed ? *fixed_seed : common::ClockSeed();
  std::string head = "mf-journal " + std::to_string(kFormatVersion) + "\nprogram " + program.name +
                     "\nbuild " + program.build + "\nseed " + std::to_string(seed) + "\n";
  if (const std::string languages = DesktopLanguageList(); !languages.empty())
    head += "languages " + languages + "\n";
  for (const std::string& name : program.state_files) {
    auto path = common::ResolveRead(name);
    // The state files are stored as they are before play starts. A file holding "ab", a newline
    // and "cd" is written with size 5, and the newline added after it is not part of that size.
    if (auto data = common::ReadFile(path)) {
      head += "file " + std::to_string(data->size()) + " " + Relative(path) + "\n";
      head += *data;
      head += "\n";
    } else {
      head += "nofile " + Relative(path) + "\n";
    }
  }
  Write(head);
  // Flushed at once, so that a crash before the first iteration still leaves the header and the
  // files on disk.
  std::fflush(j.out);
  common::UseSeedSequence(seed);
  j.mode = Mode::kRecord;
  return true;
}

bool StartReplay(const std::filesystem::path& file, const Program& program,
                 const ReplayOptions& options, std::string* error) {
  Reset();
  auto text = common::ReadFile(file);
  if (!text) {
    if (error) *error = "cannot read the journal " + file.string();
    return false;
  }
  Journal journal;
  std::string why;
  if (!Parse(*text, &journal, &why)) {
    if (error) *error = file.string() + " is not a usable journal: " + why;
    return false;
  }
  // Program and build are compared before RestoreFiles runs, so a journal refused here has not
  // changed any state file.
  if (journal.program != program.name) {
    if (error)
      *error = file.string() + " was recorded by " + journal.program + ", not by " + program.name;
    return false;
  }
  if (journal.build != program.build) {
    if (error)
      *error = file.string() + " was recorded by build " + journal.build + " of " + program.name +
               "; this is build " + program.build + ", which may play differently";
    return false;
  }
  if (!RestoreFiles(journal, program, error)) return false;
  SpeakAsRecorded(journal.languages);
  auto& j = J();
  j.journal = std::move(journal);
  j.options = options;
  j.print_hashes = options.frame_hashes;
  j.mode = Mode::kReplay;
  // These switches come after the last check that can fail, so a refused journal leaves the
  // display and clock modes alone.
  if (options.headless) SetHeadless(true);
  UseManualClock();
  common::UseSeedSequence(j.journal.seed);
  return true;
}

bool StartFromEnvironment(const Program& program) {
  const char* record = std::getenv("MF_RECORD");
  const char* replay = std::getenv("MF_REPLAY");
  std::string error;
  bool ok = true;
  // Replay wins when both variables are set; an empty variable counts as unset.
  if (replay && *replay) {
    ReplayOptions o;
    o.headless = EnvOn("MF_REPLAY_HEADLESS");
    o.frame_hashes = EnvOn("MF_FRAME_HASHES");
    const char* shot = std::getenv("MF_REPLAY_SCREENSHOT");
    // The screenshot is made from the kept frame when the replay stops, so asking for one also
    // requires keeping frames.
    o.keep_last_frame = shot && *shot;
    ok = StartReplay(replay, program, o, &error);
    // Set only after StartReplay, whose Reset would wipe it. The same holds for `print_hashes`
    // after StartRecording below.
    if (ok && shot) J().screenshot = shot;
  } else if (record && *record) {
    ok = StartRecording(record, program, &error);
    J().print_hashes = EnvOn("MF_FRAME_HASHES");
  } else {
    return true;
  }
  if (!ok) {
    std::fprintf(stderr, "%s: %s\n", program.name.c_str(), error.c_str());
    return false;
  }
  // Registered so that a normal exit, including one through exit(), still writes the "end" record
  // or the screenshot.
  std::atexit([] { Stop(); });
  return true;
}

void Stop() {
  auto& j = J();
  if (j.mode == Mode::kRecord && j.out) {
    // This record is what Parse takes as the sign of a complete journal; a run that crashed lacks
    // it.
    Write("end\n");
    std::fflush(j.out);
  }
  // The screenshot has to come before Reset, which discards both the frame and the file name.
  if (j.mode == Mode::kReplay) SaveScreenshot();
  Reset();
}

bool Recording() {
  return J().mode == Mode::kRecord;
}
bool Replaying() {
  return J().mode == Mode::kReplay;
}
bool ReplayFinished() {
  auto& j = J();
  // `next` moves on when an iteration is handed out, so this is already true while the last one is
  // being played.
  return j.mode == Mode::kReplay && j.next >= j.journal.iterations.size();
}
std::vector<std::uint64_t> FrameHashes() {
  return J().hashes;
}
std::vector<std::uint32_t> LastFrame(int* width, int* height) {
  if (width) *width = J().last_width;
  if (height) *height = J().last_height;
  return J().last_frame;
}

// Mixes in one byte at a time, xor first and then multiply, so the order of the pixels matters.
// Bytes are taken as they lie in memory, and the image's width and height are not part of the
// hash. With a count of 0 the starting value comes back.
std::uint64_t HashPixels(const std::uint32_t* pixels, std::size_t count) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  const auto* bytes = reinterpret_cast<const unsigned char*>(pixels);
  for (std::size_t i = 0; i < count * 4; ++i) {
    h ^= bytes[i];
    h *= 0x100000001b3ULL;
  }
  return h;
}

// ---------------------------------------------------------------------------------------

namespace detail {
namespace {

// Every frame the loop presents: its hash printed or kept, and the last one's pixels.
void FrameDrawn() {
  auto& j = J();
  const bool keep = j.mode == Mode::kReplay && (j.options.keep_hashes || j.options.keep_last_frame);
  // Counted before any early return, so the printed numbers stay true to the frames presented even
  // when one cannot be read. Start sets it to 0, which makes the first frame 1.
  ++j.frame;
  // Reading pixels back is slow, so the frame is rendered and read here only when someone wants
  // its hash or pixels.
  if (!j.print_hashes && !keep) return;
  // The frame's draws are recorded, not yet rendered: render them to read the pixels.
  core::detail::FlushFrame();
  SDL_Renderer* r = Renderer();
  int w = 0, h = 0;
  if (!r || SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) return;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
  if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) return;
  const std::uint64_t hash = HashPixels(pixels.data(), pixels.size());
  if (j.print_hashes) {
    std::printf("frame %llu %016llx\n", static_cast<unsigned long long>(j.frame),
                static_cast<unsigned long long>(hash));
    std::fflush(stdout);
  }
  if (j.mode == Mode::kReplay) {
    if (j.options.keep_hashes) j.hashes.push_back(hash);
    if (j.options.keep_last_frame) {
      // The move empties `pixels`, so the hash has to be taken before it.
      j.last_frame = std::move(pixels);
      j.last_width = w;
      j.last_height = h;
    }
  }
}

// Appends the record of one event, handled at `t`, to `s`.
void AppendEvent(std::string* s, const SDL_Event& e, long long t) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      AppendRecord(s, "m", {t, e.motion.x, e.motion.y});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // A left press at 30,40 handled at time 1200 becomes "b 1200 1 1 30 40": time, button,
      // pressed, x, y.
      AppendRecord(s, "b",
                   {t, e.button.button, e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y});
      break;
    case SDL_MOUSEWHEEL:
      AppendRecord(s, "w", {t, e.wheel.x, e.wheel.y, e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED});
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      AppendRecord(
          s, "k",
          {t, e.type == SDL_KEYDOWN, e.key.keysym.scancode, e.key.keysym.sym, e.key.repeat != 0});
      break;
    case SDL_TEXTINPUT: {
      static const char kHex[] = "0123456789abcdef";
      // Empty text gets no record at all, since Parse refuses a "t" line without hex digits.
      if (!e.text.text[0]) return;
      AppendRecord(s, "t", {t}, false);
      *s += ' ';
      // The casts to unsigned char matter: where char is signed, a byte such as 0xc3 would be
      // negative and its shift would give an index outside kHex.
      for (const char* c = e.text.text; *c; ++c) {
        *s += kHex[static_cast<unsigned char>(*c) >> 4];
        *s += kHex[static_cast<unsigned char>(*c) & 15];
      }
      *s += '\n';
      break;
    }
    case SDL_WINDOWEVENT:
      AppendRecord(s, "v", {t, e.window.event, e.window.data1, e.window.data2});
      break;
    case SDL_QUIT:
      AppendRecord(s, "q", {t});
      break;
    // Other event types leave no record, though the recorder still passes them on to the program.
    default:
      break;
  }
}

// Recording: the live source passed through, and everything that passes written.
class Recorder final : public core::detail::Source {
 public:
  core::detail::Source* live = nullptr;

  std::uint64_t Now() override { return live->Now(); }

  void Opened(int width, int height) override {
    live->Opened(width, height);
    Write("window " + std::to_string(width) + " " + std::to_string(height) + "\n");
  }

  std::uint64_t Start() override {
    J().frame = 0;
    const std::uint64_t now = live->Start();
    Write("start " + std::to_string(now) + "\n");
    // The state of the start is on disk before the first iteration runs.
    std::fflush(J().out);
    return now;
  }

  std::optional<std::uint64_t> Next(const Handler& handle) override {
    auto& j = J();
    // Each event is stamped and added to `line` before the program handles it, so its time is the
    // one at which handling began.
    const std::optional<std::uint64_t> now = live->Next([&](const SDL_Event& e) {
      AppendEvent(&j.line, e, static_cast<long long>(live->Now()));
      handle(e);
    });
    // Written after the events, the order in which Parse assigns them. When the live source has
    // ended there is no time and no "i" line.
    if (now) j.line += "i " + std::to_string(*now) + "\n";
    Write(j.line);
    j.line.clear();
    // Flushed every iteration: a crash keeps everything up to the last one.
    std::fflush(j.out);
    return now;
  }

  void Drawn() override {
    live->Drawn();
    FrameDrawn();
  }

  void Wait(bool presented) override { live->Wait(presented); }
};

// Replaying: the journal is the only input and the only clock; the live source is left
// alone but for the window's close button, which still ends the replay.
class Replayer final : public core::detail::Source {
 public:
  core::detail::Source* live = nullptr;

  // Before Start there is no recorded time yet, so the live clock answers; afterwards time moves
  // only as Next sets it.
  std::uint64_t Now() override { return J().started ? J().now : live->Now(); }

  void Opened(int, int) override {}

  std::uint64_t Start() override {
    auto& j = J();
    j.frame = 0;
    j.next = 0;
    j.started = true;
    j.now = j.journal.start;
    j.real_start_us = SteadyMicros();
    return j.now;
  }

  std::optional<std::uint64_t> Next(const Handler& handle) override {
    SDL_Event e;
    // Real input is drained and dropped, so it cannot mix with the recorded events.
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) handle(e);
    auto& j = J();
    if (j.next >= j.journal.iterations.size()) return std::nullopt;
    const Iteration& it = j.journal.iterations[j.next++];
    if (!j.options.headless) {
      // In a window the replay keeps the recorded pace.
      std::int64_t due =
          j.real_start_us + static_cast<std::int64_t>(it.time - j.journal.start) * 1000;
      std::int64_t now = SteadyMicros();
      // The due time counts from the start of the replay, in microseconds: with a start at 500, an
      // iteration at 516 is due 16000 after it. Delays therefore do not add up, and a late replay
      // catches up by not sleeping.
      if (due > now) std::this_thread::sleep_for(std::chrono::microseconds(due - now));
    }
    for (const Event& ev : it.events) {
      // The clock is set to each event's own time before it is handled, so code that asks for the
      // time meanwhile gets the recorded answer.
      j.now = ev.time;
      handle(ToSdl(ev));
    }
    j.now = it.time;
    return j.now;
  }

  void Drawn() override { FrameDrawn(); }

  // Nothing to wait for: Next already keeps the pace in a window, and a headless replay runs as
  // fast as it can.
  void Wait(bool) override {}
};

}  // namespace

// The wrappers are static and keep a pointer to `live`, so `live` must outlast their use, and a
// later call points the same wrapper to a new source. With no mode set, the live source is
// returned unwrapped.
core::detail::Source& Wrap(core::detail::Source& live) {
  static Recorder recorder;
  static Replayer replayer;
  switch (J().mode) {
    case Mode::kRecord:
      recorder.live = &live;
      return recorder;
    case Mode::kReplay:
      replayer.live = &live;
      return replayer;
    case Mode::kOff:
      break;
  }
  return live;
}

}  // namespace detail
}  // namespace core::journal
