// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For tests: every text a game hands the engine's Text_Draw, in UTF-8, while recording.
// Start and stop on the game's thread (GameSession::InGame), after the engine is loaded.
#include <set>
#include <string>

#include "common/cp1251.h"
#include "zetra/zetra.h"

namespace zetra::testing {

inline std::set<std::string>& RecordedTexts() {
  static std::set<std::string> texts;
  return texts;
}

namespace detail {
inline Text_Draw_fn engineDraw = nullptr;
inline void RecordDraw(ZE_Font* font, float x, float y, const char* text, float scale,
                       std::int32_t step, std::int32_t alpha, std::uint32_t colour) {
  RecordedTexts().insert(common::Cp1251ToUtf8(text));
  engineDraw(font, x, y, text, scale, step, alpha, colour);
}
}  // namespace detail

// Forgets what was recorded and records from now on.
inline void StartRecordingTexts() {
  RecordedTexts().clear();
  if (Text_Draw != detail::RecordDraw) detail::engineDraw = Text_Draw;
  Text_Draw = detail::RecordDraw;
}

inline void StopRecordingTexts() {
  if (Text_Draw == detail::RecordDraw) Text_Draw = detail::engineDraw;
}

}  // namespace zetra::testing
