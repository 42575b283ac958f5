// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Input state kept from the events the core sees (pushed events included, which SDL's
// own state functions miss), as one ordered stream of time-stamped events.
//
// Held state (button down, key down, mouse position) is global. Every consumer, e.g.
// the update timer of one engine layer, has its own queue of the events that arrived
// since its previous tick: it calls InputTick() at the start of its tick and then reads
// either the events themselves, in order (Events), or the edges derived from them
// (pressed, released, clicked, double-clicked, wheel, moved, keys pressed/released,
// text typed; Edges). Two consumers ticking at different rates each see every event once.
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_scancode.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

enum class MouseButton : int { kLeft = 0, kMiddle = 1, kRight = 2, kX1 = 3, kX2 = 4 };
inline constexpr int kMouseButtonCount = 5;

struct ButtonEdges {
  int pressed = 0;         // went down
  int released = 0;        // went up
  int clicked = 0;         // went up after going down (a complete click)
  int double_clicked = 0;  // went down a second time within the double-click time
};

struct InputEdges {
  std::array<ButtonEdges, kMouseButtonCount> buttons{};
  int wheel_up = 0;
  int wheel_down = 0;
  bool mouse_moved = false;
  std::bitset<SDL_NUM_SCANCODES> keys_pressed;       // key went down (auto-repeat excluded)
  std::bitset<SDL_NUM_SCANCODES> keys_released;      // key went up
  std::bitset<SDL_NUM_SCANCODES> keys_repeated;      // auto-repeat while held
  SDL_Scancode last_pressed = SDL_SCANCODE_UNKNOWN;  // in this tick, or UNKNOWN
  SDL_Scancode last_released = SDL_SCANCODE_UNKNOWN;
  std::string text;  // UTF-8 typed in this tick

  const ButtonEdges& Button(MouseButton b) const { return buttons[static_cast<int>(b)]; }
  bool Pressed(MouseButton b) const { return Button(b).pressed > 0; }
  bool Released(MouseButton b) const { return Button(b).released > 0; }
  bool Clicked(MouseButton b) const { return Button(b).clicked > 0; }
  bool DoubleClicked(MouseButton b) const { return Button(b).double_clicked > 0; }
  bool KeyPressed(SDL_Scancode s) const { return Valid(s) && keys_pressed[s]; }
  bool KeyReleased(SDL_Scancode s) const { return Valid(s) && keys_released[s]; }
  // The same by Windows virtual-key code / PC scan code (see keys.h); any key that maps
  // to the code counts (VK 13 is both Enter keys).
  bool KeyPressedVk(int vk) const;
  bool KeyReleasedVk(int vk) const;
  bool KeyPressedScan(int pc_scan) const;
  bool KeyReleasedScan(int pc_scan) const;

 private:
  static bool Valid(SDL_Scancode s) { return s > 0 && s < SDL_NUM_SCANCODES; }
};

// One input event as the core handled it.
enum class InputEventType : std::uint8_t {
  kKeyDown,
  kKeyUp,
  kText,
  kMouseMove,
  kButtonDown,
  kButtonUp,
  kWheel,
  kWindow,
};

struct InputEvent {
  InputEventType type = InputEventType::kMouseMove;
  std::uint64_t time_ms = 0;  // the core clock when the event was handled
  // Keys
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  std::int32_t keycode = 0;  // SDL_Keycode
  bool repeat = false;       // auto-repeat of a held key
  // Mouse: the position after the event (motion, buttons); button events only:
  MouseButton button = MouseButton::kLeft;
  float x = 0, y = 0;
  bool completes_click = false;   // button up while it was held
  bool double_click = false;      // button down within the double-click time of the last
  int wheel = 0;                  // steps, positive away from the user
  std::uint8_t window_event = 0;  // SDL_WindowEventID
  std::string text;               // UTF-8 of a text event
};

// The edges of a run of events (what Edges() reports for a consumer's tick).
InputEdges EdgesOf(const std::vector<InputEvent>& events);

// ---------------------------------------------------------------------------------------
// Consumers

using ConsumerId = int;  // 0 = none
ConsumerId CreateInputConsumer();
void DestroyInputConsumer(ConsumerId id);
// The events queued since the consumer's previous InputTick become its current events.
void InputTick(ConsumerId id);
// Forgets the current events (a layer whose game clears input state after each tick).
void ClearInputEdges(ConsumerId id);
// Current events of the consumer in the order they arrived (consecutive mouse moves
// merged into the last), and the edges derived from them; empty for an unknown id.
const std::vector<InputEvent>& Events(ConsumerId id);
const InputEdges& Edges(ConsumerId id);

// ---------------------------------------------------------------------------------------
// Held state

float MouseX();  // window (logical) pixels
float MouseY();
bool MouseHeld(MouseButton b);
bool KeyHeld(SDL_Scancode s);
bool KeyHeldVk(int vk);
SDL_Scancode LastKeyDown();  // most recent key to go down (repeats included), ever

// Double-click time in milliseconds of the core clock (default 500).
void SetDoubleClickTime(int ms);

// ---------------------------------------------------------------------------------------
// Text capture: one text at a time. Typed characters (UTF-8 text events) are appended
// while the text holds fewer than `max_chars` characters (-1: no limit); Backspace
// removes the last character. A longer start text is cut to `max_chars`.

void BeginTextCapture(std::string_view start_utf8, int max_chars = -1);
void SetTextCaptureLimit(int max_chars);
void EndTextCapture();  // stops capturing; the text stays readable
bool TextCaptureActive();
const std::string& CapturedText();  // UTF-8

// ---------------------------------------------------------------------------------------

// Feeds one event into the input state (the loop calls it for every polled event;
// tests may call it directly). Returns true when the event was an input event.
bool HandleInputEvent(const SDL_Event& event);
// Forgets held state, edges of all consumers and the text capture.
void ResetInput();

}  // namespace core
