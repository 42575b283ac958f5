// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window driven through its real widgets under the offscreen platform.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

#include "common/installed_game.h"
#include "krt_zodud/form.h"
#include "map/levels.h"
#include "map/map.h"

using krt_zodud::CellGrid;
using krt_zodud::TForm1;

namespace {

// Answers the dialogs from the test and records every message.
struct FakeDialogs : krt_zodud::EditorDialogs {
  // Paths the next dialogs return. An empty one stands for a dialog the user cancelled.
  QString saveAnswer, openAnswer;
  // The folder each dialog was last asked to start in; a later call overwrites it.
  QString saveAskedIn, openAskedIn;
  // Both lists grow for the fake's whole life and are not cleared between steps, so the size
  // checks in the tests count from the creation of the window.
  QStringList messages, questions;
  bool yes = false;
  QString AskSaveFile(QWidget*, const QString& folder) override {
    saveAskedIn = folder;
    return saveAnswer;
  }
  QString AskOpenFile(QWidget*, const QString& folder) override {
    openAskedIn = folder;
    return openAnswer;
  }
  void ShowMessage(QWidget*, const QString& text) override { messages << text; }
  bool AskYesNo(QWidget*, const QString& question) override {
    questions << question;
    return yes;
  }
};

// A file that can't be opened gives an empty array, which compares equal to the content of an
// empty file.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY here leaves only this helper: the failure is recorded, but the calling test
// runs on. The bytes reach the disk when f goes out of scope and closes.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

int CellCount(const TForm1& form) {
  return form.Grid->Columns() * form.Grid->Rows();
}

// Where a cell's button stands in `to`.
QRect CellIn(const TForm1& form, QWidget* to, int x, int y) {
  // CellRect is relative to the grid, and mapTo needs `to` to be one of the grid's ancestors. Only
  // the corner is mapped, since the size is the same in both.
  const QRect cell = form.Grid->CellRect(x, y);
  return {form.Grid->mapTo(to, cell.topLeft()), cell.size()};
}

}  // namespace

// Each test gets a fresh temporary folder and a window whose dialogs are fakes. The helpers type
// into the real fields and click the real buttons, and the tests then compare the map in memory,
// the painted grid, the recorded messages and the saved bytes. Qt Test runs the private slots as
// tests, apart from init, cleanup and the _data functions, so helpers stay in the plain private
// sections.
class FormTests : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form;
  // Owned by the form, which receives the fake on construction. The pointer dangles once that form
  // is reset, until a new fake is assigned.
  FakeDialogs* dialogs = nullptr;
  std::unique_ptr<QTemporaryDir> tmp;
  QTemporaryDir& dir() { return *tmp; }

  // Only types the text; nothing reaches the map until Button1 is clicked. The counts fill Edit3
  // onwards in order, so {"5", "3"} sets bombs to 5 and treasures to 3, and the fields after them
  // keep their text. More than seven counts would run past the array.
  void SetFields(const QString& w, const QString& h,
                 std::initializer_list<const char*> counts = {}) {
    form->Edit1->setText(w);
    form->Edit2->setText(h);
    QLineEdit* edits[] = {form->Edit3, form->Edit4, form->Edit5, form->Edit6,
                          form->Edit7, form->Edit8, form->Edit9};
    int i = 0;
    for (const char* c : counts) edits[i++]->setText(c);
  }
  // Changes the two sizes only. The click also applies whatever the count fields and check boxes
  // hold at that moment.
  void Apply(const QString& w, const QString& h) {
    SetFields(w, h);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
  }
  // The click goes straight to the grid in the grid's own coordinates, so the cell need not be
  // scrolled into view.
  void ClickCell(int x, int y) {
    QTest::mouseClick(form->Grid, Qt::LeftButton, {}, form->Grid->CellRect(x, y).center());
  }
  // Returns the path whether or not the save succeeded; reading the file back shows that. The
  // answer stays set, so a later click on SpeedButton1 saves to the same path.
  QString SaveAs(const QString& name) {
    dialogs->saveAnswer = dir().filePath(name);
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    return dialogs->saveAnswer;
  }
  void Open(const QString& path) {
    dialogs->openAnswer = path;
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
  }

 private slots:
  // Runs before each test and each data row. The folder has to exist first, because MakeForm
  // passes its path to the window.
  void init() {
    tmp = std::make_unique<QTemporaryDir>();
    MakeForm();
  }

 private:
  // The raw pointer is taken before the fake moves into the form. When a window already exists,
  // the new one is built first and the old one is destroyed by the assignment.
  void MakeForm() {
    auto fake = std::make_unique<FakeDialogs>();
    dialogs = fake.get();
    form = std::make_unique<TForm1>(std::move(fake), dir().path());
    form->show();
  }

 private slots:
  // Destroys the window after each test or data row, while its temporary folder still exists.
  void cleanup() { form.reset(); }

  void componentsStandWhereTheFormPutsThem() {
    QCOMPARE(form->size(), QSize(691, 550));
    QCOMPARE(form->windowTitle(), QString("KRT ZodUD"));
    QCOMPARE(form->SpeedButton1->geometry(), QRect(16, 16, 23, 22));
    QCOMPARE(form->SpeedButton2->geometry(), QRect(48, 16, 23, 22));
    QCOMPARE(form->GroupBox1->geometry(), QRect(0, 0, 691, 49));
    // The options panel is 174 wide on the right and the top bar is 49 high, which leaves the grid
    // box 691 - 174 = 517 by 550 - 49 = 501.
    QCOMPARE(form->GroupBox3->geometry(), QRect(691 - 174, 49, 174, 550 - 49));
    QCOMPARE(form->GroupBox2->geometry(), QRect(0, 49, 691 - 174, 550 - 49));
    QCOMPARE(form->GroupBox3->title(), QString("Опции"));
    QCOMPARE(form->GroupBox4->title(), QString("Условтя победы"));
    QCOMPARE(form->GroupBox4->geometry(), QRect(8, 288, 161, 129));
    // Label9 is left out because it has no caption and is checked on its own below, so Label10 is
    // the one that pairs with Edit9.
    const std::pair<QLabel*, QString> labels[] = {
        {form->Label1, "Ширина"},        {form->Label2, "Высота"},
        {form->Label3, "Бомбы"},         {form->Label4, "Сокровища"},
        {form->Label5, "Красные колбы"}, {form->Label6, "Синии колбы"},
        {form->Label7, "Красные плюсы"}, {form->Label8, "Зеленые плюсы"},
        {form->Label10, "Синии плюсы"}};
    // A label and its edit box share the same y, so one table serves both.
    const int rows[] = {40, 64, 104, 128, 152, 176, 200, 224, 248};
    QLineEdit* edits[] = {form->Edit1, form->Edit2, form->Edit3, form->Edit4, form->Edit5,
                          form->Edit6, form->Edit7, form->Edit8, form->Edit9};
    for (int i = 0; i < 9; ++i) {
      QCOMPARE(labels[i].first->text(), labels[i].second);
      QCOMPARE(labels[i].first->pos(), QPoint(8, rows[i]));
      // The caption ends before its edit box begins.
      QVERIFY2(labels[i].first->fontMetrics().horizontalAdvance(labels[i].second) < 96 - 8,
               qPrintable(labels[i].second));
      QCOMPARE(edits[i]->geometry(), QRect(96, rows[i], 65, 21));
      QCOMPARE(edits[i]->text(), QString(i < 2 ? "1" : "0"));
    }
    QCOMPARE(form->Label9->text(), QString());
    QCOMPARE(form->CheckBox1->text(), QString("Открыть все поле"));
    QCOMPARE(form->CheckBox2->text(), QString("Собрать все сокровища"));
    QCOMPARE(form->CheckBox3->text(), QString("Убить всех врагов"));
    QCOMPARE(form->CheckBox4->text(), QString("Убить всех драконов"));
    QCOMPARE(form->CheckBox4->pos(), QPoint(8, 96));
    QCOMPARE(form->Button1->text(), QString("Задать"));
    QCOMPARE(form->Button1->geometry(), QRect(8, 424, 75, 25));
    QCOMPARE(form->Button2->text(), QString("Отмена"));
    QCOMPARE(form->Button2->geometry(), QRect(88, 424, 75, 25));
    QVERIFY(form->SpeedButton1->icon().isNull() == false);
  }

  // The grid has no cells until the first apply, although the map already counts as 1 x 1. Its
  // file has 23 bytes: 4 for the sizes, 1 cell and 18 option bytes. The sizes are stored as the
  // highest index, so 1 x 1 is written as zeros.
  void startsEmptyAndApplyMakesOneCell() {
    QCOMPARE(CellCount(*form), 0);
    // Saving before anything was applied writes the 1 x 1 map of the default fields.
    QCOMPARE(ReadAll(SaveAs("start.map")), QByteArray(23, '\0'));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(CellCount(*form), 1);
    // Placed in the grid's group box, whatever frame and scrolling surface lie between.
    QCOMPARE(CellIn(*form, form->GroupBox2, 0, 0).topLeft(), QPoint(10, 10));
    QCOMPARE(form->Grid->CellRect(0, 0).size(), QSize(20, 20));
    // The grid is itself the scrolled surface, so coordinates in one are valid in the other.
    QCOMPARE(static_cast<QWidget*>(form->Grid), form->GridSurface);
    QCOMPARE(form->Grid->Caption(0, 0), QString());
    QVERIFY(dialogs->messages.isEmpty());
  }

  void clickingACellTogglesItsHole() {
    Apply("3", "2");
    ClickCell(2, 1);
    QCOMPARE(form->Grid->Caption(2, 1), QString("#"));
    // Cells is indexed by column first, then row: [2][1] is the last cell of a grid 3 wide and 2
    // high.
    QCOMPARE(form->EditorMap.Cells[2][1].Hole, 1);
    ClickCell(2, 1);
    QCOMPARE(form->Grid->Caption(2, 1), QString());
    QCOMPARE(form->EditorMap.Cells[2][1].Hole, 0);
    // Only the lowest bit flips: a byte of 6 from a file becomes 7, still a hole.
    form->EditorMap.Cells[0][0].Hole = 6;
    ClickCell(0, 0);
    QCOMPARE(form->EditorMap.Cells[0][0].Hole, 7);
    QCOMPARE(form->Grid->Caption(0, 0), QString("#"));
  }

  void growingAndShrinkingKeepTheCommonCells() {
    Apply("3", "3");
    ClickCell(1, 1);
    ClickCell(2, 0);
    Apply("5", "4");
    QCOMPARE(CellCount(*form), 20);
    QCOMPARE(form->Grid->Caption(1, 1), QString("#"));
    QCOMPARE(form->Grid->Caption(2, 0), QString("#"));
    // Cells are 20 pixels apart after a margin of 10: 10 + 4 * 20 = 90 across and 10 + 3 * 20 = 70
    // down.
    QCOMPARE(CellIn(*form, form->GroupBox2, 4, 3).topLeft(), QPoint(90, 70));
    // 5 * 4 = 20 cells less the two holes carried over from the 3 x 3 grid.
    QCOMPARE(form->EditorMap.PlayableCells(), 18);
    Apply("2", "2");
    QCOMPARE(CellCount(*form), 4);
    QCOMPARE(form->GridSurface->findChildren<QWidget*>().size(), 0);  // no widget per cell
    // The hole at (1, 1) lies inside the 2 x 2 corner and survives, while the one at (2, 0) is cut
    // off with its column.
    QCOMPARE(form->Grid->Caption(1, 1), QString("#"));
    // MaxX and MaxY are the highest indexes, one less than the width and height.
    QCOMPARE(form->EditorMap.MaxX, 1);
    QCOMPARE(form->EditorMap.MaxY, 1);
  }

  void parseNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stored");  // as the bomb count byte
    QTest::addColumn<bool>("complains");
    QTest::newRow("plain") << "12" << 12 << false;
    // Counts are kept in one byte: 300 - 256 = 44, and in the next row -1 becomes 255. Neither is
    // reported as an error.
    QTest::newRow("modulo 256") << "300" << 44 << false;
    QTest::newRow("negative wraps") << "-1" << 255 << false;
    QTest::newRow("leading blank") << " 7" << 7 << false;
    QTest::newRow("letters") << "abc" << 0 << true;
    QTest::newRow("digits then letters") << "12x" << 12 << true;
    QTest::newRow("empty") << "" << 0 << true;
    // The expected value is that of nine nines, not of the whole text. As a byte it is 255, and
    // the entry is reported as well.
    QTest::newRow("too large") << "99999999999" << int(999999999 % 256) << true;
  }
  void parseNumber() {
    QFETCH(QString, text);
    QFETCH(int, stored);
    QFETCH(bool, complains);
    // The sizes are valid and the other fields hold numbers, so any message must come from Edit3.
    SetFields("2", "2", {"0"});
    form->Edit3->setText(text);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(int(form->MapOptions.Items[map::kBomb].Count), stored);
    if (complains)
      QCOMPARE(dialogs->messages, QStringList{text + " не явялется числом! "});
    else
      QVERIFY(dialogs->messages.isEmpty());
    QCOMPARE(CellCount(*form), 4);  // the operation goes on with the partial value
  }

  // One bad field does not stop the check of the next. The messages follow the field order, sizes
  // first, and each quotes the whole entry. The digits before the letter still count, so "2a"
  // gives a width of 2 and the grid becomes 2 x 2.
  void everyInvalidFieldComplainsInOrder() {
    SetFields("2a", "2", {"1", "b"});
    form->Edit9->setText("c");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(dialogs->messages, (QStringList{"2a не явялется числом! ", "b не явялется числом! ",
                                             "c не явялется числом! "}));
    QCOMPARE(CellCount(*form), 4);
  }

  void sizesOutsideTheGridAreRefused_data() {
    QTest::addColumn<QString>("w");
    QTest::addColumn<QString>("h");
    QTest::newRow("zero width") << "0"
                                << "3";
    QTest::newRow("zero height") << "3"
                                 << "0";
    QTest::newRow("negative") << "-4"
                              << "2";
    // Letters read as 0, so this row gets two messages: first that the entry is not a number, then
    // that the size is out of range. That is why the test looks at the last message.
    QTest::newRow("letters") << "x"
                             << "2";
    QTest::newRow("wider than the game reaches") << "257"
                                                 << "2";
  }
  void sizesOutsideTheGridAreRefused() {
    QFETCH(QString, w);
    QFETCH(QString, h);
    Apply("2", "2");
    ClickCell(1, 0);
    // The new bomb count of 9 shows whether a refused size also holds back the other fields. The
    // count must still be 0 at the end.
    SetFields(w, h, {"9"});
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QVERIFY(!dialogs->messages.isEmpty());
    QVERIFY(dialogs->messages.last().contains("от 1 до 256"));
    QCOMPARE(form->EditorMap.Width(), 2);
    QCOMPARE(form->EditorMap.Height(), 2);
    QCOMPARE(CellCount(*form), 4);
    QCOMPARE(form->Grid->Caption(1, 0), QString("#"));
    QCOMPARE(int(form->MapOptions.Items[map::kBomb].Count), 0);  // nothing applied
  }

  void checkBoxesSetTheirOptionBytes_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("byte");
    QTest::newRow("open the field") << 1 << 14;
    // The second and third boxes are stored in the opposite order to the form: treasures at 16,
    // enemies at 15.
    QTest::newRow("collect treasures") << 2 << 16;
    QTest::newRow("kill enemies") << 3 << 15;
    QTest::newRow("kill dragons") << 4 << 17;
  }
  void checkBoxesSetTheirOptionBytes() {
    QFETCH(int, box);
    QFETCH(int, byte);
    QCheckBox* boxes[] = {form->CheckBox1, form->CheckBox2, form->CheckBox3, form->CheckBox4};
    QTest::mouseClick(boxes[box - 1], Qt::LeftButton);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QByteArray expected(23, '\0');
    // The options start at offset 5, after 4 size bytes and a single cell. The first box thus sets
    // byte 5 + 14 = 19, and the fourth sets 22, the last byte of the file.
    expected[5 + byte] = 1;
    QCOMPARE(ReadAll(SaveAs("flags.map")), expected);
  }

  void savedMapOpensWithItsFieldsTicksAndHoles() {
    Apply("4", "3");
    SetFields("4", "3", {"5", "3", "2", "1", "1", "0", "300"});
    form->CheckBox2->setChecked(true);
    form->CheckBox4->setChecked(true);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    ClickCell(0, 2);
    ClickCell(3, 0);
    const QString path = SaveAs("round.map");
    const QByteArray bytes = ReadAll(path);
    // 22 bytes are fixed, 4 for the sizes and 18 for the options, and the 4 x 3 grid adds 12.
    QCOMPARE(bytes.size(), 22 + 12);
    // The highest indexes 3 and 2, each as two bytes with the low one first.
    QCOMPARE(bytes.left(4), QByteArray("\x03\x00\x02\x00", 4));
    // Cells are written column by column, three to a column, so a cell's place is x * 3 + y: (0,
    // 2) is byte 2 and (3, 0) is byte 9. The length is given because the text contains zero bytes.
    QCOMPARE(bytes.mid(4, 12), QByteArray("\0\0\1"
                                          "\0\0\0"
                                          "\0\0\0"
                                          "\1\0\0",
                                          12));

    // A second window that has worked on a larger grid.
    MakeForm();
    // The larger grid, with a hole at (9, 9), shows that opening a smaller map replaces the old
    // cells instead of leaving some behind.
    Apply("10", "10");
    ClickCell(9, 9);
    Open(path);
    QCOMPARE(CellCount(*form), 12);
    QCOMPARE(form->GridSurface->findChildren<QWidget*>().size(), 0);
    QCOMPARE(form->Grid->Caption(0, 2), QString("#"));
    QCOMPARE(form->Grid->Caption(3, 0), QString("#"));
    QCOMPARE(form->Grid->Caption(3, 2), QString());
    QCOMPARE(form->Edit1->text(), QString("4"));
    QCOMPARE(form->Edit2->text(), QString("3"));
    QCOMPARE(form->Edit3->text(), QString("5"));
    // The 300 typed before saving was stored as one byte, so the field now shows 300 - 256 = 44.
    QCOMPARE(form->Edit9->text(), QString("44"));
    QVERIFY(!form->CheckBox1->isChecked());
    QVERIFY(form->CheckBox2->isChecked());
    QVERIFY(!form->CheckBox3->isChecked());
    QVERIFY(form->CheckBox4->isChecked());
    QCOMPARE(ReadAll(SaveAs("again.map")), bytes);
    QCOMPARE(dialogs->saveAskedIn, dir().path());
    QCOMPARE(dialogs->openAskedIn, dir().path());
  }

  // Installed, both dialogs start in krt's per-user maps folder. A map saved there that
  // krt's list does not name joins the player's copy of the list when the answer is yes
  // (asked once), and krt, at its next start in its own data folder, lists it last.
  void installedMapSavedForTheGameIsListedByIt() {
    // The window from init was given a start folder. This test needs one built without it, so that
    // the dialogs pick the installed maps folder themselves.
    form.reset();
    common::testing::InstalledGame installed("krt_zodud");
    QVERIFY(installed.ok());
    auto fake = std::make_unique<FakeDialogs>();
    dialogs = fake.get();
    form = std::make_unique<TForm1>(std::move(fake));
    form->show();
    Apply("4", "3");
    ClickCell(3, 0);
    // The game's folder stands beside the editor's own per-user folder, under the same parent, as
    // game_levels.cpp works it out.
    const std::filesystem::path krtUser = installed.user().parent_path() / "krt";
    const QString maps = QString::fromStdString((krtUser / "Data" / "Maps").string());
    const std::filesystem::path list = krtUser / "Data" / "Maps" / "Maps.TXT";
    dialogs->saveAnswer = maps + "/Моя шахта.map";
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);  // "no": the list stays
    QCOMPARE(dialogs->saveAskedIn, maps);
    QCOMPARE(dialogs->questions.size(), 1);
    // The question names the level by its file name without the extension.
    QVERIFY(dialogs->questions[0].contains("«Моя шахта»"));
    QVERIFY(!std::filesystem::exists(list));
    dialogs->yes = true;
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    QCOMPARE(dialogs->questions.size(), 2);
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);  // listed now: not asked again
    dialogs->saveAnswer = dir().filePath("elsewhere.map");  // not the game's: not asked
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    // Still two after both saves: the listed map and the one outside the game's folder raised no
    // question.
    QCOMPARE(dialogs->questions.size(), 2);
    QCOMPARE(dialogs->messages, QStringList());

    Apply("10", "10");
    Open(maps + "/Моя шахта.map");
    QCOMPARE(dialogs->openAskedIn, maps);
    QCOMPARE(form->Edit1->text(), QString("4"));
    QCOMPARE(form->Grid->Caption(3, 0), QString("#"));
    form.reset();

    const std::filesystem::path game = installed.data().parent_path() / "krt";
    // The game's paths are relative, so the level list is read from the current folder or the
    // player's copy, as it is when the game runs.
    std::filesystem::current_path(game);
    ::setenv("MF_USER_DATA", "minefield-collection/krt", 1);
    // The filter accepts every entry, so the shipped list is complete even where a map is missing.
    const auto shipped =
        map::ParseLevelList(common::ReadFile(game / "Data" / "Maps" / "Maps.TXT").value_or(""),
                            [](std::string_view) { return true; });
    const auto levels = map::LoadLevelList();
    QVERIFY(levels);
    // The player's copy begins with the whole shipped list, in its order, and the new level comes
    // after it.
    QCOMPARE(levels->size(), shipped.size() + 1);
    QVERIFY(std::equal(shipped.begin(), shipped.end(), levels->begin()));
    // The list stores the path relative to the game's folder, with backslashes, and takes the
    // title from the file name.
    QCOMPARE(levels->back(), (map::TLevel{"Data\\Maps\\Моя шахта.map", "Моя шахта"}));
    QCOMPARE(QString::fromStdString(installed.Changes()), QString());
  }

  // Button2 refills the fields and ticks from the map, dropping what was typed since the last
  // apply. The grid stays 3 * 2 = 6 cells because the typed 8 and 9 never reached it.
  void cancelShowsTheMapsValuesAgain() {
    SetFields("3", "2", {"4"});
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    SetFields("8", "9", {"7"});
    form->CheckBox3->setChecked(true);
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QCOMPARE(form->Edit1->text(), QString("3"));
    QCOMPARE(form->Edit2->text(), QString("2"));
    QCOMPARE(form->Edit3->text(), QString("4"));
    QVERIFY(!form->CheckBox3->isChecked());
    QCOMPARE(CellCount(*form), 6);
  }

  void foundBytesOfAnOpenedFileAreSavedAgain() {
    map::TMapFile file;
    // Each item holds two values, but the form has one edit box per item. The value without a box
    // has to pass through opening and saving unchanged.
    file.Options.Items[map::kBomb] = {4, 2};
    file.Options.Items[map::kBluePlus] = {1, 9};
    file.Options.WinKillEnemies = 5;  // not 0 or 1: shown ticked, kept as it was
    const QString path = dir().filePath("found.map");
    QVERIFY(map::WriteMapFile(path.toStdString(), file));
    Open(path);
    QVERIFY(form->CheckBox3->isChecked());
    QCOMPARE(ReadAll(SaveAs("found2.map")), ReadAll(path));
  }

  void unreadableFilesKeepTheMap_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // A null array means no file is written at all, while QByteArray("") in the next row is empty
    // but not null and creates a file of no bytes.
    QTest::newRow("missing") << QByteArray() << "Не удалось открыть файл";
    QTest::newRow("empty") << QByteArray("") << "короче, чем объявляет его заголовок";
    // The sizes declare 3 x 3 = 9 cells, but only two bytes follow.
    QTest::newRow("short grid") << QByteArray("\x02\x00\x02\x00\x00\x00", 6)
                                << "короче, чем объявляет его заголовок";
    // A 1 x 1 map takes 4 + 1 + 18 = 23 bytes; this one has 22.
    QTest::newRow("one option byte short") << QByteArray("\x00\x00\x00\x00", 4) + QByteArray(18, 0)
                                           << "короче, чем объявляет его заголовок";
    // The highest index 256 means a width of 257. All 257 cells and 18 option bytes are present,
    // so the size limit alone causes the refusal.
    QTest::newRow("too large for the editor")
        << QByteArray("\x00\x01\x00\x00", 4) + QByteArray(257 + 18, 0) << "257 × 1";
  }
  void unreadableFilesKeepTheMap() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    SetFields("3", "3", {"6"});
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    ClickCell(1, 2);
    const QString path = dir().filePath("bad.map");
    QFile::remove(path);
    if (!bytes.isNull()) WriteAll(path, bytes);
    Open(path);
    QCOMPARE(dialogs->messages.size(), 1);
    QVERIFY2(dialogs->messages[0].contains(message), qPrintable(dialogs->messages[0]));
    QVERIFY(dialogs->messages[0].contains("«bad.map»"));
    // The size, hole and bomb count set before the failed opening must all still be there, so
    // nothing may be replaced until the whole file has been accepted.
    QCOMPARE(form->EditorMap.Width(), 3);
    QCOMPARE(form->EditorMap.Cells[1][2].Hole, 1);
    QCOMPARE(int(form->MapOptions.Items[map::kBomb].Count), 6);
    QCOMPARE(CellCount(*form), 9);
  }

  void failedSaveSaysSoAndCancelledDialogsDoNothing() {
    dialogs->saveAnswer = dir().filePath("no/such/folder/x.map");
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    QCOMPARE(dialogs->messages.size(), 1);
    QVERIFY(dialogs->messages[0].startsWith("Не удалось сохранить карту в файл «x.map»"));
    dialogs->saveAnswer.clear();
    dialogs->openAnswer.clear();
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    // The count is still the one from the failed save: an empty answer from either dialog adds no
    // message.
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(QDir(dir().path()).entryList(QDir::Files), QStringList());
  }

  // One hole in a 2 x 2 grid leaves 3 playable cells, while 3 bombs and 1 treasure make 4 items.
  // The message gives both numbers, and the file is still written in full: 4 + 4 + 18 = 26 bytes.
  void savingMoreItemsThanCellsWarnsButSaves() {
    SetFields("2", "2", {"3", "1"});
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    ClickCell(0, 0);
    const QString path = SaveAs("crowded.map");
    QCOMPARE(ReadAll(path).size(), 26);
    QCOMPARE(dialogs->messages.size(), 1);
    QVERIFY(dialogs->messages[0].contains("(4)"));
    QVERIFY(dialogs->messages[0].contains("(3)"));
  }

  void aLargeGridScrollsToEveryCell() {
    Apply("40", "30");
    QCOMPARE(CellCount(*form), 1200);
    QScrollArea* area = form->GridScroll;
    const QRect last = form->Grid->CellRect(39, 29);
    // Scrolled to its end, the grid keeps the same margin past the last cell.
    QCOMPARE(form->GridSurface->size(), QSize(last.right() + 1 + 10, last.bottom() + 1 + 10));
    QVERIFY(area->horizontalScrollBar()->maximum() > 0);
    QVERIFY(area->verticalScrollBar()->maximum() > 0);
    // Mapped into the viewport, the cell's position changes with scrolling, so the lambda must
    // work it out again on each call.
    auto visible = [&] {
      return area->viewport()->rect().contains(CellIn(*form, area->viewport(), 39, 29));
    };
    QVERIFY(!visible());
    area->ensureVisible(last.center().x(), last.center().y());
    QVERIFY(visible());
    ClickCell(39, 29);
    QCOMPARE(form->EditorMap.Cells[39][29].Hole, 1);
    // A larger window shows more of the grid.
    form->resize(1100, 800);
    QCOMPARE(form->GroupBox2->width(), 1100 - 174);
    QCOMPARE(form->GroupBox3->x(), 1100 - 174);
    // The grid box is now 1100 - 174 = 926 wide, more than the 820 the grid needs, so nothing is
    // left to scroll sideways.
    QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
  }

  // The pointer on the painted grid: a left press and release on the same cell clicks
  // it, as a button would; anything else leaves the map as it was.
  void pointerOnTheGrid_data() {
    QTest::addColumn<QPoint>("press");  // cells
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<int>("button");
    // Serves both as the number of holes in the whole grid and as the value of the pressed cell,
    // as each row starts with none.
    QTest::addColumn<int>("holes");  // after the gesture
    QTest::newRow("click") << QPoint(2, 1) << QPoint(2, 1) << int(Qt::LeftButton) << 1;
    QTest::newRow("released on another cell")
        << QPoint(2, 1) << QPoint(3, 1) << int(Qt::LeftButton) << 0;
    QTest::newRow("right button") << QPoint(2, 1) << QPoint(2, 1) << int(Qt::RightButton) << 0;
    QTest::newRow("last cell") << QPoint(39, 29) << QPoint(39, 29) << int(Qt::LeftButton) << 1;
  }
  void pointerOnTheGrid() {
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(int, button);
    QFETCH(int, holes);
    Apply("40", "30");
    QWidget* grid = form->GridSurface;
    auto centre = [&](QPoint cell) { return form->Grid->CellRect(cell.x(), cell.y()).center(); };
    const auto b = static_cast<Qt::MouseButton>(button);
    QTest::mousePress(grid, b, {}, centre(press));
    QTest::mouseMove(grid, centre(release));
    QTest::mouseRelease(grid, b, {}, centre(release));
    // All 1200 cells less the playable ones gives the holes, so a hole made in the wrong cell
    // would be noticed too.
    QCOMPARE(40 * 30 - form->EditorMap.PlayableCells(), holes);
    QCOMPARE(form->EditorMap.Cells[press.x()][press.y()].Hole, holes);
    QCOMPARE(form->Grid->Caption(press.x(), press.y()), QString(holes ? "#" : ""));
  }

  // Each cell of the painted grid looks exactly as a tool button of its own with the
  // same caption and palette would.
  void cellsPaintAsToolButtons() {
    Apply("3", "2");
    // One hole among plain cells, so both captions and both palettes are compared.
    ClickCell(1, 0);
    // The pointer that clicked leaves the grid: no cell is drawn hovered.
    QEvent leave(QEvent::Leave);
    // sendEvent delivers the event before it returns, so the hover is gone by the time the grid is
    // grabbed.
    QApplication::sendEvent(form->Grid, &leave);
    QWidget* surface = form->GridSurface;
    const QImage grid = surface->grab().toImage();
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 2; ++y) {
        const CellGrid* cells = form->Grid;
        const QRect cell = cells->CellRect(x, y);
        // A button of its own in the same window, never shown, painted over the grid's
        // background.
        QToolButton alone(form.get());
        alone.hide();
        alone.setFocusPolicy(Qt::NoFocus);
        alone.setFont(cells->font());
        alone.setPalette(cells->CellPalette(cells->IsHole(x, y)));
        alone.setText(cells->Caption(x, y));
        alone.resize(cell.size());
        // The same pixel format as the grab, so that the two images can be compared pixel by
        // pixel.
        QImage drawn(cell.size(), grid.format());
        drawn.fill(surface->palette().brush(surface->backgroundRole()).color());
        QPainter painter(&drawn);
        // DrawChildren without DrawWindowBackground keeps the button from filling its own
        // background, so the colour filled in above shows wherever the button paints nothing.
        alone.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        QCOMPARE(grid.copy(cell), drawn);
      }
  }

  // Every shipped level, the game's and the editor's copy, opens and is saved again to
  // the same bytes, also after its fields are applied unchanged.
  void shippedMapsOpenAndSaveUnchanged() {
    int seen = 0;
    for (const char* folder : {KRT_ASSETS "/Data/Maps", KRT_ZODUD_ASSETS "/Maps"}) {
      const QDir maps(folder);
      const QStringList files = maps.entryList({"*.map"}, QDir::Files);
      QVERIFY2(files.size() >= 6, folder);
      for (const QString& name : files) {
        const QString path = maps.filePath(name);
        Open(path);
        // Messages are not cleared between maps, so this also requires that no earlier map has
        // caused one.
        QVERIFY2(dialogs->messages.isEmpty(), qPrintable(path));
        const int w = form->Edit1->text().toInt();
        const int h = form->Edit2->text().toInt();
        QCOMPARE(CellCount(*form), w * h);
        int holes = 0;
        for (int x = 0; x < form->Grid->Columns(); ++x)
          for (int y = 0; y < form->Grid->Rows(); ++y)
            holes += form->Grid->Caption(x, y) == "#" ? 1 : 0;
        QCOMPARE(holes, w * h - form->EditorMap.PlayableCells());
        // A map without holes would make the comparison above pass with nothing to compare.
        QVERIFY(holes > 0);
        const QByteArray original = ReadAll(path);
        QVERIFY2(ReadAll(SaveAs("opened.map")) == original, qPrintable(path));
        // Applying the fields just as they were loaded must not alter a byte, including values the
        // form does not show.
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QVERIFY2(ReadAll(SaveAs("applied.map")) == original, qPrintable(path));
        QVERIFY(dialogs->messages.isEmpty());
        ++seen;
      }
    }
    // At least six maps in each of the two folders.
    QVERIFY(seen >= 12);
  }

  // The real file dialog, with Qt's texts in Russian as the program sets them: the type
  // column names a folder and the program itself in Russian too.
  void fileDialogListsTypesInRussian() {
    // The default locale as it was, to be put back once the dialog has closed.
    const QLocale before;
    krt_zodud::SpeakRussian(*QCoreApplication::instance());
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("Maps"));
    const QString program = folder.filePath("krt_zodud");
    // The running test program, copied under another name, gives the folder a real executable for
    // the type column.
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
    QString folderType, programType, title;
    // AskOpenFile blocks until the dialog closes, so the work is queued first and runs inside the
    // dialog's own event loop.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      title = dialog->windowTitle();
      if (auto* model = dialog->findChild<QFileSystemModel*>()) {
        auto type = [model](const QString& path) {
          // Column 2 of a QFileSystemModel holds the type, after the name and the size.
          const QModelIndex name = model->index(path);
          return model->data(name.siblingAtColumn(2)).toString();
        };
        // The model gathers file details in the background, so the type may be empty at first. The
        // result of the wait is dropped because an empty type fails the Cyrillic check below.
        static_cast<void>(QTest::qWaitFor([&] { return !type(program).isEmpty(); }, 5000));
        folderType = type(folder.filePath("Maps"));
        programType = type(program);
      }
      // Closes the dialog as a cancel would, which lets AskOpenFile return with an empty path.
      dialog->reject();
    });
    const QString chosen = krt_zodud::MakeQtDialogs()->AskOpenFile(nullptr, folder.path());
    // Put back before the checks, since a failed one returns from the test at once.
    QLocale::setDefault(before);
    QVERIFY(chosen.isEmpty());
    QCOMPARE(folderType, QString::fromUtf8("Папка"));
    // True if at least one character lies in the Cyrillic block, 0x400 to 0x4FF; an empty text
    // gives false.
    auto cyrillic = [](const QString& text) {
      return std::any_of(text.begin(), text.end(),
                         [](QChar c) { return c.unicode() >= 0x400 && c.unicode() < 0x500; });
    };
    QVERIFY2(cyrillic(programType), qPrintable(programType));
    QVERIFY2(cyrillic(title), qPrintable(title));  // the dialog's own texts, as before
  }
};

// Supplies main with a QApplication and runs the tests. The moc file is included below because a
// class with Q_OBJECT is defined in this source file.
QTEST_MAIN(FormTests)
#include "form_tests.moc"
