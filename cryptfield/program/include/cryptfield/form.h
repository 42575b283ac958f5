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
  void SetImage(const QImage& image) {
    image_ = image;
    update();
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

struct FormOptions {
  // Millisecond tick count; the system's steady clock when empty.
  std::function<std::uint32_t()> tickCount;
  bool runTimer = true;  // tests call Timer1Timer themselves
  bool playMusic = true;
};

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(FormOptions options = {}, QWidget* parent = nullptr);
  ~TForm1() override;

  // Handlers, public so that tests can drive the window tick by tick.
  void Timer1Timer();
  void Image1MouseMove(int x, int y);
  void Image1MouseUp(Qt::MouseButton button, int x, int y);
  void SpinEdit2Change();
  void Label17Click();
  void Label15Click();
  void Label11Click();
  void Label8Click();
  void Label34Click();
  void Label37Click();
  void Label57Click();
  void Label18Click();
  void Label59Click();
  void Label16Click();

  // Controls under their form names, for tests.
  struct Controls {
    BoardView* Image1 = nullptr;
    QLabel *Image5 = nullptr, *Image6 = nullptr, *Image7 = nullptr, *Image8 = nullptr,
           *Image9 = nullptr, *Image10 = nullptr, *Image2 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label14 = nullptr;
    ClickLabel *Label8 = nullptr, *Label11 = nullptr, *Label15 = nullptr, *Label16 = nullptr,
               *Label17 = nullptr, *Label18 = nullptr, *Label34 = nullptr, *Label37 = nullptr,
               *Label57 = nullptr, *Label59 = nullptr;
    QFrame *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr,
           *Panel5 = nullptr, *Panel6 = nullptr, *Panel7 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr,
                 *RadioButton4 = nullptr;
    QSpinBox *SpinEdit1 = nullptr, *SpinEdit2 = nullptr, *SpinEdit3 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QLabel* recordLabels[3][kRecordLines] = {};  // mini, standard, hard; lines 0..4
  };
  const Controls& controls() const { return c_; }
  const Board& board() const { return board_; }
  int viewX() const { return viewX_; }
  int viewY() const { return viewY_; }
  bool musicPlaying() const;
  Level SelectedLevel() const;

 private:
  void BuildGameScreen();
  void BuildMenu();
  void BuildRecordsScreen(QWidget* parent);
  void BuildHelpScreen(QWidget* parent);
  void AfterBoardChange();
  // Says, without waiting for an answer, that a records file could not be written.
  void WarnRecordsNotSaved(const std::string& error);
  std::uint32_t Now() const;

  FormOptions options_;
  Controls c_;
  Board board_;
  BoardPictures pictures_;
  BoardCanvas canvas_;
  QTimer* timer_ = nullptr;
  std::unique_ptr<MusicPlayer> music_;
  int viewX_ = 0, viewY_ = 0;
  bool hoverLeft_ = false, hoverRight_ = false, hoverUp_ = false, hoverDown_ = false;
  Outcome shownOutcome_ = Outcome::kNone;
  // The working list of records lines and where the new one goes.
  std::vector<std::string> memo1_;
  std::string recordScoreText_;
  int recordPos_ = -1;
};

}  // namespace cryptfield
