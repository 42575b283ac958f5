// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grid of cell buttons as one widget, a view of the editor's map: it reads the map's
// holes to paint and never keeps a copy of them, so the map is the one place a hole is
// kept. Every cell looks and answers like a tool button of its own (the style draws it
// from a tool button's own style options, hover and press included), but the grid holds
// no widget per cell, so a 256 x 256 map paints and clicks as fast as a small one.
#include <QPoint>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "map/map.h"

namespace krt_zodud {

class CellGrid : public QWidget {
 public:
  // `map` is read, never changed, and must outlive the grid.
  explicit CellGrid(const map::TEditorMap& map, QWidget* parent = nullptr);

  // Cells of pitch x pitch pixels, the first at `origin`, for the first `columns` x
  // `rows` cells of the map; the whole grid is painted again once.
  void SetLayout(QPoint origin, int pitch, int columns, int rows);
  // The map's cell changed: only its picture is painted again.
  void CellChanged(int x, int y);
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  QRect CellRect(int x, int y) const;
  // A hole shows `#` in the hole colours.
  bool IsHole(int x, int y) const;
  QString Caption(int x, int y) const;
  // The palette a cell's button has: the grid's own, or the hole colours.
  QPalette CellPalette(bool hole) const;

  // A left click released on the cell it was pressed on.
  std::function<void(int x, int y)> onClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Gives the style the options of a real tool button (font, palette, text, state).
  class Face : public QToolButton {
   public:
    explicit Face(QWidget* parent) : QToolButton(parent) {}
    using QToolButton::initStyleOption;
  };

  Face* EnsureFace();
  int CellAt(QPoint pos) const;  // index, or -1 outside every cell
  void UpdateCell(int index);
  void SetHover(int index);

  const map::TEditorMap& map_;
  QPoint origin_;
  int pitch_ = 20;
  int columns_ = 0;
  int rows_ = 0;
  QPointer<Face> face_;
  int hover_ = -1;
  int pressed_ = -1;   // the cell the left button went down on
  bool down_ = false;  // ...and the pointer is still on it
};

}  // namespace krt_zodud
