#include "sparkfuse/files.h"

#include "common/files.h"
#include "common/paths.h"

namespace sparkfuse {
namespace {

std::string_view Bytes(const common::FileLoad& file) {
  return file.loaded() ? std::string_view(file.bytes) : std::string_view();
}

}  // namespace

BestTimes ReadBestTimes(std::string_view path) {
  return ParseBestTimes(Bytes(common::LoadFile(common::ResolveRead(path))));
}

bool WriteBestTimes(std::string_view path, const BestTimes& times, std::string* error) {
  return common::WriteFileAtomic(common::ResolveWrite(path), SerializeBestTimes(times), error);
}

FontLoad LoadFont(BitmapFont& font, std::string_view path, std::string* error) {
  const std::uint32_t texture = font.texture;
  const common::FileLoad file = common::LoadFile(common::ResolveRead(path));
  font = file.loaded() ? ParseFont(file.bytes) : BitmapFont{};
  font.texture = texture;
  if (!file.loaded()) {
    if (error) *error = "the file is missing or cannot be read";
    return FontLoad::kMissing;
  }
  if (!FontShowsText(font)) {
    if (error) *error = "the file holds no usable glyphs";
    return FontLoad::kNoGlyphs;
  }
  return FontLoad::kOk;
}

}  // namespace sparkfuse
