// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "common/program_icon.h"
#include "common/random.h"
#include "cryptfield/form.h"
#include "qtstart/desktop_entry.h"
#include "qtstart/no_display.h"

// Brings up the Qt application, gives it an icon decoded from bytes in memory, shows one window
// and returns the event loop's exit code.
int main(int argc, char** argv) {
  common::Randomize();
  auto app = qtstart::StartApplication(argc, argv);
  cryptfield::SetUpApplication(*app);
  const std::string_view icon = common::ProgramIcon();
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(QImage::fromData(
      reinterpret_cast<const uchar*>(icon.data()), static_cast<int>(icon.size())))));
  // Declared after `app`, so it is destroyed first: widgets must not outlive the QApplication.
  cryptfield::TForm1 form;
  qtstart::ShowMainWindow(form, QStringLiteral("org.minefieldcollection.Cryptfield"));
  return app->exec();
}
