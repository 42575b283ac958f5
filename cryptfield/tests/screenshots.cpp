// SPDX-License-Identifier: GPL-3.0-or-later
// Plays through the screens of the window and saves a picture of each:
// cryptfield_screenshots PREFIX  (run in a copy of the runtime folder).
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "common/i18n.h"
#include "common/random.h"
#include "cryptfield/form.h"

// Drives one window through a scripted run: menu, help, a standard game, a won mini game, name
// entry, the records and a lost hard game, with a picture saved at each stage. It calls the form's
// handlers directly and sends mouse and key events only to the board and the name field. The clock
// the form reads moves only in ticks(), which also runs the timer handler, so the script decides
// how much game time passes. The order matters, since each step starts from the screen the step
// before it left.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  cryptfield::SetUpApplication(app);  // in the desktop's language
  const QString prefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "/tmp/cryptfield-";
  std::uint32_t clock = 1000;
  cryptfield::FormOptions options;
  options.tickCount = [&] { return clock; };
  options.runTimer = false;
  options.playMusic = false;
  common::RandSeed(3);
  cryptfield::TForm1 form(options);
  form.show();
  const auto& c = form.controls();
  // One handled event can post others, hence several passes before the short wait.
  auto settle = [&] {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QTest::qWait(50);
  };
  auto shot = [&](const char* name) {
    settle();
    form.grab().save(prefix + name + ".png");
  };
  // Cells count from 1 and are 100 pixels wide: the centre of column 3 is (3 - 1) * 100 + 50 =
  // 250, shifted by the view offset.
  auto click = [&](int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseClick(c.Image1, b, {},
                      QPoint((x - 1) * 100 + 50 + form.viewX(), (y - 1) * 100 + 50 + form.viewY()));
  };
  auto ticks = [&](int n) {
    // The clock moves before the handler runs, so the handler sees the new time; ticks(20) adds
    // 2000.
    for (int i = 0; i < n; ++i) {
      clock += 100;
      form.Timer1Timer();
    }
  };
  ticks(1);
  shot("menu");
  form.Label18Click();
  shot("help");
  form.Label59Click();

  // A standard game under way: a flood, a few zombies, cones on suspects.
  c.RadioButton2->setChecked(true);
  form.Label17Click();
  const auto& b = form.board();
  int opened = 0;
  // The board is read again before each click, so a cell whose look an earlier click changed is
  // passed over.
  for (int y = 1; y <= 5 && opened < 4; ++y)
    for (int x = 1; x <= 5 && opened < 4; ++x)
      if (b.at(x, y).content == 0 && b.at(x, y).look == 0) {
        click(x, y);
        ++opened;
      }
  ticks(20);
  for (auto [x, y] : {std::pair{2, 2}, {3, 4}, {5, 5}, {4, 1}})
    if (b.at(x, y).content != cryptfield::kPriest && b.at(x, y).look == 0) click(x, y);
  int cones = 0;
  for (int y = 1; y <= 5 && cones < 3; ++y)
    for (int x = 1; x <= 5 && cones < 3; ++x)
      if (b.at(x, y).content == cryptfield::kPriest) {
        click(x, y, Qt::RightButton);
        ++cones;
      }
  ticks(47);
  shot("game");

  // Victory on the mini level.
  form.Label15Click();
  c.RadioButton1->setChecked(true);
  form.Label17Click();
  ticks(30);
  for (int y = 1; y <= 5; ++y)
    for (int x = 1; x <= 5; ++x)
      if (b.at(x, y).content != cryptfield::kPriest && b.at(x, y).look == 0) {
        click(x, y);
        ticks(3);
      }
  ticks(40);
  shot("victory");
  form.Label8Click();
  for (QChar ch : QString::fromUtf8(common::i18n::Language().empty() ? "Некромант" : "Necromancer"))
    QTest::sendKeyEvent(QTest::Click, c.Edit1, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  shot("name");
  form.Label34Click();
  form.Label37Click();
  shot("records");
  form.Label57Click();

  // Defeat on the hard level, scrolled to the middle.
  c.RadioButton3->setChecked(true);
  form.Label17Click();
  form.Image1MouseMove(499, 499);
  ticks(70);
  form.Image1MouseMove(250, 250);
  for (int y = 8; y <= 12; ++y)
    for (int x = 8; x <= 12; ++x)
      if (b.at(x, y).content != cryptfield::kPriest) click(x, y);
  ticks(30);
  // running is tested before each click, so the clicking ends with the game.
  for (int y = 8; y <= 12; ++y)
    for (int x = 8; x <= 12; ++x)
      if (b.at(x, y).content == cryptfield::kPriest && b.running) click(x, y);
  ticks(10);
  shot("defeat");
  return 0;
}
