// SPDX-License-Identifier: GPL-3.0-or-later
#include "cryptfield/form.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>

#include "common/paths.h"
#include "cryptfield/music.h"
#include "cryptfield/records_file.h"
#include "help_text.h"
#include "qtstart/language.h"

namespace cryptfield {
namespace {

// Builds the game's window by hand and runs it. The constructor loads the pictures, creates the
// game screen and, above it, the menu with its records and help panels, then starts a 100 ms timer
// and the music. Label17Click starts a game; from then on the timer scrolls, animates and redraws,
// while clicks on the board go through Image1MouseUp to AfterBoardChange, which brings up the
// victory or defeat panel. A victory leads through Label8Click and Label34Click into the records.
// The screens are panels that are shown and hidden, and the choice in the menu stays the source of
// the level until the record is written.
const QColor kLime(0, 255, 0);
const QColor kPurple(128, 0, 128);
const QColor kMaroon(128, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kFuchsia(255, 0, 255);
const QColor kLightBlue(128, 128, 255);

// The form's lettering: a bold italic face that has Cyrillic glyphs.
QFont FormFont(int pixelHeight) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStretch(QFont::Condensed);
  font.setBold(true);
  font.setItalic(true);
  // Sizes in pixels keep the lettering in step with the fixed pixel layout whatever the screen's
  // dpi.
  font.setPixelSize(pixelHeight);
  return font;
}

QFont CounterFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  font.setPixelSize(13);
  return font;
}

// Sets three roles because widgets differ in the one they draw with: a QLabel uses WindowText,
// while edits and buttons use Text or ButtonText.
void SetTextColor(QWidget* w, QColor color) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, color);
  pal.setColor(QPalette::Text, color);
  pal.setColor(QPalette::ButtonText, color);
  w->setPalette(pal);
}

using qtstart::Tr;

// How a caption placed for its own text takes a translation of another length.
enum class Anchor {
  kLeft,    // a column's edge: the left stays
  kCentre,  // centred by eye: the middle stays, and the text stays inside its parent
};

// The left of a caption `width` wide that would begin at `left`, kept inside `parent`.
int InsideParent(const QWidget* parent, int left, int width) {
  // In a parent 225 wide, a caption 200 wide that would begin at 40 moves to 21, leaving 4 pixels
  // on the right. One too wide to fit begins at 4 and is cut on the right instead.
  return std::max(4, std::min(left, parent->width() - width - 4));
}

// `text` is the caption's own text, `left` where it begins; the label shows its translation.
template <typename T = QLabel>
T* MakeLabel(QWidget* parent, const char* text, int left, int top, QColor color, int size,
             QSize extent = {}, Anchor anchor = Anchor::kLeft) {
  auto* label = new T(QString::fromUtf8(text), parent);
  label->setFont(FormFont(size));
  SetTextColor(label, color);
  label->adjustSize();
  // The width of the caption's own text has to be measured before the translation replaces it, as
  // it gives the middle that the layout was made for.
  const int ownWidth = label->width();
  label->setText(Tr(text));
  label->adjustSize();
  // A caption 100 wide at 80 has its middle at 130; a translation 140 wide then begins at 80 +
  // (100 - 140) / 2 = 60 and keeps that middle. An untranslated caption skips this and stays
  // exactly where it was placed.
  if (anchor == Anchor::kCentre && label->width() != ownWidth) {
    left = InsideParent(parent, left + (ownWidth - label->width()) / 2, label->width());
  }
  // A label takes the size of its text, but never less than the given extent, so the
  // clickable area of a button is at least what the layout promises.
  QSize s = label->size().expandedTo(extent);
  label->setGeometry(left, top, s.width(), s.height());
  if constexpr (std::is_same_v<T, ClickLabel>) label->setCursor(Qt::PointingHandCursor);
  return label;
}

// A sentence broken by hand over lines centred by eye (its own lines joined by line
// breaks), the first at `places[0]`: a translation brings its own breaks, its lines
// centred on the middle of the sentence's lines, further lines a step below the last.
struct LinePlace {
  int left, top;
};
void MakeCentredLines(QWidget* parent, const char* text, const LinePlace* places, int count,
                      QColor color, int size) {
  // The labels used for measuring and those shown come from the same helper, so the widths agree.
  auto makeLine = [&](const QString& line) {
    auto* label = new QLabel(line, parent);
    label->setFont(FormFont(size));
    SetTextColor(label, color);
    label->adjustSize();
    return label;
  };
  const QStringList own = QString::fromUtf8(text).split(QLatin1Char('\n'));
  const QString translation = Tr(text);
  // Without a translation each line goes to its own place, uncorrected.
  if (translation == QString::fromUtf8(text)) {
    for (int i = 0; i < count && i < own.size(); ++i)
      makeLine(own[i])->move(places[i].left, places[i].top);
    return;
  }
  // The middle of the sentence's own lines, as its labels measure them.
  int middles = 0;
  // These labels exist only to be measured and are deleted at once, before they could show under
  // the translation.
  for (int i = 0; i < count && i < own.size(); ++i) {
    QLabel* line = makeLine(own[i]);
    middles += places[i].left + line->width() / 2;
    delete line;
  }
  // Averages the middles of the lines: two at 124 and 114 give 119. Splitting yields at least one
  // line, so with one place or more the divisor is not zero.
  const int middle = middles / std::min<int>(count, own.size());
  // The distance between the last two places carries on below them; a single place offers no
  // distance, so the letter size plus 8 is used.
  const int step = count > 1 ? places[count - 1].top - places[count - 2].top : size + 8;
  const QStringList shown = translation.split(QLatin1Char('\n'));
  for (int i = 0; i < shown.size(); ++i) {
    // Lines past the last place are counted on from it. With tops 72, 104 and 136, a fifth line
    // has `at` 2 and lands at 136 + 2 * 32 = 200.
    const int at = std::min(i, count - 1);
    QLabel* label = makeLine(shown[i]);
    label->move(InsideParent(parent, middle - label->width() / 2, label->width()),
                places[at].top + (i - at) * step);
  }
}

QFrame* MakePanel(QWidget* parent, int left, int top, int width, int height) {
  auto* panel = new QFrame(parent);
  panel->setGeometry(left, top, width, height);
  // A plain child widget is transparent to its parent; the filled background is what lets a panel
  // cover the widgets beneath it.
  panel->setAutoFillBackground(true);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, Qt::black);
  panel->setPalette(pal);
  return panel;
}

// The label keeps the given size whatever the picture's own, and an empty resource name leaves it
// blank, which Image9 uses until its picture is set.
QLabel* MakeImage(QWidget* parent, const QString& resource, int left, int top, int width,
                  int height) {
  auto* image = new QLabel(parent);
  image->setGeometry(left, top, width, height);
  image->setPixmap(QPixmap(resource));
  return image;
}

// The steady clock does not jump when the system time is changed. Cut to 32 bits, the count wraps
// after about 49.7 days.
std::uint32_t SteadyTick() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A panel comes up over whatever else shows.
void ShowOnTop(QWidget* panel) {
  panel->show();
  panel->raise();
}

}  // namespace

std::string SpeakDesktopLanguage(QApplication& app, const std::string& dataDir) {
  // In the game's own language Qt's texts stay its own English, as they always were.
  return qtstart::SpeakDesktopLanguage(app, "cryptfield", dataDir);
}

void SetUpApplication(QApplication& app) {
  SpeakDesktopLanguage(app);
  app.setApplicationName(QStringLiteral("Tenebrix"));
  // The application takes ownership of the style.
  app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}
}  // namespace cryptfield

// Resources of a static library are registered by hand, outside any namespace.
static void InitResources() {
  Q_INIT_RESOURCE(cryptfield);
}

namespace cryptfield {

// Qt sends the release to the label that got the press, even when the pointer has left it. The
// check of the position lets a player drag off a caption to cancel the click.
void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
  QLabel::mouseReleaseEvent(event);
}

void BoardView::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // Only the exposed rectangles are copied, one image pixel to one widget pixel, so a small change
  // on the board costs a small paint.
  for (const QRect& r : event->region()) {
    if (image_.isNull())
      p.fillRect(r, Qt::black);
    else
      p.drawImage(r.topLeft(), image_, r);
  }
}

void BoardView::mouseMoveEvent(QMouseEvent* event) {
  QPoint pos = event->position().toPoint();
  emit moved(pos.x(), pos.y());
}

void BoardView::mouseReleaseEvent(QMouseEvent* event) {
  QPoint pos = event->position().toPoint();
  emit released(event->button(), pos.x(), pos.y());
}

TForm1::TForm1(FormOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      options_(std::move(options)),
      music_(std::make_unique<MusicPlayer>()) {
  // Has to come before the first ":/cryptfield/" picture is asked for, which BuildGameScreen does.
  InitResources();
  setWindowTitle(Tr("Мракодеи"));
  setFixedSize(743, 548);
  move(192, 110);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);

  QStringList missing;
  pictures_ = LoadBoardPictures(&missing);
  for (const QString& name : missing)
    std::fprintf(stderr, "cryptfield: cannot read %s, drawing a stand-in\n", qPrintable(name));

  // Sibling widgets stack in the order they are made, so the menu, built second and as large as
  // the window, covers the game screen at the start.
  BuildGameScreen();
  BuildMenu();
  // Both side pictures are the same, but Image10 exists only once BuildMenu has run.
  c_.Image9->setPixmap(c_.Image10->pixmap());

  timer_ = new QTimer(this);
  timer_->setInterval(100);
  connect(timer_, &QTimer::timeout, this, &TForm1::Timer1Timer);
  // With the timer off, nothing moves until a caller runs Timer1Timer itself.
  if (options_.runTimer) timer_->start();

  if (options_.playMusic) {
    std::string path = common::ResolveRead("music\\fon.mp3").string();
    // Failure costs only the sound: it is reported on the console and the game goes on.
    if (!music_->PlayLooped(path))
      std::fprintf(stderr, "cryptfield: no music from %s (%s)\n", path.c_str(),
                   music_->error().c_str());
  }
}

// Defined here and not in the header because destroying the unique_ptr needs the full MusicPlayer
// type, which the header only declares.
TForm1::~TForm1() = default;

bool TForm1::musicPlaying() const {
  return music_->playing();
}

std::uint32_t TForm1::Now() const {
  return options_.tickCount ? options_.tickCount() : SteadyTick();
}

void TForm1::BuildGameScreen() {
  c_.Image1 = new BoardView(this);
  c_.Image1->setGeometry(8, 45, kViewPixels, kViewPixels);
  connect(c_.Image1, &BoardView::moved, this, &TForm1::Image1MouseMove);
  connect(c_.Image1, &BoardView::released, this, &TForm1::Image1MouseUp);

  c_.Image6 = MakeImage(this, QStringLiteral(":/cryptfield/clock.png"), 8, 8, 28, 28);
  c_.Label1 = MakeLabel(this, "0", 48, 16, kFuchsia, 13);
  c_.Label1->setFont(CounterFont());
  // The label was sized for "0"; the fixed width leaves room for the longer numbers that setText
  // puts in later without resizing it.
  c_.Label1->resize(50, 16);
  c_.Image7 = MakeImage(this, QStringLiteral(":/cryptfield/cone_small.png"), 104, 8, 30, 31);
  c_.Label2 = MakeLabel(this, "0", 144, 16, kFuchsia, 13);
  c_.Label2->setFont(CounterFont());
  c_.Label2->resize(50, 16);
  c_.Label15 = MakeLabel<ClickLabel>(this, "Покинуть кладбище...", 560, 8, kPurple, 16, {180, 23},
                                     Anchor::kCentre);
  connect(c_.Label15, &ClickLabel::clicked, this, &TForm1::Label15Click);
  c_.Image9 = MakeImage(this, QString(), 520, 80, 221, 464);
  // Made after Image9 and at the same corner, so the minimap lies over the picture's top.
  c_.Panel4 = MakePanel(this, 520, 80, 65, 65);
  c_.Image5 = new QLabel(c_.Panel4);
  c_.Image5->setGeometry(0, 0, kMinimapPixels, kMinimapPixels);
  c_.Image5->setPixmap(QPixmap::fromImage(canvas_.minimap));

  // The link at the foot of the victory and the defeat panel; the panel waits hidden.
  auto leaveLink = [this](QFrame* panel, void (TForm1::*handler)()) {
    auto* link = MakeLabel<ClickLabel>(panel, "Покинуть кладбище...", 24, 208, kPurple, 16, {},
                                       Anchor::kCentre);
    // The panels share the caption but not the handler: victory has to check the records first,
    // defeat goes straight to the menu.
    connect(link, &ClickLabel::clicked, this, handler);
    panel->hide();
    return link;
  };

  // Victory.
  c_.Panel2 = MakePanel(this, 224, 160, 225, 249);
  MakeLabel(c_.Panel2, "Победа!", 72, 8, kLime, 19, {}, Anchor::kCentre);
  // One place for each line of the sentence below; lines of the original text beyond the places
  // would not be shown.
  static const LinePlace kVictory[] = {{40, 72}, {16, 104}, {16, 136}};
  MakeCentredLines(c_.Panel2, "Еще один отряд \nготов к войне. Войне за\nтемную сторону силы!",
                   kVictory, 3, kLime, 16);
  c_.Label8 = leaveLink(c_.Panel2, &TForm1::Label8Click);

  // Defeat.
  c_.Panel3 = MakePanel(this, 224, 160, 225, 249);
  MakeLabel(c_.Panel3, "Поражение!", 56, 8, kRed, 19, {}, Anchor::kCentre);
  c_.Image8 = MakeImage(c_.Panel3, QStringLiteral(":/cryptfield/priest.png"), 40, 40, 151, 115);
  MakeLabel(c_.Panel3, "Изыди!", 80, 160, kRed, 16, {}, Anchor::kCentre);
  c_.Label11 = leaveLink(c_.Panel3, &TForm1::Label11Click);

  // Name entry.
  c_.Panel5 = MakePanel(this, 224, 160, 225, 249);
  MakeLabel(c_.Panel5, "Поздравляю!", 48, 8, kLime, 19, {}, Anchor::kCentre);
  static const LinePlace kEntered[] = {{24, 64}, {64, 96}};
  MakeCentredLines(c_.Panel5, "Вы попали в таблицу\nрекордов...", kEntered, 2, kLime, 16);
  MakeLabel(c_.Panel5, "Введите свое имя:", 40, 128, kLime, 16, {}, Anchor::kCentre);
  c_.Edit1 = new QLineEdit(c_.Panel5);
  c_.Edit1->setGeometry(16, 168, 185, 21);
  QFont editFont(QStringLiteral("DejaVu Sans"));
  editFont.setPixelSize(13);
  c_.Edit1->setFont(editFont);
  c_.Label34 =
      MakeLabel<ClickLabel>(c_.Panel5, "Записаться", 64, 208, kPurple, 16, {}, Anchor::kCentre);
  connect(c_.Label34, &ClickLabel::clicked, this, &TForm1::Label34Click);
  // Enter and the caption lead to the same handler, which ignores a second call for the same
  // record.
  connect(c_.Edit1, &QLineEdit::returnPressed, this, &TForm1::Label34Click);
  c_.Panel5->hide();
}

void TForm1::BuildMenu() {
  // The records and help panels become children of this one, so hiding the menu hides them too.
  QFrame* menu = c_.Panel1 = MakePanel(this, 0, 0, 743, 548);
  c_.Image10 = MakeImage(menu, QStringLiteral(":/cryptfield/side.png"), 0, 40, 221, 464);
  c_.Label14 = MakeLabel(menu, "Мракодеи", 312, 16, kMaroon, 35, {209, 49}, Anchor::kCentre);

  // The greeting comes first, a line of its own.
  MakeLabel(menu, "Приветствую тебя!", 272, 112, kLightBlue, 16, {}, Anchor::kCentre);
  static const LinePlace kIntro[] = {
      {248, 144}, {224, 168}, {232, 192}, {240, 216}, {208, 240}, {224, 264},
      {224, 288}, {232, 312}, {256, 336}, {248, 360}, {200, 384},
  };
  MakeCentredLines(menu,
                   "Армия тьмы несет большие\n"
                   "потери. Воины света уничтожают\n"
                   "наших бойцов, разрушают наши\n"
                   "склепы и храмы. Нам надо\n"
                   "нанести последний, решающий удар\n"
                   "в этой битве. Однако наша армия\n"
                   "слаба.. Пройдись по кладбищам\n"
                   "и подними новых, верных нам,\n"
                   "более сильных воинов!\n"
                   "Остерегайся захоронений\n"
                   "священников, их сила может убить тебя!",
                   kIntro, 11, kLightBlue, 16);

  c_.Label17 = MakeLabel<ClickLabel>(menu, "Войти на кладбище!", 264, 416, kPurple, 19, {201, 27},
                                     Anchor::kCentre);
  c_.Label18 = MakeLabel<ClickLabel>(menu, "Описание игры", 296, 456, kPurple, 16, {129, 23},
                                     Anchor::kCentre);
  c_.Label37 = MakeLabel<ClickLabel>(menu, "Таблица рекордов", 288, 480, kPurple, 16, {153, 23},
                                     Anchor::kCentre);
  c_.Label16 = MakeLabel<ClickLabel>(menu, "Выйти из игры", 296, 512, kPurple, 16, {129, 23},
                                     Anchor::kCentre);
  connect(c_.Label17, &ClickLabel::clicked, this, &TForm1::Label17Click);
  connect(c_.Label18, &ClickLabel::clicked, this, &TForm1::Label18Click);
  connect(c_.Label37, &ClickLabel::clicked, this, &TForm1::Label37Click);
  connect(c_.Label16, &ClickLabel::clicked, this, &TForm1::Label16Click);

  c_.Image2 = MakeImage(menu, QStringLiteral(":/cryptfield/cone_big.png"), 536, 96, 42, 44);
  MakeLabel(menu, "Настройки:", 592, 112, kPurple, 19);
  // The buttons share the menu as parent, which makes them exclusive: checking one clears the
  // others, and SelectedLevel can test them in turn.
  auto radio = [&](const char* text, int top, int width) {
    auto* button = new QRadioButton(Tr(text), menu);
    button->setGeometry(536, top, width, 25);
    button->setFont(FormFont(16));
    SetTextColor(button, kLime);
    return button;
  };
  c_.RadioButton1 = radio("Мини (5х5; 5)", 144, 161);
  c_.RadioButton2 = radio("Стандарт (10х10; 20)", 168, 209);
  c_.RadioButton3 = radio("Сложно (20х20; 100)", 192, 209);
  c_.RadioButton4 = radio("Свое:", 216, 209);
  c_.RadioButton1->setChecked(true);

  MakeLabel(menu, "Размеры кладбища:", 536, 240, kLime, 16);
  auto spin = [&](int left, int top, int low, int high, int value) {
    auto* box = new QSpinBox(menu);
    box->setGeometry(left, top, 41, 22);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    box->setFont(font);
    // The range is set before the value, since a spin box forces a value into the range it has at
    // that moment.
    box->setRange(low, high);
    box->setValue(value);
    return box;
  };
  c_.SpinEdit1 = spin(536, 272, 5, 20, 5);
  MakeLabel(menu, "х", 584, 272, kLime, 16, {}, Anchor::kCentre);
  c_.SpinEdit2 = spin(600, 272, 5, 20, 5);
  MakeLabel(menu, "Захоронено священников:", 536, 304, kLime, 16);
  c_.SpinEdit3 = spin(536, 336, 3, 10, 3);
  // Connected once all three boxes exist, because the handler reads the first two and writes to
  // the third. Setting the starting values therefore does not call it.
  connect(c_.SpinEdit1, &QSpinBox::valueChanged, this, &TForm1::SpinEdit2Change);
  connect(c_.SpinEdit2, &QSpinBox::valueChanged, this, &TForm1::SpinEdit2Change);

  BuildRecordsScreen(menu);
  BuildHelpScreen(menu);
}

void TForm1::BuildRecordsScreen(QWidget* parent) {
  QFrame* panel = c_.Panel6 = MakePanel(parent, 136, 264, 473, 281);
  MakeLabel(panel, "Таблица рекордов:", 152, 16, kMaroon, 19, {}, Anchor::kCentre);
  MakeLabel(panel, "Мини:", 8, 56, kPurple, 16);
  MakeLabel(panel, "Стандарт:", 160, 56, kPurple, 16);
  MakeLabel(panel, "Сложно:", 320, 56, kPurple, 16);
  const int columns[3] = {8, 160, 320};
  for (int level = 0; level < 3; ++level)
    for (int line = 0; line < kRecordLines; ++line) {
      QLabel* label = MakeLabel(panel, "0", columns[level], 96 + 24 * line, kLime, 16);
      // A long name is cut at the next column instead of running into it.
      label->resize(columns[level] == 320 ? 150 : 148, label->height());
      // The first index runs mini, standard, hard, the same order as `levels` in Label37Click; the
      // two must stay in step.
      c_.recordLabels[level][line] = label;
    }
  c_.Label57 = MakeLabel<ClickLabel>(panel, "Назад", 208, 248, kPurple, 16, {}, Anchor::kCentre);
  connect(c_.Label57, &ClickLabel::clicked, this, &TForm1::Label57Click);
  panel->hide();
}

void TForm1::BuildHelpScreen(QWidget* parent) {
  QFrame* panel = c_.Panel7 = MakePanel(parent, 0, 0, 745, 537);
  MakeLabel(panel, "Описание игры:", 288, 16, kMaroon, 19, {}, Anchor::kCentre);
  c_.Memo2 = new QPlainTextEdit(panel);
  c_.Memo2->setGeometry(16, 56, 713, 449);
  c_.Memo2->setReadOnly(true);
  c_.Memo2->setFrameShape(QFrame::NoFrame);
  // The help text's lines are broken by hand to fill the memo's width; at this size
  // the lettering does.
  c_.Memo2->setFont(FormFont(17));
  QPalette pal = c_.Memo2->palette();
  // A text edit paints its background with Base, not with the Window colour that the panels use.
  pal.setColor(QPalette::Base, Qt::black);
  pal.setColor(QPalette::Text, kLime);
  c_.Memo2->setPalette(pal);
  c_.Memo2->setPlainText(Tr(kHelpText));
  c_.Label59 = MakeLabel<ClickLabel>(panel, "Назад", 344, 504, kPurple, 16, {}, Anchor::kCentre);
  connect(c_.Label59, &ClickLabel::clicked, this, &TForm1::Label59Click);
  panel->hide();
}

// Reads the buttons at each call instead of remembering the level of the game. That holds because
// the menu is hidden from the start of a game until its result is dealt with, so the choice cannot
// change in between.
Level TForm1::SelectedLevel() const {
  if (c_.RadioButton1->isChecked()) return Level::kMini;
  if (c_.RadioButton2->isChecked()) return Level::kStandart;
  if (c_.RadioButton3->isChecked()) return Level::kHard;
  return Level::kCustom;
}

void TForm1::Timer1Timer() {
  // Only the clock stops with the game; scrolling, animation and drawing go on, so the board can
  // still be looked over after the end.
  if (board_.running) {
    const QString elapsed = QString::fromStdString(ElapsedText(board_, Now()));
    // Ticks come ten times a second, and the comparison spares the label a repaint while the text
    // is the same.
    if (elapsed != c_.Label1->text()) c_.Label1->setText(elapsed);
  }
  AdvanceAnimation(board_);
  const int W = board_.columnCount, H = board_.rowCount;
  // The view starts at 0 and moves in tens, so it meets its limits exactly. With 100-pixel cells a
  // board 20 wide stops at 500 - 2000 = -1500, and one 5 wide has the limit 0 and does not scroll.
  if (game_.hoverLeft && game_.viewX < 0) game_.viewX += 10;
  if (game_.hoverRight && game_.viewX > kViewPixels - kCellPixels * W) game_.viewX -= 10;
  if (game_.hoverUp && game_.viewY < 0) game_.viewY += 10;
  if (game_.hoverDown && game_.viewY > kViewPixels - kCellPixels * H) game_.viewY -= 10;
  ShowBoard();
}

void TForm1::Image1MouseMove(int x, int y) {
  // Only notes where the pointer is, as a resting pointer sends no further events; Timer1Timer
  // does the scrolling from these flags. An x of 30 scrolls left, and anything from 50 to 450
  // stops the sideways movement.
  game_.hoverLeft = x < 50;
  game_.hoverRight = x > 450;
  game_.hoverUp = y < 50;
  game_.hoverDown = y > 450;
}

void TForm1::Image1MouseUp(Qt::MouseButton button, int x, int y) {
  if (!board_.running) return;
  // A press on the board that is dragged off and released elsewhere reports a point
  // outside the view, which names no grave on the screen.
  if (x < 0 || y < 0 || x >= kViewPixels || y >= kViewPixels) return;
  // Cells count from 1: x = 130 with the view at -750 is board pixel 880, which is column 9 with
  // 100-pixel cells. The scroll limits keep the result on the board, since the last view pixel at
  // the far end belongs to the last column.
  const int cx = (x - game_.viewX) / kCellPixels + 1, cy = (y - game_.viewY) / kCellPixels + 1;
  if (button == Qt::LeftButton)
    LeftClickCell(board_, cx, cy, common::ProgramRng());
  else if (button == Qt::RightButton)
    RightClickCell(board_, cx, cy);
  else
    return;
  // Runs for both buttons, as a cone changes the count and an opened grave may end the game.
  AfterBoardChange();
}

void TForm1::AfterBoardChange() {
  c_.Label2->setText(QString::number(board_.conesLeft));
  // A panel comes up only when the outcome changes, so later calls with the same outcome do not
  // bring it back after it was closed.
  if (board_.outcome != game_.shownOutcome) {
    game_.shownOutcome = board_.outcome;
    if (board_.outcome == Outcome::kWon) {
      // Empties the name box now, before Label8Click may show it.
      c_.Edit1->clear();
      ShowOnTop(c_.Panel2);
    } else if (board_.outcome == Outcome::kLost) {
      ShowOnTop(c_.Panel3);
    }
  }
  ShowBoard();
}

// The board and the minimap as last drawn; only what changed is painted again.
void TForm1::ShowBoard() {
  DrawBoard(board_, pictures_, canvas_, game_.viewX, game_.viewY);
  // Taking the new view makes the widget let go of the previous one, which DrawBoard can then
  // reuse as its spare buffer.
  c_.Image1->SetImage(canvas_.view, canvas_.changed);
  // The minimap is redrawn at each call, so its pixels are compared to avoid building a new pixmap
  // for an unchanged picture.
  if (canvas_.minimap != shownMinimap_) {
    // A deep copy keeps the canvas's minimap unshared, so the next draw can write to it without
    // detaching.
    shownMinimap_ = canvas_.minimap.copy();
    c_.Image5->setPixmap(QPixmap::fromImage(canvas_.minimap));
  }
}

void TForm1::SpinEdit2Change() {
  // A box is empty for a moment while a number is being retyped; the limit then waits for the new
  // number. Division rounds down: 5 x 7 graves allow 17 priests.
  if (c_.SpinEdit1->cleanText().isEmpty() || c_.SpinEdit2->cleanText().isEmpty()) return;
  // QSpinBox lowers the value itself when the maximum drops below it.
  c_.SpinEdit3->setMaximum(c_.SpinEdit1->value() * c_.SpinEdit2->value() / 2);
}

void TForm1::Label17Click() {
  c_.Panel1->hide();
  // The starting values are those of the mini level, so its case has nothing to set.
  int W = 5, H = 5, N = 5;
  switch (SelectedLevel()) {
    case Level::kMini:
      break;
    case Level::kStandart:
      W = H = 10, N = 20;
      break;
    case Level::kHard:
      W = H = 20, N = 100;
      break;
    case Level::kCustom:
      W = c_.SpinEdit1->value(), H = c_.SpinEdit2->value(), N = c_.SpinEdit3->value();
      break;
  }
  // Clears the scroll and the shown outcome before AfterBoardChange draws and compares. An outcome
  // left over from the last game would keep the same panel from appearing again.
  game_ = GameView{};
  NewGame(board_, W, H, N, common::ProgramRng(), Now());
  // Set at once, or the last game's time would stand there until the next tick.
  c_.Label1->setText(QStringLiteral("0"));
  AfterBoardChange();
}

void TForm1::Label15Click() {
  // Stops the clock and makes the board ignore clicks. The link beside the board stays in reach
  // while a result panel or the name entry is up, so those are hidden here as well.
  board_.running = false;
  c_.Panel1->show();
  c_.Panel2->hide();
  c_.Panel3->hide();
  c_.Panel5->hide();
}

void TForm1::Label11Click() {
  c_.Panel3->hide();
  c_.Panel1->show();
}

void TForm1::Label8Click() {
  c_.Panel2->hide();
  const Level level = SelectedLevel();
  // Custom boards have no table of records, so there is nothing to compare with.
  if (level == Level::kCustom) {
    c_.Panel1->show();
    return;
  }
  entry_.memo1 = LoadRecords(level);
  // The score is taken from the time on the screen, so the table gets the number the player saw.
  entry_.recordScoreText = ScoreTextFromDisplay(c_.Label1->text().toStdString());
  int score;
  // The tables run from the smallest number up, so a time that cannot be read counts as the
  // slowest possible.
  if (!LeadingNumber(entry_.recordScoreText, &score)) score = INT_MAX;
  entry_.recordPos = RecordPosition(entry_.memo1, score);
  // A negative position means that the time does not make the table.
  if (entry_.recordPos < 0) {
    c_.Panel1->show();
  } else {
    ShowOnTop(c_.Panel5);
    c_.Edit1->setFocus();
  }
}

void TForm1::Label34Click() {
  // An empty name leaves the panel open for another try. The position is negative when no record
  // is waiting to be written.
  if (c_.Edit1->text().isEmpty() || entry_.recordPos < 0) return;
  const Level level = SelectedLevel();
  InsertRecord(entry_.memo1, entry_.recordPos, entry_.recordScoreText,
               c_.Edit1->text().toStdString());
  // Marks the entry as used, so that a second Enter or click cannot insert the same record twice.
  entry_.recordPos = -1;
  // Written even when the file was missing: the table then starts from the defaults
  // that the check compared against, so the record that was earned is kept.
  std::string error;
  // A failed write does not hold the player up: the warning opens and the menu comes back all the
  // same.
  if (!SaveRecords(level, entry_.memo1, &error)) WarnRecordsNotSaved(error);
  c_.Panel5->hide();
  c_.Panel1->show();
}

void TForm1::WarnRecordsNotSaved(const std::string& error) {
  auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                              Tr("Не удалось сохранить рекорд:\n") + QString::fromStdString(error),
                              QMessageBox::Ok, this);
  // The box is made on the heap because open() returns at once and the box outlives this call; it
  // deletes itself when closed.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void TForm1::Label37Click() {
  ShowOnTop(c_.Panel6);
  const Level levels[3] = {Level::kMini, Level::kStandart, Level::kHard};
  std::string failed;
  for (int i = 0; i < 3; ++i) {
    bool exists = false;
    std::vector<std::string> lines = LoadRecords(levels[i], &exists);
    // A missing table is created from the lines just loaded. A failure to write it does not stop
    // them from being shown below.
    if (!exists) {
      std::string error;
      if (!SaveRecords(levels[i], lines, &error)) {
        std::fprintf(stderr, "cryptfield: %s\n", error.c_str());
        // Puts each message on its own line, without a line break before the first.
        failed += (failed.empty() ? "" : "\n") + error;
      }
    }
    for (int line = 0; line < kRecordLines; ++line)
      c_.recordLabels[i][line]->setText(
          line < static_cast<int>(lines.size()) ? QString::fromStdString(lines[line]) : "0");
  }
  // One box for the three tables: a folder that refuses one file refuses them all.
  if (!failed.empty()) WarnRecordsNotSaved(failed);
}

void TForm1::Label57Click() {
  // The menu was never hidden under this panel, so nothing has to be shown again; the same holds
  // for the help.
  c_.Panel6->hide();
}

void TForm1::Label18Click() {
  ShowOnTop(c_.Panel7);
}

void TForm1::Label59Click() {
  c_.Panel7->hide();
}

void TForm1::Label16Click() {
  close();
}

}  // namespace cryptfield
