// SPDX-License-Identifier: GPL-3.0-or-later
// The same session in the installed editor under the desktop's languages: in English no
// text of the editor or of Qt's dialogs is left in Russian, in Russian and in the C
// locale every text is the editor's own (and Qt's in Russian), where it always stood.
// With MF_SCREENSHOTS_TO set, a picture of each screen and box is saved there.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "common/installed_game.h"
#include "krt_zodud/form.h"
#include "krt_zodud/game_levels.h"
#include "qtstart/shown_texts.h"

using krt_zodud::TForm1;
using qtstart::testing::Texts;

namespace {

// Answers the dialogs from the test and keeps what the editor says. A message's reason,
// after its first line, is the system's or the map file's and is left out.
struct Recorder : krt_zodud::EditorDialogs {
  QString saveAnswer, openAnswer;
  QStringList said;
  QString AskSaveFile(QWidget*, const QString&) override { return saveAnswer; }
  QString AskOpenFile(QWidget*, const QString&) override { return openAnswer; }
  void ShowMessage(QWidget*, const QString& text) override { said << text.section('\n', 0, 0); }
  bool AskYesNo(QWidget*, const QString& question) override {
    said << question;
    return false;
  }
};

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT

  QTemporaryDir scratch_;
  Texts source_;  // the session in the editor's own texts
  QString shotPrefix_;

  void Read(const QString& screen, QWidget* window, Texts& texts) {
    qtstart::testing::Read(screen, window, dynamic_cast<TForm1*>(window) != nullptr, texts);
    if (!shotPrefix_.isEmpty()) window->grab().save(shotPrefix_ + screen + ".png");
  }

  // Reads the box or dialog the editor puts up, then closes it.
  void ReadWhenUp(const QString& screen, Texts& texts, QString* folderType = nullptr) {
    QTimer::singleShot(0, this, [=, this, &texts] {
      QWidget* up = QApplication::activeModalWidget();
      if (!up) return;
      if (folderType)
        if (auto* model = up->findChild<QFileSystemModel*>()) {
          const QString maps = scratch_.filePath("Maps");
          static_cast<void>(QTest::qWaitFor(
              [&] { return !model->data(model->index(maps).siblingAtColumn(2)).isNull(); }, 5000));
          *folderType = model->data(model->index(maps).siblingAtColumn(2)).toString();
        }
      QTest::qWait(20);
      Read(screen, up, texts);
      qobject_cast<QDialog*>(up)->reject();
    });
  }

  // The editor installed: an empty map, a shipped map, every complaint about the fields,
  // a crowded map saved in the game's maps folder, failed saves and opens, then Qt's own
  // message box, question and file dialog.
  Texts Play(const QByteArray& lang, const QByteArray& language) {
    Texts texts;
    common::testing::InstalledGame installed("krt_zodud");
    if (!installed.ok()) return texts;
    qtstart::testing::SetDesktopLocale(lang, language);
    krt_zodud::SpeakDesktopLanguage(*qApp);  // found from the installed data folder
    auto owned = std::make_unique<Recorder>();
    Recorder& dialogs = *owned;
    auto form = std::make_unique<TForm1>(std::move(owned));
    form->show();
    Read("empty", form.get(), texts);
    dialogs.openAnswer = KRT_ZODUD_ASSETS "/Maps/Cavern.map";
    form->SpeedButton2Click();
    Read("map", form.get(), texts);

    form->Edit1->setText("1x");
    form->Edit3->setText("");
    form->Button1Click();
    form->Edit1->setText("300");
    form->Button1Click();
    form->Button2Click();
    form->Edit3->setText("250");
    form->Button1Click();
    const QString maps = QString::fromStdString(krt_zodud::GameMapsFolder().string());
    dialogs.saveAnswer = maps + "/Crowded.map";
    form->SpeedButton1Click();
    dialogs.saveAnswer = maps + "/no/such/folder/x.map";
    form->SpeedButton1Click();
    const QString bad = scratch_.filePath("bad.map");
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\x02\x00\x02\x00", 4),
                                    QByteArray("\x00\x01\x00\x00", 4) + QByteArray(257 + 18, 0)}) {
      QFile::remove(bad);
      if (!bytes.isNull()) {
        QFile file(bad);
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
      }
      dialogs.openAnswer = bad;
      form->SpeedButton2Click();
    }
    for (qsizetype i = 0; i < dialogs.said.size(); ++i)
      texts << qMakePair(QString("said %1").arg(i), dialogs.said[i]);

    // Qt's own dialogs, as the editor asks them.
    const auto qt = krt_zodud::MakeQtDialogs();
    ReadWhenUp("message", texts);
    qt->ShowMessage(form.get(), dialogs.said.value(0));
    ReadWhenUp("question", texts);
    qt->AskYesNo(form.get(), dialogs.said.value(dialogs.said.size() - 5));
    QDir(scratch_.path()).mkpath("Maps");
    QString folderType;
    ReadWhenUp("open", texts, &folderType);
    qt->AskOpenFile(form.get(), scratch_.path());
    texts << qMakePair(QString("a folder's type"), folderType);
    return texts;
  }

  // Back to the suite's C locale.
  void SpeakAsTheSuite() {
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANGUAGE", "");
    krt_zodud::SpeakDesktopLanguage(*qApp);
  }

 private slots:
  void initTestCase() {
    QVERIFY(scratch_.isValid());
    krt_zodud::SetUpApplication(*qApp);
    source_ = Play("C.UTF-8", "");
    QVERIFY(source_.size() > 100);
    SpeakAsTheSuite();
  }

  void everyScreen_data() {
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("title");
    const QString english = "Silent Mine Map Editor", own = "KRT ZodUD";
    QTest::newRow("en_US") << QByteArray("en_US.UTF-8") << QByteArray() << english;
    QTest::newRow("en_GB") << QByteArray("en_GB.UTF-8") << QByteArray() << english;
    QTest::newRow("ru_RU, LANGUAGE=en:ru")
        << QByteArray("ru_RU.UTF-8") << QByteArray("en:ru") << english;
    QTest::newRow("ru_RU") << QByteArray("ru_RU.UTF-8") << QByteArray() << own;
    QTest::newRow("C") << QByteArray("C") << QByteArray() << own;
    QTest::newRow("C, LANGUAGE=en") << QByteArray("C") << QByteArray("en") << own;
  }
  void everyScreen() {
    QFETCH(QByteArray, lang);
    QFETCH(QByteArray, language);
    QFETCH(QString, title);
    shotPrefix_ = qtstart::testing::ShotPrefix("krt_zodud");
    const Texts texts = Play(lang, language);
    shotPrefix_.clear();
    SpeakAsTheSuite();
    QCOMPARE(texts[1].second, title);  // the window's own title comes first, after its place
    const bool english = title != "KRT ZodUD";
    qtstart::testing::CompareWithOwn(texts, source_, english);
    // The boxes are captioned with the editor's name, Qt's file dialog lists a folder as one.
    const auto caption = std::find_if(texts.begin(), texts.end(), [](const auto& text) {
      return text.first == "message/QMessageBox  title";
    });
    QVERIFY(caption != texts.end());
    QCOMPARE(caption->second, english ? title : QString("KrT ZodUd"));
    QCOMPARE(texts.constLast().second, english ? QString("Folder") : QString("Папка"));
  }
};

QTEST_MAIN(LanguageTest)
#include "language_tests.moc"
