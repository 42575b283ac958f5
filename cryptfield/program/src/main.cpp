#include <QApplication>
#include <QStyleFactory>

#include "common/random.h"
#include "cryptfield/form.h"
#include "qtstart/no_display.h"

int main(int argc, char** argv) {
  common::Randomize();
  auto app = qtstart::StartApplication(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tenebrix"));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  cryptfield::TForm1 form;
  form.show();
  return app->exec();
}
