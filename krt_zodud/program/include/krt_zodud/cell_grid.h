// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grid of cell buttons as one widget. Every cell looks and answers like a tool button
// of its own (the style draws it from a tool button's own style options, hover and press
// included), but the grid holds no widget per cell, so a 256 x 256 map paints and clicks
// as fast as a small one.
#include <QPoint>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

namespace krt_zodud {

class CellGrid : public QWidget {
 public:
  explicit CellGrid(QWidget* parent = nullptr);

  // Cells of pitch x pitch pixels, the first at `origin`.
  void SetLayout(QPoint origin, int pitch, int columns, int rows);
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  QRect CellRect(int x, int y) const;
  // A marked cell shows `#` in the hole colours.
  void SetMarked(int x, int y, bool marked);
  bool Marked(int x, int y) const;
  QString Caption(int x, int y) const;
  // The palette a cell's button has: the grid's own, or the hole colours.
  QPalette CellPalette(bool marked) const;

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

  QPoint origin_;
  int pitch_ = 20;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::uint8_t> marked_;  // [x * rows + y]
  QPointer<Face> face_;
  int hover_ = -1;
  int pressed_ = -1;     // the cell the left button went down on
  bool down_ = false;    // ...and the pointer is still on it
};

}  // namespace krt_zodud
