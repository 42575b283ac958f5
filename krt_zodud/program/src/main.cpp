#include <QApplication>

#include "krt_zodud/form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  krt_zodud::SpeakRussian(app);
  // The name is the caption of the message boxes.
  QApplication::setApplicationName("KrT ZodUd");
  QApplication::setFont(krt_zodud::EditorFont());
  krt_zodud::TForm1 form;
  form.show();
  return app.exec();
}
