// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// State of the one core instance, shared by its translation units: one struct whose
// groups follow their lifetimes. A group is reset by replacing it whole.
#include <SDL2/SDL.h>

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/app.h"
#include "core/audio.h"
#include "core/draw.h"
#include "core/font.h"
#include "core/input.h"
#include "core/journal.h"
#include "core/message.h"
#include "frame_record.h"
#include "still.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace core::detail {

// The files a texture was loaded from, as read, so that its pixels can go while nothing
// draws from them and come back the same when something does, whether or not the files
// are still there. A type is the file name's ending: how a picture whose contents do not
// name their format (TGA) is decoded.
struct TextureSource {
  std::string picture, picture_type;
  std::string mask, mask_type;  // no mask: empty
  std::optional<std::uint32_t> colour_key;
};

struct TextureEntry {
  SDL_Texture* texture = nullptr;  // null while its pixels are away (see source)
  int width = 0;
  int height = 0;
  int columns = 1;
  int rows = 1;
  std::uint64_t version = 0;  // bumped when the pixels change
  bool opaque = false;        // every pixel's alpha is 255
  // Kept for a picture large enough to be worth decoding again; null: the pixels stay.
  std::unique_ptr<const TextureSource> source;
  std::uint64_t drawn = 0;  // the scaled copies' frame count when last drawn from
  // Not drawn from for this many frames, the pixels go; doubled each time they come back.
  std::uint64_t idle_frames = 0;
  SDL_ScaleMode scale_mode = SDL_ScaleModeLinear;  // for when the pixels come back
};

// A picture scaled once for a size it is drawn at again and again, so that drawing it
// there is a plain copy. Keyed by what the scaled pixels depend on.
struct ScaledKey {
  TextureId texture = 0;
  std::uint64_t version = 0;
  int src[4] = {};
  int width = 0, height = 0;
  // What is kept, from the drawn rectangle's corner: all of it, or of a picture larger
  // than the window the part inside.
  int visible[4] = {};
  auto operator<=>(const ScaledKey&) const = default;
};

struct ScaledCopy {
  SDL_Texture* texture = nullptr;  // none yet: seen once, made when seen again
  std::uint64_t used = 0;          // the cache's frame count when last drawn
  std::size_t bytes = 0;
};

struct ScaleCache {
  bool enabled = false;  // the software renderer, whose scaling the copies reproduce
  std::map<ScaledKey, ScaledCopy> copies;
  std::size_t bytes = 0;
  std::uint64_t frame = 0;
};

struct FontEntry {
  FontDescription description;
  TextureId page = 0;
  bool own_page = false;
};

struct TimerEntry {
  TimerId id = 0;
  std::function<void()> callback;
  int interval = 1;
  bool active = true;
  bool removed = false;
  std::uint64_t due = 0;  // in timer time
};

// 2-D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Affine operator*(const Affine& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  void Apply(float x, float y, float* ox, float* oy) const {
    *ox = a * x + c * y + tx;
    *oy = b * x + d * y + ty;
  }
  bool AxisAligned() const { return b == 0 && c == 0; }
};

// Input queued for one consumer.
struct ConsumerQueue {
  std::vector<InputEvent> pending;
  std::vector<InputEvent> current;
  InputEdges edges;  // of `current`
};

struct Sound {
  Mix_Chunk* chunk = nullptr;  // streamed: the silence that each play is decoded over
  int last_channel = -1;
  std::shared_ptr<const std::string> encoded;  // streamed: the file, decoded as it plays
};

// A recording or a replay, from its start to Stop().
struct JournalState {
  enum class Mode { kOff, kRecord, kReplay } mode = Mode::kOff;
  // Recording
  std::FILE* out = nullptr;
  std::string line;  // the iteration being written (a buffer kept for its capacity)
  // Replay
  journal::Journal journal;
  journal::ReplayOptions options;
  std::size_t next = 0;  // next iteration to replay
  bool started = false;  // the loop started: the clock is the journal's
  std::uint64_t now = 0;
  std::int64_t real_start_us = 0;
  std::vector<std::uint64_t> hashes;
  std::vector<std::uint32_t> last_frame;
  int last_width = 0, last_height = 0;
  std::string screenshot;  // MF_REPLAY_SCREENSHOT
  // Both
  bool print_hashes = false;
  std::uint64_t frame = 0;
};

// What lives as long as the process: settings, id counters (ids are never reused), the
// clock, the input consumers and whatever spans several windows.
struct Process {
  bool headless = false;
  bool sdl_video = false;  // SDL's video subsystem is up
  ScreenOptions screen;
  std::string caption = "";
  int pos_x = kCentered, pos_y = kCentered;
  bool cursor_visible = true;
  std::string_view icon;   // PNG bytes
  std::string desktop_id;  // the launcher's id, the window's class (SetDesktopId)

  struct Clock {
    bool manual = false;
    std::uint64_t manual_now = 0;
    std::uint64_t real_base = 0;
    bool real_base_set = false;
  } clock;

  TimerId next_timer = 1;
  int catch_up_cap = 250;
  int frame_cap = 60;
  bool auto_clear = true;
  std::function<void()> iteration_hook;

  TextureId next_texture = 1;
  FontId next_font = 1;
  SoundId next_sound = 1;

  std::set<ConsumerId> consumers;
  ConsumerId next_consumer = 1;
  int double_click_ms = 500;

  std::uint64_t presented = 0;         // frames presented
  std::uint64_t presented_partly = 0;  // of them, drawn and presented only where changed
  // Set from SDL's event watch, which runs on whichever thread queues the event.
  std::atomic<bool> frame_invalid{true};
  std::atomic<std::uint64_t> audible{0};  // counted on the audio thread

  std::mutex messages_mutex;
  std::vector<RecordedMessage> messages;

  JournalState journal;
};

// The audio device, from AudioInit() to AudioClose() (or, when it never opened, the
// settings for it).
struct Audio {
  bool ready = false;
  std::unordered_map<SoundId, Sound> sounds;
  Mix_Music* music = nullptr;
  // A looping piece whose length the decoder cannot tell is played once at a
  // time and started again by MusicTick: looped inside the mixer, a damaged piece that
  // ends as soon as it starts would be restarted without end on the audio thread.
  bool music_restarts = false;
  Uint32 music_started_ms = 0;
  // A MIDI piece, rendered by the core through the mixer's music hook (then `music` is
  // null).
  std::shared_ptr<void> midi;
  float music_volume = 1.0f;
  // What the device was opened with, to open it again the same after a rest.
  int rate = 0, out_channels = 0;
  Uint16 format = 0;
  // Closed after a while with nothing playing, so that its thread stops; the next play
  // opens it again. `lost`: that failed, and the game goes on silent.
  bool asleep = false;
  bool lost = false;
  std::uint64_t last_heard_ms = 0;  // core clock
  int channels = 16;
};

// One run of a window: what Close() ends.
struct WindowRun {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool quit = false;
  std::vector<std::function<void()>> captures;

  struct Timers {
    std::vector<TimerEntry> list;
    std::uint64_t time = 0;
    bool stepping = false;  // inside StepTimers: removed timers are erased afterwards
  } timers;

  // Open() starts these afresh too.
  struct Draw {
    Blend blend = Blend::kAlpha;
    Color color{};
    std::uint32_t clear_rgb = 0;
    std::vector<Affine> transforms{Affine{}};
    Camera camera;
  } draw;

  std::unordered_map<TextureId, TextureEntry> textures;
  std::unordered_map<FontId, FontEntry> fonts;
  ScaleCache scaled;
  std::size_t freed = 0;  // bytes of pictures freed since the heap last gave pages back

  // Held state and the consumers' queues (a consumer without one has seen nothing).
  struct Input {
    std::map<ConsumerId, ConsumerQueue> queues;
    float mouse_x = 0, mouse_y = 0;
    std::array<bool, kMouseButtonCount> held{};
    std::bitset<SDL_NUM_SCANCODES> keys;
    SDL_Scancode last_down = SDL_SCANCODE_UNKNOWN;
    // Last press per button, for double clicks.
    std::array<std::int64_t, kMouseButtonCount> last_press_ms{-1, -1, -1, -1, -1};
    std::array<float, kMouseButtonCount> last_press_x{}, last_press_y{};
    std::array<bool, kMouseButtonCount> last_press_double{};
    bool capturing = false;
    int capture_limit = -1;
    std::string captured;
  } input;

  // The last presented frame, for the next one to be compared with.
  FrameRecord last;
  bool last_valid = false;
  bool watching = false;  // the window's events are watched
};

// One Run() of the loop; what it counted stays readable after it.
struct Loop {
  bool running = false;
  std::uint64_t frames = 0;
  std::int64_t next_frame_us = 0;  // the pacing schedule
  Stillness stillness;              // how long the picture has stood still
};

// The frame being drawn: its record since the last present.
struct Frame {
  FrameRecord record;
  bool forced = false;  // part of this frame was rendered early: present it
};

struct State {
  Process process;
  Audio audio;
  WindowRun run;
  Loop loop;
  Frame frame;
};

State& S();

// Microseconds on a steady clock (real time even under the manual clock).
std::int64_t SteadyMicros();

// Current vertex map: camera (when enabled) after the transform stack top.
Affine CurrentMatrix();
// Destroys the SDL textures of the run (its reset then forgets them).
void DestroyTextures();
TextureEntry* FindTexture(TextureId id);
// The texture's own pixels, for a draw from them: decoded again if they went. Null for an
// unknown id.
SDL_Texture* DrawnPixels(TextureId id);
bool LinearlyScaled(const TextureEntry& t);  // else nearest
// The pixels of a texture kept with its files go when nothing has drawn from them for long.
void DropIdlePixels();
// Pictures' memory was freed (counted); after a frame, once it adds up, the heap's free
// pages go back to the system.
void NoteFreed(std::size_t bytes);
void ReturnFreedMemory();
SDL_Surface* LoadSurface(std::string_view path);  // resolved path; null with a message

}  // namespace core::detail
