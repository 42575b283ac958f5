// SPDX-License-Identifier: GPL-3.0-or-later
#include "krt_zodud/cell_grid.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <algorithm>

namespace krt_zodud {
namespace {

int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

CellGrid::CellGrid(const map::TEditorMap& map, QWidget* parent) : QWidget(parent), map_(map) {
  setMouseTracking(true);
}

CellGrid::Face* CellGrid::EnsureFace() {
  if (!face_) {
    // The face is never shown: it only lends a tool button's style options to the
    // cells. It lives beside the grid, not in it, so the grid's children stay the
    // cells' buttons alone.
    QWidget* owner = window() != this ? window() : this;
    face_ = new Face(owner);
    face_->setFocusPolicy(Qt::NoFocus);
    face_->hide();
    face_->setGeometry(0, 0, pitch_, pitch_);
  }
  return face_;
}

void CellGrid::SetLayout(QPoint origin, int pitch, int columns, int rows) {
  origin_ = origin;
  pitch_ = pitch;
  columns_ = columns;
  rows_ = rows;
  hover_ = pressed_ = -1;
  down_ = false;
  if (face_) face_->setGeometry(0, 0, pitch, pitch);
  update();
}

void CellGrid::CellChanged(int x, int y) {
  if (x >= 0 && y >= 0 && x < columns_ && y < rows_) update(CellRect(x, y));
}

QRect CellGrid::CellRect(int x, int y) const {
  return {origin_.x() + x * pitch_, origin_.y() + y * pitch_, pitch_, pitch_};
}

bool CellGrid::IsHole(int x, int y) const {
  return x >= 0 && y >= 0 && x < columns_ && y < rows_ && map_.IsHole(x, y);
}

QString CellGrid::Caption(int x, int y) const {
  return IsHole(x, y) ? QStringLiteral("#") : QString();
}

QPalette CellGrid::CellPalette(bool hole) const {
  // A hole is drawn sunk into the dark rock, so the map's shape reads at a glance.
  QPalette p = palette();
  if (hole) {
    p.setColor(QPalette::Button, QColor(0x4a, 0x44, 0x3c));
    p.setColor(QPalette::ButtonText, QColor(0xf0, 0xe6, 0xc8));
  }
  return p;
}

int CellGrid::CellAt(QPoint pos) const {
  const int x = FloorDiv(pos.x() - origin_.x(), pitch_);
  const int y = FloorDiv(pos.y() - origin_.y(), pitch_);
  if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return -1;
  return x * rows_ + y;
}

void CellGrid::UpdateCell(int index) {
  if (index >= 0 && rows_ > 0) update(CellRect(index / rows_, index % rows_));
}

void CellGrid::SetHover(int index) {
  if (index == hover_) return;
  UpdateCell(hover_);
  hover_ = index;
  UpdateCell(hover_);
}

void CellGrid::paintEvent(QPaintEvent* event) {
  if (columns_ == 0 || rows_ == 0) return;
  Face* face = EnsureFace();
  face->setFont(font());
  face->ensurePolished();
  const QRect area = event->rect();
  const int x0 = std::max(0, FloorDiv(area.left() - origin_.x(), pitch_));
  const int y0 = std::max(0, FloorDiv(area.top() - origin_.y(), pitch_));
  const int x1 = std::min(columns_ - 1, FloorDiv(area.right() - origin_.x(), pitch_));
  const int y1 = std::min(rows_ - 1, FloorDiv(area.bottom() - origin_.y(), pitch_));
  QPainter painter(this);
  int faceHole = -1;  // what the face shows now
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) {
      const int index = x * rows_ + y;
      const int hole = map_.IsHole(x, y) ? 1 : 0;
      if (hole != faceHole) {
        face->setText(Caption(x, y));
        face->setPalette(CellPalette(hole));
        faceHole = hole;
      }
      face->setDown(index == pressed_ && down_);
      QStyleOptionToolButton option;
      face->initStyleOption(&option);
      if (index == hover_)
        option.state |= QStyle::State_MouseOver;
      else
        option.state &= ~QStyle::State_MouseOver;
      // Each cell is painted as its own button would be: in its own coordinates, clipped
      // to itself, with a painter set up for it.
      const QRect cell = CellRect(x, y);
      painter.save();
      painter.translate(cell.topLeft());
      painter.setClipRect(
          QRect(0, 0, pitch_, pitch_).intersected(area.translated(-cell.topLeft())));
      painter.setFont(face->font());
      painter.setPen(face->palette().color(face->foregroundRole()));
      painter.setBrush(Qt::NoBrush);
      face->style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, face);
      painter.restore();
    }
  face->setDown(false);
}

void CellGrid::mousePressEvent(QMouseEvent* event) {
  const int index = CellAt(event->position().toPoint());
  if (event->button() != Qt::LeftButton || index < 0) {
    event->ignore();
    return;
  }
  pressed_ = index;
  down_ = true;
  UpdateCell(index);
  event->accept();
}

void CellGrid::mouseMoveEvent(QMouseEvent* event) {
  const int index = CellAt(event->position().toPoint());
  if (pressed_ >= 0 && (event->buttons() & Qt::LeftButton)) {
    // The pressed cell pops up while the pointer is off it and sinks again on return;
    // the pointer stays with it until the release.
    if ((index == pressed_) != down_) {
      down_ = !down_;
      UpdateCell(pressed_);
    }
    return;
  }
  SetHover(index);
}

void CellGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || pressed_ < 0) {
    event->ignore();
    return;
  }
  const int index = pressed_;
  const bool click = down_ && CellAt(event->position().toPoint()) == index;
  pressed_ = -1;
  down_ = false;
  UpdateCell(index);
  SetHover(CellAt(event->position().toPoint()));
  if (click && onClick) onClick(index / rows_, index % rows_);
}

bool CellGrid::event(QEvent* event) {
  if (event->type() == QEvent::Leave && pressed_ < 0) SetHover(-1);
  return QWidget::event(event);
}

void CellGrid::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange ||
      event->type() == QEvent::StyleChange)
    update();
}

}  // namespace krt_zodud
