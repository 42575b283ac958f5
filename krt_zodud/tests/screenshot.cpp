// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the editor with a map opened, as a designer would see it, and saves a picture
// of the screen. Usage: krt_zodud_screenshot MAP OUT.png [scroll-x scroll-y]
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "krt_zodud/form.h"

namespace {

struct OpenGiven : krt_zodud::EditorDialogs {
  QString map;
  QString AskSaveFile(QWidget*, const QString&) override { return {}; }
  QString AskOpenFile(QWidget*, const QString&) override { return map; }
  void ShowMessage(QWidget*, const QString& text) override { qWarning("%s", qPrintable(text)); }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) return 2;
  krt_zodud::SetUpApplication(app);  // in the desktop's language
  auto dialogs = std::make_unique<OpenGiven>();
  dialogs->map = QString::fromLocal8Bit(argv[1]);
  krt_zodud::TForm1 form(std::move(dialogs));
  form.show();
  form.SpeedButton2Click();
  if (argc >= 5) {
    form.GridScroll->horizontalScrollBar()->setValue(atoi(argv[3]));
    form.GridScroll->verticalScrollBar()->setValue(atoi(argv[4]));
  }
  const QString out = QString::fromLocal8Bit(argv[2]);
  QTimer::singleShot(700, [&] {
    QApplication::primaryScreen()->grabWindow(0).copy(form.frameGeometry()).save(out);
    app.quit();
  });
  return app.exec();
}
