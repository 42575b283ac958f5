// SPDX-License-Identifier: GPL-3.0-or-later
// The same play through every screen under the desktop's languages: in English no text
// of the game is left in Russian, in Russian and in the C locale every text is the
// game's own, where they always stood. With MF_SCREENSHOTS_TO set, a picture of each screen is
// saved there.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "common/files.h"
#include "common/random.h"
#include "cryptfield/form.h"
#include "qtstart/shown_texts.h"

using cryptfield::TForm1;
using qtstart::testing::Texts;

namespace {

void CopyTree(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString src = it.next();
    const QString dst = to + "/" + QDir(from).relativeFilePath(src);
    QDir().mkpath(QFileInfo(dst).path());
    QFile::copy(src, dst);
  }
}

// Sets the locale variables as a desktop would and lets the game choose again.
void SpeakAs(const QByteArray& lang, const QByteArray& language) {
  qtstart::testing::SetDesktopLocale(lang, language);
  cryptfield::SpeakDesktopLanguage(*qApp, MF_RUN_DIR "/cryptfield");
}

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT

  QTemporaryDir root_;
  std::uint32_t clock_ = 5000;
  std::unique_ptr<TForm1> form_;
  Texts source_;  // the play in the game's own texts
  QString shotPrefix_;

  const TForm1::Controls& C() { return form_->controls(); }
  void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
  void ClickGrave(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QPoint at((x - 1) * 100 + 50 + form_->viewX(), (y - 1) * 100 + 50 + form_->viewY());
    QTest::mouseClick(C().Image1, button, {}, at);
  }
  QPoint FindCell(bool priest) {
    const auto& b = form_->board();
    for (int y = 1; y <= b.rowCount; ++y)
      for (int x = 1; x <= b.columnCount; ++x)
        if ((b.at(x, y).content == cryptfield::kPriest) == priest && b.at(x, y).look == 0)
          return {x, y};
    return {};
  }

  // Every text of the window and the boxes it holds, visible or waiting hidden.
  void Read(const QString& screen, Texts& texts) {
    qtstart::testing::Read(screen, form_.get(), true, texts);
    if (!shotPrefix_.isEmpty()) {
      QApplication::processEvents();
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
          w->grab().save(shotPrefix_ + screen + (w == form_.get() ? "" : "-box") + ".png");
    }
  }

  // Menu, help, a won mini game with its name entry and records, a lost standard game,
  // and the box that says the records cannot be written.
  Texts Play() {
    Texts texts;
    form_.reset();
    const QString work = root_.path() + "/run";
    QDir::setCurrent(root_.path());
    QDir(work).removeRecursively();
    CopyTree(CRYPTFIELD_ASSETS, work);
    QDir::setCurrent(work);
    common::RandSeed(7);
    // The test's clock and ticks, no music.
    form_ =
        std::make_unique<TForm1>(cryptfield::FormOptions{[this] { return clock_; }, false, false});
    form_->show();
    Read("menu", texts);
    Click(C().Label18);
    Read("help", texts);
    Click(C().Label59);

    C().RadioButton1->setChecked(true);
    Click(C().Label17);
    clock_ = form_->board().startTick + 100;
    form_->Timer1Timer();
    Read("game", texts);
    for (QPoint safe = FindCell(false); !safe.isNull(); safe = FindCell(false))
      ClickGrave(safe.x(), safe.y());
    Read("victory", texts);
    Click(C().Label8);
    QTest::keyClicks(C().Edit1, "Ann");
    Read("name", texts);
    Click(C().Label34);
    Click(C().Label37);
    Read("records", texts);
    Click(C().Label57);

    C().RadioButton2->setChecked(true);
    Click(C().Label17);
    const QPoint priest = FindCell(true);
    ClickGrave(priest.x(), priest.y());
    Read("defeat", texts);
    Click(C().Label11);

    QDir("data").removeRecursively();
    common::WriteFileAtomic("data", "not a folder");
    Click(C().Label37);
    Read("unsaved", texts);
    form_.reset();
    return texts;
  }

 private slots:
  void initTestCase() {
    QVERIFY(root_.isValid());
    cryptfield::SetUpApplication(*qApp);  // under the suite's C locale: the game's own texts
    source_ = Play();
    QVERIFY(source_.size() > 100);
  }
  void cleanup() { form_.reset(); }

  void everyScreen_data() {
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("title");
    QTest::newRow("en_US") << QByteArray("en_US.UTF-8") << QByteArray() << "Cryptfield";
    QTest::newRow("en_GB") << QByteArray("en_GB.UTF-8") << QByteArray() << "Cryptfield";
    QTest::newRow("ru_RU, LANGUAGE=en:ru")
        << QByteArray("ru_RU.UTF-8") << QByteArray("en:ru") << "Cryptfield";
    QTest::newRow("ru_RU") << QByteArray("ru_RU.UTF-8") << QByteArray() << "Мракодеи";
    QTest::newRow("C") << QByteArray("C") << QByteArray() << "Мракодеи";
    QTest::newRow("C, LANGUAGE=en") << QByteArray("C") << QByteArray("en") << "Мракодеи";
  }
  void everyScreen() {
    QFETCH(QByteArray, lang);
    QFETCH(QByteArray, language);
    QFETCH(QString, title);
    shotPrefix_ = qtstart::testing::ShotPrefix("cryptfield");
    SpeakAs(lang, language);
    const Texts texts = Play();
    shotPrefix_.clear();
    SpeakAs("C", "");
    QCOMPARE(texts[1].second, title);  // the window's own title comes first, after its place
    qtstart::testing::CompareWithOwn(texts, source_, title == "Cryptfield");
  }
};

QTEST_MAIN(LanguageTest)
#include "language_tests.moc"
