#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "krt_zodud/form.h"
#include "qtstart/no_display.h"

int main(int argc, char** argv) {
  auto app = qtstart::StartApplication(argc, argv);
  // The standard dialogs and buttons speak Russian, like the rest of the editor.
  QTranslator qtbase;
  if (qtbase.load(QLocale(QLocale::Russian), "qtbase", "_",
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtbase);
  // The name is the caption of the message boxes.
  QApplication::setApplicationName("KrT ZodUd");
  QApplication::setFont(krt_zodud::EditorFont());
  krt_zodud::TForm1 form;
  form.show();
  return app->exec();
}
