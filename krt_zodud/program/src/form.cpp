// SPDX-License-Identifier: GPL-3.0-or-later
#include "krt_zodud/form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTranslator>
#include <climits>
#include <filesystem>
#include <string>

#include "krt_zodud/game_levels.h"
#include "krt_zodud/icons.h"
#include "map/levels.h"
#include "qtstart/language.h"

namespace krt_zodud {
namespace {

using qtstart::Tr;

// The window opens at 691 x 550. With a 49-pixel top strip and a 174-pixel options strip,
// AlignGroups leaves 517 x 501 for the grid box.
constexpr int kClientW = 691;
constexpr int kClientH = 550;
constexpr int kTopStripH = 49;
// The options strip places its children at fixed positions. The widest, GroupBox4, ends at 8 + 161
// = 169, so a strip much narrower than 174 would cut it off.
constexpr int kOptionsStripW = 174;
constexpr int kGridMargin = 10;  // the first cell's offset from the grid box's corner

// Qt's Russian translations lack the type of a folder and a drive, which the editor names
// in its own language; a file's type is its MIME description, which follows the default
// locale.
class RussianFileTypes : public QFileIconProvider {
 public:
  // The root test comes before the folder test because a root is a folder too and would otherwise
  // be called "Папка".
  QString type(const QFileInfo& info) const override {
    if (info.isRoot()) return Tr("Диск");
    if (info.isDir()) return Tr("Папка");
    return QFileIconProvider::type(info);
  }
};

// The modal dialogs behind MakeQtDialogs. Each call builds its box or dialog on the stack and
// blocks in exec() or question() until the user answers, so nothing of it is left afterwards.
class QtDialogs : public EditorDialogs {
 public:
  QString AskSaveFile(QWidget* parent, const QString& startFolder) override {
    return Ask(parent, startFolder, QFileDialog::AcceptSave, QFileDialog::AnyFile);
  }
  QString AskOpenFile(QWidget* parent, const QString& startFolder) override {
    return Ask(parent, startFolder, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
  }
  void ShowMessage(QWidget* parent, const QString& text) override {
    QMessageBox box(QMessageBox::NoIcon, Caption(), text, QMessageBox::Ok, parent);
    box.exec();
  }
  bool AskYesNo(QWidget* parent, const QString& question) override {
    // Only the Yes button counts as consent; closing the box or pressing Escape gives false, like
    // No.
    return QMessageBox::question(parent, Caption(), question) == QMessageBox::Yes;
  }

 private:
  // The boxes are captioned with the program's name, in the program's language.
  static QString Caption() { return Tr(QCoreApplication::applicationName().toUtf8().constData()); }

  // Both file questions run through here and differ only in two modes: AnyFile lets the user type
  // the name of a file that does not exist yet, ExistingFile does not.
  QString Ask(QWidget* parent, const QString& startFolder, QFileDialog::AcceptMode accept,
              QFileDialog::FileMode mode) {
    QFileDialog dialog(parent, QString(), startFolder);
    dialog.setAcceptMode(accept);
    dialog.setFileMode(mode);
    // The dialog only borrows the icon provider. It is a member, so it outlives the local dialog
    // that uses it.
    dialog.setIconProvider(&types_);
    if (dialog.exec() != QDialog::Accepted) return {};
    // value(0) gives an empty text for an empty list, so callers have just one test, isEmpty(),
    // for no choice at all.
    return dialog.selectedFiles().value(0);
  }

  RussianFileTypes types_;
};

// Messages name a file without its folders: "/maps/a.map" becomes «a.map», with the quotes a
// translation gives.
QString Quoted(const QString& path) {
  return Tr("«%1»").arg(QFileInfo(path).fileName());
}

}  // namespace

QFont EditorFont() {
  // A narrow 11-pixel sans face, which the captions and boxes are placed for; the
  // condensed DejaVu has the Cyrillic glyphs and fits "Красные колбы" before its edit box.
  QFont font("DejaVu Sans Condensed");
  // The size is in pixels, not points, because the captions and boxes are placed at fixed pixel
  // positions and a point size would grow with the screen's DPI.
  font.setPixelSize(11);
  return font;
}

void SpeakRussian(QCoreApplication& app) {
  qtstart::UseQtTexts(app, QLocale(QLocale::Russian, QLocale::Russia));
}

// An empty language from qtstart means no translation was chosen. Only then are Qt's Russian texts
// brought in, so they never cover a translation that was found.
std::string SpeakDesktopLanguage(QCoreApplication& app, const std::string& dataDir) {
  const std::string language = qtstart::SpeakDesktopLanguage(app, "krt_zodud", dataDir);
  if (language.empty()) SpeakRussian(app);
  return language;
}

void SetUpApplication(QApplication& app) {
  // The language must be set before a TForm1 is made: its constructor passes each caption through
  // Tr once, and nothing here translates them again later.
  SpeakDesktopLanguage(app);
  QApplication::setApplicationName(QStringLiteral("KrT ZodUd"));
  QApplication::setFont(EditorFont());
}

std::unique_ptr<EditorDialogs> MakeQtDialogs() {
  return std::make_unique<QtDialogs>();
}

// Builds the components, connects them, and calls FormCreate last, because AlignGroups needs the
// group boxes and GridScroll to exist. A null `dialogs` is replaced here, so the handlers use
// dialogs_ without testing it.
TForm1::TForm1(std::unique_ptr<EditorDialogs> dialogs, QString programFolder, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs ? std::move(dialogs) : MakeQtDialogs()) {
  setObjectName("Form1");
  setWindowTitle(Tr("KRT ZodUD"));
  // Closing the window only hides it; the object stays valid for the code that made it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFont(EditorFont());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  resize(kClientW, kClientH);
  move(285, 258);

  GroupBox1 = new QGroupBox(this);
  GroupBox1->setObjectName("GroupBox1");
  auto fileButton = [this](const char* name, int x, const QIcon& icon, const char* tip) {
    auto* button = new QToolButton(GroupBox1);
    button->setObjectName(name);
    button->setGeometry(x, 16, 23, 22);
    button->setIcon(icon);
    button->setToolTip(Tr(tip));
    button->setAutoRaise(true);
    return button;
  };
  SpeedButton1 = fileButton("SpeedButton1", 16, SaveIcon(), "Сохранить карту");
  SpeedButton2 = fileButton("SpeedButton2", 48, OpenIcon(), "Открыть карту");

  GroupBox2 = new QGroupBox(this);
  GroupBox2->setObjectName("GroupBox2");
  GridScroll = new QScrollArea(GroupBox2);
  GridScroll->setObjectName("GridScroll");
  GridScroll->setFrameShape(QFrame::NoFrame);
  GridScroll->setBackgroundRole(QPalette::Button);
  // The grid keeps a reference to EditorMap, so changes to the map need no copying, only a repaint
  // or a new layout. It is made without a parent because setWidget below hands it to the scroll
  // area, which then owns it.
  Grid = new CellGrid(EditorMap);
  Grid->onClick = [this](int x, int y) { ButtClick(x, y); };
  GridSurface = Grid;
  GridSurface->setObjectName("GridSurface");
  // The surface starts with no size and no cells; LayOutGrid gives it both the first time a size
  // is set, undone or opened.
  GridSurface->resize(0, 0);
  GridScroll->setWidget(GridSurface);
  // The surface must keep the size LayOutGrid gives it. If the scroll area resized it to fit,
  // large maps would have no scroll bars.
  GridScroll->setWidgetResizable(false);

  GroupBox3 = new QGroupBox(Tr("Опции"), this);
  GroupBox3->setObjectName("GroupBox3");
  // Makes one row of the strip and stores both widgets in the members passed by reference. The
  // caption starts at 8 and the edit box at 96, so a caption has 88 pixels before it runs under
  // its box.
  auto field = [this](QLabel*& label, QLineEdit*& edit, const char* labelName, const char* editName,
                      const char* caption, const QString& text, int y) {
    label = new QLabel(Tr(caption), GroupBox3);
    label->setObjectName(labelName);
    label->move(8, y);
    label->setFixedHeight(21);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->adjustSize();
    label->move(8, y);
    edit = new QLineEdit(text, GroupBox3);
    edit->setObjectName(editName);
    edit->setGeometry(96, y, 65, 21);
  };
  field(Label1, Edit1, "Label1", "Edit1", "Ширина", "1", 40);
  field(Label2, Edit2, "Label2", "Edit2", "Высота", "1", 64);
  field(Label3, Edit3, "Label3", "Edit3", "Бомбы", "0", 104);
  field(Label4, Edit4, "Label4", "Edit4", "Сокровища", "0", 128);
  field(Label5, Edit5, "Label5", "Edit5", "Красные колбы", "0", 152);
  field(Label6, Edit6, "Label6", "Edit6", "Синии колбы", "0", 176);
  field(Label7, Edit7, "Label7", "Edit7", "Красные плюсы", "0", 200);
  field(Label8, Edit8, "Label8", "Edit8", "Зеленые плюсы", "0", 224);
  field(Label10, Edit9, "Label10", "Edit9", "Синии плюсы", "0", 248);
  Label9 = new QLabel(GroupBox3);
  Label9->setObjectName("Label9");
  Label9->setGeometry(8, 248, 3, 13);

  GroupBox4 = new QGroupBox(Tr("Условтя победы"), GroupBox3);
  GroupBox4->setObjectName("GroupBox4");
  GroupBox4->setGeometry(8, 288, 161, 129);
  auto check = [this](const char* name, const char* caption, int y) {
    auto* box = new QCheckBox(Tr(caption), GroupBox4);
    box->setObjectName(name);
    box->setGeometry(8, y, 150, 17);
    return box;
  };
  CheckBox1 = check("CheckBox1", "Открыть все поле", 24);
  CheckBox2 = check("CheckBox2", "Собрать все сокровища", 48);
  CheckBox3 = check("CheckBox3", "Убить всех врагов", 72);
  CheckBox4 = check("CheckBox4", "Убить всех драконов", 96);

  Button1 = new QPushButton(Tr("Задать"), GroupBox3);
  Button1->setObjectName("Button1");
  Button1->setGeometry(8, 424, 75, 25);
  Button2 = new QPushButton(Tr("Отмена"), GroupBox3);
  Button2->setObjectName("Button2");
  Button2->setGeometry(88, 424, 75, 25);

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);

  FormCreate(programFolder);
}

TForm1::~TForm1() = default;

// A folder given by the caller is used as it stands, and the game's folder is not looked up or
// created. Without one, the executable's folder is the fallback.
void TForm1::FormCreate(const QString& programFolder) {
  AlignGroups();
  SaveFolder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
  OpenFolder = SaveFolder;
  // Installed, the program's own folders are read-only: both dialogs start in the
  // game's per-user maps folder, where the game finds what is saved.
  if (programFolder.isEmpty()) {
    const std::filesystem::path maps = GameMapsFolder();
    std::error_code ec;
    if (!maps.empty()) std::filesystem::create_directories(maps, ec);
    // The error code decides, not the result of create_directories, which is also false when the
    // folder already exists. If creating fails, both dialogs keep the fallback folder.
    if (!maps.empty() && !ec) SaveFolder = OpenFolder = QString::fromStdString(maps.string());
  }
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  AlignGroups();
}

// Top strip, right strip, and the grid in what is left, as the window grows or shrinks.
void TForm1::AlignGroups() {
  // A resize event can arrive before the constructor has made the boxes; there is nothing to place
  // then.
  if (!GroupBox1) return;
  const int w = width();
  const int h = height();
  GroupBox1->setGeometry(0, 0, w, kTopStripH);
  GroupBox3->setGeometry(w - kOptionsStripW, kTopStripH, kOptionsStripW, h - kTopStripH);
  GroupBox2->setGeometry(0, kTopStripH, w - kOptionsStripW, h - kTopStripH);
  // contentsRect excludes the box's frame, so the scroll area starts a little inside the corner.
  // LayOutGrid reads that offset back, so this must run before it.
  GridScroll->setGeometry(GroupBox2->contentsRect());
}

// Bad text is reported but still gives a number: "12a" shows the message and returns 12, "-" or an
// empty text shows it and returns 0. Callers get no other sign of the failure and must check
// ranges themselves.
int TForm1::ParseNumber(const QString& text) {
  // Leading blanks, a sign, then decimal digits up to the end; anything else is
  // reported, and the digits read so far count.
  int i = 0;
  const int n = static_cast<int>(text.size());
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const int firstDigit = i;
  long long value = 0;
  bool overflow = false;
  while (i < n && text[i] >= '0' && text[i] <= '9') {
    const long long next = value * 10 + (text[i].unicode() - '0');
    // The range is tested before the digit is kept, so `value` always fits an int. "2147483648"
    // stops at 214748364 and is reported, while "-2147483648" passes as INT_MIN.
    if ((negative ? -next : next) > INT_MAX || (negative ? -next : next) < INT_MIN) {
      overflow = true;
      break;
    }
    value = next;
    ++i;
  }
  if (negative) value = -value;
  // Text left over counts as an error even when it is blank: leading spaces are skipped, but "12 "
  // is reported and gives 12.
  if (overflow || i == firstDigit || i != n)
    dialogs_->ShowMessage(this, Tr("%1 не явялется числом! ").arg(text));
  return static_cast<int>(value);
}

// The order matters: the edit at index k belongs to MapOptions.Items[k + 1], both when reading and
// when filling the fields.
std::array<QLineEdit*, 7> TForm1::CountEdits() const {
  return {Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9};
}

// Every field is parsed before the size is judged, so each bad one shows its own message. Nothing
// is stored until the size passes, so a refused size leaves the options unchanged as well as the
// map.
void TForm1::Button1Click() {
  const int w = ParseNumber(Edit1->text());
  const int h = ParseNumber(Edit2->text());
  int counts[map::kItemKinds];
  for (int k = 0; k < map::kItemKinds; ++k) counts[k] = ParseNumber(CountEdits()[k]->text());
  // A grid needs at least one cell; past 256 the game cannot reach every cell and the
  // grid would need more buttons than the window can bear. The map stays as it was.
  if (w < 1 || h < 1 || w > kMaxEditorSide || h > kMaxEditorSide) {
    dialogs_->ShowMessage(this,
                          Tr("Ширина и высота карты должны быть от 1 до %1.").arg(kMaxEditorSide));
    return;
  }
  // Item slots start at 1 here; slot 0 is not touched. The cast wraps: 300 is stored as 44 and -1
  // as 255, and the field shows the stored number only after Button2Click.
  for (int k = 0; k < map::kItemKinds; ++k)
    MapOptions.Items[k + 1].Count = static_cast<std::uint8_t>(counts[k]);  // modulo 256
  MapOptions.WinOpenField = CheckBox1->isChecked() ? 1 : 0;
  MapOptions.WinCollectTreasures = CheckBox2->isChecked() ? 1 : 0;
  MapOptions.WinKillEnemies = CheckBox3->isChecked() ? 1 : 0;
  MapOptions.WinKillDragons = CheckBox4->isChecked() ? 1 : 0;

  EditorMap.Resize(w, h);
  // The new layout must follow the resize before any event is handled: the grid paints the columns
  // and rows it was last given, and after shrinking those would reach past the map.
  LayOutGrid();
}

// Drops whatever was typed but not applied by refilling the fields from EditorMap and MapOptions.
// SpeedButton2Click also uses it to show a map it has just loaded.
void TForm1::Button2Click() {
  Edit1->setText(QString::number(EditorMap.Width()));
  Edit2->setText(QString::number(EditorMap.Height()));
  for (int k = 0; k < map::kItemKinds; ++k)
    CountEdits()[k]->setText(QString::number(MapOptions.Items[k + 1].Count));
  CheckBox1->setChecked(MapOptions.WinOpenField != 0);
  CheckBox2->setChecked(MapOptions.WinCollectTreasures != 0);
  CheckBox3->setChecked(MapOptions.WinKillEnemies != 0);
  CheckBox4->setChecked(MapOptions.WinKillDragons != 0);

  LayOutGrid();
}

void TForm1::LayOutGrid() {
  // The surface is the grid's full size; the scroll area shows the part that fits.
  // Cells are measured from the group box's corner, so the surface, which starts
  // inside the box's frame, shifts them back by the frame's width.
  const QPoint frame = GridScroll->geometry().topLeft();
  // With the scroll area at (1, 1) in its box, left is 10 - 1 = 9, so the first cell is still 10
  // pixels from the box's corner. A map 3 cells wide then needs 9 + 3 * 20 + 10 = 79 pixels.
  const int left = kGridMargin - frame.x();
  const int top = kGridMargin - frame.y();
  GridSurface->resize(left + EditorMap.Width() * kCellPitch + kGridMargin,
                      top + EditorMap.Height() * kCellPitch + kGridMargin);
  // Cells kept from the old map keep their holes; new cells start blank.
  Grid->SetLayout(QPoint(left, top), kCellPitch, EditorMap.Width(), EditorMap.Height());
}

// Cells are indexed column first. There is no range check: x and y come from the grid, whose
// layout has to match the map's size.
void TForm1::ButtClick(int x, int y) {
  std::uint8_t& hole = EditorMap.Cells[x][y].Hole;
  // Flips the lowest bit alone, so 0 becomes 1 and a second click brings 0 back.
  hole ^= 1;
  Grid->CellChanged(x, y);
}

// The file is written first; the item warning and the level question come after it and cannot undo
// the save.
void TForm1::SpeedButton1Click() {
  const QString path = dialogs_->AskSaveFile(this, SaveFolder);
  if (path.isEmpty()) return;
  std::string error;
  // What is saved is MapOptions, not the fields: numbers or ticks changed since the last
  // Button1Click are not in the file.
  if (!EditorMap.SaveToFile(path.toStdString(), MapOptions, &error)) {
    dialogs_->ShowMessage(this, Tr("Не удалось сохранить карту в файл %1.\n%2")
                                    .arg(Quoted(path), QString::fromStdString(error)));
    return;
  }
  const int items = map::TotalCount(MapOptions);
  const int free = EditorMap.PlayableCells();
  // Exactly as many items as free cells is accepted; the warning starts at one more.
  if (items > free)
    dialogs_->ShowMessage(this,
                          Tr("Карта сохранена, но предметов (%1) больше, чем свободных клеток "
                             "(%2): игра не сможет их разместить.")
                              .arg(items)
                              .arg(free));
  if (const auto level = NewGameLevel(path.toStdString());
      level &&
      dialogs_->AskYesNo(this, Tr("Добавить карту %1 в уровни игры "
                                  "под названием «%2»?")
                                   .arg(Quoted(path), QString::fromStdString(level->Title))))
    if (!AddGameLevel(*level, &error))
      dialogs_->ShowMessage(
          this,
          Tr("Не удалось добавить карту в уровни игры.\n%1").arg(QString::fromStdString(error)));
}

// Reads into a local file object and replaces EditorMap only after every check has passed, so a
// failed or refused open leaves the current map, options and fields as they were.
void TForm1::SpeedButton2Click() {
  const QString path = dialogs_->AskOpenFile(this, OpenFolder);
  if (path.isEmpty()) return;
  map::TMapFile file;
  std::string error;
  if (!map::ReadMapFile(path.toStdString(), file, &error)) {
    // The read has already failed here; this second test only picks the message, telling a file
    // that cannot be read from one whose contents are not a whole map.
    if (!map::MapFileReadable(path.toStdString()))
      dialogs_->ShowMessage(this, Tr("Не удалось открыть файл %1.").arg(Quoted(path)));
    else
      dialogs_->ShowMessage(this, Tr("Файл %1 не является картой: он короче, чем "
                                     "объявляет его заголовок.")
                                      .arg(Quoted(path)));
    return;
  }
  if (file.Width() > kMaxEditorSide || file.Height() > kMaxEditorSide) {
    dialogs_->ShowMessage(this, Tr("Карта %1 размером %2 × %3 больше, чем %4 × %4: "
                                   "редактор её не откроет.")
                                    .arg(Quoted(path))
                                    .arg(file.Width())
                                    .arg(file.Height())
                                    .arg(kMaxEditorSide));
    return;
  }
  // Map and options are replaced together before Button2Click, which copies both into the fields
  // and lays out the grid for the new size.
  EditorMap.Assign(file);
  MapOptions = file.Options;
  Button2Click();
}

}  // namespace krt_zodud
