// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>

#include "common/files.h"
#include "common/paths.h"
#include "frame_record.h"
#include "state.h"

namespace core {

using detail::S;

namespace detail {

// Keeps the run's pictures as SDL textures under numeric ids. A load runs from file bytes through
// decoding, conversion to ARGB8888, colour key and mask to a texture, whose entry goes into the
// run's texture map. A picture that is large beside its files keeps their bytes, so DropIdlePixels
// can destroy its texture after a spell without draws and DrawnPixels can decode it again. An
// entry can therefore have a null texture while its id and size still hold, and code that needs
// the pixels must go through DrawnPixels. Creating anything needs the run's renderer to exist
// first.
TextureEntry* FindTexture(TextureId id) {
  auto& textures = S().run.textures;
  auto it = textures.find(id);
  return it == textures.end() ? nullptr : &it->second;
}

void DestroyTextures() {
  StopScaledCopies();
  // An entry's texture is null while its idle pixels are dropped or after a failed reload.
  for (auto& [id, t] : S().run.textures)
    if (t.texture) SDL_DestroyTexture(t.texture);
}

}  // namespace detail

namespace {

// A picture whose pixels take at least this much, and four times what its files take,
// keeps its files for decoding again.
constexpr std::size_t kSourceKeptFrom = std::size_t{64} << 10;
// Frames without a draw from a texture's own pixels before they go, at first.
constexpr std::uint64_t kIdleFrames = 128;
// Each reload doubles a picture's limit, so from 128 it reaches this cap of 65536 after nine
// reloads.
constexpr std::uint64_t kMostIdleFrames = std::uint64_t{1} << 16;
// Freed pictures adding up to this much give the heap's free pages back.
constexpr std::size_t kReturnedFrom = std::size_t{1} << 20;

// Widened before multiplying, so a large picture does not overflow int. 128 x 128 gives 65536
// bytes, exactly kSourceKeptFrom.
std::size_t PixelBytes(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

// A string_view need not end in a zero byte, so its length is passed as the precision.
void ReportUnloadable(std::string_view path, const char* reason) {
  std::fprintf(stderr, "core: cannot load picture '%.*s': %s\n", static_cast<int>(path.size()),
               path.data(), reason);
}

// The file's bytes and the type IMG_Load would take from its name.
bool ReadPicture(std::string_view path, std::string* bytes, std::string* type) {
  std::filesystem::path resolved = common::ResolveRead(path);
  common::FileLoad load = common::LoadFile(resolved);
  if (!load.loaded()) {
    ReportUnloadable(path, load.reason.c_str());
    return false;
  }
  *bytes = std::move(load.bytes);
  // The bytes may be kept as long as the texture is, so spare capacity is given up here.
  bytes->shrink_to_fit();
  const std::string name = resolved.filename().string();
  // Only the text after the last dot counts: "a.b.png" gives "png". A name without a dot gives an
  // empty type, which DecodePicture passes on as null.
  const std::size_t dot = name.rfind('.');
  type->assign(dot == std::string::npos ? std::string() : name.substr(dot + 1));
  return true;
}

// Decoded as IMG_Load decodes a file: by its contents, or by its type where they do not
// tell.
SDL_Surface* DecodePicture(const std::string& bytes, const std::string& type) {
  // SDL takes the size as an int, so a larger file could not be described to it.
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
  // The stream borrows the bytes, which must stay unchanged until decoding is done.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  // The 1 hands the stream to SDL_image, which closes it whether or not decoding succeeds.
  return IMG_LoadTyped_RW(rw, 1, type.empty() ? nullptr : type.c_str());
}

// The picture at `path`, its file's bytes and type kept in `bytes` and `type`; null with a
// message.
SDL_Surface* ReadAndDecode(std::string_view path, std::string* bytes, std::string* type) {
  // ReadPicture has already printed its own message, so a failure is reported once.
  if (!ReadPicture(path, bytes, type)) return nullptr;
  SDL_Surface* surface = DecodePicture(*bytes, *type);
  if (!surface) ReportUnloadable(path, IMG_GetError());
  return surface;
}

void FreeDecoded(SDL_Surface* surface) {
  if (!surface) return;
  // Counted before the surface goes, since its fields cannot be read afterwards. The pitch
  // includes any padding at the end of a row.
  detail::NoteFreed(static_cast<std::size_t>(surface->pitch) *
                    static_cast<std::size_t>(surface->h));
  SDL_FreeSurface(surface);
}

// Every pixel of the ARGB8888 surface has alpha 255.
bool Opaque(SDL_Surface* argb) {
  if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
  bool opaque = true;
  for (int y = 0; y < argb->h && opaque; ++y) {
    auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x)
      if ((row[x] >> 24) != 0xFF) {
        // The break leaves only this row; the outer loop stops on the flag, so the unlock below
        // still runs.
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
  return opaque;
}

// A null texture means failure, even when the size is already filled in.
struct Made {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  bool opaque = false;
};

// The texture of a picture with its colour key and mask (either may be none).
Made MakeTexture(SDL_Surface* surface, const std::optional<std::uint32_t>& colour_key,
                 SDL_Surface* mask) {
  Made made;
  // Key and mask are applied to this converted copy, so the caller's surface keeps its pixels.
  SDL_Surface* argb = ConvertToArgb(surface);
  if (!argb) return made;
  if (colour_key) ApplyColourKey(argb, *colour_key);
  if (mask) ApplyMask(argb, mask);
  made.texture = SDL_CreateTextureFromSurface(S().run.renderer, argb);
  made.width = argb->w, made.height = argb->h;
  // Tested after key and mask, since both can lower alpha in a picture that was opaque.
  made.opaque = Opaque(argb);
  detail::NoteFreed(PixelBytes(argb->w, argb->h));
  SDL_FreeSurface(argb);
  if (!made.texture) {
    std::fprintf(stderr, "core: cannot create a texture: %s\n", SDL_GetError());
    return made;
  }
  // Set for opaque pictures too, because UpdateTexture may later give them pixels with alpha.
  SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
  return made;
}

TextureId AddTexture(SDL_Surface* surface, const TextureOptions& options, SDL_Surface* mask) {
  auto& s = S();
  if (!s.run.renderer || !surface) return 0;
  Made made = MakeTexture(surface, options.colour_key, mask);
  if (!made.texture) return 0;
  const SDL_ScaleMode mode = options.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  SDL_SetTextureScaleMode(made.texture, mode);
  // The counter is in the process state while the map is in the run state, and freeing a texture
  // does not hand its id back.
  TextureId id = s.process.next_texture++;
  auto& t = s.run.textures[id];
  t.texture = made.texture;
  t.width = made.width;
  t.height = made.height;
  t.opaque = made.opaque;
  // Idleness counts from creation. Otherwise a picture loaded late in a run could be dropped
  // before its first draw.
  t.drawn = s.run.scaled.frame;
  t.idle_frames = kIdleFrames;
  t.scale_mode = mode;
  return id;
}

// The pixels, decoded again from the files they were loaded from. Failing (no memory
// left), the texture draws nothing from then on.
bool Reload(detail::TextureEntry& t) {
  // The source must be present; DrawnPixels checks that before it calls.
  const detail::TextureSource& source = *t.source;
  SDL_Surface* picture = DecodePicture(source.picture, source.picture_type);
  SDL_Surface* mask = source.mask.empty() ? nullptr : DecodePicture(source.mask, source.mask_type);
  Made made;
  // A mask that was there at loading must decode again too, or the picture would come back without
  // its transparency.
  if (picture && (mask || source.mask.empty()))
    made = MakeTexture(picture, source.colour_key, mask);
  FreeDecoded(picture);
  FreeDecoded(mask);
  // The entry's size has already been given out and used for frame grids, so a picture of another
  // size counts as a failure.
  if (made.texture && (made.width != t.width || made.height != t.height)) {
    SDL_DestroyTexture(made.texture);
    made.texture = nullptr;
  }
  if (!made.texture) {
    std::fprintf(stderr, "core: cannot decode a %d x %d picture again: %s\n", t.width, t.height,
                 SDL_GetError());
    // Without a source DrawnPixels does not try again, so the failed decoding and its message are
    // not repeated at each draw.
    t.source.reset();
    return false;
  }
  SDL_SetTextureScaleMode(made.texture, t.scale_mode);
  t.texture = made.texture;
  // A picture that was needed again after being dropped gets a longer wait next time, so one drawn
  // now and then is not decoded over and over.
  t.idle_frames = std::min(2 * t.idle_frames, kMostIdleFrames);
  return true;
}

}  // namespace

namespace detail {

// The file's bytes last only for this call; the surface belongs to the caller, who frees it.
SDL_Surface* LoadSurface(std::string_view path) {
  std::string bytes, type;
  return ReadAndDecode(path, &bytes, &type);
}

// Marks the texture as used in this frame and brings dropped pixels back first. Null for an
// unknown id or when the pixels cannot be decoded again.
SDL_Texture* DrawnPixels(TextureId id) {
  TextureEntry* t = FindTexture(id);
  if (!t) return nullptr;
  t->drawn = S().run.scaled.frame;
  if (!t->texture && t->source) Reload(*t);
  return t->texture;
}

// The live texture is asked first, since its mode can be changed through the pointer SdlTexture
// gives out. The stored mode answers while the pixels are dropped.
bool LinearlyScaled(const TextureEntry& t) {
  SDL_ScaleMode mode = t.scale_mode;
  if (t.texture) SDL_GetTextureScaleMode(t.texture, &mode);
  return mode == SDL_ScaleModeLinear;
}

void DropIdlePixels() {
  auto& s = S();
  const std::uint64_t frame = s.run.scaled.frame;
  for (auto& [id, t] : s.run.textures) {
    // Without a source the pixels could not be restored, so such textures stay. With a limit of
    // 128, one last drawn in frame 1000 is kept through frame 1128 and dropped in 1129.
    if (!t.source || !t.texture || t.drawn + t.idle_frames >= frame) continue;
    // Recorded draws may still use this texture, so they go out before it is destroyed.
    FlushTextureUse(id);
    // The mode would be lost with the texture; Reload sets it again on the new one.
    SDL_GetTextureScaleMode(t.texture, &t.scale_mode);
    SDL_DestroyTexture(t.texture);
    NoteFreed(PixelBytes(t.width, t.height));
    t.texture = nullptr;
  }
}

// Only adds to the count; ReturnFreedMemory acts on it.
void NoteFreed(std::size_t bytes) {
  S().run.freed += bytes;
}

void ReturnFreedMemory() {
  auto& freed = S().run.freed;
  // Trimming has a cost of its own, so small amounts are left to add up.
  if (freed < kReturnedFrom) return;
  freed = 0;
#if defined(__GLIBC__)
  // Freed blocks below the top of the heap stay the process's until trimmed.
  malloc_trim(0);
#endif
}

}  // namespace detail

namespace {

// A member of the texture; zero for an unknown id.
template <typename T>
T Get(TextureId id, T detail::TextureEntry::*member) {
  const auto* t = detail::FindTexture(id);
  return t ? t->*member : T{};
}

// The ARGB8888 pixels as a surface that borrows them.
SDL_Surface* BorrowPixels(const std::uint32_t* argb, int width, int height) {
  // SDL wants a non-const pointer, though the callers here only read through the surface. Rows
  // must be packed without padding, and freeing the surface leaves the pixels to their owner.
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb), width, height, 32,
                                            width * 4, SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace

// Gives a new surface the caller must free, even when the input is already ARGB8888.
SDL_Surface* ConvertToArgb(SDL_Surface* surface) {
  if (!surface) return nullptr;
  return SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
}

void ApplyColourKey(SDL_Surface* argb, std::uint32_t rgb) {
  if (!argb || argb->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  SDL_LockSurface(argb);
  // Alpha bits in the key are ignored: 0xFFFF00FF and 0x00FF00FF match the same pixels.
  rgb &= 0xFFFFFF;
  for (int y = 0; y < argb->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(argb->pixels) +
                                                 y * argb->pitch);
    // Only the alpha goes: the colour stays, so filtered edges do not darken.
    for (int x = 0; x < argb->w; ++x)
      if ((row[x] & 0xFFFFFF) == rgb) row[x] &= 0x00FFFFFF;
  }
  SDL_UnlockSurface(argb);
}

// Multiplies the picture's alpha by the mask's brightness: white keeps a pixel, black clears it.
// The mask is stretched to the picture by nearest sample, and its own alpha is ignored.
void ApplyMask(SDL_Surface* argb, SDL_Surface* mask) {
  if (!argb || !mask || argb->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  SDL_Surface* m = ConvertToArgb(mask);
  if (!m) return;
  SDL_LockSurface(argb);
  SDL_LockSurface(m);
  for (int y = 0; y < argb->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(argb->pixels) +
                                                 y * argb->pitch);
    // Row 75 of a picture 100 high reads row 37 of a mask 50 high. The 64-bit product cannot
    // overflow, and the result stays below the mask's height.
    int my = static_cast<int>(static_cast<std::int64_t>(y) * m->h / argb->h);
    auto* mrow = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(m->pixels) + my * m->pitch);
    for (int x = 0; x < argb->w; ++x) {
      int mx = static_cast<int>(static_cast<std::int64_t>(x) * m->w / argb->w);
      std::uint32_t mp = mrow[mx];
      // Brightness with weights summing to 256, so white gives exactly 255.
      std::uint32_t bright =
          (((mp >> 16) & 0xFF) * 77 + ((mp >> 8) & 0xFF) * 150 + (mp & 0xFF) * 29 + 128) >> 8;
      std::uint32_t a = (row[x] >> 24) * bright;
      // Adding 127 rounds to nearest. Alpha 128 under brightness 128 gives 16384, then 16511 / 255
      // = 64; under brightness 255 alpha comes out unchanged.
      a = (a + 127) / 255;
      row[x] = (row[x] & 0x00FFFFFF) | (a << 24);
    }
  }
  SDL_UnlockSurface(m);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(m);
}

TextureId CreateTexture(SDL_Surface* surface, const TextureOptions& options, SDL_Surface* mask) {
  if (!S().run.renderer || !surface) return 0;
  // A mask surface passed in wins over the mask path, and stays the caller's to free.
  if (mask || options.mask_path.empty()) return AddTexture(surface, options, mask);
  SDL_Surface* m = detail::LoadSurface(options.mask_path);
  // If the mask cannot be loaded, the texture is made without one. No source is kept on this path,
  // so its pixels are not dropped when idle.
  TextureId id = AddTexture(surface, options, m);
  if (m) SDL_FreeSurface(m);
  return id;
}

TextureId LoadTexture(std::string_view path, const TextureOptions& options) {
  if (!S().run.renderer) {
    std::fprintf(stderr, "core: '%.*s' loaded before the window exists\n",
                 static_cast<int>(path.size()), path.data());
    return 0;
  }
  auto source = std::make_unique<detail::TextureSource>();
  SDL_Surface* surface = ReadAndDecode(path, &source->picture, &source->picture_type);
  if (!surface) return 0;
  SDL_Surface* mask = options.mask_path.empty()
                          ? nullptr
                          : ReadAndDecode(options.mask_path, &source->mask, &source->mask_type);
  // A mask file that was read but not decoded leaves its bytes behind. Cleared, they do not make
  // Reload insist on a mask this texture was made without.
  if (!mask) source->mask.clear();
  TextureId id = AddTexture(surface, options, mask);
  FreeDecoded(surface);
  FreeDecoded(mask);
  auto* t = detail::FindTexture(id);
  const std::size_t kept = source->picture.size() + source->mask.size();
  // A 256 x 256 picture takes 262144 bytes and keeps its files if they total at most 65536. A 100
  // x 100 one takes 40000 and does not keep them, however small they are.
  if (t && PixelBytes(t->width, t->height) >= std::max(kSourceKeptFrom, 4 * kept)) {
    source->colour_key = options.colour_key;
    t->source = std::move(source);
  }
  return id;
}

TextureId CreateTextureFromPixels(int width, int height, const std::uint32_t* argb,
                                  const TextureOptions& options) {
  if (width <= 0 || height <= 0 || !argb) return 0;
  SDL_Surface* surface = BorrowPixels(argb, width, height);
  if (!surface) return 0;
  // The texture gets its own copy of the pixels, so the caller's array is not needed after the
  // return.
  TextureId id = CreateTexture(surface, options);
  SDL_FreeSurface(surface);
  return id;
}

// The array must hold as many pixels as the texture's width times its height, row after row; the
// size itself cannot change here.
bool UpdateTexture(TextureId id, const std::uint32_t* argb) {
  auto* t = detail::FindTexture(id);
  if (!t || !argb) return false;
  // Draws recorded earlier in this frame show the old pixels.
  detail::FlushTextureUse(id);
  detail::ForgetScaledCopies(id);
  // Dropped pixels are brought back because the update below needs a live texture to write into.
  if (!detail::DrawnPixels(id)) return false;
  t->source.reset();  // the pixels are no longer the files'
  SDL_Surface* surface = BorrowPixels(argb, t->width, t->height);
  if (!surface) return false;
  t->opaque = Opaque(surface);
  Uint32 format = 0;
  // The renderer may have chosen a format other than ARGB8888, and SDL_UpdateTexture expects
  // pixels in the texture's own format.
  SDL_QueryTexture(t->texture, &format, nullptr, nullptr, nullptr);
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
  SDL_FreeSurface(surface);
  if (!converted) return false;
  bool ok = SDL_UpdateTexture(t->texture, nullptr, converted->pixels, converted->pitch) == 0;
  SDL_FreeSurface(converted);
  ++t->version;
  return ok;
}

void FreeTexture(TextureId id) {
  auto* t = detail::FindTexture(id);
  if (!t) return;
  detail::FlushTextureUse(id);
  detail::ForgetScaledCopies(id);
  // Pixels dropped earlier were counted by DropIdlePixels, so they are not counted twice.
  if (t->texture) {
    SDL_DestroyTexture(t->texture);
    detail::NoteFreed(PixelBytes(t->width, t->height));
  }
  // This ends the entry that `t` points to, so it comes last. A second call for the same id finds
  // nothing and returns.
  S().run.textures.erase(id);
}

bool TextureExists(TextureId id) {
  return detail::FindTexture(id) != nullptr;
}

// Read from the entry, so asking for the size does not decode dropped pixels again.
int TextureWidth(TextureId id) {
  return Get(id, &detail::TextureEntry::width);
}

int TextureHeight(TextureId id) {
  return Get(id, &detail::TextureEntry::height);
}

void SetFrameSize(TextureId id, int frame_width, int frame_height) {
  auto* t = detail::FindTexture(id);
  if (!t || frame_width <= 0 || frame_height <= 0) return;
  // Only whole frames count: a width of 100 with frames of 32 gives 3 columns. A frame larger than
  // the picture still gives one.
  t->columns = std::max(1, t->width / frame_width);
  t->rows = std::max(1, t->height / frame_height);
}

void SetFrameGrid(TextureId id, int columns, int rows) {
  auto* t = detail::FindTexture(id);
  if (!t) return;
  // Zero or negative counts become 1, so a grid set here has at least one cell.
  t->columns = std::max(1, columns);
  t->rows = std::max(1, rows);
}

int FrameColumns(TextureId id) {
  return Get(id, &detail::TextureEntry::columns);
}

int FrameRows(TextureId id) {
  return Get(id, &detail::TextureEntry::rows);
}

SDL_Texture* SdlTexture(TextureId id) {
  auto* t = detail::FindTexture(id);
  if (!t) return nullptr;
  // Whoever holds the texture may keep it or change it: its pixels stay from now on.
  SDL_Texture* texture = detail::DrawnPixels(id);
  // Reset only after DrawnPixels, which may need the source to bring the pixels back. With no
  // source DropIdlePixels passes the texture by, so the pointer holds until FreeTexture or
  // DestroyTextures.
  t->source.reset();
  return texture;
}

}  // namespace core
