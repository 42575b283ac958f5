// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/input.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <map>

#include "common/cp1251.h"
#include "core/app.h"
#include "core/keys.h"
#include "state.h"

namespace core {
namespace {

using detail::S;

// Turns SDL events into queued input for several independent consumers, beside one shared live
// state of pointer, buttons, keys and captured text. HandleInputEvent updates the live state first
// and then queues a copy of the event for each registered consumer. InputTick makes a consumer's
// pending events current and sums them up as edges, which Events and Edges return until its next
// tick. Consumers thus tick at their own pace without taking events from each other. Registrations
// live in S().process and queues in S().run, so ResetInput empties the queues but keeps the
// consumers.
void Queue(InputEvent event) {
  auto& queues = S().run.input.queues;
  for (ConsumerId id : S().process.consumers) {
    // Makes the queue when it is missing, so a consumer registered before a reset gets a new one
    // with the next event.
    auto& c = queues[id];
    // Only the last position of a run of moves matters, and a consumer that ticks
    // seldom must not pile up every move in between.
    if (event.type == InputEventType::kMouseMove && !c.pending.empty() &&
        c.pending.back().type == InputEventType::kMouseMove)
      c.pending.back() = event;
    else
      c.pending.push_back(event);
  }
}

InputEvent Event(InputEventType type) {
  InputEvent e;
  e.type = type;
  // The time of handling on the core clock, not SDL's own timestamp.
  e.time_ms = NowMs();
  return e;
}

// An event at the pointer's position (after the event moved it).
InputEvent PointerEvent(InputEventType type) {
  InputEvent e = Event(type);
  e.x = S().run.input.mouse_x;
  e.y = S().run.input.mouse_y;
  return e;
}

// Notes a press of button `b` at `time_ms`; true when it makes a double click. The core
// clock decides, not SDL's click count: pushed events carry none, and the manual clock
// of a test must decide what is double.
bool PressIsDouble(int b, std::uint64_t time_ms) {
  auto& in = S().run.input;
  const std::int64_t now = static_cast<std::int64_t>(time_ms);
  // A press that completed a double click cannot begin another. With a limit of 500 ms, presses at
  // 1000, 1300, 1500 and 1700 in one spot give single, double, single, double. The distance is
  // tested per axis, 4 included, and a negative time means no press yet.
  bool dbl = in.last_press_ms[b] >= 0 && !in.last_press_double[b] &&
             now - in.last_press_ms[b] <= S().process.double_click_ms &&
             std::fabs(in.mouse_x - in.last_press_x[b]) <= 4 &&
             std::fabs(in.mouse_y - in.last_press_y[b]) <= 4;
  in.last_press_ms[b] = now;
  in.last_press_x[b] = in.mouse_x;
  in.last_press_y[b] = in.mouse_y;
  in.last_press_double[b] = dbl;
  return dbl;
}

// The result serves both as a MouseButton value and as an index into the per-button arrays, so -1
// must be filtered out before use.
int ButtonIndex(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_MIDDLE:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    case SDL_BUTTON_X2:
      return 4;
    default:
      return -1;
  }
}

// Leaves out 0, SDL's unknown key, and keeps indexes inside the key bitsets.
bool ValidScancode(SDL_Scancode s) {
  return s > 0 && s < SDL_NUM_SCANCODES;
}

// Appends typed text to the capture one character at a time, up to the limit.
void CaptureText(std::string_view utf8) {
  auto& in = S().run.input;
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t len = 1;
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells the length of a UTF-8 character: 0xC3 starts one of two bytes, 0xE2 one
    // of three.
    if (c >= 0xF0)
      len = 4;
    else if (c >= 0xE0)
      len = 3;
    else if (c >= 0xC0)
      len = 2;
    // A character cut off by the end of the text is dropped, so the capture does not end in half
    // of one.
    if (i + len > utf8.size()) break;
    // The limit counts characters, not bytes, and a negative one means no limit.
    if (in.capture_limit >= 0 &&
        common::Utf8Length(in.captured) >= static_cast<std::size_t>(in.capture_limit))
      break;
    in.captured.append(utf8.substr(i, len));
    i += len;
  }
}

void Backspace() {
  auto& s = S().run.input.captured;
  if (s.empty()) return;
  std::size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  // Erases a whole character: in "aж", bytes 61 D0 B6, the walk steps back from B6 to D0 and "a"
  // remains.
  s.erase(i);
}

// Several scancodes may map to one code, so each key in the set is tried until one matches. Codes
// of 0 or less match nothing.
template <typename Map>
bool AnyMapped(const std::bitset<SDL_NUM_SCANCODES>& keys, int code, Map map) {
  if (code <= 0) return false;
  for (int s = 1; s < SDL_NUM_SCANCODES; ++s)
    if (keys[s] && map(static_cast<SDL_Scancode>(s)) == code) return true;
  return false;
}

// These outlive any call, so Edges and Events can return a reference even for a consumer without a
// queue.
const InputEdges kNoEdges{};
const std::vector<InputEvent> kNoEvents{};

// The queue of a consumer that has seen events since the run began.
detail::ConsumerQueue* QueueOf(ConsumerId id) {
  auto& queues = S().run.input.queues;
  // A plain lookup, so that asking about an unknown consumer does not create a queue.
  auto it = queues.find(id);
  return it == queues.end() ? nullptr : &it->second;
}

}  // namespace

// Edges hold SDL scancodes alone; virtual key and PC scan codes are translated when asked for.
bool InputEdges::KeyPressedVk(int vk) const {
  return AnyMapped(keys_pressed, vk, VirtualKeyFromScancode);
}
bool InputEdges::KeyReleasedVk(int vk) const {
  return AnyMapped(keys_released, vk, VirtualKeyFromScancode);
}
bool InputEdges::KeyPressedScan(int pc) const {
  return AnyMapped(keys_pressed, pc, PcScanFromScancode);
}
bool InputEdges::KeyReleasedScan(int pc) const {
  return AnyMapped(keys_released, pc, PcScanFromScancode);
}

// Folds a tick's events into one summary. Buttons are counted, so two quick clicks within a tick
// both show, while keys are bits: a key pressed twice in a tick shows once. A press and its
// release in the same tick are both kept.
InputEdges EdgesOf(const std::vector<InputEvent>& events) {
  InputEdges p;
  for (const InputEvent& e : events) {
    const int b = static_cast<int>(e.button);
    switch (e.type) {
      case InputEventType::kMouseMove:
        p.mouse_moved = true;
        break;
      case InputEventType::kButtonDown:
        p.buttons[b].pressed++;
        // A double click is counted beside the ordinary press, not instead of it.
        if (e.double_click) p.buttons[b].double_clicked++;
        break;
      case InputEventType::kButtonUp:
        p.buttons[b].released++;
        if (e.completes_click) p.buttons[b].clicked++;
        break;
      case InputEventType::kWheel:
        // The directions are summed apart: steps of +2 and -1 give 2 up and 1 down, not a net 1.
        if (e.wheel > 0) p.wheel_up += e.wheel;
        if (e.wheel < 0) p.wheel_down += -e.wheel;
        break;
      case InputEventType::kKeyDown:
        // Auto-repeat stays out of keys_pressed and last_pressed, so holding a key reads as one
        // press.
        if (e.repeat) {
          p.keys_repeated.set(e.scancode);
        } else {
          p.keys_pressed.set(e.scancode);
          p.last_pressed = e.scancode;
        }
        break;
      case InputEventType::kKeyUp:
        p.keys_released.set(e.scancode);
        p.last_released = e.scancode;
        break;
      case InputEventType::kText:
        p.text.append(e.text);
        break;
      case InputEventType::kWindow:
        break;
    }
  }
  return p;
}

// Events that came before registration are not delivered.
ConsumerId CreateInputConsumer() {
  auto& p = S().process;
  ConsumerId id = p.next_consumer++;
  p.consumers.insert(id);
  return id;
}

void DestroyInputConsumer(ConsumerId id) {
  S().process.consumers.erase(id);
  S().run.input.queues.erase(id);
}

void InputTick(ConsumerId id) {
  // Checked before the lookup below, which would otherwise make a queue again for a destroyed
  // consumer.
  if (!S().process.consumers.count(id)) return;
  auto& c = S().run.input.queues[id];
  // The swap lets both vectors keep their storage. Events not read since the last tick are dropped
  // by the clear that follows.
  c.current.swap(c.pending);
  c.pending.clear();
  c.edges = EdgesOf(c.current);
}

// Pending events stay and appear at the next tick; held keys and buttons are not touched.
void ClearInputEdges(ConsumerId id) {
  if (auto* c = QueueOf(id)) {
    c->current.clear();
    c->edges = InputEdges{};
  }
}

// The reference follows the queue: InputTick replaces its contents, and DestroyInputConsumer or
// ResetInput ends its life.
const std::vector<InputEvent>& Events(ConsumerId id) {
  auto* c = QueueOf(id);
  return c ? c->current : kNoEvents;
}

const InputEdges& Edges(ConsumerId id) {
  auto* c = QueueOf(id);
  return c ? c->edges : kNoEdges;
}

float MouseX() {
  return S().run.input.mouse_x;
}
float MouseY() {
  return S().run.input.mouse_y;
}

bool MouseHeld(MouseButton b) {
  int i = static_cast<int>(b);
  return i >= 0 && i < kMouseButtonCount && S().run.input.held[i];
}

bool KeyHeld(SDL_Scancode s) {
  return ValidScancode(s) && S().run.input.keys[s];
}
bool KeyHeldVk(int vk) {
  return AnyMapped(S().run.input.keys, vk, VirtualKeyFromScancode);
}
// Stays set after the key is released, and auto-repeat updates it too.
SDL_Scancode LastKeyDown() {
  return S().run.input.last_down;
}
void SetDoubleClickTime(int ms) {
  S().process.double_click_ms = ms;
}

// Replaces any earlier capture. The starting text is cut to the limit as well; a negative
// max_chars leaves it whole.
void BeginTextCapture(std::string_view start_utf8, int max_chars) {
  auto& in = S().run.input;
  in.capturing = true;
  in.capture_limit = max_chars;
  in.captured =
      max_chars >= 0 ? common::Utf8Prefix(start_utf8, max_chars) : std::string(start_utf8);
}

void SetTextCaptureLimit(int max_chars) {
  auto& in = S().run.input;
  in.capture_limit = max_chars;
  // A lower limit shortens the text already captured at once.
  if (max_chars >= 0) in.captured = common::Utf8Prefix(in.captured, max_chars);
}

void EndTextCapture() {
  // The captured text stays readable until the next capture begins or the input is reset.
  S().run.input.capturing = false;
}
bool TextCaptureActive() {
  return S().run.input.capturing;
}
const std::string& CapturedText() {
  return S().run.input.captured;
}

// Returns true for mouse, key and text events, even those dropped for an unknown button or
// scancode. Window events are queued yet return false.
bool HandleInputEvent(const SDL_Event& e) {
  auto& in = S().run.input;
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      // The position is stored first because PointerEvent reads it back.
      in.mouse_x = static_cast<float>(e.motion.x);
      in.mouse_y = static_cast<float>(e.motion.y);
      Queue(PointerEvent(InputEventType::kMouseMove));
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      in.mouse_x = static_cast<float>(e.button.x);
      in.mouse_y = static_cast<float>(e.button.y);
      int b = ButtonIndex(e.button.button);
      if (b < 0) return true;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      InputEvent q = PointerEvent(down ? InputEventType::kButtonDown : InputEventType::kButtonUp);
      q.button = static_cast<MouseButton>(b);
      if (down)
        q.double_click = PressIsDouble(b, q.time_ms);
      else
        q.completes_click = in.held[b];
      in.held[b] = down;
      Queue(std::move(q));
      return true;
    }
    case SDL_MOUSEWHEEL: {
      InputEvent q = PointerEvent(InputEventType::kWheel);
      // With flipped scrolling SDL reports the opposite sign, so a y of -1 becomes +1.
      q.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      Queue(std::move(q));
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      SDL_Scancode s = e.key.keysym.scancode;
      if (!ValidScancode(s)) return true;
      const bool down = e.type == SDL_KEYDOWN;
      if (down) {
        // Repeats count here and for Backspace, so holding the key goes on deleting. They do not
        // set `keys`: after a loss of focus a key needs a new press to read as held.
        in.last_down = s;
        if (in.capturing && s == SDL_SCANCODE_BACKSPACE) Backspace();
        if (!e.key.repeat) in.keys.set(s);
      } else {
        in.keys.reset(s);
      }
      InputEvent q = Event(down ? InputEventType::kKeyDown : InputEventType::kKeyUp);
      q.scancode = s;
      q.keycode = e.key.keysym.sym;
      q.repeat = down && e.key.repeat != 0;
      Queue(std::move(q));
      return true;
    }
    case SDL_TEXTINPUT: {
      std::string_view text(e.text.text);
      // Captured text is still queued, so consumers receive it too.
      if (in.capturing) CaptureText(text);
      InputEvent q = Event(InputEventType::kText);
      q.text = std::string(text);
      Queue(std::move(q));
      return true;
    }
    case SDL_WINDOWEVENT: {
      // Keys and buttons let go in another window never report their release here.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // No release events are queued for these, so a consumer that pairs presses with releases
        // must also watch the window event below.
        in.keys.reset();
        in.held.fill(false);
      }
      InputEvent q = Event(InputEventType::kWindow);
      q.window_event = e.window.event;
      Queue(std::move(q));
      return false;
    }
    default:
      return false;
  }
}

void ResetInput() {
  // Clears the double click history and any text capture along with the queues.
  S().run.input = {};
}

}  // namespace core
