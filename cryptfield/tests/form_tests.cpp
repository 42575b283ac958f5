// SPDX-License-Identifier: GPL-3.0-or-later
// The real window under the offscreen platform, driven by simulated clicks, keys and
// ticks, in a working folder that holds a copy of the game's data.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <memory>
#include <utility>

#include "common/files.h"
#include "common/installed_game.h"
#include "common/random.h"
#include "cryptfield/board_draw.h"
#include "cryptfield/form.h"

using cryptfield::TForm1;

namespace {

// Keeps the subfolders by rebuilding each file's path relative to `from`. QFile::copy does not
// overwrite, so files already in `to` would stay as they are; Open therefore empties the folder
// first.
void CopyTree(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QString src = it.next();
    QString dst = to + "/" + QDir(from).relativeFilePath(src);
    QDir().mkpath(QFileInfo(dst).path());
    QFile::copy(src, dst);
  }
}

// The path is relative to the working folder. A file that cannot be read gives a marker text, so a
// comparison fails visibly instead of matching an empty file.
std::string FileBytes(const char* path) {
  return common::ReadFile(path).value_or("<missing>");
}

// The parts of a widget painted since the last look.
class PaintSpy : public QObject {
 public:
  explicit PaintSpy(QWidget* w) { w->installEventFilter(this); }
  QRegion Take() {
    QApplication::processEvents();
    return std::exchange(painted_, QRegion());
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted_ += static_cast<QPaintEvent*>(event)->region();
    return false;
  }

 private:
  QRegion painted_;
};

}  // namespace

class FormTest : public QObject {
  Q_OBJECT

  QTemporaryDir root_;
  // Set once in initTestCase. It is a subfolder of root_, so Open can delete and refill it while
  // root_ stays.
  QString work_;
  // Milliseconds, read by the window through the tickCount callback. It is not reset between
  // tests, so times are set relative to a game's startTick or by adding to it.
  std::uint32_t clock_ = 5000;
  // Declared last and so destroyed first, while clock_, which its callback reads, still exists.
  std::unique_ptr<TForm1> form_;

  // A fresh window on a fresh copy of the data, with the clock and the random
  // generator in the test's hands.
  TForm1& Open(std::uint64_t seed = 7) {
    // The old window goes before its files do, and the process steps out of the folder before it
    // is deleted, since some platforms refuse to remove the current folder.
    form_.reset();
    QDir::setCurrent(root_.path());
    QDir(work_).removeRecursively();
    CopyTree(CRYPTFIELD_ASSETS, work_);
    QDir::setCurrent(work_);
    return Show(seed);
  }
  // A fresh window in the working folder as it is.
  TForm1& Show(std::uint64_t seed = 7) {
    form_.reset();
    // Seeded before the window exists, so that a test meets the same graves on each run.
    common::RandSeed(seed);
    cryptfield::FormOptions options;
    options.tickCount = [this] { return clock_; };
    // Without its own timer the window ticks only when a test calls Timer1Timer, which makes
    // counts such as 40 ticks exact.
    options.runTimer = false;
    options.playMusic = false;
    form_ = std::make_unique<TForm1>(options);
    form_->show();
    return *form_;
  }
  const TForm1::Controls& C() { return form_->controls(); }
  void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
  // Clicks grave (x, y) of the board through the view, as the player would.
  void ClickGrave(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    // Aims at the middle of a 100 pixel grave, shifted by the view offset, which is zero or
    // negative. With the view at -1500, grave 16 lies at 1500 + 50 - 1500 = 50. Nothing is
    // scrolled here, so the grave must already be in view.
    QPoint at((x - 1) * 100 + 50 + form_->viewX(), (y - 1) * 100 + 50 + form_->viewY());
    QTest::mouseClick(C().Image1, button, {}, at);
  }
  // The level is read from the radio buttons when Label17 is clicked, so the choice has to come
  // first.
  void StartLevel(QRadioButton* level) {
    level->setChecked(true);
    Click(C().Label17);
  }
  // Opens every safe grave that is still closed, the last one at `seconds`.
  void WinAt(std::uint32_t tenths) {
    // 123 tenths put the clock 12300 ms after the start. The tick that follows shows this time
    // before the first click, and the clock then stands still until the game is won.
    clock_ = form_->board().startTick + tenths * 100;
    form_->Timer1Timer();
    const auto& b = form_->board();
    // The look is checked again for each grave, because a click on an empty one may have opened
    // others further on. The board has to fit the view, as 5 x 5 graves do.
    for (int y = 1; y <= b.rowCount; ++y)
      for (int x = 1; x <= b.columnCount; ++x)
        if (b.at(x, y).content != cryptfield::kPriest && b.at(x, y).look == 0) ClickGrave(x, y);
  }
  void TypeName(const QString& name) {
    // Each character travels as the text of a key event sent straight to the edit field, so
    // Cyrillic needs neither a keyboard layout nor the focus.
    for (QChar ch : name)
      QTest::sendKeyEvent(QTest::Click, C().Edit1, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  // The first closed grave with this content, row by row; pass kPriest for a priest. With none
  // left the point is (0, 0), which isNull recognises and no grave has, since they count from 1.
  QPoint FindCell(int content) {
    const auto& b = form_->board();
    for (int y = 1; y <= b.rowCount; ++y)
      for (int x = 1; x <= b.columnCount; ++x)
        if (b.at(x, y).content == content && b.at(x, y).look == 0) return {x, y};
    return {};
  }

 private slots:
  void initTestCase() {
    QVERIFY(root_.isValid());
    work_ = root_.path() + "/run";
  }
  // Qt Test runs this after each test function and each data row, so no window outlives the folder
  // contents it was opened on.
  void cleanup() { form_.reset(); }

  void windowAndMenu() {
    TForm1& f = Open();
    QCOMPARE(f.windowTitle(), QString::fromUtf8("Мракодеи"));
    QCOMPARE(f.size(), QSize(743, 548));
    QCOMPARE(C().Label14->text(), QString::fromUtf8("Мракодеи"));
    QVERIFY(C().Panel1->isVisible());
    QVERIFY(C().RadioButton1->isChecked());
    QCOMPARE(C().Image1->geometry(), QRect(8, 45, 500, 500));
    QCOMPARE(C().Panel4->geometry(), QRect(520, 80, 65, 65));
    QVERIFY(!C().Image10->pixmap().isNull());
    QCOMPARE(C().Image9->pixmap().toImage(), C().Image10->pixmap().toImage());
    // Help and back; the help text names the game.
    Click(C().Label18);
    QVERIFY(C().Panel7->isVisible());
    QCOMPARE(C().Memo2->document()->blockCount(), 15);
    QVERIFY(C().Memo2->toPlainText().contains(QString::fromUtf8("\"Мракодеи\"")));
    Click(C().Label59);
    QVERIFY(!C().Panel7->isVisible());
    // Leaving the game closes the window.
    Click(C().Label16);
    // Closing only hides the window here; form_ still owns it, so f stays valid.
    QVERIFY(!f.isVisible());
  }

  // A mini game won by clicks, the name typed in Cyrillic, the record on the records
  // screen and in the file.
  void winMiniAndStoreRecord() {
    Open();
    StartLevel(C().RadioButton1);
    QVERIFY(!C().Panel1->isVisible());
    // A new game has as many cones as priests, 5 on this level.
    QCOMPARE(C().Label2->text(), QString("5"));
    WinAt(123);
    QCOMPARE(C().Label1->text(), QString("12.3"));
    QVERIFY(C().Panel2->isVisible());
    // 5 x 5 graves less 5 priests.
    QCOMPARE(form_->board().openedCount, 20);
    Click(C().Label8);
    QVERIFY(!C().Panel2->isVisible());
    QVERIFY(C().Panel5->isVisible());
    QVERIFY(C().Edit1->text().isEmpty());
    Click(C().Label34);  // no name: nothing happens
    QVERIFY(C().Panel5->isVisible());
    TypeName(QString::fromUtf8("Вася Пупкин"));
    QCOMPARE(C().Edit1->text(), QString::fromUtf8("Вася Пупкин"));
    Click(C().Label34);
    QVERIFY(!C().Panel5->isVisible());
    QVERIFY(C().Panel1->isVisible());
    // The new line is the fastest and goes on top, and "400 bot" drops off the end. The name is
    // stored in code page 1251, one byte a letter, not in UTF-8.
    QCOMPARE(FileBytes("data/mini.txt"),
             "123 \xc2\xe0\xf1\xff \xcf\xf3\xef\xea\xe8\xed\r\n"
             "250 bot\r\n280 bot\r\n300 bot\r\n350 bot\r\n");
    Click(C().Label37);
    QVERIFY(C().Panel6->isVisible());
    QCOMPARE(C().recordLabels[0][0]->text(), QString::fromUtf8("123 Вася Пупкин"));
    QCOMPARE(C().recordLabels[0][4]->text(), QString("350 bot"));
    QCOMPARE(C().recordLabels[1][0]->text(), QString("2000 bot"));
    QCOMPARE(C().recordLabels[2][4]->text(), QString("9999 bot"));
    Click(C().Label57);
    QVERIFY(!C().Panel6->isVisible());
  }

  // Installed, the data folder is read-only: the record goes to the player's folder, and
  // the next start shows it from there.
  void installedRecordsGoToThePlayersFolder() {
    form_.reset();
    common::testing::InstalledGame installed("cryptfield");
    QVERIFY(installed.ok());
    // Taken before the game runs, to show afterwards that the shipped table was left alone.
    const std::string shipped = FileBytes("data/mini.txt");
    // Show and not Open, which would leave the installed folder for the test's own copy.
    Show();
    StartLevel(C().RadioButton1);
    WinAt(123);
    Click(C().Label8);
    TypeName(QString::fromUtf8("Вася"));
    Click(C().Label34);
    QCOMPARE(common::ReadFile(installed.user() / "data/mini.txt").value_or("<missing>"),
             std::string("123 \xc2\xe0\xf1\xff\r\n250 bot\r\n280 bot\r\n300 bot\r\n350 bot\r\n"));
    QCOMPARE(FileBytes("data/mini.txt"), shipped);
    Show();
    Click(C().Label37);
    QCOMPARE(C().recordLabels[0][0]->text(), QString::fromUtf8("123 Вася"));
    form_.reset();
    // The window is closed before this check, so that whatever closing does is covered too.
    QCOMPARE(QString::fromStdString(installed.Changes()), QString());
  }

  // Each row feeds one run of records(): the file before the game, the winning time, whether a
  // name is asked for, and the file afterwards.
  void records_data() {
    QTest::addColumn<int>("level");        // 0 mini, 1 custom
    QTest::addColumn<QByteArray>("file");  // content of data/mini.txt; "-" for none
    QTest::addColumn<int>("tenths");
    QTest::addColumn<bool>("asksName");
    QTest::addColumn<QByteArray>("stored");
    const QByteArray defaults = "250 bot\r\n280 bot\r\n300 bot\r\n350 bot\r\n400 bot\r\n";
    // The place is that of the first line with a larger number: 250 passes the old "250 bot" and
    // lands before 280.
    QTest::newRow("tie goes below") << 0 << defaults << 250 << true
                                    << QByteArray(
                                           "250 bot\r\n250 Zed\r\n280 bot\r\n300 bot\r\n"
                                           "350 bot\r\n");
    // No line is larger than 400, so the time does not enter the table.
    QTest::newRow("tie with the fifth") << 0 << defaults << 400 << false << defaults;
    QTest::newRow("slower than all") << 0 << defaults << 999 << false << defaults;
    // The record earned against the stand-in table is kept: the file is made for it.
    QTest::newRow("missing file") << 0 << QByteArray("-") << 250 << true
                                  << QByteArray(
                                         "250 bot\r\n250 Zed\r\n280 bot\r\n300 bot\r\n"
                                         "350 bot\r\n");
    // Two of the three lines have no leading number and are dropped. "100 a b" becomes line one
    // and the defaults fill lines two to five, 280 to 400. A time of 50 then goes on top and
    // pushes 400 out.
    QTest::newRow("garbled file") << 0 << QByteArray("xx\r\n100 a b\r\n\xff\xfe") << 50 << true
                                  << QByteArray(
                                         "50 Zed\r\n100 a b\r\n280 bot\r\n300 bot\r\n"
                                         "350 bot\r\n");
    // One second would beat the whole mini table, but a custom board has no table of its own.
    QTest::newRow("custom level") << 1 << defaults << 10 << false << defaults;
  }
  void records() {
    QFETCH(int, level);
    QFETCH(QByteArray, file);
    QFETCH(int, tenths);
    QFETCH(bool, asksName);
    QFETCH(QByteArray, stored);
    Open();
    // The file is changed after Open has laid down the fresh copy, which would otherwise replace
    // it again.
    if (file == "-")
      QFile::remove("data/mini.txt");
    else
      QVERIFY(common::WriteFileAtomic("data/mini.txt", file.toStdString()));
    StartLevel(level == 0 ? C().RadioButton1 : C().RadioButton4);
    WinAt(tenths);
    QVERIFY(C().Panel2->isVisible());
    Click(C().Label8);
    // Leaving the victory panel leads either to the name entry or straight to the menu, never to
    // both.
    QCOMPARE(C().Panel5->isVisible(), asksName);
    QCOMPARE(C().Panel1->isVisible(), !asksName);
    if (asksName) {
      TypeName("Zed");
      Click(C().Label34);
      QVERIFY(C().Panel1->isVisible());
    }
    QCOMPARE(QByteArray::fromStdString(FileBytes("data/mini.txt")), stored);
  }

  void recordsScreenCreatesMissingFiles() {
    Open();
    // The folder goes as well as the files, so saving has to create it again.
    QDir("data").removeRecursively();
    Click(C().Label37);
    QCOMPARE(FileBytes("data/mini.txt"), "250 bot\r\n280 bot\r\n300 bot\r\n350 bot\r\n400 bot\r\n");
    QCOMPARE(FileBytes("data/standart.txt"),
             "2000 bot\r\n2200 bot\r\n2300 bot\r\n2500 bot\r\n3000 bot\r\n");
    QCOMPARE(FileBytes("data/hard.txt"),
             "9999 bot\r\n9999 bot\r\n9999 bot\r\n9999 bot\r\n9999 bot\r\n");
    // A short file is shown completed, and left as it was.
    Click(C().Label57);
    QVERIFY(common::WriteFileAtomic("data/standart.txt", "1500 Ann Lee\n"));
    Click(C().Label37);
    QCOMPARE(C().recordLabels[1][0]->text(), QString("1500 Ann Lee"));
    // Filling goes by position: the file supplies line one, so the defaults start at their second
    // line and "2000 bot" is not shown.
    QCOMPARE(C().recordLabels[1][1]->text(), QString("2200 bot"));
    // The bare LF would have become CR LF if the table had been written back.
    QCOMPARE(FileBytes("data/standart.txt"), "1500 Ann Lee\n");
  }

  // Where `data` cannot be written (here it is a file, which stops even root), the
  // records screen and a new record both say so in a box that does not wait for an
  // answer; the screen still shows the tables.
  void unwritableRecordsAreSaid_data() {
    QTest::addColumn<bool>("newRecord");
    QTest::addColumn<QStringList>("named");
    // The records screen tries to write the three missing tables, while a new record touches only
    // the table of its level.
    QTest::newRow("records screen") << false << QStringList{"mini.txt", "standart.txt", "hard.txt"};
    QTest::newRow("new record") << true << QStringList{"mini.txt"};
  }
  void unwritableRecordsAreSaid() {
    QFETCH(bool, newRecord);
    QFETCH(QStringList, named);
    Open();
    QVERIFY(QDir("data").removeRecursively());
    // With a plain file of that name in place, the folder cannot be created and nothing can be
    // written below it.
    QVERIFY(common::WriteFileAtomic("data", "not a folder"));
    if (newRecord) {
      StartLevel(C().RadioButton1);
      WinAt(100);
      Click(C().Label8);
      TypeName("Zed");
      Click(C().Label34);
      QVERIFY(C().Panel1->isVisible());
    } else {
      Click(C().Label37);
      QVERIFY(C().Panel6->isVisible());
      QCOMPARE(C().recordLabels[0][0]->text(), QString("250 bot"));
      QCOMPARE(C().recordLabels[2][4]->text(), QString("9999 bot"));
    }
    const auto boxes = form_->findChildren<QMessageBox*>();
    // Three failed files still make one box, which names them together.
    QCOMPARE(boxes.size(), 1);
    QMessageBox* box = boxes.first();
    QVERIFY(box->isVisible());
    // Window modal but not waited for: a box run in its own event loop would have kept the Click
    // above from returning.
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    QCOMPARE(box->windowTitle(), QString::fromUtf8("Мракодеи"));
    QVERIFY2(box->text().startsWith(QString::fromUtf8("Не удалось сохранить рекорд:\n")),
             qPrintable(box->text()));
    for (const QString& file : named) QVERIFY2(box->text().contains(file), qPrintable(file));
  }

  void loseByPriest() {
    Open();
    StartLevel(C().RadioButton2);
    QPoint priest = FindCell(cryptfield::kPriest);
    // Cones first: a coned priest cannot be clicked.
    ClickGrave(priest.x(), priest.y(), Qt::RightButton);
    QCOMPARE(C().Label2->text(), QString("19"));
    // The left click on the coned priest has no effect, so the game goes on.
    ClickGrave(priest.x(), priest.y());
    QVERIFY(form_->board().running);
    ClickGrave(priest.x(), priest.y(), Qt::RightButton);
    QCOMPARE(C().Label2->text(), QString("20"));
    ClickGrave(priest.x(), priest.y());
    QVERIFY(!form_->board().running);
    QVERIFY(C().Panel3->isVisible());
    QVERIFY(!C().Image8->pixmap().isNull());
    // The fatal click ends the game without opening the priest.
    QCOMPARE(form_->board().at(priest.x(), priest.y()).look, 0);
    const int opened = form_->board().openedCount;
    // Once the game is lost, a closed and harmless grave no longer answers to clicks.
    QPoint safe = FindCell(1);
    ClickGrave(safe.x(), safe.y());
    QCOMPARE(form_->board().openedCount, opened);
    Click(C().Label11);
    QVERIFY(!C().Panel3->isVisible());
    QVERIFY(C().Panel1->isVisible());
  }

  void conesAndMinimap() {
    Open();
    StartLevel(C().RadioButton1);
    // A grave with a count opens alone, without a flood, so closed ones are likely to remain for
    // the cones.
    QPoint safe = FindCell(1);
    ClickGrave(safe.x(), safe.y());
    ClickGrave(safe.x(), safe.y(), Qt::RightButton);  // open: no cone
    QCOMPARE(C().Label2->text(), QString("5"));
    // At most five graves in this row, so the five cones of the level are enough.
    for (int x = 1; x <= 5; ++x)
      if (form_->board().at(x, 5).look == 0) ClickGrave(x, 5, Qt::RightButton);
    // The map is read after a tick, which brings it up to date with the clicks.
    form_->Timer1Timer();
    const QImage map = C().Image5->pixmap().toImage();
    // Graves are 3 pixels apart on the map: grave (5, 5) is sampled at (17, 17).
    auto at = [&](int x, int y) { return map.pixelColor(3 * x + 2, 3 * y + 2); };
    QCOMPARE(at(safe.x(), safe.y()), QColor(128, 0, 128));
    for (int x = 1; x <= 5; ++x) {
      const auto& cell = form_->board().at(x, 5);
      // Purple is an open grave, yellow a cone and black a closed grave.
      QCOMPARE(at(x, 5), cell.look   ? QColor(128, 0, 128)
                         : cell.cone ? QColor(255, 255, 0)
                                     : QColor(Qt::black));
    }
    // Two corners of the green frame that marks the visible part, 16 pixels apart; with the view
    // at the origin it starts at 3.
    QCOMPARE(map.pixelColor(3, 3), QColor(0, 128, 0));
    QCOMPARE(map.pixelColor(19, 19), QColor(0, 128, 0));
    QCOMPARE(C().Label2->text().toInt(), form_->board().conesLeft);
  }

  void floodOpening() {
    Open(11);
    StartLevel(C().RadioButton3);
    QPoint empty = FindCell(0);
    QVERIFY(!empty.isNull());
    // Bring the grave into view through the hover scrolling, then click it.
    form_->Image1MouseMove(499, empty.y() <= 5 ? 250 : 499);
    // Runs until the grave's far edges are inside the 500 pixel view. A grave in column 8 ends at
    // 800, so viewX must fall to -300, which is 30 ticks of 10.
    while (empty.x() * 100 + form_->viewX() > 500 || empty.y() * 100 + form_->viewY() > 500)
      form_->Timer1Timer();
    // The middle of the view stops the scrolling, so the offset holds still for the click.
    form_->Image1MouseMove(250, 250);
    ClickGrave(empty.x(), empty.y());
    const auto& b = form_->board();
    QVERIFY(b.openedCount > 1);
    // The rule a finished flood must satisfy: no closed grave may touch an open empty one. The
    // ring outside the board does not count.
    for (int y = 1; y <= 20; ++y)
      for (int x = 1; x <= 20; ++x)
        if (b.at(x, y).look == cryptfield::kLookEmptyPit)
          for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
              if (b.Playable(x + dx, y + dy)) QVERIFY(b.at(x + dx, y + dy).look != 0);
  }

  void scrolling() {
    Open();
    C().SpinEdit1->setValue(20);
    C().SpinEdit2->setValue(20);
    StartLevel(C().RadioButton4);
    // Near both the right and the lower edge, so one tick moves both axes by 10.
    QTest::mouseMove(C().Image1, QPoint(480, 470));
    form_->Timer1Timer();
    QCOMPARE(form_->viewX(), -10);
    QCOMPARE(form_->viewY(), -10);
    // The flags stay set when the mouse leaves the view: it goes on to the far edge.
    QTest::mouseMove(&*form_, QPoint(700, 300));
    // 200 ticks would cover 2000 pixels, more than enough to reach the limit: 20 graves are 2000
    // wide, less the 500 of the view.
    for (int i = 0; i < 200; ++i) form_->Timer1Timer();
    QCOMPARE(form_->viewX(), -1500);
    QCOMPARE(form_->viewY(), -1500);
    const QImage map = C().Image5->pixmap().toImage();
    // 1500 / 33 is 45 in whole numbers, and 3 more make 48; the opposite corner is again 16
    // further on.
    QCOMPARE(map.pixelColor(48, 48), QColor(0, 128, 0));  // view frame at 3 + 1500/33
    QCOMPARE(map.pixelColor(64, 64), QColor(0, 128, 0));
    // A click maps through the view offset: the top-left of the view is grave (16, 16).
    ClickGrave(16, 16, Qt::RightButton);
    QCOMPARE(form_->board().at(16, 16).cone, form_->board().at(16, 16).look == 0 ? 1 : 0);
    // Back to the top-left corner, one axis at a time.
    QTest::mouseMove(C().Image1, QPoint(10, 250));
    // 40 ticks of 10 bring x from -1500 to -1100. The pointer is halfway down, so y keeps its
    // place.
    for (int i = 0; i < 40; ++i) form_->Timer1Timer();
    QCOMPARE(form_->viewX(), -1100);
    QCOMPARE(form_->viewY(), -1500);
    // A new game starts at the corner with the flags cleared.
    Click(C().Label15);
    StartLevel(C().RadioButton1);
    QCOMPARE(form_->viewX(), 0);
    form_->Image1MouseMove(499, 499);
    form_->Timer1Timer();
    QCOMPARE(form_->viewX(), 0);  // 5 x 5 fits the view
    QCOMPARE(form_->viewY(), 0);
  }

  void releaseOutsideTheViewOpensNothing() {
    Open();
    StartLevel(C().RadioButton3);
    // Qt keeps sending mouse events to the widget where the button went down, so a release can
    // arrive with coordinates far outside it, negative ones included.
    form_->Image1MouseUp(Qt::LeftButton, 3000, 40);
    form_->Image1MouseUp(Qt::LeftButton, -120, 40);
    form_->Image1MouseUp(Qt::RightButton, 40, 2500);
    QCOMPARE(form_->board().openedCount, 0);
    QCOMPARE(form_->board().conesLeft, 100);
    QVERIFY(form_->board().running);
  }

  void priestsLimit() {
    Open();
    QCOMPARE(C().SpinEdit3->maximum(), 10);
    C().SpinEdit1->setValue(20);
    C().SpinEdit2->setValue(20);
    // The limit is half the graves, rounded down: 400 give 200, 5 x 20 give 50, and 5 x 5 give 12.
    QCOMPARE(C().SpinEdit3->maximum(), 200);
    C().SpinEdit3->setValue(150);
    C().SpinEdit1->setValue(5);
    QCOMPARE(C().SpinEdit3->maximum(), 50);
    // The spin box pulls its value down with its maximum, from 150 to 50, so a game cannot start
    // with more priests than allowed.
    QCOMPARE(C().SpinEdit3->value(), 50);
    C().SpinEdit2->setValue(5);
    QCOMPARE(C().SpinEdit3->maximum(), 12);
    QCOMPARE(C().SpinEdit3->value(), 12);
    StartLevel(C().RadioButton4);
    QCOMPARE(form_->board().priestCount, 12);
    QCOMPARE(form_->board().columnCount, 5);
  }

  void leavingTheGraveyard() {
    Open();
    StartLevel(C().RadioButton1);
    clock_ += 4200;
    form_->Timer1Timer();
    Click(C().Label15);
    QVERIFY(C().Panel1->isVisible());
    QVERIFY(!form_->board().running);
    // Five more seconds pass after the game was left, and the tick must not add them to the
    // display.
    clock_ += 5000;
    form_->Timer1Timer();
    QCOMPARE(C().Label1->text(), QString("4.2"));  // stands still once left
    // Leaving from the name entry stores nothing.
    StartLevel(C().RadioButton1);
    QCOMPARE(C().Label1->text(), QString("0"));
    // Three seconds beat the table's best, so the name entry opens and there is a record to
    // abandon.
    WinAt(30);
    Click(C().Label8);
    QVERIFY(C().Panel5->isVisible());
    Click(C().Label15);
    QVERIFY(!C().Panel5->isVisible());
    QVERIFY(C().Panel1->isVisible());
    QCOMPARE(FileBytes("data/mini.txt"), "250 bot\r\n280 bot\r\n300 bot\r\n350 bot\r\n400 bot\r\n");
  }

  // The board is drawn from the pictures: a raised zombie with its count, bobbing on.
  void drawingAfterTheEnd() {
    Open();
    StartLevel(C().RadioButton1);
    // A count is needed because the digit is looked for below; 2 is preferred and 1 will do.
    QPoint counted = FindCell(2);
    if (counted.isNull()) counted = FindCell(1);
    ClickGrave(counted.x(), counted.y());
    // Fade grows by 5 a tick, so 51 ticks take it to 255. The colours are compared exactly below,
    // which calls for a picture that has finished fading in.
    for (int i = 0; i < 51; ++i) form_->Timer1Timer();
    QCOMPARE(form_->board().at(counted.x(), counted.y()).fade, 255);
    QPoint priest = FindCell(cryptfield::kPriest);
    ClickGrave(priest.x(), priest.y());
    QVERIFY(C().Panel3->isVisible());
    QImage before = C().Image1->image();
    form_->Timer1Timer();
    QVERIFY(C().Image1->image() != before);  // still animated behind the panel
    // Purple digit on white somewhere in the cell.
    const QImage view = C().Image1->image();
    bool white = false, purple = false;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        // The picture may be raised by up to 16 pixels, so the search starts that much higher; the
        // lower bound of 0 keeps it inside the image for the first row.
        QColor c = view.pixelColor((counted.x() - 1) * 100 + x,
                                   std::max(0, (counted.y() - 1) * 100 + y - 16));
        white |= c == QColor(Qt::white);
        purple |= c == QColor(128, 0, 128);
      }
    QVERIFY(white && purple);
  }

  // A tick redraws and repaints only around the graves that changed, nothing when none
  // did, and the view comes out as a whole redraw would.
  void onlyWhatChangedIsDrawnAgain() {
    Open();
    StartLevel(C().RadioButton1);
    PaintSpy spy(C().Image1);
    spy.Take();
    form_->Timer1Timer();
    QVERIFY(spy.Take().isEmpty());
    QPoint counted = FindCell(1);
    if (counted.isNull()) counted = FindCell(2);
    ClickGrave(counted.x(), counted.y());
    spy.Take();
    form_->Timer1Timer();
    const QRegion rising = spy.Take();
    const QRect cell((counted.x() - 1) * 100, (counted.y() - 1) * 100, 100, 100);
    QVERIFY(!rising.isEmpty());
    QVERIFY(cell.adjusted(0, -16, 0, 0).contains(rising.boundingRect()));
    // Neighbours fading in and bobbing over each other, a cone, then a scroll.
    const cryptfield::BoardPictures pictures = cryptfield::LoadBoardPictures();
    QPoint other = FindCell(0);
    if (!other.isNull()) ClickGrave(other.x(), other.y());
    ClickGrave(FindCell(cryptfield::kPriest).x(), FindCell(cryptfield::kPriest).y(),
               Qt::RightButton);
    for (int tick = 0; tick < 60; ++tick) {
      if (tick == 40) form_->Image1MouseMove(480, 480);
      form_->Timer1Timer();
      cryptfield::BoardCanvas fresh;
      cryptfield::DrawBoard(form_->board(), pictures, fresh, form_->viewX(), form_->viewY());
      QVERIFY2(C().Image1->image() == fresh.view, qPrintable(QString::number(tick)));
    }
  }

  void missingPicturesAndMusic() {
    Open();
    // The window made by Open is dropped before its files are deleted. A new one is then built
    // with music left on, so that it really meets the missing folders.
    form_.reset();
    QDir("picture").removeRecursively();
    QDir("music").removeRecursively();
    cryptfield::FormOptions options;
    options.runTimer = false;
    TForm1 f(options);
    QVERIFY(!f.musicPlaying());
    f.Label17Click();
    // The handlers are called directly, as this window is never shown.
    f.Image1MouseUp(Qt::LeftButton, 250, 250);
    f.Timer1Timer();
    QVERIFY(!f.controls().Image1->image().isNull());
  }

  void musicLoops() {
    Open();
    form_.reset();
    cryptfield::FormOptions options;
    // playMusic keeps its default here, unlike in Show, so the window starts the piece from the
    // copied data.
    options.runTimer = false;
    TForm1 f(options);
    QVERIFY(f.musicPlaying());
  }
};

int main(int argc, char** argv) {
  // The environment must be ready before QApplication is built, as Qt picks its platform there.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The dummy driver lets the music test run without a sound device; a driver already chosen
  // outside is respected.
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  QTemporaryDir runtime;
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  QApplication app(argc, argv);
  FormTest test;
  // qExec returns the number of failed tests, so the exit code is zero only when none failed.
  return QTest::qExec(&test, argc, argv);
}

#include "form_tests.moc"
