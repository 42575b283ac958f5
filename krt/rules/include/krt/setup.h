// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Setup.ini": the screen and sound settings of the game. Eighteen lines in code page
// 1251 with CR LF ends: a marker line, then a label line before every value. Only the
// marker is compared on reading; values come from fixed line numbers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace krt {

inline constexpr std::string_view kSetupPath = "Setup.ini";
inline constexpr std::string_view kSetupMarker = "_qorvin game_";
inline constexpr int kSetupLines = 18;
// The lowest screen height whose cells (a tenth of the height) are at least a pixel.
inline constexpr int kMinScreenH = 10;

struct TSettings {
  std::int32_t ScreenW = 800;
  std::int32_t ScreenH = 600;
  std::uint8_t ColorDepth = 32;
  bool Fullscreen = false;
  bool VSync = false;
  std::uint8_t MusicVolume = 10;  // kept and written back; nothing plays by it
  std::uint8_t SoundVolume = 10;  // 0 silences sound and music
  bool DevMode = false;           // kept and written back
  friend bool operator==(const TSettings&, const TSettings&) = default;
};

// The file's bytes for `settings`.
std::string SettingsText(const TSettings& settings);

// The settings in a file's bytes, or nullopt when the file is not ours: another first
// line, fewer than 18 lines, a number line that is not a decimal integer, or a screen
// width below 1 or height below kMinScreenH. Booleans
// are true only when their line is exactly "TRUE"; numbers go into the byte settings
// modulo 256.
std::optional<TSettings> ParseSettings(std::string_view bytes);

}  // namespace krt
