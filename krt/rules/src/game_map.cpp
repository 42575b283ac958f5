// SPDX-License-Identifier: GPL-3.0-or-later
#include "krt/game_map.h"

#include <algorithm>
#include <cmath>

namespace krt {
namespace {

// Rounding as the game's runtime does it: to the nearest integer, halves to even.
float RoundEven(double v) {
  // Halves go to even under the default floating-point rounding mode: 31.5 gives 32, 40.5 gives
  // 40.
  return static_cast<float>(std::nearbyint(v));
}

template <class F, class... Args>
void Call(const F& f, Args... args) {
  // Calling an empty std::function would throw, so an unset hook is tested for here.
  if (f) f(args...);
}

bool Inside(const TMap& map, int x, int y) {
  return x >= 0 && y >= 0 && x <= map.MaxX && y <= map.MaxY;
}

// A fade out ends at 0.05, a fade in at 0.95, and a zero AlphaSpeed ends at once. With
// StartPickup's values, 58 steps take Alpha from 1.2 to 0.04 and the next one frees the slot.
void StepPickup(TFxSlot& s) {
  s.Scale += s.ScaleSpeed;
  if ((s.AlphaSpeed < 0 && s.Alpha > 0.05f) || (s.AlphaSpeed > 0 && s.Alpha < 0.95f)) {
    s.Alpha += s.AlphaSpeed;
  } else {
    s.Active = false;
  }
}

void StepTile(TFxSlot& s) {
  s.X += s.VelX;
  s.Y += s.VelY;
  // Gravity: from StartFallingTile's -0.1 the tile rises for ten steps, about half a cell, then
  // falls.
  s.VelY += 0.01f;
  s.Angle += s.Spin;
  if (s.Alpha <= 0.2f) {
    s.Active = false;
  } else {
    s.Alpha -= 0.01f;
  }
}

}  // namespace

TFxSlot& TEffect::Take() {
  for (TFxSlot& s : Slots)
    if (!s.Active) return s;
  // Growing the vector can move the slots, so a reference from an earlier Take must not be used
  // after this. A reused slot keeps its old values, which the Start functions overwrite as needed.
  return Slots.emplace_back();
}

int TEffect::ActiveCount() const {
  return static_cast<int>(
      std::count_if(Slots.begin(), Slots.end(), [](const TFxSlot& s) { return s.Active; }));
}

int PickupSound(int kind) {
  static constexpr int kSounds[8] = {0, 5, 6, 7, 9, 7, 8, 9};
  return kind >= 1 && kind <= 7 ? kSounds[kind] : 0;
}

void SetUpLevel(TMap& map, const map::TMapFile& file, TMapOptions& options, common::Rng& rng) {
  // Item keeps its old value here, so it means something only while Empty is false.
  map.Assign(file, [](TMapCell& c, std::uint8_t hole) {
    c.Revealed = false;
    c.Empty = true;
    c.CoverAlpha = 1.0f;
    c.Opened = false;
    c.Hole = hole;
    c.RevealTimer = 0;
  });
  // SetCellSize derives the origin from these halves, so it has to run again after a level of
  // another size is set up.
  map.HalfW = map.MaxX / 2.0f;
  map.HalfH = map.MaxY / 2.0f;
  options = file.Options;
  for (int k = 1; k <= map::kItemKinds; ++k) options.Items[k].Found = 0;
  // Items must lie on the field before they are counted; the other order would give every cell the
  // counts of an empty field.
  PlaceItems(map, options, rng);
  CountNeighbours(map);
}

void PlaceItems(TMap& map, TMapOptions& options, common::Rng& rng) {
  int free = 0;
  // Counts by the same three conditions the draw below accepts; if they differed, the draw could
  // search forever. With 5 free cells and counts 3, 4, 2, the kinds get 3, 2 and 0.
  for (const auto& column : map.Cells)
    for (const TMapCell& c : column) free += (c.Hole == 0 && c.Empty && !c.Revealed) ? 1 : 0;
  for (int k = 1; k <= map::kItemKinds; ++k) {
    // Drawing positions until a free one turns up never ends once no cell is free.
    const int n = std::min<int>(options.Items[k].Count, free);
    options.Items[k].Count = static_cast<std::uint8_t>(n);
    for (int i = 0; i < n; ++i) {
      for (;;) {
        // x is drawn before y, and rejected tries use up numbers too, so changing either changes
        // the field a seed produces.
        const int x = rng.Below(map.Width());
        const int y = rng.Below(map.Height());
        TMapCell& c = map.Cells[x][y];
        if (c.Hole != 0 || !c.Empty || c.Revealed) continue;
        c.Empty = false;
        c.Item = static_cast<std::uint8_t>(k);
        break;
      }
    }
    free -= n;
  }
}

void CountNeighbours(TMap& map) {
  for (int x = 0; x <= map.MaxX; ++x) {
    for (int y = 0; y <= map.MaxY; ++y) {
      TMapCell& c = map.Cells[x][y];
      // Cells with items keep old digits; RevealStep returns before reading them.
      if (!c.Empty) continue;
      int bombs = 0;
      int treasures = 0;
      // The block is clipped to the grid. It includes the cell itself, which is empty and adds
      // nothing.
      for (int nx = std::max(0, x - 1); nx <= std::min<int>(map.MaxX, x + 1); ++nx) {
        for (int ny = std::max(0, y - 1); ny <= std::min<int>(map.MaxY, y + 1); ++ny) {
          const TMapCell& n = map.Cells[nx][ny];
          if (n.Empty) continue;
          bombs += n.Item == map::kBomb ? 1 : 0;
          treasures += n.Item == map::kTreasure ? 1 : 0;
        }
      }
      c.BombDigit.Count = static_cast<std::uint8_t>(bombs);
      c.TreasureDigit.Count = static_cast<std::uint8_t>(treasures);
      if (bombs > 0 && treasures > 0) {
        c.TreasureDigit.Shift = -2;
        c.TreasureDigit.Scale = 0.5f;
        c.BombDigit.Shift = 2;
        c.BombDigit.Scale = 0.5f;
      } else if (bombs > 0) {
        c.BombDigit.Shift = 0;
        c.BombDigit.Scale = 0.8f;
      } else {
        c.TreasureDigit.Shift = 0;
        c.TreasureDigit.Scale = 0.8f;
      }
    }
  }
}

void SetCellSize(TMap& map, TZoom& zoom, float size, int screenW, int screenH) {
  zoom.CellSize = size;
  zoom.EighthCell = size / 8;
  zoom.HalfCell = size / 2;
  // In double, 0.45 times a size ending in 10 or 30 lands on an exact half.
  zoom.DigitScale = RoundEven(size * 0.45);
  // Puts the middle of the grid at the middle of the screen: width 800, MaxX 3 and size 60 give
  // 400 - 90 = 310 for the first column and 490 for the last.
  map.OriginX = screenW / 2.0f - map.HalfW * size;
  map.OriginY = screenH / 2.0f - map.HalfH * size;
}

void ResetCellSize(TMap& map, TZoom& zoom, int screenW, int screenH) {
  // Integer division keeps the cell edge a whole number of pixels: a height of 605 still gives 60.
  SetCellSize(map, zoom, static_cast<float>(screenH / 10), screenW, screenH);
}

void StartPickup(TMap& map, int x, int y, const TMapHooks& hooks) {
  TFxSlot& s = map.Effects.Take();
  s.Active = true;
  s.X = static_cast<float>(x);
  s.Y = static_cast<float>(y);
  s.Alpha = 1.2f;
  s.AlphaSpeed = -0.02f;
  s.Scale = 0.5f;
  s.ScaleSpeed = 0.02f;
  // The kind is copied because the effect can outlive its cell when a level is reloaded.
  s.Kind = map.Cells[x][y].Item;
  Call(hooks.PlaySound, PickupSound(s.Kind));
}

void StartFallingTile(TMap& map, int x, int y, common::Rng& rng) {
  TFxSlot& s = map.Tiles.Take();
  s.Active = true;
  s.Alpha = 1.0f;
  s.VelX = 0;
  s.VelY = -0.1f;
  s.X = static_cast<float>(x);
  s.Y = static_cast<float>(y);
  // The angle carries over from the slot's previous tile.
  s.Spin = static_cast<float>(rng.Below(5) - 2) * 0.5f;
}

void OpenCell(TMap& map, int x, int y, const TZoom& zoom, common::Rng& rng,
              const TMapHooks& hooks) {
  TMapCell& c = map.Cells[x][y];
  if (c.Opened || c.Hole != 0) return;
  // Just under 1, because UpdateMap fades only covers below 1.0.
  c.CoverAlpha = 0.99f;
  c.Opened = true;
  StartFallingTile(map, x, y, rng);
  c.RevealTimer = kRevealDelay;
  Call(hooks.PlaySound, kSoundOpen);
  // For a cell of 60, e is 30: bursts land -30 to 29 pixels from the cell's centre on each axis,
  // with sizes 30 to 59.
  const int e = static_cast<int>(RoundEven(zoom.CellSize * 1.5f)) / 3;
  for (int i = 0; i < 5; ++i) {
    const int rx = rng.Below(2 * e);
    const int ry = rng.Below(2 * e);
    const int rs = rng.Below(e);
    Call(hooks.AddBurst, rx + x * zoom.CellSize + map.OriginX - e,
         ry + y * zoom.CellSize + map.OriginY - e, rs + zoom.CellSize / 2);
  }
}

void RevealStep(TMap& map, int x, int y, const TZoom& zoom, common::Rng& rng,
                const TMapHooks& hooks) {
  TMapCell& c = map.Cells[x][y];
  c.Revealed = true;
  if (!c.Empty) {
    StartPickup(map, x, y, hooks);
    return;
  }
  // Only bombs stop the wave; a treasure count does not.
  if (c.BombDigit.Count != 0 || c.Hole != 0) return;
  for (int nx = x - 1; nx <= x + 1; ++nx) {
    for (int ny = y - 1; ny <= y + 1; ++ny) {
      if (!Inside(map, nx, ny)) continue;
      const TMapCell& n = map.Cells[nx][ny];
      // OpenCell marks the cell opened at once and only starts its timer, so no cell is opened
      // twice and the wave spreads over later updates instead of recursing.
      if (!n.Opened && n.Empty && n.Hole == 0) OpenCell(map, nx, ny, zoom, rng, hooks);
    }
  }
}

bool CastReveal(TMap& map, int x, int y, const TMapHooks& hooks) {
  Call(hooks.PlaySound, kSoundSpell);
  TMapCell& c = map.Cells[x][y];
  if (c.Opened) return false;
  // Starts the fade but leaves Opened and RevealTimer alone, so an item underneath is not set off.
  // The caller learns from the result whether to spend a charge.
  c.CoverAlpha = 0.99f;
  return true;
}

void UpdateMap(TMap& map, const TZoom& zoom, common::Rng& rng, const TMapHooks& hooks) {
  for (int x = 0; x <= map.MaxX; ++x) {
    for (int y = 0; y <= map.MaxY; ++y) {
      TMapCell& c = map.Cells[x][y];
      if (!c.Revealed && c.CoverAlpha > 0.7f && c.CoverAlpha < 1.0f) c.CoverAlpha -= 0.01f;
      // The reveal step runs in the 15th update. A neighbour opened by it that comes later in this
      // scan is counted down in the same update, so it waits one update less.
      if (c.RevealTimer > 1) {
        --c.RevealTimer;
      } else if (c.RevealTimer == 1) {
        c.RevealTimer = 0;
        RevealStep(map, x, y, zoom, rng, hooks);
      }
    }
  }
  for (TFxSlot& s : map.Tiles.Slots)
    if (s.Active) StepTile(s);
  // By index: applying an item may reload the level, and the slots live on through it.
  for (std::size_t i = 0; i < map.Effects.Slots.size(); ++i) {
    // Runs after the grid pass, so a pickup started in this update also takes its first step now.
    TFxSlot& s = map.Effects.Slots[i];
    if (!s.Active) continue;
    StepPickup(s);
    // The slot is already free when the hook runs, so each effect is reported once. s is not used
    // after the call, since the hook may change the list.
    if (!s.Active) Call(hooks.ItemFinished, static_cast<int>(s.Kind));
  }
}

std::string DumpMap(const TMap& map) {
  static constexpr char kItems[8] = {'?', 'B', 'T', 'r', 'b', 'R', 'G', 'U'};
  std::string out;
  for (int y = 0; y <= map.MaxY; ++y) {
    for (int x = 0; x <= map.MaxX; ++x) {
      const TMapCell& c = map.Cells[x][y];
      if (c.Hole != 0) {
        out += '#';
      } else if (!c.Opened) {
        out += '.';
      } else if (!c.Empty) {
        out += kItems[c.Item <= 7 ? c.Item : 0];
      } else {
        // A count is at most 8, so one digit is enough.
        out += c.BombDigit.Count ? static_cast<char>('0' + c.BombDigit.Count) : '_';
      }
    }
    out += '\n';
  }
  return out;
}

}  // namespace krt
