// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The monkey player for the form programs: the program's real window under the offscreen
// platform, random but seeded input through the window system (clicks and presses over
// the window, quick and held, drags, double clicks, the keys forms answer to, names and
// numbers typed into its fields, its buttons and captions activated, the wheel), the
// program's timer run through long idle stretches, and every dialog and menu answered
// (accepted, cancelled, or a file name typed, always inside the scratch copy of the
// runtime folder). When the window closes the program is started again. The test fails
// on a crash or sanitizer report (the process dies), on a hang (the watchdog ends the
// process; a view the timer redraws that is not painted again in 5 s of game time fails
// here), on a file dialog pointing outside the scratch folder, and on a file the program
// wrote that its own reader refuses (after every run).
//
// Game time is the soak's own clock: the program reads it, and its timer is run by the
// soak once per period of game time that passes, so a day of play takes minutes.
// MF_SOAK_TICKS sets the number of update ticks (the suite runs a short soak), and
// MF_SOAK_SEED the seed of the player.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "qt_harness.h"

namespace qtsoak {

namespace fs = std::filesystem;
using Random = std::mt19937_64;

struct Program {
  const char* name;
  std::string run_dir;  // copied into a scratch working folder
  int tick_ms = 10;     // one update tick
  // Makes and shows the program's window in the working folder as its main() does;
  // `now` is the soak's clock in milliseconds, for a program that reads one.
  std::function<std::unique_ptr<QWidget>(std::function<std::uint32_t()> now, Random& random)>
      open;
  // One period of the program's timer (empty: the program has none).
  std::function<void(QWidget& window)> tick;
  // The widget the timer redraws, when it shows; it must then be painted again.
  std::function<QWidget*(QWidget& window)> animated;
  // Points worth clicking now that random clicks seldom find (a grave still closed...),
  // in window coordinates.
  std::function<std::vector<QPoint>(QWidget& window)> aimed;
  // Reads back the files the program wrote in this run (relative to `folder`) with the
  // program's own reader (gtest assertions).
  std::function<void(const fs::path& folder, const std::vector<std::string>& written)>
      check_files;
  // Changes the folder before a run, for paths random play seldom reaches.
  std::function<void(const fs::path& folder, Random& random)> prepare;
  // Sends a run down a rarer path by changing the folder first (true), and puts the
  // folder right again after the run (false).
  std::function<void(const fs::path& folder, bool hinder)> hinder;
};

struct Figures {
  std::uint64_t ticks = 0;
  std::uint64_t inputs = 0;
  std::uint64_t frames = 0;
  std::uint64_t dialogs = 0;
  std::uint64_t files_checked = 0;  // files the program wrote, read back
  int runs = 0;
  double seconds = 0;
};

inline std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

// Counts the paint events of one window's widgets and of one widget in it.
class PaintCounter : public QObject {
 public:
  PaintCounter() { qApp->installEventFilter(this); }
  ~PaintCounter() override { qApp->removeEventFilter(this); }
  QPointer<QWidget> window, watched;
  std::uint64_t window_paints = 0, watched_paints = 0;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && object->isWidgetType() && window) {
      auto* w = static_cast<QWidget*>(object);
      if (w->window() == window) ++window_paints;
      if (w == watched) ++watched_paints;
    }
    return false;
  }
};

inline const QStringList& Texts() {
  static const QStringList texts = {
      "Игрок", "bot", "Сапёр-1", "x", "ДлинноеИмяИгрока", "  ", "Name With Spaces", "ё",
      "12", "0", "-5", "300", "256", "99999999999", "1e3", "+7", "abc", "7\t8"};
  return texts;
}

// The widgets of `window` that answer the pointer or the keyboard and show now.
inline std::vector<QWidget*> Controls(QWidget* window) {
  std::vector<QWidget*> found;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->isVisible() && w->isEnabled() && qtharness::Reachable(w) &&
        (w->focusPolicy() != Qt::NoFocus || w->cursor().shape() == Qt::PointingHandCursor ||
         qobject_cast<QAbstractButton*>(w)))
      found.push_back(w);
  return found;
}

// Answers dialogs as a user who sometimes agrees, sometimes cancels and sometimes types
// a file name; file dialogs must never show a folder outside `scratch`.
inline void AnswerAtRandom(QWidget* window, int attempt, Random& random,
                           const qtharness::ScratchCopy& scratch, const std::string& program) {
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  using qtharness::Key;
  if (auto* dialog = qobject_cast<QFileDialog*>(window)) {
    EXPECT_TRUE(scratch.Holds(dialog->directory().absolutePath()))
        << "file dialog in " << dialog->directory().absolutePath().toStdString();
    if (attempt == 0)
      QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [&scratch](const QString& file) {
        EXPECT_TRUE(scratch.Holds(file)) << "file chosen: " << file.toStdString();
      });
    const int choice = attempt >= 4 ? 0 : pick(10);
    if (choice <= 1) {
      Key(dialog, Qt::Key_Escape);
    } else if (choice == 2) {
      auto* buttons = dialog->findChild<QDialogButtonBox*>();
      QPushButton* cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
      if (cancel && cancel->isVisible())
        qtharness::ClickWidget(cancel);
      else
        Key(dialog, Qt::Key_Escape);
    } else {
      // A file of the folder (the program itself aside), or a new name beside them.
      QStringList existing;
      for (const std::string& name : qtharness::FileNames(scratch.path(), program))
        existing << QString::fromStdString(name);
      QString name;
      if (choice <= 6 && !existing.isEmpty()) {
        name = existing[pick(static_cast<int>(existing.size()))];
      } else {
        name = Texts()[pick(static_cast<int>(Texts().size()))].trimmed();
        name.remove('\t');
        if (name.isEmpty()) name = "x";
        if (pick(2)) name += ".map";
        if (pick(3) == 0) name = "Maps/" + name;
      }
      // Typed relative to the folder the dialog shows, which may have changed.
      const QString path = QString::fromStdString((scratch.path() / name.toStdString()).string());
      qtharness::EnterFileName(dialog, QDir(dialog->directory()).relativeFilePath(path));
    }
    return;
  }
  if (auto* box = qobject_cast<QMessageBox*>(window)) {
    const QList<QAbstractButton*> buttons = box->buttons();
    switch (pick(3)) {
      case 0: Key(box, Qt::Key_Return); break;
      case 1: Key(box, Qt::Key_Escape); break;
      default:
        if (!buttons.isEmpty())
          qtharness::ClickWidget(buttons[pick(static_cast<int>(buttons.size()))]);
        else
          Key(box, Qt::Key_Escape);
    }
    return;
  }
  if (auto* menu = qobject_cast<QMenu*>(window)) {
    std::vector<QAction*> actions;
    for (QAction* a : menu->actions())
      if (a->isEnabled() && !a->isSeparator() && a->isVisible()) actions.push_back(a);
    if (pick(2) == 0 || actions.empty()) {
      Key(menu, Qt::Key_Escape);
    } else {
      QAction* a = actions[pick(static_cast<int>(actions.size()))];
      qtharness::Click(menu, menu->actionGeometry(a).center());
    }
    return;
  }
  // Any other dialog: Enter or Escape.
  Key(window, pick(2) ? Qt::Key_Escape : Qt::Key_Return);
}

// The centres of those of `widgets` that `aim` lets through, in window coordinates: for
// a program's `aimed`.
inline std::vector<QPoint> Centres(std::initializer_list<QWidget*> widgets, bool (*aim)(QWidget*)) {
  std::vector<QPoint> points;
  for (QWidget* w : widgets)
    if (aim(w)) points.push_back(qtharness::CentreInWindow(w));
  return points;
}

inline Figures Run(const Program& program, std::uint64_t default_ticks) {
  const std::uint64_t ticks = EnvNumber("MF_SOAK_TICKS", default_ticks);
  Random random(EnvNumber("MF_SOAK_SEED", 1));
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

  qtharness::ScratchCopy scratch(program.run_dir);
  EXPECT_TRUE(scratch.ok());
  const std::string executable = fs::path(program.run_dir).filename().string();
  qtharness::Watchdog watchdog(std::string("soak ") + program.name, std::chrono::seconds(120));
  Random dialog_random(random());
  qtharness::Answerer answerer([&](QWidget* window, int attempt) {
    watchdog.Progress("answering a dialog");
    AnswerAtRandom(window, attempt, dialog_random, scratch, executable);
  });
  PaintCounter paints;

  Figures f;
  const std::uint64_t game_ms_goal = ticks * static_cast<std::uint64_t>(program.tick_ms);
  std::uint64_t game_ms = 0, ticked_ms = 0;
  std::uint32_t clock = 5000;  // the program's millisecond tick count
  const auto start = std::chrono::steady_clock::now();

  while (game_ms < game_ms_goal && !::testing::Test::HasFatalFailure()) {
    if (program.prepare) program.prepare(scratch.path(), random);
    const bool hindered = program.hinder && pick(8) == 0;
    if (hindered) program.hinder(scratch.path(), true);
    const qtharness::Snapshot before = qtharness::Take(scratch.path(), executable);
    watchdog.Progress("starting the program");
    std::unique_ptr<QWidget> window = program.open([&clock] { return clock; }, random);
    QApplication::processEvents();
    ++f.runs;
    paints.window = window.get();
    paints.watched = nullptr;

    // Game time goes by: the program's timer runs once per period, and the window is
    // drawn every tenth period, as a busy event loop would.
    auto pass = [&](std::uint64_t ms) {
      game_ms += ms;
      clock += static_cast<std::uint32_t>(ms);
      int since_draw = 0;
      while (ticked_ms + static_cast<std::uint64_t>(program.tick_ms) <= game_ms) {
        ticked_ms += static_cast<std::uint64_t>(program.tick_ms);
        if (program.tick && window->isVisible()) {
          program.tick(*window);
          if (++since_draw == 10) {
            QApplication::processEvents();
            since_draw = 0;
            watchdog.Progress("running the timer");
          }
        }
      }
      QApplication::processEvents();
    };

    while (window->isVisible() && game_ms < game_ms_goal) {
      const int w = window->width(), h = window->height();
      const QPoint at(pick(w), pick(h));
      QWidget* const win = window.get();
      std::uint64_t ms = 0;
      watchdog.Progress("input");
      switch (pick(26)) {
        case 0: case 1: case 2: case 3:
          qtharness::Click(win, at);
          ms = 80;
          break;
        case 4: case 5:
          qtharness::Click(win, at, Qt::RightButton);
          ms = 80;
          break;
        case 6: {  // held press, sometimes dragged elsewhere
          const Qt::MouseButton button = pick(4) ? Qt::LeftButton : Qt::RightButton;
          QTest::mousePress(qtharness::Handle(win), button, {}, at);
          ms = 100 + static_cast<std::uint64_t>(pick(1500));
          pass(ms);
          if (!window->isVisible()) break;
          QPoint to = at;
          if (pick(2)) {
            to = QPoint(pick(w), pick(h));
            QTest::mouseMove(qtharness::Handle(win), to);
          }
          if (window->isVisible()) QTest::mouseRelease(qtharness::Handle(win), button, {}, to);
          ms = 0;  // already passed
          break;
        }
        case 7:
          QTest::mouseDClick(qtharness::Handle(win), Qt::LeftButton, {}, at);
          ms = 160;
          break;
        case 8: case 9:
          QTest::mouseMove(qtharness::Handle(win), at);
          break;
        case 10: case 11: case 12: {
          static const Qt::Key kKeys[] = {
              Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space,    Qt::Key_Up,     Qt::Key_Down,
              Qt::Key_Left,   Qt::Key_Right, Qt::Key_Backspace, Qt::Key_Tab,   Qt::Key_Backtab,
              Qt::Key_Delete, Qt::Key_Home,  Qt::Key_End,      Qt::Key_PageUp, Qt::Key_PageDown,
              Qt::Key_F1,     Qt::Key_A,     Qt::Key_5,        Qt::Key_Minus};
          const Qt::Key key = kKeys[pick(static_cast<int>(std::size(kKeys)))];
          // Now and then with Control: select all, copy, paste, undo.
          Qt::KeyboardModifiers mods = Qt::NoModifier;
          if (pick(8) == 0) mods = Qt::ControlModifier;
          qtharness::Key(win, key, mods);
          ms = 80;
          break;
        }
        case 13:
          // Escape leaves screens and dialogs: rarer than the other keys.
          if (pick(3) == 0) qtharness::Key(win, Qt::Key_Escape);
          ms = 80;
          break;
        case 14: {  // a name or a number typed into one of the fields, or wherever focus is
          std::vector<QWidget*> fields;
          for (QWidget* c : Controls(win))
            if (qobject_cast<QLineEdit*>(c) || qobject_cast<QAbstractSpinBox*>(c))
              fields.push_back(c);
          if (!fields.empty() && pick(4)) {
            qtharness::ClickWidget(fields[pick(static_cast<int>(fields.size()))]);
            if (window->isVisible() && pick(2)) qtharness::Key(win, Qt::Key_A, Qt::ControlModifier);
          }
          if (window->isVisible()) qtharness::Type(win, Texts()[pick(static_cast<int>(Texts().size()))]);
          if (window->isVisible() && pick(3) == 0) qtharness::Key(win, Qt::Key_Return);
          ms = 400;
          break;
        }
        case 15: {  // the wheel, on whatever is under the pointer
          QWidget* target = win->childAt(at);
          if (!target) target = win;
          const QPoint local = target->mapFrom(win, at);
          QWheelEvent wheel(local, win->mapToGlobal(at), QPoint(), QPoint(0, pick(2) ? 120 : -120),
                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
          QSpontaneKeyEvent::setSpontaneous(&wheel);
          QApplication::sendEvent(target, &wheel);
          break;
        }
        case 16: case 17: {  // one of the window's buttons, captions or fields
          std::vector<QWidget*> controls = Controls(win);
          if (!controls.empty()) {
            qtharness::ClickWidget(controls[pick(static_cast<int>(controls.size()))]);
            ms = 80;
          }
          break;
        }
        case 18: case 25: {  // a run of clicks where they matter
          for (int n = 1 + pick(25); n > 0 && window->isVisible(); --n) {
            std::vector<QPoint> points = program.aimed ? program.aimed(*win) : std::vector<QPoint>{};
            if (points.empty()) break;
            const QPoint p = points[pick(static_cast<int>(points.size()))];
            const bool field = qobject_cast<QLineEdit*>(win->childAt(p)) != nullptr;
            qtharness::Click(win, p, field || pick(6) ? Qt::LeftButton : Qt::RightButton);
            // A field among them gets a name and Enter.
            if (field && window->isVisible()) {
              qtharness::Type(win, Texts()[pick(static_cast<int>(Texts().size()))]);
              if (window->isVisible()) qtharness::Key(win, Qt::Key_Return);
            }
            pass(80);
          }
          break;
        }
        case 19: case 20:
          ms = 100 + static_cast<std::uint64_t>(pick(1000));
          break;
        case 21: case 22: {  // a long idle stretch
          ms = 2000 + static_cast<std::uint64_t>(pick(20000));
          QWidget* animated = program.animated ? program.animated(*win) : nullptr;
          const bool shows = animated && !animated->visibleRegion().isEmpty();
          paints.watched = animated;
          const std::uint64_t before_paints = paints.watched_paints;
          pass(ms);
          ms = 0;
          if (shows && window->isVisible() && !animated->visibleRegion().isEmpty() &&
              paints.watched_paints == before_paints)
            ADD_FAILURE() << program.name << ": the view was not painted in 5 s of game time";
          break;
        }
        case 23:
          // Another size of window (a fixed-size form keeps its own).
          win->resize(200 + pick(1000), 150 + pick(800));
          break;
        default:
          // The window's close button: the program ends and is started again.
          if (pick(20) == 0) win->close();
          break;
      }
      ++f.inputs;
      if (window->isVisible()) pass(ms);
    }
    const std::uint64_t frames = paints.window_paints;
    paints.window = nullptr;
    f.frames += frames;
    paints.window_paints = 0;
    if (window->isVisible()) window->close();
    QApplication::processEvents();
    EXPECT_TRUE(qtharness::Answerer::OpenWindows().isEmpty()) << "a dialog stayed open";
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::vector<std::string> written =
        qtharness::Written(before, qtharness::Take(scratch.path(), executable));
    if (program.check_files && !hindered) {
      program.check_files(scratch.path(), written);
      f.files_checked += written.size();
    }
    if (hindered) program.hinder(scratch.path(), false);
  }
  f.ticks = game_ms / static_cast<std::uint64_t>(program.tick_ms);
  f.dialogs = static_cast<std::uint64_t>(answerer.answered());
  f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("soak %s: %llu update ticks (%llu s of game time), %llu inputs, %llu frames, "
              "%llu dialogs and menus answered, %llu files written and read back, %d runs, "
              "%.1f s: %.0f ticks/s\n",
              program.name, static_cast<unsigned long long>(f.ticks),
              static_cast<unsigned long long>(game_ms / 1000),
              static_cast<unsigned long long>(f.inputs), static_cast<unsigned long long>(f.frames),
              static_cast<unsigned long long>(f.dialogs),
              static_cast<unsigned long long>(f.files_checked), f.runs, f.seconds,
              f.seconds > 0 ? static_cast<double>(f.ticks) / f.seconds : 0.0);
  return f;
}

}  // namespace qtsoak
