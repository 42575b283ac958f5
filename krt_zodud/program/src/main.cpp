// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "common/program_icon.h"
#include "krt_zodud/form.h"
#include "qtstart/desktop_entry.h"
#include "qtstart/no_display.h"

// Starts the application, applies the editor's setup and window icon, then shows the form and runs
// the event loop. The form is declared after app, so it is destroyed before the application object
// it needs.
int main(int argc, char** argv) {
  auto app = qtstart::StartApplication(argc, argv);
  krt_zodud::SetUpApplication(*app);
  const std::string_view icon = common::ProgramIcon();
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(QImage::fromData(
      reinterpret_cast<const uchar*>(icon.data()), static_cast<int>(icon.size())))));
  krt_zodud::TForm1 form;
  qtstart::ShowMainWindow(form, QStringLiteral("org.minefieldcollection.KrtZodud"));
  return app->exec();
}
