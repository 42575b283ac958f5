// The play screen: level start, one update of the field and the pointer, one frame.
#include <algorithm>
#include <cmath>

#include "gl/immediate.h"
#include "krt/krt_game.h"
#include "zetra/zetra.h"

namespace krt {

using namespace zetra;
using krtmap::TMapItem;

TGame Game;
TMapOptions MapOptions;
TZoom Zoom;
float CamX = 0, CamY = 0;
float LastMouseX = 0, LastMouseY = 0;
std::int32_t Tool = 1;
bool SpellHover = false;

namespace {

constexpr int kEscape = 27;
constexpr int kPanButton = 0;    // the engine's right button
constexpr int kClickButton = 1;  // the engine's left button
constexpr float kBarHeight = 64;

float RoundF(float v) {
  return std::nearbyint(v);
}

TMapHooks Hooks(TGame& game) {
  TMapHooks hooks;
  hooks.PlaySound = [](int k) { PlaySound(k); };
  hooks.AddBurst = [](float x, float y, float size) {
    const QelRGB black = Int2RGB(0);
    Expl_Add(Tex.Burst, x, y, size, black.r, black.g, black.b, 0);
  };
  hooks.ItemFinished = [&game](int kind) { ApplyItem(game, kind); };
  return hooks;
}

// The grid position under a window position, in whole cells; far-off positions are
// clamped well outside any grid rather than overflowing.
std::int32_t CellUnder(float mouse, float cam, float origin) {
  const double v = std::nearbyint((static_cast<double>(mouse) + cam - origin) / Zoom.CellSize);
  return static_cast<std::int32_t>(std::clamp(v, -1.0, static_cast<double>(krtmap::kMaxSide)));
}

void RefillRed(TGame& g) {
  if (g.Red < g.RedMax) ++g.Red;
}
void RefillBlue(TGame& g) {
  if (g.Blue < g.BlueMax) ++g.Blue;
}

void DrawCounter(float x, const TMapItem& item) {
  const std::string text = std::to_string(item.Found) + "/" + std::to_string(item.Count);
  Text_Draw(Tex.MenuFont, x, Settings.ScreenH - 40.0f, text.c_str(), 1.0f, 0, 200, 0xFFFFFF);
}

// One cell's sprite centred on the current drawing origin, in the given colour.
void CellSprite(const QelTexture& tex, int frame, float half, float r, float g, float b, float a) {
  gl::Color4f(r, g, b, a);
  Draw2D_ESprite(tex, frame, half);
}

}  // namespace

void SetCellSize(float size) {
  krt::SetCellSize(Game.Map, Zoom, size, Settings.ScreenW, Settings.ScreenH);
}

void ResetCellSize() {
  krt::ResetCellSize(Game.Map, Zoom, Settings.ScreenW, Settings.ScreenH);
}

void NewGame(TGame& game) {
  game.HasMap = true;
  game.RedMax = 1;
  game.BlueMax = 1;
  StartLevel(game);
}

bool StartLevel(TGame& game) {
  PlayMusic();
  std::string error;
  if (LevelIndex < 1 || LevelIndex > LastLevel ||
      !LoadLevel(game.Map, Levels[LevelIndex].FileName, MapOptions, Rng(), &error)) {
    const std::string name = LevelIndex >= 0 && LevelIndex < static_cast<int>(Levels.size())
                                 ? Levels[LevelIndex].FileName
                                 : std::to_string(LevelIndex);
    Fatal("Не удалось загрузить карту уровня \"" + name + "\": " + error);
    return false;
  }
  CamX = CamY = 0;
  ResetCellSize();
  game.Red = game.RedMax;
  game.Blue = game.BlueMax;
  Tool = 1;
  return true;
}

void ApplyItem(TGame& g, int kind) {
  switch (kind) {
    case krtmap::kBomb:
      ++MapOptions.Items[krtmap::kBomb].Found;
      if (g.Red > 0) {
        --g.Red;
      } else {
        PlaySound(kSoundHowl);
        StartLevel(g);
      }
      break;
    case krtmap::kTreasure: {
      TMapItem& t = MapOptions.Items[krtmap::kTreasure];
      ++t.Found;
      if (t.Found == t.Count) {
        PlaySound(kSoundLastTreasure);
        if (LevelIndex < LastLevel) {
          ++LevelIndex;
          StartLevel(g);
        } else {
          Screen = kWin;
        }
      }
      break;
    }
    case krtmap::kRedFlask:
      RefillRed(g);
      break;
    case krtmap::kBlueFlask:
      RefillBlue(g);
      break;
    case krtmap::kRedPlus:
      if (g.RedMax < kChargeLimit) ++g.RedMax;
      RefillRed(g);
      break;
    case krtmap::kGreenPlus:
      if (g.RedMax < kChargeLimit) ++g.RedMax;
      if (g.BlueMax < kChargeLimit) ++g.BlueMax;
      break;
    case krtmap::kBluePlus:
      if (g.BlueMax < kChargeLimit) ++g.BlueMax;
      RefillBlue(g);
      break;
  }
}

void UpdateGame(TGame& game) {
  TMap& map = game.Map;
  const TMapHooks hooks = Hooks(game);
  UpdateMap(map, Zoom, Rng(), hooks);

  const float mx = static_cast<float>(Mouse_X());
  const float my = static_cast<float>(Mouse_Y());
  if (Mouse_Down(kPanButton)) {
    const float dx = (mx - LastMouseX) / 2;
    const float dy = (my - LastMouseY) / 2;
    if (dx < 0 && CamX + dx > map.OriginX - Zoom.HalfCell) CamX += dx;
    if (dx > 0 && CamX + dx < Zoom.HalfCell - map.OriginX) CamX += dx;
    if (dy < 0 && CamY + dy > map.OriginY - Zoom.HalfCell) CamY += dy;
    if (dy > 0 && CamY + dy < Zoom.HalfCell - map.OriginY + kBarHeight) CamY += dy;
  }
  if (Mouse_WheelUp() && Zoom.CellSize < 128) SetCellSize(Zoom.CellSize + 2);
  if (Mouse_WheelDown() && Zoom.CellSize > 16) SetCellSize(Zoom.CellSize - 2);
  LastMouseX = mx;
  LastMouseY = my;
  if (Zoom.HalfCell < map.OriginX && std::fabs(CamX) > 1) CamX += CamX > 0 ? -2 : 2;
  if (Zoom.HalfCell < map.OriginY && std::fabs(CamY) > 1) CamY += CamY > 0 ? -2 : 2;

  const float w = static_cast<float>(Settings.ScreenW);
  const float h = static_cast<float>(Settings.ScreenH);
  if (my < h - kBarHeight) {
    SpellHover = false;
    map.CursorX = CellUnder(mx, CamX, map.OriginX);
    map.CursorY = CellUnder(my, CamY, map.OriginY);
    const bool onGrid =
        map.CursorX >= 0 && map.CursorY >= 0 && map.CursorX <= map.MaxX && map.CursorY <= map.MaxY;
    if (onGrid && Mouse_Press(kClickButton)) {
      if (Tool == 1) {
        OpenCell(map, map.CursorX, map.CursorY, Zoom, Rng(), hooks);
      } else if (Tool == 2 && CastReveal(map, map.CursorX, map.CursorY, hooks)) {
        Tool = 1;
        if (game.Blue > 0) --game.Blue;
      }
    }
  } else {
    SpellHover = w / 2 - 20 < mx && mx < w / 2 + 20 && h - 52 < my && my < h + 8;
    if (Mouse_Press(kClickButton) && game.Blue > 0 && SpellHover) Tool = Tool == 1 ? 2 : 1;
  }
  Expl_Work();
  if (Key_Press(kEscape)) Screen = kMenu;
}

TCellRange VisibleCells(const TMap& map) {
  TCellRange r;
  const double cell = Zoom.CellSize;
  const double baseX = map.OriginX - RoundF(CamX);
  const double baseY = map.OriginY - RoundF(CamY);
  auto first = [&](double base) {
    return std::clamp(std::floor((-Zoom.HalfCell - base) / cell), -1.0, 1e9);
  };
  auto last = [&](double base, double screen) {
    return std::clamp(std::ceil((screen + Zoom.HalfCell - base) / cell), -1.0, 1e9);
  };
  r.x0 = static_cast<int>(std::max(0.0, first(baseX)));
  r.y0 = static_cast<int>(std::max(0.0, first(baseY)));
  r.x1 = static_cast<int>(std::min<double>(map.MaxX, last(baseX, Settings.ScreenW)));
  r.y1 = static_cast<int>(std::min<double>(map.MaxY, last(baseY, Settings.ScreenH)));
  return r;
}

void DrawGame(TGame& game) {
  TMap& map = game.Map;
  const float cell = Zoom.CellSize;
  const float baseX = map.OriginX - RoundF(CamX);
  const float baseY = map.OriginY - RoundF(CamY);
  const TCellRange view = VisibleCells(map);
  for (int y = view.y0; y <= view.y1; ++y) {
    for (int x = view.x0; x <= view.x1; ++x) {
      const TMapCell& c = map.Cells[x][y];
      if (c.Hole != 0) continue;
      gl::PushMatrix();
      gl::Translatef(baseX + x * cell, baseY + y * cell);
      const bool hot = x == map.CursorX && y == map.CursorY;
      CellSprite(hot ? Tex.CellHot : Tex.Cell, 0, Zoom.HalfCell, 1, 1, 1, 1);
      if (c.Opened || c.CoverAlpha < 1.0f) {
        if (!c.Empty) {
          const int kind = c.Item >= 1 && c.Item <= krtmap::kItemKinds ? c.Item : 0;
          if (kind) CellSprite(Tex.Item[kind], 0, Zoom.DigitScale, 1, 1, 1, 1);
        } else {
          if (c.BombDigit.Count > 0) {
            gl::PushMatrix();
            gl::Translatef(c.BombDigit.Shift * Zoom.EighthCell, 0);
            CellSprite(Tex.Digits, c.BombDigit.Count, Zoom.DigitScale * c.BombDigit.Scale, 0, 0, 0,
                       1);
            gl::PopMatrix();
          }
          if (c.TreasureDigit.Count > 0) {
            gl::PushMatrix();
            gl::Translatef(c.TreasureDigit.Shift * Zoom.EighthCell, 0);
            CellSprite(Tex.Digits, c.TreasureDigit.Count, Zoom.DigitScale * c.TreasureDigit.Scale,
                       0, 0, 1, 1);
            gl::PopMatrix();
          }
        }
      }
      if (!c.Opened) CellSprite(Tex.Cover, 0, Zoom.HalfCell, 1, 1, 1, c.CoverAlpha);
      gl::Color4f(1, 1, 1, 1);
      gl::PopMatrix();
    }
  }
  for (const TFxSlot& s : map.Tiles.Slots) {
    if (!s.Active) continue;
    Draw2D_Sprite(Tex.Cover, s.X * cell - CamX + map.OriginX, s.Y * cell - CamY + map.OriginY, cell,
                  cell, s.Angle, 0, s.Alpha, 0.5f);
  }
  for (const TFxSlot& s : map.Effects.Slots) {
    if (!s.Active || s.Kind < 1 || s.Kind > krtmap::kItemKinds) continue;
    Draw2D_Sprite(Tex.Item[s.Kind], s.X * cell - CamX + map.OriginX,
                  s.Y * cell - CamY + map.OriginY, cell, cell, 0, 0, s.Alpha, s.Scale);
  }
  Camera_Set(CamX, CamY);
  Expl_Draw(0);

  const float w = static_cast<float>(Settings.ScreenW);
  const float h = static_cast<float>(Settings.ScreenH);
  STile_Draw(Tex.Bar, 0, h - kBarHeight, 128, 64, Settings.ScreenW / 128 + 1, 1, 255, ZE_FX_BLEND);
  for (int i = 1; i <= game.RedMax; ++i)
    Draw2D_Sprite(i <= game.Red ? Tex.Red : Tex.RedEmpty, 34.0f * i, h - 28, 32, 16, 0, 0, 1.0f,
                  0.5f);
  for (int j = 1; j <= game.BlueMax; ++j)
    Draw2D_Sprite(j <= game.Blue ? Tex.Blue : Tex.BlueEmpty, w - 34.0f * j, h - 28, 32, 16, 0, 0,
                  1.0f, 0.5f);
  Draw2D_Sprite(Tex.Item[krtmap::kBomb], w / 2 - 108, h - 28, 32, 32, 0, 0, 0.9f, 0.5f);
  DrawCounter(w / 2 - 90, MapOptions.Items[krtmap::kBomb]);
  const QelTexture& spell = Tool == 2 ? Tex.SpellArmed : SpellHover ? Tex.SpellHover : Tex.Spell;
  Draw2D_Sprite(spell, w / 2, h - 27, 48, 48, 0, 0, 1.0f, 0.5f);
  Draw2D_Sprite(Tex.Item[krtmap::kTreasure], w / 2 + 64, h - 28, 32, 32, 0, 0, 0.9f, 0.5f);
  DrawCounter(w / 2 + 82, MapOptions.Items[krtmap::kTreasure]);
}

}  // namespace krt
