// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing of the visible graves into the 500 x 500 back buffer and of the minimap.
// Only QImage/QPainter: the same code runs on screen, in tests and in benchmarks.
#include <QFont>
#include <QImage>
#include <QRegion>
#include <QStringList>
#include <vector>

#include "cryptfield/board.h"

namespace cryptfield {

inline constexpr int kViewPixels = 500;
inline constexpr int kMinimapPixels = 65;

struct BoardPictures {
  QImage graves[7];  // "picture\p1.jpg".."picture\p7.jpg", opaque
  QImage cone;       // "picture\kon.bmp", white made transparent
  QImage looks[10];  // [1..6] zombies "picture\z1.bmp".., [9] the empty pit "picture\z0.bmp"
};

// Reads every picture once. A missing or unreadable file leaves a drawn stand-in, so the
// game stays playable; the names of the files that failed go to `missing`.
BoardPictures LoadBoardPictures(QStringList* missing = nullptr);

// Pure white becomes transparent, everything else opaque.
QImage WhiteToAlpha(const QImage& picture);

struct BoardCanvas {
  QImage back{kViewPixels, kViewPixels, QImage::Format_RGB32};
  QImage scratch{kCellPixels, kCellPixels, QImage::Format_RGB32};
  QImage view;  // what the board view shows: the back buffer after the last draw
  // The view before the last one: the next draw copies into it once the window has let
  // go of it, so that a frame allocates nothing.
  QImage spare;
  QImage minimap{kMinimapPixels, kMinimapPixels, QImage::Format_RGB32};
  // Where the last draw changed the view: the only part the window paints again.
  QRegion changed;
  // What the back buffer shows: the graves as last drawn, at that scroll. A draw redraws
  // only around the graves that differ, all of the view when the scroll or size differs.
  std::vector<GraveCell> drawn;
  int drawnX = 0, drawnY = 0, drawnColumns = -1, drawnRows = -1;
  QRegion spareStale;  // where the spare differs from the back buffer, besides `changed`
  QFont countFont;
  BoardCanvas();
};

// Draws the board into the canvas's back buffer and makes that the view. Pixel for pixel
// the same as drawing every visible grave afresh.
void DrawBoard(const Board& board, const BoardPictures& pictures, BoardCanvas& canvas, int viewX,
               int viewY);
void DrawMinimap(const Board& board, QImage& minimap, int viewX, int viewY);

}  // namespace cryptfield
