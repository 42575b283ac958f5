// SPDX-License-Identifier: GPL-3.0-or-later
// A form program as its own main starts it, driven to the message box it shows: the
// signal test sends this process its signals while the box is on the screen.
//   cryptfield: a won mini graveyard whose record cannot be written (data/mini.txt is
//   a folder), so the "not saved" warning shows beside the window;
//   krt_zodud: a width that is not a number, so the modal "not a number" box shows.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "qtstart/no_display.h"

#ifdef MF_CRYPTFIELD
#include "cryptfield/form.h"

namespace {

std::uint32_t clock_ms = 5000;

void ShowBox(cryptfield::TForm1& form) {
  const auto& c = form.controls();
  auto tick = [&] {
    clock_ms += 100;
    form.Timer1Timer();
  };
  form.Label17Click();
  clock_ms += 10000;
  const cryptfield::Board& b = form.board();
  for (int y = 1; y <= b.rowCount; ++y)
    for (int x = 1; x <= b.columnCount; ++x)
      if (b.at(x, y).content != cryptfield::kPriest && b.at(x, y).look == 0)
        form.Image1MouseUp(Qt::LeftButton, (x - 1) * 100 + 50, (y - 1) * 100 + 50);
  for (int i = 0; i < 10; ++i) tick();
  form.Label8Click();
  c.Edit1->setText("Signal");
  form.Label34Click();
}

}  // namespace

int main(int argc, char** argv) {
  auto app = qtstart::StartApplication(argc, argv);
  cryptfield::SetUpApplication(*app);
  cryptfield::FormOptions options;
  options.tickCount = [] { return clock_ms; };
  options.runTimer = false;
  cryptfield::TForm1 form(options);
  form.show();
  QTimer::singleShot(0, &form, [&form] { ShowBox(form); });
  return app->exec();
}
#else
#include "krt_zodud/form.h"

int main(int argc, char** argv) {
  auto app = qtstart::StartApplication(argc, argv);
  krt_zodud::SetUpApplication(*app);
  krt_zodud::TForm1 form;
  form.show();
  QTimer::singleShot(0, &form, [&form] {
    form.Edit1->setText("x");
    form.Button1Click();
  });
  return app->exec();
}
#endif
