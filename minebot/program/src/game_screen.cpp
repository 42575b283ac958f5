// SPDX-License-Identifier: GPL-3.0-or-later
// The game screen around the field: border, bottom bar, time budget, pause, the fades
// between levels and the campaign; the field's tiles and drawing.
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "common/i18n.h"
#include "gl/immediate.h"
#include "minebot/game.h"
#include "minebot/level_files.h"
#include "zetra/zetra.h"

namespace minebot {

using namespace zetra;

namespace {

// Plays and draws the game screen. EnterGameScreen starts a campaign and loads its first level;
// after that UpdateGameScreen handles the fades, the bar's buttons and, while the game is running
// and not paused, one step of the field. A settled level or a restart fades to black, where
// FinishLevel decides which level is loaded next or whether the menu returns. DrawGameScreen
// paints the border and field through the camera, then the bar, time and GUI in window
// coordinates.
constexpr float kGrey = 67 / 255.0f;
constexpr std::uint32_t kTimeBarColour = 0x717171;

void ClearColourGrey() {
  gl::ClearColor(kGrey, kGrey, kGrey, 1);
}

// An index beyond the loaded list gives null instead of reading past its end, so a short tile list
// does not break the lookup.
ZE_Texture* TileTexture(int i) {
  ProgramState& st = State();
  return i >= 0 && i < static_cast<int>(st.tileSet.size()) ? st.tileSet[static_cast<std::size_t>(i)]
                                                           : nullptr;
}

// Cells that always look the same; a kind not named here and not ground or a mine is not
// drawn.
constexpr std::pair<std::uint8_t, int> kFixedTiles[] = {
    {kCrater, kTileCrater}, {kPad, kTilePad}, {kExit, kTileExit}, {kWall, kTileWall}};

void DrawTile(int tile, float x, float y, float w = kCellSize, float h = kCellSize,
              std::int32_t alpha = 255, float angle = 0) {
  SSprite_Draw(TileTexture(tile), x, y, w, h, alpha, angle, ZE_FX_BLEND);
}

void SyncCamera(bool enabled) {
  ProgramState& st = State();
  // There is no camera until the first level has loaded.
  if (!st.camera) return;
  st.camera->x = st.game.field.fieldCamera.x;
  st.camera->y = st.game.field.fieldCamera.y;
  st.camera->enabled = enabled ? 1 : 0;
}

// Loads level eventNumber; on failure the game leaves for the menu and says why.
bool StartGameLevel(bool keepOrigin) {
  ProgramState& st = State();
  LoadResult r = StartLevel(st.game.campaign, st.game.field, st.ini, keepOrigin);
  if (!r) {
    std::fprintf(stderr, "minebot: level %d: %s\n", st.game.campaign.eventNumber,
                 r.message.c_str());
    // This also switches the screen to the menu, so a caller that gets false must return without
    // touching the game any further.
    LeaveGameToMenu(common::i18n::Fill(common::i18n::Tr("Уровень %1 не загружен: %2"),
                                       {std::to_string(st.game.campaign.eventNumber), r.message}));
    return false;
  }
  // One camera is created on the first level and reused for the later ones.
  if (!st.camera) st.camera = Cam2D_Create();
  SyncCamera(true);
  Cam2D_Set(st.camera);
  return true;
}

void PlayFieldSounds(const FieldSounds& s) {
  ProgramState& st = State();
  if (s.dig) PlayIfOn(st.sounds.dig);
  if (s.mineBlast) PlayIfOn(st.sounds.mineBlast);
  if (s.chainBlast) PlayIfOn(st.sounds.chainBlast);
  if (s.levelDone) PlayIfOn(st.sounds.levelDone);
}

FieldInput ReadFieldInput() {
  FieldInput in;
  in.mouseX = Mouse_X();
  in.mouseY = Mouse_Y();
  in.digPressed = Mouse_Press(1);
  in.flagPressed = Mouse_Press(0);
  // A direction counts when the key is newly pressed or held, so holding it keeps the robot's
  // input on; digging and flagging look at presses alone.
  in.up = Key_Press(kVkUp) || Key_Down(kVkUp);
  in.down = Key_Press(kVkDown) || Key_Down(kVkDown);
  in.left = Key_Press(kVkLeft) || Key_Down(kVkLeft);
  in.right = Key_Press(kVkRight) || Key_Down(kVkRight);
  return in;
}

// Part of [start, start + length) that can reach the window along one axis, whose view
// begins at `view` and is `size` long; false when nothing of it can.
bool ClipSpan(float& start, float& length, float view, float size) {
  // One cell of margin is kept on either side of the view. With 64-pixel cells, a span from 32 to
  // 16288 and a view of 1024 starting at 5000, the part from 4936 to 6088 remains, 1152 pixels
  // long.
  const float lo = std::max(start, view - kCellSize),
              hi = std::min(start + length, view + size + kCellSize);
  if (hi <= lo) return false;
  start = lo;
  length = hi - lo;
  return true;
}

void DrawBorder(const TField& f) {
  // The origin is the field's bottom left corner on screen: rows count upwards while screen y
  // grows downwards, so the top edge lies at oy - fh.
  const float ox = static_cast<float>(f.originX), oy = static_cast<float>(f.originY);
  const float fw = 64.0f * f.gridWidth, fh = 64.0f * f.gridHeight;
  const float cx = f.fieldCamera.x, cy = f.fieldCamera.y;
  // One corner picture serves all four corners by turning. Each copy is centred on a corner of the
  // field and covers 32 pixels to either side of it.
  DrawTile(kTileBorderCorner, ox - 32, oy - 32, 64, 64, 255, 270);
  DrawTile(kTileBorderCorner, ox - 32, oy - fh - 32, 64, 64, 255, 0);
  DrawTile(kTileBorderCorner, ox + fw - 32, oy - 32, 64, 64, 255, 180);
  DrawTile(kTileBorderCorner, ox + fw - 32, oy - fh - 32, 64, 64, 255, 90);
  // The edges and the backdrop are stretched over the whole field, up to 16,320 pixels:
  // the renderer would scale every such picture at full size in every frame. They look
  // the same along their length, so only the part that can be seen is drawn.
  float x = ox + 32, y = oy - fh + 32, w = fw - 64, h = fh - 64;
  const bool across = ClipSpan(x, w, cx, W), down = ClipSpan(y, h, cy, H);
  if (across && down) DrawTile(kTileBackdrop, x, y, w, h);
  // The left and right edges need only the vertical span and the top and bottom ones only the
  // horizontal span. In a field one cell wide or high the span between the corners is empty, and
  // ClipSpan rejects it.
  if (down) {
    DrawTile(kTileBorderSide, ox - 32, y, 64, h);
    DrawTile(kTileBorderSide, ox + fw - 32, y, 64, h, 255, 180);
  }
  if (across) {
    DrawTile(kTileBorderTopBottom, x, oy - fh - 32, w, 64);
    DrawTile(kTileBorderTopBottom, x, oy - 32, w, 64, 255, 180);
  }
}

// The bar: its two ends, then its body in spans, drawn in that order.
struct BarSpan {
  float x, w;
  bool lit = false;
};
struct BarLayout {
  // The right end comes first; the rows of kBarLayouts are filled by position and rely on it.
  int right, left;  // pictures of the ends
  std::vector<BarSpan> body;
};
// With the button under the mouse lit (in BarButtonIndex order) and, last, with none lit.
const BarLayout kBarLayouts[5] = {
    {kBarRight, kBarLeftFocus, {{64, 86, true}, {150, W - 212}}},
    {kBarRight, kBarLeft, {{64, 96}, {160, 105, true}, {265, W - 307}}},
    {kBarRight, kBarLeft, {{64, 211}, {275, 220, true}, {495, W - 558}}},
    {kBarRightFocus, kBarLeft, {{895, 65, true}, {64, W - 193}}},
    {kBarRight, kBarLeft, {{64, W - 128}}},
};

void DrawBar() {
  ProgramState& st = State();
  auto piece = [&st](int picture, float x, float w) {
    SSprite_Draw(st.barPictures[static_cast<std::size_t>(picture)], x, H - 128, w, 128, 255, 0,
                 ZE_FX_BLEND);
  };
  std::size_t lit = 0;
  while (lit < st.game.barButtons.size() && !st.game.barButtons[lit].hover) ++lit;
  // The search stops at the first hovered button, or at the array's size when there is none, which
  // selects the last row. The table must therefore have exactly one row more than there are
  // buttons.
  const BarLayout& bar = kBarLayouts[lit];
  piece(bar.right, W - 64, 64);
  piece(bar.left, 0, 64);
  for (const BarSpan& span : bar.body) piece(span.lit ? kBarBodyFocus : kBarBody, span.x, span.w);
  SSprite_Draw(st.barPictures[kBarLabels], 0, H - 64, W, 64, 255, 0, ZE_FX_BLEND);
}

void DrawTime(const TField& f) {
  // Below -1 no number is shown, and at 0 or less the frame stays empty. Otherwise the bar fills
  // in proportion: 30 left of 120 gives 70 of the 280 pixels.
  if (f.timeLeft >= -1)
    DrawText(State().guiFont, 515, H - 50, std::to_string(f.timeLeft), 1, 0, 255, 0);
  Pr2D_Rect(580, H - 50, 280, 30, 0x000000, 255, 0);
  if (f.timeLeft > 0)
    Pr2D_Rect(580, H - 50,
              280.0f * static_cast<float>(f.timeLeft) / static_cast<float>(f.timeTotal), 30,
              kTimeBarColour, 200, ZE_PR2D_FILL);
}

void DrawPauseBox() {
  ProgramState& st = State();
  const std::string pause = common::i18n::Tr("Пауза");
  const float tw = TextWidth(st.guiFont, pause);
  Pr2D_Rect(W / 2.0f - tw / 2 - 30, H / 2.0f - 70, tw + 60, 80, 0x000000, 180, ZE_PR2D_FILL);
  DrawText(st.guiFont, W / 2.0f - tw / 2, H / 2.0f - 40, pause, 1, 0, 255, 0xFFFFFF);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Tiles and the field

LoadResult LoadTileSet(const char* path) {
  ProgramState& st = State();
  TileList list;
  LoadResult r = ReadTileList(path, list);
  // A list that cannot be read leaves the present tile set untouched.
  if (!r) return r;
  st.tileSet.clear();
  for (const std::string& file : list.paths) {
    ZE_Texture* t = Tex_LoadFromFile(file.c_str(), -1, kTextureFlags);
    if (!t || !t->id) std::fprintf(stderr, "minebot: tile %s did not load\n", file.c_str());
    // A tile that failed to load still takes its place, because tiles are found by position and a
    // gap would shift all the later ones.
    st.tileSet.push_back(t);
  }
  Tex_SetFramesSize(TileTexture(kTileBlast), kCellSize, kCellSize);
  return r;
}

CellRange VisibleCells(const TField& f) {
  const int cx = static_cast<int>(std::floor(f.fieldCamera.x));
  const int cy = static_cast<int>(std::floor(f.fieldCamera.y));
  // Plain integer division rounds toward zero and would put -1 / 64 in cell 0; this gives -1, as a
  // position left of the field needs.
  auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  CellRange r;
  r.x0 = std::max(0, floorDiv(cx - f.originX, kCellSize) - 1);
  r.x1 = std::min(f.gridWidth - 1, floorDiv(cx + W - f.originX, kCellSize) + 1);
  // Rows run upwards, so the lowest visible row comes from the window's bottom edge and the
  // highest from its top. When the field is wholly out of view the first index passes the last and
  // the drawing loops do nothing.
  r.y0 = std::max(0, floorDiv(f.originY - cy - H, kCellSize) - 2);
  r.y1 = std::min(f.gridHeight - 1, floorDiv(f.originY - cy, kCellSize) + 1);
  return r;
}

void DrawField(const TField& f) {
  if (f.grid.empty()) return;
  auto px = [&](int x) { return static_cast<float>(f.originX + kCellSize * x); };
  auto py = [&](int y) { return static_cast<float>(f.originY - kCellSize * (y + 1)); };
  if (f.hoverValid) DrawTile(kTileHover, px(f.hoverX), py(f.hoverY));

  // A 255 x 255 field is 65,025 cells; only the ones in the window are drawn.
  const CellRange r = VisibleCells(f);
  for (int x = r.x0; x <= r.x1; ++x) {
    for (int y = r.y0; y <= r.y1; ++y) {
      const FieldCell& c = f.At(x, y);
      const float cx = px(x), cy = py(y);
      // Ground and mines share this picture while closed, so an unopened mine looks like any other
      // closed cell.
      const int closed = InReach(f, x, y) ? kTileClosedInReach : kTileClosedFar;
      switch (c.cellKind) {
        case kGround:
          if (c.isOpened) {
            DrawTile(kTileGround, cx, cy);
            // The count is left out under a standing robot and shown again as soon as it moves
            // off.
            const bool robotStands = !f.moving && f.robotX == x && f.robotY == y;
            if (c.nearMines > 0 && !robotStands)
              DrawText(State().guiFont, cx + 24, cy + 20, std::to_string(c.nearMines), 1, 0, 255,
                       c.countColour);
          } else {
            DrawTile(closed, cx, cy);
          }
          if (c.isFlagged) DrawTile(kTileFlag, cx, cy);
          break;
        case kMine:
          DrawTile(c.isOpened ? kTileMine : closed, cx, cy);
          if (c.isFlagged) DrawTile(kTileFlag, cx, cy);
          break;
        default:
          for (const auto& [kind, tile] : kFixedTiles)
            if (c.cellKind == kind) DrawTile(tile, cx, cy);
          break;
      }
    }
  }

  // Dug covers are drawn in a second pass because they grow beyond their cell and would otherwise
  // be painted over by neighbours drawn later.
  for (int x = r.x0; x <= r.x1; ++x) {
    for (int y = r.y0; y <= r.y1; ++y) {
      const int fade = f.At(x, y).digFade;
      if (fade <= 0) continue;
      // The cover grows from its normal size at fade 255 towards double size near 0, while fade
      // also serves as its opacity. At 128 it is about 1.5 times as large. Subtracting 32 * s
      // keeps it centred on the cell.
      const float s = ((255 - fade) * 128.0f / 255.0f + 128) / 128;
      DrawTile(kTileClosedInReach, px(x) + 32 - 32 * s, py(y) + 32 - 32 * s, 64 * s, 64 * s, fade);
    }
  }

  float rx = px(f.robotX), ry = py(f.robotY);
  if (f.moving) {
    // On its way from the cell it left: `behind` pixels short of its new cell.
    const CellPos d = StepDelta(f.moveDir);
    // robotX and robotY already name the new cell. At moveStep 0 the robot is a full 64 pixels
    // behind, at 16 it is 32 behind, and at 32 it has arrived. The y correction has the opposite
    // sign because rows count upwards.
    const float behind = 64 - 2 * static_cast<float>(f.moveStep);
    rx -= d.x * behind;
    ry += d.y * behind;
  }
  DrawTile(kTileRobot, rx, ry);

  if (f.exploding) {
    const int t = f.blastTime;
    // The glow fades out over 80 units of blastTime while its square grows by 4 pixels for each.
    // At 20 it is 80 pixels wide, centred on the cell, with opacity 191.
    const std::int32_t a = M_Round((80 - t) * 255 / 80.0f);
    auto blast = [&](int bx, int by) {
      DrawTile(kTileGlow, static_cast<float>(f.originX + 64 * bx + 32 - 2 * t),
               static_cast<float>(f.originY - 64 * by - 32 - 2 * t), 4.0f * t, 4.0f * t, a);
      // Each animation picture lasts three steps of blastFrame, apart from the first, which has
      // two. Step 46 still gives picture 15, and from 47 on only the glow is drawn.
      if (f.blastFrame < 47)
        ASprite_Draw(TileTexture(kTileBlast), static_cast<float>(f.originX + 64 * bx - 32),
                     static_cast<float>(f.originY - 64 * by - 96), 128, 128, (f.blastFrame + 1) / 3,
                     255, 0, ZE_FX_BLEND);
    };
    // An empty list means a single blast at the recorded mine; otherwise each listed cell gets its
    // own.
    if (f.blastCells.empty())
      blast(f.mineX, f.mineY);
    else
      for (const CellPos& p : f.blastCells) blast(p.x, p.y);
  }
}

// ---------------------------------------------------------------------------------------
// The screen

void LeaveGameToMenu(std::string notice) {
  ProgramState& st = State();
  // The menu is drawn in window coordinates, so the camera must be off before it takes over.
  if (st.camera) st.camera->enabled = 0;
  BuildMainMenu();
  // The notice is set after BuildMainMenu, which starts from a fresh MenuState and would erase it.
  st.menu.notice = std::move(notice);
  st.screenState = kMainMenu;
}

bool EnterGameScreen() {
  ProgramState& st = State();
  // A new campaign begins with fresh game state, so no pause, fade or exit request is carried over
  // from the last one.
  st.game = GameScreenState{};
  ClearColourGrey();
  st.gui.Clear();
  StartCampaign(st.game.campaign, st.eventCount);
  return StartGameLevel(false);
}

void UpdateGameScreen() {
  ProgramState& st = State();
  TField& f = st.game.field;
  if (st.game.fadingOut) {
    // Adding 7 a tick from 0 gives 252 on the 36th tick, and the 37th does the switch. The next
    // level is loaded only here, while the screen is black.
    if (st.fadeLevel > 247) {
      st.fadeLevel = 255;
      st.game.fadingOut = false;
      st.game.fadingIn = true;
      // Leaving by the menu button returns before FinishLevel, so the unfinished level is not
      // evaluated.
      if (st.game.exitToMenu) {
        LeaveGameToMenu();
        return;
      }
      switch (FinishLevel(st.game.campaign, f, st.scoreTable, st.playerName)) {
        case LevelEnd::kNextLevel:
          // On failure StartGameLevel has already gone to the menu, and the rest of this tick must
          // not run on the game.
          if (!StartGameLevel(false)) return;
          break;
        case LevelEnd::kReplay:
          if (!StartGameLevel(true)) return;
          break;
        case LevelEnd::kCampaignOver:
          LeaveGameToMenu();
          return;
      }
    } else {
      st.fadeLevel = static_cast<std::uint8_t>(std::min(255, st.fadeLevel + 7));
    }
  }
  if (st.game.fadingIn) {
    const int level = st.fadeLevel - 5;
    // From 255 the level falls by 5 a tick, and on the 50th it is set to 0. Only then is the field
    // allowed to run, so a new level does not start under a dark screen.
    if (level < 6) {
      st.fadeLevel = 0;
      st.game.gameRunning = true;
      st.game.fadingIn = false;
    } else {
      st.fadeLevel = static_cast<std::uint8_t>(level);
    }
  }
  st.gui.Update();
  if (Key_Press(kVkEscape)) {
    LeaveGameToMenu();
    return;
  }
  const float mx = static_cast<float>(Mouse_X()), my = static_cast<float>(Mouse_Y());
  // Hover is refreshed before the click is examined, and DrawBar uses the same flags to light a
  // button.
  for (BarButton& b : st.game.barButtons) b.hover = Col_PointInAABB(mx, my, &b.rect) != 0;
  if (Mouse_Click(1)) {
    auto& b = st.game.barButtons;
    if (b[kBarMenu].hover) {
      PlayIfOn(st.sounds.click);
      st.game.fadingOut = true;
      st.game.fadingIn = false;
      st.game.gameRunning = true;
      st.game.exitToMenu = true;
    }
    if (b[kBarPause].hover) {
      PlayIfOn(st.sounds.click);
      // Pause is separate from gameRunning, so it stops the field but not a fade in progress.
      st.game.gamePaused = !st.game.gamePaused;
    }
    if (b[kBarRestart].hover) {
      PlayIfOn(st.sounds.click);
      st.game.fadingOut = true;
      st.game.fadingIn = false;
      st.game.gameRunning = false;
      // The restart is only recorded here; the field stands still until the screen is dark and the
      // level can be loaded again.
      RequestRestart(st.game.campaign);
    }
    if (b[kBarQuit].hover) {
      ZE_Quit();
      return;
    }
  }
  // The field is updated after the buttons, so a click on pause or restart holds it back in the
  // same tick.
  if (st.game.gameRunning && !st.game.gamePaused) {
    PlayFieldSounds(UpdateField(f, ReadFieldInput()));
    if (f.levelSettled) {
      st.game.fadingOut = true;
      st.game.fadingIn = false;
      st.fadeLevel = 0;
      // Stopping the field also keeps this branch from running again. Otherwise it would set
      // fadeLevel back to 0 in each tick and the fade-out could not finish.
      st.game.gameRunning = false;
    }
  }
}

void DrawGameScreen() {
  ProgramState& st = State();
  const TField& f = st.game.field;
  SyncCamera(true);
  DrawBorder(f);
  // While paused only the border and backdrop remain, so the cells cannot be studied during a
  // pause.
  if (!st.game.gamePaused) DrawField(f);
  // The bar, time, pause box and GUI have fixed places in the window and must not scroll with the
  // field.
  SyncCamera(false);
  DrawBar();
  DrawTime(f);
  if (st.game.gamePaused) DrawPauseBox();
  st.gui.Draw();
}

}  // namespace minebot
