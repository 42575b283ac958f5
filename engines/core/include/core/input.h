#pragma once
// Input state kept from the events the core sees (pushed events included, which SDL's
// own state functions miss), and per-consumer edges.
//
// Held state (button down, key down, mouse position) is global. Edges (pressed,
// released, clicked, double-clicked, wheel, moved, keys pressed/released, text typed)
// are collected for every consumer separately: each consumer, e.g. the update timer of
// one engine layer, calls InputTick() at the start of its tick and then sees exactly the
// edges that arrived since its previous tick. Two consumers ticking at different rates
// each see every edge once.
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_scancode.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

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

// ---------------------------------------------------------------------------------------
// Consumers

using ConsumerId = int;  // 0 = none
ConsumerId CreateInputConsumer();
void DestroyInputConsumer(ConsumerId id);
// The edges collected since the consumer's previous InputTick become its current edges.
void InputTick(ConsumerId id);
// Forgets the current edges (a layer whose game clears input state after each tick).
void ClearInputEdges(ConsumerId id);
// Current edges of the consumer; all empty for an unknown id.
const InputEdges& Edges(ConsumerId id);

// ---------------------------------------------------------------------------------------
// Held state

float MouseX();  // window (logical) pixels
float MouseY();
bool MouseHeld(MouseButton b);
bool KeyHeld(SDL_Scancode s);
bool KeyHeldVk(int vk);
bool KeyHeldScan(int pc_scan);
SDL_Scancode LastKeyDown();  // most recent key to go down (repeats included), ever
SDL_Scancode LastKeyUp();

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
