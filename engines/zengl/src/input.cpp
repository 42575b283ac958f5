// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse, keys and typed text. One core input consumer serves the game; its edges are
// gathered into held flags that stay set until the game clears them, so an update that
// runs twice in a frame sees a click once and a frame without an update loses none.
#include <cmath>

#include "common/cp1251.h"
#include "state.h"
#include "zengl/zengl_exports.h"

namespace zengl {

void CollectInput() {
  auto& s = S();
  if (!s.consumer) s.consumer = core::CreateInputConsumer();
  core::InputTick(s.consumer);
  const core::InputEdges& e = core::Edges(s.consumer);
  for (int b = 0; b < 3; ++b) {
    const core::ButtonEdges& be = e.buttons[static_cast<std::size_t>(b)];
    s.edges.up[b] = s.edges.up[b] || be.released > 0;
    s.edges.click[b] = s.edges.click[b] || be.clicked > 0;
    s.edges.dbl[b] = s.edges.dbl[b] || be.double_clicked > 0;
  }
  auto take = [](const auto& scancodes, std::bitset<256>& by_code) {
    if (scancodes.none()) return;
    for (std::size_t i = 0; i < scancodes.size(); ++i) {
      if (!scancodes[i]) continue;
      int code = core::PcScanFromScancode(static_cast<SDL_Scancode>(i));
      if (code > 0 && code < 256) by_code.set(static_cast<std::size_t>(code));
    }
  };
  take(e.keys_pressed, s.edges.pressed);
  take(e.keys_released, s.edges.released);
}

namespace {

bool ButtonEdge(std::uint8_t button, const std::array<bool, 3> HeldEdges::*which) {
  if (button > 2) return false;
  CollectInput();
  return (S().edges.*which)[button];
}

}  // namespace
}  // namespace zengl

using zengl::S;

std::int32_t mouse_X() {
  return static_cast<std::int32_t>(std::floor(core::MouseX()));
}

std::int32_t mouse_Y() {
  return static_cast<std::int32_t>(std::floor(core::MouseY()));
}

bool mouse_Down(std::uint8_t button) {
  return button <= 2 && core::MouseHeld(static_cast<core::MouseButton>(button));
}

bool mouse_Up(std::uint8_t button) {
  return zengl::ButtonEdge(button, &zengl::HeldEdges::up);
}

bool mouse_Click(std::uint8_t button) {
  return zengl::ButtonEdge(button, &zengl::HeldEdges::click);
}

bool mouse_DblClick(std::uint8_t button) {
  return zengl::ButtonEdge(button, &zengl::HeldEdges::dbl);
}

void mouse_ClearState() {
  zengl::CollectInput();
  auto& e = S().edges;
  e.up = e.click = e.dbl = {};
}

bool key_Press(std::uint8_t key) {
  zengl::CollectInput();
  return S().edges.pressed[key];
}

bool key_Up(std::uint8_t key) {
  zengl::CollectInput();
  return S().edges.released[key];
}

void key_ClearState() {
  zengl::CollectInput();
  auto& e = S().edges;
  e.pressed.reset();
  e.released.reset();
}

void key_BeginReadText(const char* text, std::int32_t maxSymbols) {
  core::BeginTextCapture(common::Cp1251ToUtf8(text ? text : ""), maxSymbols < 0 ? -1 : maxSymbols);
}

// The text typed so far. Typing goes on into it: the game reads it every update while a
// name is being entered, until the next key_BeginReadText starts another.
const char* key_EndReadText() {
  auto& s = S();
  s.read_text = common::Utf8ToCp1251(core::CapturedText());
  return s.read_text.c_str();
}
