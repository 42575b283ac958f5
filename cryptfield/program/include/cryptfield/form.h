// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's one window: menu, help, records, the game screen and its panels.
#include <QFrame>
#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cryptfield/board.h"
#include "cryptfield/board_draw.h"
#include "cryptfield/records.h"

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTimer;

class QApplication;

namespace cryptfield {

class MusicPlayer;

// A label that acts as a button: it reports a left-button release over itself.
class ClickLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The 500 x 500 board view: shows the back buffer, reports moves and releases.
class BoardView : public QWidget {
  Q_OBJECT
 public:
  explicit BoardView(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }
  // Paints again only `changed` of the new image, or all of it when it differs in size.
  void SetImage(const QImage& image, const QRegion& changed) {
    const bool whole = image_.size() != image.size();
    image_ = image;
    if (whole)
      update();
    else if (!changed.isEmpty())
      update(changed);
  }
  const QImage& image() const { return image_; }
 signals:
  void moved(int x, int y);
  void released(Qt::MouseButton button, int x, int y);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage image_;
};

// Chooses the game's language from the desktop's locale, its catalogues found from
// `dataDir` (the working folder when empty); "" for the game's own texts. Windows made
// afterwards speak it.
std::string SpeakDesktopLanguage(QApplication& app, const std::string& dataDir = {});

// The application as the game sets it up: the desktop's language, its name and the
// Fusion style. The program and its tests start from this.
void SetUpApplication(QApplication& app);

struct FormOptions {
  // Millisecond tick count; the system's steady clock when empty.
  std::function<std::uint32_t()> tickCount;
  bool runTimer = true;  // tests call Timer1Timer themselves
  bool playMusic = true;
};

// The game's one window. It and its handlers and controls keep their form names; each
// is said below.
class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(FormOptions options = {}, QWidget* parent = nullptr);
  ~TForm1() override;

  // Handlers, public so that tests can drive the window tick by tick.
  // Every 100 ms: the clock, the scrolling, the animation, the board drawn again.
  void Timer1Timer();
  // The pointer over the board: near an edge the view scrolls that way.
  void Image1MouseMove(int x, int y);
  // A click on the board: left opens a grave, right sets or takes back a cone.
  void Image1MouseUp(Qt::MouseButton button, int x, int y);
  // The custom width or height changed: at most one priest for every two graves.
  void SpinEdit2Change();
  // "Войти на кладбище!": starts a game of the chosen level.
  void Label17Click();
  // "Покинуть кладбище..." beside the board: ends the game, back to the menu.
  void Label15Click();
  // "Покинуть кладбище..." on the defeat panel: back to the menu.
  void Label11Click();
  // "Покинуть кладбище..." on the victory panel: the name entry when the time makes the
  // records, else the menu.
  void Label8Click();
  // "Записаться" (or Enter in the name box): writes the record, back to the menu.
  void Label34Click();
  // "Таблица рекордов": shows the three tables.
  void Label37Click();
  // "Назад" on the records: back to the menu.
  void Label57Click();
  // "Описание игры": shows the help.
  void Label18Click();
  // "Назад" on the help: back to the menu.
  void Label59Click();
  // "Выйти из игры": closes the window.
  void Label16Click();

  // Controls under their form names, for tests.
  struct Controls {
    BoardView* Image1 = nullptr;  // the board
    // Image5 the minimap, Image6 the clock by the time, Image7 the small cone by the cones
    // left, Image8 the priest on the defeat panel, Image9 the picture under the minimap,
    // Image10 the menu's side picture, Image2 the big cone by the settings.
    QLabel *Image5 = nullptr, *Image6 = nullptr, *Image7 = nullptr, *Image8 = nullptr,
           *Image9 = nullptr, *Image10 = nullptr, *Image2 = nullptr;
    // Label1 the time, Label2 the cones left, Label14 the menu's title.
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label14 = nullptr;
    // The clickable captions, each with its ...Click handler above.
    ClickLabel *Label8 = nullptr, *Label11 = nullptr, *Label15 = nullptr, *Label16 = nullptr,
               *Label17 = nullptr, *Label18 = nullptr, *Label34 = nullptr, *Label37 = nullptr,
               *Label57 = nullptr, *Label59 = nullptr;
    // Panel1 the menu, Panel2 victory, Panel3 defeat, Panel4 the minimap's frame, Panel5
    // the name entry, Panel6 the records, Panel7 the help.
    QFrame *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr,
           *Panel5 = nullptr, *Panel6 = nullptr, *Panel7 = nullptr;
    // The levels: mini, standard, hard, custom.
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr,
                 *RadioButton4 = nullptr;
    // The custom level: width, height, priests.
    QSpinBox *SpinEdit1 = nullptr, *SpinEdit2 = nullptr, *SpinEdit3 = nullptr;
    QLineEdit* Edit1 = nullptr;                  // the name on the name entry
    QPlainTextEdit* Memo2 = nullptr;             // the help text
    QLabel* recordLabels[3][kRecordLines] = {};  // mini, standard, hard; lines 0..4
  };
  const Controls& controls() const { return c_; }
  const Board& board() const { return board_; }
  int viewX() const { return game_.viewX; }
  int viewY() const { return game_.viewY; }
  bool musicPlaying() const;
  Level SelectedLevel() const;

 private:
  void BuildGameScreen();
  void BuildMenu();
  void BuildRecordsScreen(QWidget* parent);
  void BuildHelpScreen(QWidget* parent);
  void AfterBoardChange();
  void ShowBoard();
  // Says, without waiting for an answer, that a records file could not be written.
  void WarnRecordsNotSaved(const std::string& error);
  std::uint32_t Now() const;

  // For the whole run: the options, the controls, the board and what draws it, the music.
  FormOptions options_;
  Controls c_;
  Board board_;
  BoardPictures pictures_;
  BoardCanvas canvas_;
  QImage shownMinimap_;  // what the minimap label shows
  QTimer* timer_ = nullptr;
  std::unique_ptr<MusicPlayer> music_;

  // Per game: where the view has scrolled, the edges the pointer rests on, and the
  // outcome whose panel is up; made afresh by every game started.
  struct GameView {
    int viewX = 0, viewY = 0;
    bool hoverLeft = false, hoverRight = false, hoverUp = false, hoverDown = false;
    Outcome shownOutcome = Outcome::kNone;
  };
  GameView game_;

  // Per name entry: the working list of records lines and where the new one goes.
  struct RecordEntry {
    std::vector<std::string> memo1;
    std::string recordScoreText;
    int recordPos = -1;
  };
  RecordEntry entry_;
};

}  // namespace cryptfield
