// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>
#include <fluidsynth.h>
#include <malloc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>

#include "common/files.h"
#include "common/paths.h"
#include "state.h"

namespace core {
namespace {

// A piece that ends sooner than this after its start is not worth looping: it is
// damaged or empty.
constexpr Uint32 kShortestLoopMs = 250;

detail::Audio& A() {
  return detail::S().audio;
}

// Runs on the audio thread.
void PostMix(void*, Uint8* stream, int len) {
  std::uint64_t n = 0;
  const auto* samples = reinterpret_cast<const Sint16*>(stream);
  for (int i = 0; i < len / 2; ++i)
    if (samples[i] != 0) ++n;
  if (n) detail::S().process.audible.fetch_add(n, std::memory_order_relaxed);
}

using detail::Sound;

// The pointer stays good while other sounds are added, since unordered_map does not move its
// elements, but not after this id is erased.
Sound* Find(SoundId id) {
  auto it = A().sounds.find(id);
  return it == A().sounds.end() ? nullptr : &it->second;
}

constexpr int kMaxChannels = 64;

// --- Streamed sounds -------------------------------------------------------------------
// An Ogg Vorbis sound is decoded as it plays rather than held decoded whole: the encoded
// bytes are a tenth of the samples (a minute of music is 10 MB of them, a short effect
// 100 KB). Each play has a decoder of its own, so plays overlap as those of any sound do.
// The play runs on a channel looping a little silence; an effect on that channel puts
// the decoded samples in its place.
constexpr int kCarrierBytes = 4096;

struct Reader {
  std::shared_ptr<const std::string> data;
  std::size_t pos = 0;
};

std::size_t ReadBytes(void* out, std::size_t size, std::size_t n, void* source) {
  auto& r = *static_cast<Reader*>(source);
  if (size == 0) return 0;
  const std::size_t count = std::min(n, (r.data->size() - r.pos) / size);
  std::memcpy(out, r.data->data() + r.pos, count * size);
  r.pos += count * size;
  return count;
}

// Read as a stream, not seekable: a seekable open first looks for the end of every link,
// and damage in the middle can leave it with a first link that holds nothing.
constexpr ov_callbacks kFromMemory{ReadBytes, nullptr, nullptr, nullptr};

// One play of a streamed sound: lives on its channel from the start of the play until the
// channel stops (halted, or expired once the piece has ended). A source gives samples in
// a format of its own; `convert` brings them to the mixer's.
struct StreamPlay {
  SDL_AudioStream* convert = nullptr;
  int loops = 0;                       // repetitions still to come, -1 for ever
  std::size_t pass_bytes = 0;          // given since the last start
  std::size_t shortest_loop = 1;       // a pass giving less than this is not looped
  std::atomic<bool> cut_short{false};  // it was not, though loops remained
  std::atomic<bool> finished{false};   // everything given has been heard
  bool drained = false;
  bool expiring = false;
  int holes = 0;

  StreamPlay() = default;
  StreamPlay(const StreamPlay&) = delete;
  StreamPlay& operator=(const StreamPlay&) = delete;
  virtual ~StreamPlay() {
    if (convert) SDL_FreeAudioStream(convert);
  }

  // Converts from samples in `format` at `rate` and `channels` to the mixer's format.
  bool Convert(int rate, int channels, SDL_AudioFormat from = AUDIO_S16SYS) {
    const auto& a = A();
    if (rate <= 0 || channels <= 0 || a.rate <= 0) return false;
    convert = SDL_NewAudioStream(from, static_cast<Uint8>(channels), rate, a.format,
                                 static_cast<Uint8>(a.out_channels), a.rate);
    return convert != nullptr;
  }

  // Up to `size` bytes of samples: how many, 0 at the end, less than 0 for a gap in
  // damaged data that reading goes on after.
  virtual long Read(char* pcm, int size) = 0;
  virtual bool Rewind() = 0;

  // Puts the next samples in `convert`, starting over at the end while loops remain.
  void Decode() {
    alignas(float) char pcm[8192];
    const long n = Read(pcm, sizeof pcm);
    if (n > 0) {
      pass_bytes += static_cast<std::size_t>(n);
      holes = 0;
      if (SDL_AudioStreamPut(convert, pcm, static_cast<int>(n)) == 0) return;
    } else if (n < 0 && ++holes < 64) {
      return;
    } else if (loops != 0 && pass_bytes >= shortest_loop && Rewind()) {
      if (loops > 0) --loops;
      pass_bytes = 0;
      return;
    } else if (loops != 0) {
      cut_short = true;
    }
    drained = true;
    SDL_AudioStreamFlush(convert);
  }
};

struct VorbisPlay final : StreamPlay {
  Reader in;
  OggVorbis_File file{};
  bool open = false;

  explicit VorbisPlay(std::shared_ptr<const std::string> data) : in{std::move(data)} {
    if (!Open()) return;
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || !Convert(static_cast<int>(info->rate), info->channels)) Close();
  }
  ~VorbisPlay() override { Close(); }
  bool Ok() const { return open; }

  bool Open() {
    in.pos = 0;
    open = ov_open_callbacks(&in, &file, nullptr, 0, kFromMemory) == 0;
    return open;
  }
  void Close() {
    if (open) ov_clear(&file);
    open = false;
  }

  long Read(char* pcm, int size) override {
    int section = 0;
    const long n = ov_read(&file, pcm, size, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
    return n == OV_HOLE ? -1 : std::max(n, 0L);
  }
  bool Rewind() override {
    Close();
    return Open();
  }
};

// Runs on the audio thread: `len` bytes of the play's samples, silence after its end.
void Fill(StreamPlay& p, void* out, int len) {
  auto* dst = static_cast<Uint8*>(out);
  while (len > 0) {
    const int got = SDL_AudioStreamGet(p.convert, dst, len);
    if (got > 0) {
      dst += got;
      len -= got;
    } else if (got < 0 || p.drained) {
      break;
    } else {
      p.Decode();
    }
  }
  std::memset(dst, 0, static_cast<std::size_t>(len));
  if (p.drained && SDL_AudioStreamAvailable(p.convert) == 0) p.finished = true;
}

// Runs on the audio thread, over the channel's silence.
void FillStream(int channel, void* out, int len, void* play) {
  auto& p = *static_cast<StreamPlay*>(play);
  Fill(p, out, len);
  if (p.finished && !p.expiring) {
    // Halting here would free this effect while the mixer runs it: the mixer stops the
    // channel itself at its next pass.
    p.expiring = true;
    Mix_ExpireChannel(channel, 1);
  }
}

void EndStream(int, void* play) {
  delete static_cast<StreamPlay*>(play);
}

bool StartsOgg(const std::filesystem::path& path) {
  char magic[4] = {};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const bool ogg = std::fread(magic, 1, 4, f) == 4 && std::memcmp(magic, "OggS", 4) == 0;
  std::fclose(f);
  return ogg;
}

bool IsVorbis(const std::shared_ptr<const std::string>& bytes) {
  return bytes->compare(0, 4, "OggS") == 0 && VorbisPlay(bytes).Ok();
}

// --- MIDI music ----------------------------------------------------------------------
// A MIDI piece is rendered by a synthesiser of the core's own, through the mixer's music
// hook: the mixer's own MIDI player keeps voices for 256 notes at once (4 MB), where the
// games' pieces sound ten at most.
constexpr int kMidiPolyphony = 32;
// The synthesiser's output level at full music volume, as loud as the mixer's player.
constexpr double kMidiGain = 1.2;

// A header and at least one track, every chunk whole: the synthesiser's reader says
// little about a damaged file and plays nothing of it.
bool LooksLikeMidi(const std::string& bytes) {
  auto size_at = [&bytes](std::size_t at) {
    std::uint64_t n = 0;
    for (std::size_t i = at; i < at + 4; ++i) n = n << 8 | static_cast<unsigned char>(bytes[i]);
    return n;
  };
  if (bytes.size() < 14 || bytes.compare(0, 4, "MThd") != 0 || size_at(4) < 6) return false;
  bool track = false;
  for (std::size_t at = 0; at + 8 <= bytes.size();) {
    const std::uint64_t end = at + 8 + size_at(at + 4);
    if (end > bytes.size()) return false;
    track = track || bytes.compare(at, 4, "MTrk") == 0;
    at = static_cast<std::size_t>(end);
  }
  return track;
}

// FluidSynth loads a soundfont's samples in parallel through OpenMP, which leaves a pool
// of a thread per core behind, each with its stack and its own heap, and waking now and
// then, for a font of a few kilobytes. The loading thread does it alone as fast.
void LoadFontsInOneThread() {
  using SetThreads = void (*)(int);
  static const auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
  if (set) set(1);
}

struct MidiPlay final : StreamPlay {
  static constexpr int kFrameBytes = 2 * sizeof(float);
  std::shared_ptr<const std::string> piece;
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;
  std::string fonts;  // those loaded, separated by ';'

  explicit MidiPlay(std::shared_ptr<const std::string> bytes) : piece(std::move(bytes)) {
    const int rate = A().rate;
    settings = new_fluid_settings();
    if (!settings || rate <= 0) return;
    fluid_settings_setnum(settings, "synth.sample-rate", rate);
    fluid_settings_setint(settings, "synth.polyphony", kMidiPolyphony);
    synth = new_fluid_synth(settings);
    // Floating point, as the synthesiser's 16-bit output has noise added that keeps even
    // the silence after a piece's end from being silent.
    if (synth && Convert(rate, 2, AUDIO_F32SYS))
      shortest_loop = static_cast<std::size_t>(rate) * kFrameBytes * kShortestLoopMs / 1000;
  }
  ~MidiPlay() override {
    if (player) delete_fluid_player(player);
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }
  bool Ok() const { return synth && convert; }

  bool LoadFont(const std::string& path) {
    LoadFontsInOneThread();
    if (fluid_synth_sfload(synth, path.c_str(), 1) == FLUID_FAILED) return false;
    fonts += (fonts.empty() ? "" : ";") + path;
    return true;
  }
  bool Start() {
    if (player) delete_fluid_player(player);
    player = new_fluid_player(synth);
    return player && fluid_player_add_mem(player, piece->data(), piece->size()) == FLUID_OK &&
           fluid_player_play(player) == FLUID_OK;
  }
  void SetVolume(float volume) {
    fluid_synth_set_gain(synth, static_cast<float>(kMidiGain * volume));
  }

  long Read(char* pcm, int size) override {
    if (fluid_player_get_status(player) != FLUID_PLAYER_PLAYING) return 0;
    const int frames = size / kFrameBytes;
    float* out = reinterpret_cast<float*>(pcm);
    if (fluid_synth_write_float(synth, frames, out, 0, 2, out, 1, 2) != FLUID_OK) return 0;
    return static_cast<long>(frames) * kFrameBytes;
  }
  bool Rewind() override { return Start(); }
};

MidiPlay* Midi() {
  return static_cast<MidiPlay*>(A().midi.get());
}

// Runs on the audio thread, first of each pass, over silence.
void FillMusic(void* play, Uint8* out, int len) {
  auto& p = *static_cast<MidiPlay*>(play);
  if (!p.finished) Fill(p, out, len);
}

Mix_Chunk* NewCarrier() {
  auto* chunk = static_cast<Mix_Chunk*>(SDL_calloc(1, sizeof(Mix_Chunk)));
  if (!chunk) return nullptr;
  chunk->abuf = static_cast<Uint8*>(SDL_calloc(1, kCarrierBytes));
  if (!chunk->abuf) {
    SDL_free(chunk);
    return nullptr;
  }
  chunk->allocated = 1;  // Mix_FreeChunk frees the buffer with it
  chunk->alen = kCarrierBytes;
  chunk->volume = MIX_MAX_VOLUME;
  return chunk;
}

// `play` (owned from here) over `carrier` on `channel` (-1: a free one); the channel or -1.
int PlayStreamOn(Mix_Chunk* carrier, int channel, std::unique_ptr<StreamPlay> play) {
  if (channel < 0) {
    for (int ch = 0; ch < A().channels && channel < 0; ++ch)
      if (!Mix_Playing(ch)) channel = ch;
    if (channel < 0) return -1;
  }
  // The effect goes on before the play starts, so no pass of the mixer hears the silence.
  // The channel owns the play from there: EndStream deletes it when the channel stops or
  // the effect comes off.
  if (!Mix_RegisterEffect(channel, FillStream, EndStream, play.get())) return -1;
  play.release();
  const int ch = Mix_PlayChannel(channel, carrier, -1);
  if (ch < 0) Mix_UnregisterEffect(channel, FillStream);
  return ch;
}

int PlayOnce(Sound& s, int channel, int loops) {
  if (!s.encoded) return Mix_PlayChannel(channel, s.chunk, loops);
  auto play = std::make_unique<VorbisPlay>(s.encoded);
  if (!play->Ok()) return -1;
  play->loops = loops;
  return PlayStreamOn(s.chunk, channel, std::move(play));
}

int PlayOn(Sound& s, int channel, int loops) {
  int ch = PlayOnce(s, channel, loops);
  if (ch < 0 && channel < 0 && A().channels < kMaxChannels) {
    // Every channel busy: overlap needs more of them rather than a dropped effect.
    A().channels = std::min(kMaxChannels, A().channels * 2);
    Mix_AllocateChannels(A().channels);
    ch = PlayOnce(s, -1, loops);
  }
  if (ch >= 0) s.last_channel = ch;
  return ch;
}

std::string LowerExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool IsMidi(const std::filesystem::path& path) {
  const std::string ext = LowerExtension(path);
  return ext == ".mid" || ext == ".midi";
}

// A MIDI piece plays with the soundfont kept beside it (the first .sf2 there by name),
// else with those the mixer finds on the system.
std::string SoundFontBeside(const std::filesystem::path& piece) {
  std::string found;
  std::error_code ec;
  const auto dir = piece.has_parent_path() ? piece.parent_path() : std::filesystem::path(".");
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().string();
    if (LowerExtension(entry.path()) == ".sf2" && (found.empty() || name < found)) found = name;
  }
  // The synthesiser takes a damaged soundfont without a word and plays silence with it.
  if (found.empty()) return found;
  const auto head = common::ReadFile(found);
  auto riff_size = [&head] {
    std::uint64_t n = 0;
    for (int i = 7; i >= 4; --i) n = n << 8 | static_cast<unsigned char>((*head)[i]);
    return n;
  };
  if (!head || head->size() < 12 || head->compare(0, 4, "RIFF") != 0 ||
      head->compare(8, 4, "sfbk") != 0 || riff_size() + 8 > head->size()) {
    std::fprintf(stderr, "core: '%s' is no soundfont; playing with the system's\n", found.c_str());
    return {};
  }
  return found;
}

void StopMidi() {
  if (!A().midi) return;
  // Under the mixer's lock: once unhooked, the audio thread is done with the piece.
  Mix_HookMusic(nullptr, nullptr);
  A().midi.reset();
}

bool PlayMidi(std::string_view path, const std::filesystem::path& resolved, bool loop) {
  auto fail = [path](const char* why) {
    std::fprintf(stderr, "core: cannot play music '%.*s': %s\n", static_cast<int>(path.size()),
                 path.data(), why);
    return false;
  };
  auto bytes = common::ReadFile(resolved);
  if (!bytes) return fail("cannot read it");
  if (!LooksLikeMidi(*bytes)) return fail("not a whole MIDI file");
  auto play = std::make_shared<MidiPlay>(std::make_shared<const std::string>(std::move(*bytes)));
  if (!play->Ok()) return fail("the synthesiser does not start");
  const std::string beside = SoundFontBeside(resolved);
  if (!beside.empty() && !play->LoadFont(beside))
    std::fprintf(stderr, "core: soundfont '%s' does not load; playing with the system's\n",
                 beside.c_str());
  if (play->fonts.empty() && Mix_GetSoundFonts()) {
    Mix_EachSoundFont(
        [](const char* font, void* data) {
          static_cast<MidiPlay*>(data)->LoadFont(font);
          return 1;
        },
        play.get());
  }
  if (play->fonts.empty()) return fail("no soundfont to play it with");
  malloc_trim(0);  // what the synthesiser freed while loading its soundfont
  play->loops = loop ? -1 : 0;
  play->SetVolume(A().music_volume);
  if (!play->Start()) return fail("the synthesiser does not take it");
  Mix_HookMusic(FillMusic, play.get());
  A().midi = std::move(play);
  return true;
}

// --- Rest ------------------------------------------------------------------------------
// An open device mixes silence all the while on a thread of its own, waking tens of times
// a second: after this long with nothing playing it is closed until the next play.
constexpr std::uint64_t kRestAfterMs = 2000;
constexpr int kDeviceFrames = 1024;

void SetUpMixer() {
  auto& a = A();
  Mix_AllocateChannels(a.channels);
  Mix_SetPostMix(PostMix, nullptr);
  Mix_VolumeMusic(static_cast<int>(a.music_volume * MIX_MAX_VOLUME));
}

bool SomethingPlays() {
  auto& a = A();
  return Mix_Playing(-1) > 0 || Mix_PlayingMusic() || (a.midi && !Midi()->finished);
}

void Rest() {
  auto& a = A();
  // Nothing plays: a piece still loaded has ended, and playing music loads it anew.
  if (a.music) Mix_FreeMusic(a.music);
  a.music = nullptr;
  StopMidi();
  Mix_CloseAudio();
  a.asleep = true;
}

// Whether the device is open, opening it again after a rest.
bool Awake() {
  auto& a = A();
  if (!a.ready || a.lost) return false;
  if (!a.asleep) return true;
  if (Mix_OpenAudioDevice(a.rate, a.format, a.out_channels, kDeviceFrames, nullptr, 0) != 0) {
    std::fprintf(stderr, "core: the audio device does not open again (%s); no more sound\n",
                 Mix_GetError());
    a.lost = true;
    return false;
  }
  a.asleep = false;
  a.last_heard_ms = NowMs();
  SetUpMixer();
  return true;
}

// Open now: what only asks or stops leaves a resting device closed.
bool DeviceOpen() {
  return A().ready && !A().asleep;
}

}  // namespace

bool AudioInit(std::string* error) {
  auto& a = A();
  if (a.ready) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_MID);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, kDeviceFrames) != 0) {
    if (error) *error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_QuerySpec(&a.rate, &a.format, &a.out_channels);
  SetUpMixer();
  a.last_heard_ms = NowMs();
  a.ready = true;
  return true;
}

bool AudioReady() {
  return A().ready && !A().lost;
}

void AudioClose() {
  auto& a = A();
  if (!a.ready) return;
  if (DeviceOpen()) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    StopMidi();
    Mix_SetPostMix(nullptr, nullptr);
  }
  for (auto& [id, s] : a.sounds) Mix_FreeChunk(s.chunk);
  if (a.music) Mix_FreeMusic(a.music);
  if (!a.asleep) Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  a = {};
}

SoundId LoadSound(std::string_view path) {
  auto& a = A();
  if (!a.ready) return 0;
  const auto resolved = common::ResolveRead(path);
  std::shared_ptr<const std::string> encoded;
  Mix_Chunk* chunk = nullptr;
  // Ogg Vorbis streams; the rest, and what the decoder cannot open, load as they always did.
  std::optional<std::string> bytes;
  if (StartsOgg(resolved)) bytes = common::ReadFile(resolved);
  if (bytes) {
    encoded = std::make_shared<const std::string>(std::move(*bytes));
    if (IsVorbis(encoded)) {
      chunk = NewCarrier();
    } else {
      chunk =
          Mix_LoadWAV_RW(SDL_RWFromConstMem(encoded->data(), static_cast<int>(encoded->size())), 1);
      encoded.reset();
    }
  } else if (Awake()) {  // the mixer decodes for the device as it is open
    chunk = Mix_LoadWAV(resolved.c_str());
  }
  if (!chunk) {
    if (!a.lost)  // else it has been said once
      std::fprintf(stderr, "core: cannot load sound '%.*s': %s\n", static_cast<int>(path.size()),
                   path.data(), Mix_GetError());
    return 0;
  }
  // Decoding and converting leave megabytes of freed buffers that the allocator would
  // otherwise keep for the rest of the run.
  malloc_trim(0);
  SoundId id = detail::S().process.next_sound++;
  a.sounds[id] = Sound{chunk, -1, std::move(encoded)};
  return id;
}

void FreeSound(SoundId id) {
  Sound* s = Find(id);
  if (!s) return;
  // Stopped first, so that no channel is still playing the chunk when it is freed.
  StopSound(id);
  Mix_FreeChunk(s->chunk);
  A().sounds.erase(id);
}

void SetSoundVolume(SoundId id, float volume) {
  if (Sound* s = Find(id))
    Mix_VolumeChunk(s->chunk, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int PlaySound(SoundId id, int loops) {
  Sound* s = Find(id);
  return s && Awake() ? PlayOn(*s, -1, loops) : -1;
}

int RestartSound(SoundId id, int loops) {
  Sound* s = Find(id);
  if (!s || !Awake()) return -1;
  int ch = s->last_channel;
  if (ch >= 0 && Mix_GetChunk(ch) == s->chunk && Mix_Playing(ch)) {
    Mix_HaltChannel(ch);
    return PlayOn(*s, ch, loops);
  }
  return PlayOn(*s, -1, loops);
}

void StopSound(SoundId id) {
  Sound* s = Find(id);
  if (!s || !DeviceOpen()) return;
  for (int ch = 0; ch < A().channels; ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == s->chunk) Mix_HaltChannel(ch);
}

void StopAllSounds() {
  if (DeviceOpen()) Mix_HaltChannel(-1);
}

bool SoundPlaying(SoundId id) {
  Sound* s = Find(id);
  if (!s || !DeviceOpen()) return false;
  for (int ch = 0; ch < A().channels; ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == s->chunk) return true;
  return false;
}

void SetChannelCount(int channels) {
  auto& a = A();
  a.channels = std::clamp(channels, 1, kMaxChannels);
  if (DeviceOpen()) Mix_AllocateChannels(a.channels);
}

bool PlayMusic(std::string_view path, bool loop) {
  auto& a = A();
  if (!Awake()) return false;
  if (a.music) {
    Mix_HaltMusic();
    Mix_FreeMusic(a.music);
    a.music = nullptr;
  }
  StopMidi();
  a.music_restarts = false;
  const auto resolved = common::ResolveRead(path);
  if (IsMidi(resolved)) return PlayMidi(path, resolved, loop);
  a.music = Mix_LoadMUS(resolved.c_str());
  if (!a.music) {
    std::fprintf(stderr, "core: cannot load music '%.*s': %s\n", static_cast<int>(path.size()),
                 path.data(), Mix_GetError());
    return false;
  }
  a.music_restarts = loop && Mix_MusicDuration(a.music) <= 0;
  a.music_started_ms = SDL_GetTicks();
  return Mix_PlayMusic(a.music, loop && !a.music_restarts ? -1 : 1) == 0;
}

namespace {

void SayTheMusicEndsAtOnce() {
  std::fprintf(stderr, "core: the music ends as soon as it starts (damaged?); not looped\n");
}

void RestartMusic() {
  auto& a = A();
  if (a.midi && Midi()->cut_short.exchange(false)) SayTheMusicEndsAtOnce();
  if (!a.music || !a.music_restarts || Mix_PlayingMusic()) return;
  const Uint32 now = SDL_GetTicks();
  if (now - a.music_started_ms < kShortestLoopMs) {
    SayTheMusicEndsAtOnce();
    a.music_restarts = false;
    return;
  }
  a.music_started_ms = now;
  Mix_PlayMusic(a.music, 1);
}

}  // namespace

void MusicTick() {
  auto& a = A();
  if (!DeviceOpen()) return;
  RestartMusic();
  const std::uint64_t now = NowMs();
  if (SomethingPlays() || now < a.last_heard_ms)
    a.last_heard_ms = now;
  else if (now - a.last_heard_ms >= kRestAfterMs)
    Rest();
}

void StopMusic() {
  A().music_restarts = false;
  if (!DeviceOpen()) return;
  Mix_HaltMusic();
  StopMidi();
}

bool MusicPlaying() {
  return DeviceOpen() && (Mix_PlayingMusic() || (A().midi && !Midi()->finished));
}

void SetMusicVolume(float volume) {
  auto& a = A();
  a.music_volume = std::clamp(volume, 0.0f, 1.0f);
  if (!DeviceOpen()) return;
  Mix_VolumeMusic(static_cast<int>(a.music_volume * MIX_MAX_VOLUME));
  if (a.midi) Midi()->SetVolume(a.music_volume);
}

std::string MusicSoundFonts() {
  return A().midi ? Midi()->fonts : std::string();
}

std::uint64_t AudibleSamples() {
  return detail::S().process.audible.load(std::memory_order_relaxed);
}

}  // namespace core
