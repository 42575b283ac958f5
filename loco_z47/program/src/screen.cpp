// SPDX-License-Identifier: GPL-3.0-or-later
// The game screen: land, track, cells, coaches, the locomotive, the score and the flash
// of an explosion, all in map coordinates through the camera.
#include <string>

#include "common/i18n.h"
#include "loco_z47/frame.h"
#include "zengl/zengl.h"

namespace loco_z47 {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint8_t kOpaque = 255;
constexpr std::uint8_t kClearingBarAlpha = 155;
// Cells this far beyond either side of the screen are not drawn: a frame costs about 30
// columns whatever the length of the map.
constexpr float kCullMargin = 40;
constexpr float kScreenWidth = 640, kScreenHeight = 480;

enum BrickFrame : std::uint16_t { kClosedFrame = 1, kFlagFrame = 10, kClearedMineFrame = 11 };

void Sprite(zglPTexture tex, float x, float y, float size, float angle) {
  ssprite2d_Draw(tex, x, y, size, size, angle, kOpaque, ZGL_FX_BLEND);
}

void Frame(zglPTexture tex, float x, float y, float angle, std::uint16_t frame) {
  asprite2d_Draw(tex, x, y, kCellSize, kCellSize, angle, frame, kOpaque, ZGL_FX_BLEND);
}

void DrawTrackPiece(const TResources& r, const TCell& cell) {
  const float x = cell.x, y = cell.y;
  switch (cell.piece) {
    case 2:
      Frame(r.path, x, y, 0, 2);
      break;
    case 1:
      Frame(r.path, x, y, 90, 1);
      break;
    case 6:
      Sprite(r.pathCorner, x, y - 16, 40, 0);
      break;
    case 5:
      Sprite(r.pathCorner, x, y, 40, 90);
      break;
    case 3:
      Sprite(r.pathCorner, x - 16, y, 40, 180);
      break;
    case 4:
      Sprite(r.pathCorner, x - 16, y - 16, 40, 270);
      break;
    default:
      break;
  }
}

void DrawCell(const TResources& r, const TCell& cell) {
  const float x = cell.x, y = cell.y;
  // A closed cell under the held left button shows what lies beneath it.
  if (!cell.opened && !cell.pressed) Frame(r.bricks, x, y, 0, kClosedFrame);
  if (cell.opened && cell.kind >= 1 && cell.kind <= 8) Frame(r.bricks, x, y, 0, cell.kind + 1);
  if (cell.opened && cell.kind == kMine && !cell.mined) Frame(r.bricks, x, y, 0, kClearedMineFrame);
  if (cell.bonus) Sprite(r.bonus, x, y, kCellSize, 0);
  if (cell.opened && cell.mined && cell.exploded) Sprite(r.explosion, x - 12, y - 12, 48, 0);
  if (cell.flagged && !cell.opened) {
    Frame(r.bricks, x, y, 0, kFlagFrame);
    if (cell.defuseTicks > 1 && cell.defuseTicks < kClearTicks)
      pr2d_Rect(x + 2, y + 2, static_cast<float>(cell.defuseTicks / 8), 20, kWhite,
                kClearingBarAlpha, ZGL_PR2D_FILL);
  }
}

}  // namespace

void DrawGame() {
  const TProgram& p = State();
  const TGame& g = *p.play.game;
  const TResources& r = p.run.res;

  // The engine only reads the tiles; the record just cannot say so.
  const zglTTiles2D land{g.landTiles.countX, g.landTiles.countY, g.landTiles.tileWidth,
                         g.landTiles.tileHeight,
                         const_cast<std::int32_t*>(g.landTiles.tiles.data())};
  tiles2d_Draw(r.land, 0, 120, &land);

  const float left = g.camera.x - kCullMargin, right = g.camera.x + kScreenWidth + kCullMargin;
  auto visible = [&](const TCell& cell) { return left < cell.x && cell.x < right; };
  // The cells of a column share their x.
  for (int c = 1; c <= g.lastColumn; ++c) {
    if (!visible(g.Cell(c, 1))) continue;
    for (int row = 1; row <= kPlayRows; ++row)
      if (g.Cell(c, row).onRoute) DrawTrackPiece(r, g.Cell(c, row));
  }
  for (int c = 1; c <= g.lastColumn; ++c) {
    if (!visible(g.Cell(c, 1))) continue;
    for (int row = 1; row <= kPlayRows; ++row) DrawCell(r, g.Cell(c, row));
  }

  for (int j = DrawnCoaches(g); j >= 1; --j) {
    const THistoryPoint& e = g.train.trail[static_cast<std::size_t>(CoachTrailIndex(j))];
    Sprite(r.coach, e.x - 12, e.y - 12, 48, e.angle);
  }
  Sprite(r.train, g.train.x - 12, g.train.y - 12, 48, g.train.drawAngle);

  const std::string score = common::i18n::Fill(Translated("Score: %1"), {std::to_string(g.score)});
  text_DrawEx(r.font, g.camera.x + 10, 10, 1, 1, score.c_str(), kOpaque, kWhite, 0);
  pr2d_Rect(g.camera.x, g.camera.y, kScreenWidth, kScreenHeight, kWhite,
            static_cast<std::uint8_t>(g.flashAlpha), ZGL_PR2D_FILL);
}

}  // namespace loco_z47
