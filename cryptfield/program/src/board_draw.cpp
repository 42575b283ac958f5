// SPDX-License-Identifier: GPL-3.0-or-later
#include "cryptfield/board_draw.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "common/paths.h"

namespace cryptfield {
namespace {

// Paints the board into a canvas that remembers its last result, so that a draw touches only what
// changed. DrawBoard compares the board with the remembered graves, repaints the stale region in
// three passes (graves, cones, zombies), stores the new state, brings a second buffer up to date
// and swaps it in as the view, then redraws the minimap. The pictures come from LoadBoardPictures,
// which puts drawn shapes in place of files it cannot read, so the painting code needs no null
// checks.
struct LookPlacement {
  QPoint picture;
  QPoint count;
};

// Zombie pictures stand at different heights; each has a free corner for its count.
constexpr LookPlacement kPlacement[10] = {
    {{0, 0}, {0, 0}},   {{0, 0}, {59, 8}},  {{0, 0}, {11, 11}}, {{0, 0}, {65, 16}},
    {{0, 7}, {10, 16}}, {{0, 7}, {54, 19}}, {{0, 9}, {10, 22}}, {{0, 0}, {0, 0}},
    {{0, 0}, {0, 0}},   {{20, 10}, {0, 0}},
};

const QColor kCountColor(128, 0, 128);

QImage LoadPicture(const char* name, QStringList* missing) {
  QImage image(QString::fromStdString(common::ResolveRead(name).string()));
  if (image.isNull() && missing) missing->append(QString::fromLatin1(name));
  return image;
}

QImage StandInGrave(int variant) {
  QImage image(kCellPixels, kCellPixels, QImage::Format_RGB32);
  image.fill(QColor(38, 44, 34));
  QPainter p(&image);
  p.setPen(QColor(20, 22, 20));
  p.setBrush(QColor(110 + variant * 6, 112 + variant * 6, 120 + variant * 6));
  p.drawRoundedRect(28, 18, 44, 62, 14, 14);
  return image;
}

QImage StandInSprite(QSize size, QColor color) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(Qt::black);
  p.setBrush(color);
  // The margin leaves room for the outline: a 50 x 80 sprite gets a 45 x 75 ellipse that begins at
  // (2, 2).
  p.drawEllipse(QRect(QPoint(2, 2), size - QSize(5, 5)));
  return image;
}

}  // namespace

// Works on unpremultiplied 32-bit pixels, so the colour bits compare directly. The match is exact:
// 0xFFFFFF turns into 0, while 0xFEFFFF stays as an opaque near-white.
QImage WhiteToAlpha(const QImage& picture) {
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      row[x] = (row[x] & 0xFFFFFFu) == 0xFFFFFFu ? 0u : (row[x] | 0xFF000000u);
  }
  return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

BoardPictures LoadBoardPictures(QStringList* missing) {
  static const char* const kGraves[7] = {"picture\\p1.jpg", "picture\\p2.jpg", "picture\\p3.jpg",
                                         "picture\\p4.jpg", "picture\\p5.jpg", "picture\\p6.jpg",
                                         "picture\\p7.jpg"};
  static const char* const kZombies[6] = {"picture\\z1.bmp", "picture\\z2.bmp", "picture\\z3.bmp",
                                          "picture\\z4.bmp", "picture\\z5.bmp", "picture\\z6.bmp"};
  BoardPictures pictures;
  for (int i = 0; i < 7; ++i) {
    QImage image = LoadPicture(kGraves[i], missing);
    pictures.graves[i] =
        image.isNull() ? StandInGrave(i) : image.convertToFormat(QImage::Format_RGB32);
  }
  QImage cone = LoadPicture("picture\\kon.bmp", missing);
  pictures.cone =
      cone.isNull() ? StandInSprite({20, 30}, QColor(240, 120, 20)) : WhiteToAlpha(cone);
  // Fills looks 1 to 6. Entries 0, 7 and 8 stay null, and DrawBoard maps stray values to the pit
  // before it indexes the array.
  for (int i = 0; i < 6; ++i) {
    QImage zombie = LoadPicture(kZombies[i], missing);
    pictures.looks[i + 1] =
        zombie.isNull() ? StandInSprite({50, 80}, QColor(90, 130, 70)) : WhiteToAlpha(zombie);
  }
  QImage pit = LoadPicture("picture\\z0.bmp", missing);
  pictures.looks[kLookEmptyPit] =
      pit.isNull() ? StandInSprite({60, 80}, QColor(40, 30, 24)) : WhiteToAlpha(pit);
  return pictures;
}

BoardCanvas::BoardCanvas() {
  back.fill(Qt::black);
  scratch.fill(Qt::black);
  minimap.fill(Qt::black);
  countFont = QFont(QStringLiteral("DejaVu Sans"));
  countFont.setBold(true);
  // 12 points on a 96 dpi screen.
  countFont.setPixelSize(16);
  // Shares the black pixels until the first draw writes to the back buffer, so the view can be
  // shown before any draw.
  view = back;
}

namespace {

// Compares the fields that the painting reads. A new field that alters the picture must be added
// here too, or its changes stay off the screen.
bool SameLook(const GraveCell& a, const GraveCell& b) {
  return a.content == b.content && a.graveVariant == b.graveVariant && a.look == b.look &&
         a.lift == b.lift && a.fade == b.fade && a.cone == b.cone;
}

// A raised picture reaches at most this far above its cell.
constexpr int kMostLift = 16;

// What of the view must be drawn again: all of it, or around the graves that differ from
// what the back buffer shows.
QRegion StaleRegion(const Board& board, const BoardCanvas& canvas, int viewX, int viewY) {
  const QRect view(0, 0, kViewPixels, kViewPixels);
  const int W = board.columnCount, H = board.rowCount;
  // This test also guards the indexing below: `drawn` has W * H entries only when the sizes agree.
  // The initial -1 columns make the first draw a whole one.
  if (W != canvas.drawnColumns || H != canvas.drawnRows || viewX != canvas.drawnX ||
      viewY != canvas.drawnY)
    return view;
  QRegion stale;
  for (int y = 1; y <= H; ++y)
    for (int x = 1; x <= W; ++x)
      if (!SameLook(board.at(x, y), canvas.drawn[static_cast<std::size_t>((y - 1) * W + x - 1)]))
        stale += QRect(kCellPixels * (x - 1) + viewX, kCellPixels * (y - 1) + viewY - kMostLift,
                       kCellPixels, kCellPixels + kMostLift);
  // Graves scrolled out of sight add nothing, so a change among them alone leaves the region
  // empty.
  return stale & view;
}

}  // namespace

void DrawBoard(const Board& board, const BoardPictures& pictures, BoardCanvas& canvas, int viewX,
               int viewY) {
  auto left = [&](int x) { return kCellPixels * (x - 1) + viewX; };
  auto top = [&](int y) { return kCellPixels * (y - 1) + viewY; };
  auto visible = [](int px, int py) {
    return px > -kCellPixels && px < kViewPixels && py > -kCellPixels && py < kViewPixels;
  };
  const int W = board.columnCount, H = board.rowCount;
  // Must be worked out before `drawn` is overwritten further down, or nothing would ever differ.
  const QRegion stale = StaleRegion(board, canvas, viewX, viewY);
  const bool whole = stale == QRegion(0, 0, kViewPixels, kViewPixels);
  // Only the stale part is painted over; everything that reaches into it is drawn again,
  // in the same order, so it comes out as a whole redraw would.
  auto clipped = [&](QPainter& p) {
    if (!whole) p.setClipRegion(stale);
  };
  if (!stale.isEmpty()) {
    {
      // The inner block ends this painter before the zombies are drawn, since an image takes only
      // one active painter at a time and the next pass opens its own on the same buffer.
      QPainter p(&canvas.back);
      clipped(p);
      for (int y = 1; y <= H; ++y)
        for (int x = 1; x <= W; ++x)
          if (visible(left(x), top(y))) {
            // Keeps the index within the seven pictures even for a variant outside 1 to 7.
            int variant = std::clamp(board.at(x, y).graveVariant, 1, 7);
            p.drawImage(left(x), top(y), pictures.graves[variant - 1]);
          }
      for (int y = 1; y <= H; ++y)
        for (int x = 1; x <= W; ++x)
          if (board.at(x, y).cone != 0 && visible(left(x), top(y)))
            p.drawImage(left(x) + 40, top(y) + 40, pictures.cone);
    }
    // Rows go from top to bottom, so a raised zombie covers the foot of the cell above it.
    for (int y = 1; y <= H; ++y)
      for (int x = 1; x <= W; ++x) {
        const GraveCell& cell = board.at(x, y);
        if (cell.look == 0) continue;
        // The sign of the lift does not matter here: -15 and 15 both raise the picture by 15
        // pixels.
        const int px = left(x), lifted = top(y) - std::abs(cell.lift);
        // The lifted picture reaches at most 16 pixels above its cell.
        if (px <= -kCellPixels || px >= kViewPixels || lifted <= -kCellPixels ||
            lifted >= kViewPixels)
          continue;
        if (!whole && !stale.intersects(QRect(px, lifted, kCellPixels, kCellPixels))) continue;
        const int look = (cell.look >= 1 && cell.look <= 6) ? cell.look : kLookEmptyPit;
        // The scratch starts as the back buffer under the cell, so only the zombie fades in.
        canvas.scratch.fill(Qt::black);
        QPainter s(&canvas.scratch);
        // For a cell partly outside the view only the part inside is copied; the rest stays black
        // and falls outside the buffer again when the scratch is drawn back.
        s.drawImage(QPoint(0, 0), canvas.back, QRect(px, lifted, kCellPixels, kCellPixels));
        s.drawImage(kPlacement[look].picture, pictures.looks[look]);
        if (look != kLookEmptyPit) {
          const QString digit = QString::number(cell.content);
          s.setFont(canvas.countFont);
          const QFontMetrics metrics(canvas.countFont);
          const QRect box(kPlacement[look].count,
                          QSize(metrics.horizontalAdvance(digit), metrics.height()));
          s.fillRect(box, Qt::white);
          s.setPen(kCountColor);
          s.drawText(box, Qt::AlignLeft | Qt::AlignTop, digit);
        }
        // The painter has to finish before the scratch is read as a picture below.
        s.end();
        QPainter p(&canvas.back);
        // Outside the stale region the buffer already shows this zombie, and the scratch has it
        // blended over itself. Without the clip a half-faded zombie would grow denser there at
        // each draw.
        clipped(p);
        // A fade of 51 gives an opacity of 0.2; negative values count as 0, and 255 or more draws
        // opaque.
        if (cell.fade < 255) p.setOpacity(std::max(cell.fade, 0) / 255.0);
        p.drawImage(px, lifted, canvas.scratch);
      }
  }
  // The snapshot is laid out row by row as StaleRegion reads it: on a board 5 wide, cell (2, 3) is
  // entry 2 * 5 + 1 = 11.
  canvas.drawn.assign(static_cast<std::size_t>(W) * static_cast<std::size_t>(std::max(H, 0)), {});
  for (int y = 1; y <= H; ++y)
    for (int x = 1; x <= W; ++x)
      canvas.drawn[static_cast<std::size_t>((y - 1) * W + x - 1)] = board.at(x, y);
  canvas.drawnX = viewX, canvas.drawnY = viewY, canvas.drawnColumns = W, canvas.drawnRows = H;
  // A fresh megabyte for every frame would cost a mapping of new pages ten times a
  // second; the spare buffer is reused whenever nobody else holds it, and brought up to
  // date where it lags: what this draw changed and what the one before did.
  const QRegion lagging = stale | canvas.spareStale;
  // Writing to shared pixels would make Qt copy the whole image first. The matching format and
  // line length let the same byte offsets, 4 per pixel, serve both images.
  if (canvas.spare.isDetached() && canvas.spare.size() == canvas.back.size() &&
      canvas.spare.format() == canvas.back.format() &&
      canvas.spare.bytesPerLine() == canvas.back.bytesPerLine()) {
    for (const QRect& r : lagging)
      for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(canvas.spare.scanLine(y) + r.left() * 4,
                    canvas.back.constScanLine(y) + r.left() * 4,
                    static_cast<std::size_t>(r.width()) * 4);
  } else {
    // A deep copy, as plain assignment would share the pixels and force the back buffer to detach
    // at the next draw.
    canvas.spare = canvas.back.copy();
  }
  std::swap(canvas.view, canvas.spare);
  // After the swap the spare is the previous view, which lacks exactly what this draw changed.
  canvas.spareStale = stale;
  canvas.changed = stale;
  DrawMinimap(board, canvas.minimap, viewX, viewY);
}

void DrawMinimap(const Board& board, QImage& minimap, int viewX, int viewY) {
  minimap.fill(Qt::black);
  QPainter p(&minimap);
  for (int y = 1; y <= board.rowCount; ++y)
    for (int x = 1; x <= board.columnCount; ++x) {
      const GraveCell& cell = board.at(x, y);
      // An opened grave hides its cone mark, because the look is tested first.
      QColor color = cell.look != 0   ? QColor(128, 0, 128)
                     : cell.cone != 0 ? QColor(255, 255, 0)
                                      : QColor(Qt::black);
      // Cell 1 covers pixels 4 to 6 and cell 20 pixels 61 to 63, so the widest board and its frame
      // at 3 and 64 fit into 65 pixels.
      p.fillRect(3 * x + 1, 3 * y + 1, 3, 3, color);
    }
  if (board.columnCount == 0 || board.rowCount == 0) return;
  p.setPen(QColor(0, 128, 0));
  auto frame = [&](int l, int t, int r, int b) {
    const QPoint corners[5] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    p.drawPolyline(corners, 5);
  };
  frame(3, 3, 3 * board.columnCount + 4, 3 * board.rowCount + 4);
  // One 100-pixel cell is 3 minimap pixels, hence about 33 to 1. A scroll of -750 puts the frame
  // at 3 + 22 = 25, and the far end of a 20-cell board, -1500, at 48, where the right edge 64
  // meets the board's frame.
  const int a = 3 + (-viewX) / 33, b = 3 + (-viewY) / 33;
  frame(a, b, a + 16, b + 16);
}

}  // namespace cryptfield
