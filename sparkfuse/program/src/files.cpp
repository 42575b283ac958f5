// SPDX-License-Identifier: GPL-3.0-or-later
#include "sparkfuse/files.h"

#include "common/files.h"
#include "common/i18n.h"
#include "common/paths.h"

namespace sparkfuse {
namespace {

// Moves the player's files and the font between disk and memory. A read resolves the path, loads
// the bytes and parses them; a write serializes first and then replaces the file atomically. A
// failed load becomes an empty view, so the parsers decide what that means, and only LoadFont
// tells its caller the cause.
std::string_view Bytes(const common::FileLoad& file) {
  return file.loaded() ? std::string_view(file.bytes) : std::string_view();
}

// The view points into `file`, so the caller supplies it and must keep it alive until parsing is
// done.
std::string_view Read(std::string_view path, common::FileLoad& file) {
  file = common::LoadFile(common::ResolveRead(path));
  return Bytes(file);
}

bool Write(std::string_view path, std::string_view bytes, std::string* error) {
  return common::WriteFileAtomic(common::ResolveWrite(path), bytes, error);
}

}  // namespace

BestTimes ReadBestTimes(std::string_view path) {
  common::FileLoad file;
  return ParseBestTimes(Read(path, file));
}

bool WriteBestTimes(std::string_view path, const BestTimes& times, std::string* error) {
  return Write(path, SerializeBestTimes(times), error);
}

Settings ReadSettings(std::string_view path) {
  common::FileLoad file;
  return ParseSettings(Read(path, file));
}

bool WriteSettings(std::string_view path, const Settings& settings, std::string* error) {
  return Write(path, SerializeSettings(settings), error);
}

Statistics ReadStatistics(std::string_view path) {
  common::FileLoad file;
  return ParseStatistics(Read(path, file));
}

bool WriteStatistics(std::string_view path, const Statistics& stats, std::string* error) {
  return Write(path, SerializeStatistics(stats), error);
}

FontLoad LoadFont(BitmapFont& font, std::string_view path, std::string* error) {
  // The assignment below replaces the whole font, so the texture is saved here and put back even
  // when loading fails.
  const std::uint32_t texture = font.texture;
  const common::FileLoad file = common::LoadFile(common::ResolveRead(path));
  font = file.loaded() ? ParseFont(file.bytes) : BitmapFont{};
  font.texture = texture;
  if (!file.loaded()) {
    if (error) *error = common::i18n::Tr("the file is missing or cannot be read");
    return FontLoad::kMissing;
  }
  // Here the font keeps what was parsed; it is not cleared as for a missing file.
  if (!FontShowsText(font)) {
    if (error) *error = common::i18n::Tr("the file holds no usable glyphs");
    return FontLoad::kNoGlyphs;
  }
  return FontLoad::kOk;
}

}  // namespace sparkfuse
