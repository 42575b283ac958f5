#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "common/program_icon.h"
#include "krt_zodud/form.h"
#include "qtstart/no_display.h"

int main(int argc, char** argv) {
  auto app = qtstart::StartApplication(argc, argv);
  krt_zodud::SpeakRussian(*app);
  // The name is the caption of the message boxes.
  QApplication::setApplicationName("KrT ZodUd");
  const std::string_view icon = common::ProgramIcon();
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(QImage::fromData(
      reinterpret_cast<const uchar*>(icon.data()), static_cast<int>(icon.size())))));
  QApplication::setFont(krt_zodud::EditorFont());
  krt_zodud::TForm1 form;
  form.show();
  return app->exec();
}
