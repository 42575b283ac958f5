// SPDX-License-Identifier: GPL-3.0-or-later
// The play screen: level start, one update of the field and the pointer, one frame.
#include <algorithm>
#include <cmath>

#include "common/i18n.h"
#include "gl/immediate.h"
#include "krt/game.h"
#include "zetra/zetra.h"

namespace krt {

using namespace zetra;
using map::TMapItem;

namespace {

// Runs a level from loading to its last treasure. StartLevel fills p.Map and p.Level; UpdateGame
// then moves the map, camera, zoom and pointer, and passes clicks to OpenCell or CastReveal. Those
// calls report back through the hooks, where ApplyItem changes the charges in TGame and may
// restart the level, go on to the next or switch to the win screen. DrawGame paints from the same
// state. Cells are centred on their grid positions, and the hit test, the visible range and the
// drawing all rely on that.
constexpr int kPanButton = 0;    // the engine's right button
constexpr int kClickButton = 1;  // the engine's left button
// Height of the bar at the bottom; the pointer counts as on the field only above it, and panning
// allows for the rows it covers.
constexpr float kBarHeight = 64;

float RoundF(float v) {
  return std::nearbyint(v);
}

// Ties the map code to this program. The last hook keeps a reference to game, so the hooks must
// not outlive it.
TMapHooks Hooks(TGame& game) {
  TMapHooks hooks;
  hooks.PlaySound = [](int k) { PlaySound(k); };
  hooks.AddBurst = [](float x, float y, float size) {
    const QelRGB black = Int2RGB(0);
    Expl_Add(State().Tex.Burst, x, y, size, black.r, black.g, black.b, 0);
  };
  hooks.ItemFinished = [&game](int kind) { ApplyItem(game, kind); };
  return hooks;
}

// The grid position under a window position, in whole cells; far-off positions are
// clamped well outside any grid rather than overflowing.
std::int32_t CellUnder(float mouse, float cam, float origin) {
  // Rounds to the nearest cell because cells are centred on their positions: with origin 100, no
  // camera shift and size 32, a pointer at 149 gives 49 / 32 = 1.53, so cell 2, which spans 148 to
  // 180.
  const double v =
      std::nearbyint((static_cast<double>(mouse) + cam - origin) / State().Level.Zoom.CellSize);
  return static_cast<std::int32_t>(std::clamp(v, -1.0, static_cast<double>(map::kMaxSide)));
}

void RefillRed(TGame& g) {
  if (g.Red < g.RedMax) ++g.Red;
}
void RefillBlue(TGame& g) {
  if (g.Blue < g.BlueMax) ++g.Blue;
}

void DrawCounter(float x, const TMapItem& item) {
  TProgram& p = State();
  const std::string text = std::to_string(item.Found) + "/" + std::to_string(item.Count);
  Text_Draw(p.Tex.MenuFont, x, p.Settings.ScreenH - 40.0f, text.c_str(), 1.0f, 0, 200, 0xFFFFFF);
}

// One cell's sprite centred on the current drawing origin, in the given colour.
void CellSprite(const QelTexture& tex, int frame, float half, float r, float g, float b, float a) {
  gl::Color4f(r, g, b, a);
  Draw2D_ESprite(tex, frame, half);
}

}  // namespace

void SetCellSize(float size) {
  TProgram& p = State();
  krt::SetCellSize(p.Map, p.Level.Zoom, size, p.Settings.ScreenW, p.Settings.ScreenH);
}

void ResetCellSize() {
  TProgram& p = State();
  krt::ResetCellSize(p.Map, p.Level.Zoom, p.Settings.ScreenW, p.Settings.ScreenH);
}

// Resets the charge maxima as well as the charges, while StartLevel alone keeps the maxima that
// were won.
void NewGame(TGame& game) {
  game = TGame{};
  StartLevel(game);
}

bool StartLevel(TGame& game) {
  TProgram& p = State();
  PlayMusic();
  std::string error;
  // Filled apart from p.Level and copied there only on success, so each start begins with a
  // default camera, tool and item counts.
  TLevelState level;
  // The range check comes first and short-circuits, so Levels is not indexed with a number outside
  // the list.
  if (p.LevelIndex < 1 || p.LevelIndex > p.LastLevel ||
      !LoadLevel(p.Map, p.Levels[p.LevelIndex].FileName, level.MapOptions, Rng(), &error)) {
    const std::string name = p.LevelIndex >= 0 && p.LevelIndex < static_cast<int>(p.Levels.size())
                                 ? p.Levels[p.LevelIndex].FileName
                                 : std::to_string(p.LevelIndex);
    Fatal(common::i18n::Fill(common::i18n::Tr("Не удалось загрузить карту уровня \"%1\": %2"),
                             {name, error}));
    return false;
  }
  p.Level = level;
  // Must follow both the new map and the new level state, since it works on the zoom stored in
  // p.Level.
  ResetCellSize();
  game.Red = game.RedMax;
  game.Blue = game.BlueMax;
  return true;
}

void ApplyItem(TGame& g, int kind) {
  // Flasks and pluses change only the game's charges; the program is reached for the
  // items that count towards the level.
  switch (kind) {
    case map::kBomb:
      ++State().Level.MapOptions.Items[map::kBomb].Found;
      // With one charge left the first bomb takes Red to 0 and the next one restarts the level;
      // the restart replaces the level state, so the counts begin again.
      if (g.Red > 0) {
        --g.Red;
      } else {
        PlaySound(kSoundHowl);
        StartLevel(g);
      }
      break;
    case map::kTreasure: {
      TProgram& p = State();
      TMapItem& t = p.Level.MapOptions.Items[map::kTreasure];
      ++t.Found;
      // t refers to the level state that StartLevel replaces, so it must not be used after that
      // call.
      if (t.Found == t.Count) {
        PlaySound(kSoundLastTreasure);
        if (p.LevelIndex < p.LastLevel) {
          ++p.LevelIndex;
          StartLevel(g);
        } else {
          p.Screen = kWin;
        }
      }
      break;
    }
    case map::kRedFlask:
      RefillRed(g);
      break;
    case map::kBlueFlask:
      RefillBlue(g);
      break;
    case map::kRedPlus:
      // The maximum goes up before the refill, so a full row gains a charge too: 3 of 3 becomes 4
      // of 4. At kChargeLimit the item can only refill.
      if (g.RedMax < kChargeLimit) ++g.RedMax;
      RefillRed(g);
      break;
    case map::kGreenPlus:
      // Raises both maxima but fills neither, unlike the red and blue pluses.
      if (g.RedMax < kChargeLimit) ++g.RedMax;
      if (g.BlueMax < kChargeLimit) ++g.BlueMax;
      break;
    case map::kBluePlus:
      if (g.BlueMax < kChargeLimit) ++g.BlueMax;
      RefillBlue(g);
      break;
  }
}

void UpdateGame(TGame& game) {
  TProgram& p = State();
  TMap& map = p.Map;
  const TMapHooks hooks = Hooks(game);
  UpdateMap(map, p.Level.Zoom, Rng(), hooks);

  const float mx = static_cast<float>(Mouse_X());
  const float my = static_cast<float>(Mouse_Y());
  if (Mouse_Down(kPanButton)) {
    // The camera moves by half of the pointer's movement since the last update.
    const float dx = (mx - p.LastMouseX) / 2;
    const float dy = (my - p.LastMouseY) / 2;
    // Each step is taken only if it stays inside the limit for its direction. With OriginX -200
    // and HalfCell 32 the camera keeps between -232 and 232; with OriginX 100 and HalfCell 16 it
    // cannot leave 0.
    if (dx < 0 && p.Level.CamX + dx > map.OriginX - p.Level.Zoom.HalfCell) p.Level.CamX += dx;
    if (dx > 0 && p.Level.CamX + dx < p.Level.Zoom.HalfCell - map.OriginX) p.Level.CamX += dx;
    if (dy < 0 && p.Level.CamY + dy > map.OriginY - p.Level.Zoom.HalfCell) p.Level.CamY += dy;
    // The extra bar height lets the lowest rows be moved up from behind the bar.
    if (dy > 0 && p.Level.CamY + dy < p.Level.Zoom.HalfCell - map.OriginY + kBarHeight)
      p.Level.CamY += dy;
  }
  // The limit is tested before a step of 2, so even sizes stay within 16 to 128.
  if (Mouse_WheelUp() && p.Level.Zoom.CellSize < 128) SetCellSize(p.Level.Zoom.CellSize + 2);
  if (Mouse_WheelDown() && p.Level.Zoom.CellSize > 16) SetCellSize(p.Level.Zoom.CellSize - 2);
  // Stored on every update, even with the button up, so a new drag does not begin with a jump.
  p.LastMouseX = mx;
  p.LastMouseY = my;
  // When the grid's left edge lies inside the window, the camera drifts back by 2 per update and
  // stops within 1 of the centre: 5, 3, 1. The next test does the same for the top edge.
  if (p.Level.Zoom.HalfCell < map.OriginX && std::fabs(p.Level.CamX) > 1)
    p.Level.CamX += p.Level.CamX > 0 ? -2 : 2;
  if (p.Level.Zoom.HalfCell < map.OriginY && std::fabs(p.Level.CamY) > 1)
    p.Level.CamY += p.Level.CamY > 0 ? -2 : 2;

  const float w = static_cast<float>(p.Settings.ScreenW);
  const float h = static_cast<float>(p.Settings.ScreenH);
  if (my < h - kBarHeight) {
    p.SpellHover = false;
    map.CursorX = CellUnder(mx, p.Level.CamX, map.OriginX);
    map.CursorY = CellUnder(my, p.Level.CamY, map.OriginY);
    // CellUnder can return -1 or a cell past the last one, so this check has to guard the clicks
    // below.
    const bool onGrid =
        map.CursorX >= 0 && map.CursorY >= 0 && map.CursorX <= map.MaxX && map.CursorY <= map.MaxY;
    if (onGrid && Mouse_Press(kClickButton)) {
      if (p.Level.Tool == 1) {
        OpenCell(map, map.CursorX, map.CursorY, p.Level.Zoom, Rng(), hooks);
      } else if (p.Level.Tool == 2 && CastReveal(map, map.CursorX, map.CursorY, hooks)) {
        p.Level.Tool = 1;
        if (game.Blue > 0) --game.Blue;
      }
    }
  } else {
    p.SpellHover = w / 2 - 20 < mx && mx < w / 2 + 20 && h - 52 < my && my < h + 8;
    // A second click on the spell puts it away without spending a charge.
    if (Mouse_Press(kClickButton) && game.Blue > 0 && p.SpellHover)
      p.Level.Tool = p.Level.Tool == 1 ? 2 : 1;
  }
  Expl_Work();
  if (Key_Press(kEscape)) p.Screen = kMenu;
}

// Gives the inclusive range of cells that can touch the window, from the same rounded camera as
// DrawGame. With a base of -100, size 32 and an 800 wide window it is floor(2.625) = 2 to
// ceil(28.625) = 29, before the limits of the map. A grid wholly off the window gives an end below
// the start, so the loops draw nothing.
TCellRange VisibleCells(const TMap& map) {
  TProgram& p = State();
  TCellRange r;
  const double cell = p.Level.Zoom.CellSize;
  const double baseX = map.OriginX - RoundF(p.Level.CamX);
  const double baseY = map.OriginY - RoundF(p.Level.CamY);
  auto first = [&](double base) {
    // The clamp keeps the value within the range of int before the casts below.
    return std::clamp(std::floor((-p.Level.Zoom.HalfCell - base) / cell), -1.0, 1e9);
  };
  auto last = [&](double base, double screen) {
    return std::clamp(std::ceil((screen + p.Level.Zoom.HalfCell - base) / cell), -1.0, 1e9);
  };
  r.x0 = static_cast<int>(std::max(0.0, first(baseX)));
  r.y0 = static_cast<int>(std::max(0.0, first(baseY)));
  r.x1 = static_cast<int>(std::min<double>(map.MaxX, last(baseX, p.Settings.ScreenW)));
  r.y1 = static_cast<int>(std::min<double>(map.MaxY, last(baseY, p.Settings.ScreenH)));
  return r;
}

void DrawGame(TGame& game) {
  TProgram& p = State();
  TMap& map = p.Map;
  const float cell = p.Level.Zoom.CellSize;
  const float baseX = map.OriginX - RoundF(p.Level.CamX);
  const float baseY = map.OriginY - RoundF(p.Level.CamY);
  const TCellRange view = VisibleCells(map);
  for (int y = view.y0; y <= view.y1; ++y) {
    for (int x = view.x0; x <= view.x1; ++x) {
      const TMapCell& c = map.Cells[x][y];
      if (c.Hole != 0) continue;
      gl::PushMatrix();
      gl::Translatef(baseX + x * cell, baseY + y * cell);
      const bool hot = x == map.CursorX && y == map.CursorY;
      CellSprite(hot ? p.Tex.CellHot : p.Tex.Cell, 0, p.Level.Zoom.HalfCell, 1, 1, 1, 1);
      // The contents appear as soon as the cover starts to fade, and the cover is drawn over them
      // further down with its remaining alpha.
      if (c.Opened || c.CoverAlpha < 1.0f) {
        if (!c.Empty) {
          // An item number outside 1 to kItemKinds becomes 0 and is not drawn, which keeps the
          // texture index in range.
          const int kind = c.Item >= 1 && c.Item <= map::kItemKinds ? c.Item : 0;
          if (kind) CellSprite(p.Tex.Item[kind], 0, p.Level.Zoom.DigitScale, 1, 1, 1, 1);
        } else {
          // A count also selects the frame of the digit texture; bombs are written in black and
          // treasures in blue, and a count of 0 leaves no digit.
          if (c.BombDigit.Count > 0) {
            gl::PushMatrix();
            gl::Translatef(c.BombDigit.Shift * p.Level.Zoom.EighthCell, 0);
            CellSprite(p.Tex.Digits, c.BombDigit.Count, p.Level.Zoom.DigitScale * c.BombDigit.Scale,
                       0, 0, 0, 1);
            gl::PopMatrix();
          }
          if (c.TreasureDigit.Count > 0) {
            gl::PushMatrix();
            gl::Translatef(c.TreasureDigit.Shift * p.Level.Zoom.EighthCell, 0);
            CellSprite(p.Tex.Digits, c.TreasureDigit.Count,
                       p.Level.Zoom.DigitScale * c.TreasureDigit.Scale, 0, 0, 1, 1);
            gl::PopMatrix();
          }
        }
      }
      if (!c.Opened) CellSprite(p.Tex.Cover, 0, p.Level.Zoom.HalfCell, 1, 1, 1, c.CoverAlpha);
      gl::Color4f(1, 1, 1, 1);
      gl::PopMatrix();
    }
  }
  // Slot positions are in cells, so the effects follow a change of zoom; the camera is subtracted
  // by hand here.
  for (const TFxSlot& s : map.Tiles.Slots) {
    if (!s.Active) continue;
    Draw2D_Sprite(p.Tex.Cover, s.X * cell - p.Level.CamX + map.OriginX,
                  s.Y * cell - p.Level.CamY + map.OriginY, cell, cell, s.Angle, 0, s.Alpha, 0.5f);
  }
  for (const TFxSlot& s : map.Effects.Slots) {
    if (!s.Active || s.Kind < 1 || s.Kind > map::kItemKinds) continue;
    Draw2D_Sprite(p.Tex.Item[s.Kind], s.X * cell - p.Level.CamX + map.OriginX,
                  s.Y * cell - p.Level.CamY + map.OriginY, cell, cell, 0, 0, s.Alpha, s.Scale);
  }
  // Expl_Draw gets no offset of its own, so the camera is set just before it.
  Camera_Set(p.Level.CamX, p.Level.CamY);
  Expl_Draw(0);

  const float w = static_cast<float>(p.Settings.ScreenW);
  const float h = static_cast<float>(p.Settings.ScreenH);
  // Whole tiles plus one cover any width: 800 / 128 = 6, so 7 tiles reach 896.
  STile_Draw(p.Tex.Bar, 0, h - kBarHeight, 128, 64, p.Settings.ScreenW / 128 + 1, 1, 255,
             ZE_FX_BLEND);
  // Red runs from the left edge and blue from the right; Red 2 with RedMax 3 shows two full marks
  // and an empty one.
  for (int i = 1; i <= game.RedMax; ++i)
    Draw2D_Sprite(i <= game.Red ? p.Tex.Red : p.Tex.RedEmpty, 34.0f * i, h - 28, 32, 16, 0, 0, 1.0f,
                  0.5f);
  for (int j = 1; j <= game.BlueMax; ++j)
    Draw2D_Sprite(j <= game.Blue ? p.Tex.Blue : p.Tex.BlueEmpty, w - 34.0f * j, h - 28, 32, 16, 0,
                  0, 1.0f, 0.5f);
  Draw2D_Sprite(p.Tex.Item[map::kBomb], w / 2 - 108, h - 28, 32, 32, 0, 0, 0.9f, 0.5f);
  DrawCounter(w / 2 - 90, p.Level.MapOptions.Items[map::kBomb]);
  // An armed spell takes precedence over the hover picture.
  const QelTexture& spell = p.Level.Tool == 2 ? p.Tex.SpellArmed
                            : p.SpellHover    ? p.Tex.SpellHover
                                              : p.Tex.Spell;
  Draw2D_Sprite(spell, w / 2, h - 27, 48, 48, 0, 0, 1.0f, 0.5f);
  Draw2D_Sprite(p.Tex.Item[map::kTreasure], w / 2 + 64, h - 28, 32, 32, 0, 0, 0.9f, 0.5f);
  DrawCounter(w / 2 + 82, p.Level.MapOptions.Items[map::kTreasure]);
}

}  // namespace krt
