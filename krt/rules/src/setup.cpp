// SPDX-License-Identifier: GPL-3.0-or-later
#include "krt/setup.h"

#include <charconv>
#include <utility>
#include <vector>

#include "common/cp1251.h"

namespace krt {
namespace {

// Text lines of a file: LF or CR LF ends; a last line without an end still counts.
std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

std::optional<std::int32_t> Integer(std::string_view text) {
  // Blanks around the number are what a line reader skips; anything else is not a number.
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

const char* Bool(bool b) {
  return b ? "TRUE" : "FALSE";
}

}  // namespace

std::string SettingsText(const TSettings& s) {
  // After the marker and the heading, every value follows its label line.
  const std::pair<const char*, std::string> values[] = {
      {"Ширина:", std::to_string(s.ScreenW)},
      {"Высота:", std::to_string(s.ScreenH)},
      {"Цвета:", std::to_string(s.ColorDepth)},
      {"Полноэкранный режим:", Bool(s.Fullscreen)},
      {"Вертикальная синхронизация:", Bool(s.VSync)},
      {"Громкость музыки:", std::to_string(s.MusicVolume)},
      {"Громкость звуков:", std::to_string(s.SoundVolume)},
      {"Режим разработчика:", Bool(s.DevMode)},
  };
  std::string text = std::string(kSetupMarker) + "\r\n-Опции-\r\n";
  for (const auto& [label, value] : values) text += label + std::string("\r\n") + value + "\r\n";
  return common::Utf8ToCp1251(text);
}

std::optional<TSettings> ParseSettings(std::string_view bytes) {
  const std::vector<std::string_view> lines = Lines(bytes);
  if (lines.empty() || lines[0] != kSetupMarker) return std::nullopt;
  // A file cut short would leave a zero-sized screen; it is treated as not ours.
  if (lines.size() < static_cast<std::size_t>(kSetupLines)) return std::nullopt;
  auto line = [&](int n) { return lines[n - 1]; };
  std::int32_t numbers[5];
  const int numberLines[5] = {4, 6, 8, 14, 16};
  for (int i = 0; i < 5; ++i) {
    auto v = Integer(line(numberLines[i]));
    if (!v) return std::nullopt;
    numbers[i] = *v;
  }
  // A window without width, or too low for a cell of at least one pixel (the cell edge is
  // a tenth of the height), cannot be played; such a file is treated as not ours.
  if (numbers[0] < 1 || numbers[1] < kMinScreenH) return std::nullopt;
  TSettings s;
  s.ScreenW = numbers[0];
  s.ScreenH = numbers[1];
  s.ColorDepth = static_cast<std::uint8_t>(numbers[2]);
  s.Fullscreen = line(10) == "TRUE";
  s.VSync = line(12) == "TRUE";
  s.MusicVolume = static_cast<std::uint8_t>(numbers[3]);
  s.SoundVolume = static_cast<std::uint8_t>(numbers[4]);
  s.DevMode = line(18) == "TRUE";
  return s;
}

}  // namespace krt
