// SPDX-License-Identifier: GPL-3.0-or-later
#include "krt_zodud/icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace krt_zodud {
namespace {

// Drawn at 4x on a 64-pixel canvas with the light from the upper left, then scaled
// down smoothly for each size the button may ask for.
template <class Draw>
QIcon Render(Draw draw) {
  QPixmap big(64, 64);
  big.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is scaled; a pixmap should not be read
    // while a painter is still active on it.
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
  }
  QIcon icon;
  // A 3-unit outline shrinks to 3 * 16 / 64 = 0.75 pixel in the small icon and to 1.5 in the large
  // one, so much finer detail would fade.
  for (int size : {16, 32})
    icon.addPixmap(big.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  return icon;
}

// A brush that runs from `start` at `from` to `end` at `to`.
QBrush Gradient(QPointF from, QPointF to, QColor start, QColor end) {
  QLinearGradient gradient(from, to);
  gradient.setColorAt(0, start);
  gradient.setColorAt(1, end);
  return gradient;
}

void DrawOutlined(QPainter& p, const QPainterPath& shape, const QBrush& fill, const QPen& outline) {
  p.setBrush(fill);
  p.setPen(outline);
  p.drawPath(shape);
}

}  // namespace

QIcon SaveIcon() {
  return Render([](QPainter& p) {
    const QColor outline(0x1d, 0x27, 0x3a);
    // Soft shadow to the lower right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(QRectF(9, 9, 52, 52), 6, 6);
    // Body.
    QPainterPath shape;
    shape.moveTo(6, 10);
    shape.quadTo(6, 5, 11, 5);
    shape.lineTo(48, 5);
    shape.lineTo(57, 14);
    shape.lineTo(57, 53);
    shape.quadTo(57, 58, 52, 58);
    shape.lineTo(11, 58);
    shape.quadTo(6, 58, 6, 53);
    shape.closeSubpath();
    DrawOutlined(p, shape,
                 Gradient({0, 4}, {0, 58}, QColor(0x4f, 0x7c, 0xc4), QColor(0x24, 0x45, 0x86)),
                 QPen(outline, 3));
    // Metal shutter with its slot.
    p.setBrush(Gradient({16, 0}, {44, 0}, QColor(0xe8, 0xec, 0xf2), QColor(0x9a, 0xa4, 0xb4)));
    p.setPen(QPen(outline, 2));
    p.drawRect(QRectF(17, 6, 28, 17));
    p.setBrush(QColor(0x2a, 0x34, 0x48));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(35, 9, 6, 11));
    // Paper label.
    p.setBrush(Gradient({0, 32}, {0, 56}, QColor(0xff, 0xfd, 0xf4), QColor(0xe0, 0xdc, 0xcc)));
    p.setPen(QPen(outline, 2));
    p.drawRoundedRect(QRectF(13, 32, 38, 23), 2, 2);
    p.setPen(QPen(QColor(0xb0, 0x3a, 0x2e), 2.5));
    p.drawLine(QPointF(18, 39), QPointF(46, 39));
    p.setPen(QPen(QColor(0x8c, 0x92, 0x9c), 2));
    p.drawLine(QPointF(18, 45), QPointF(46, 45));
    p.drawLine(QPointF(18, 50), QPointF(40, 50));
    // Highlight on the upper left edge.
    p.setPen(QPen(QColor(255, 255, 255, 110), 2));
    p.drawLine(QPointF(9, 12), QPointF(9, 50));
  });
}

QIcon OpenIcon() {
  return Render([](QPainter& p) {
    const QColor outline(0x5a, 0x3a, 0x0c);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(QRectF(8, 18, 54, 42), 5, 5);
    // Back of the folder with its tab.
    QPainterPath back;
    back.moveTo(4, 14);
    back.quadTo(4, 10, 8, 10);
    back.lineTo(22, 10);
    back.lineTo(27, 16);
    back.lineTo(50, 16);
    back.quadTo(54, 16, 54, 20);
    back.lineTo(54, 54);
    back.lineTo(4, 54);
    back.closeSubpath();
    DrawOutlined(p, back,
                 Gradient({0, 10}, {0, 54}, QColor(0xd9, 0xa2, 0x3c), QColor(0xa8, 0x72, 0x1c)),
                 QPen(outline, 3));
    // A sheet of paper sticking out.
    p.setBrush(QColor(0xfb, 0xf8, 0xee));
    p.setPen(QPen(QColor(0x8a, 0x80, 0x6c), 2));
    p.drawRect(QRectF(12, 20, 34, 22));
    // Front flap, tilted open.
    QPainterPath front;
    front.moveTo(4, 54);
    front.lineTo(13, 28);
    front.lineTo(61, 28);
    front.lineTo(53, 54);
    front.closeSubpath();
    DrawOutlined(p, front,
                 Gradient({0, 28}, {0, 54}, QColor(0xff, 0xd6, 0x6e), QColor(0xe0, 0x9a, 0x2a)),
                 QPen(outline, 3));
    p.setPen(QPen(QColor(255, 255, 255, 140), 2));
    p.drawLine(QPointF(15, 31), QPointF(57, 31));
  });
}

}  // namespace krt_zodud
