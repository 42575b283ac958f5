// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every file of a form program's runtime folder damaged in turn (deleted, cut to half,
// cut to nothing, overwritten with garbage of its own length), then the program's real
// window made in a scratch copy of the folder under the offscreen platform and used as a
// user would for a few seconds (the damaged file opened the way a user opens it). Each
// case must end with the program running on (what it does with that file) or with its
// window closed and a word about it; whatever is said, in a message box or on standard
// error, is shown in the row with a note when it does not name the file, and a message
// box or a line in the program's own voice must name it. Never a crash or a hang (either ends the test
// process), never a dialog left open, and no other file of the folder may change beyond
// what the same run changes with the file whole. Every case prints one row: program, file, damage, what
// happened.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <ostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "damage.h"
#include "qt_harness.h"

namespace damaged {

struct QtProgram {
  const char* name;
  std::string run_dir;
  // Makes and shows the program's window in the working folder as its main() does.
  std::function<std::unique_ptr<QWidget>()> open;
  // A few seconds of use, in the course of which `file` is read as the program reads it.
  std::function<void(QWidget& window, const std::string& file)> use;
  // What a file dialog is answered with: the file to open, or the name to save under.
  std::function<QString(bool save, const std::string& file)> file_to_name;
  // The program's state afterwards, in a few words for the row (may be empty).
  std::function<std::string(QWidget& window)> state;
};

struct QtOutcome {
  bool ran_on = false;
  std::string boxes;  // the message boxes shown, "caption: text", in order
  std::string said;   // the program's standard error
  std::vector<std::string> own_lines;  // its lines there in the program's own voice
  std::string state;
  bool dialog_left = false;
  Snapshot after;
};

inline std::string OneLine(std::string text, std::size_t limit = 240) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.size() > limit) text = text.substr(0, limit) + "...";
  return text;
}

inline QtOutcome PlayQt(const QtProgram& program, const std::string& file) {
  qtharness::Watchdog watchdog(std::string("damaged ") + program.name, std::chrono::seconds(120));
  // File dialogs get the file (or the name to save under) once and are cancelled after;
  // message boxes are read and accepted.
  qtharness::Answerer answerer([&](QWidget* window, int attempt) {
    watchdog.Progress("answering a dialog");
    if (auto* dialog = qobject_cast<QFileDialog*>(window)) {
      if (attempt == 0)
        qtharness::EnterFileName(
            dialog, program.file_to_name(dialog->acceptMode() == QFileDialog::AcceptSave, file));
      else
        qtharness::Key(dialog, Qt::Key_Escape);
    } else if (qobject_cast<QMessageBox*>(window)) {
      qtharness::Key(window, Qt::Key_Return);
    } else {
      qtharness::Key(window, Qt::Key_Escape);
    }
  });
  QtOutcome o;
  qtharness::StderrCapture capture;
  {
    watchdog.Progress("starting the program");
    std::unique_ptr<QWidget> window = program.open();
    QApplication::processEvents();
    watchdog.Progress("using the program");
    program.use(*window, file);
    QApplication::processEvents();
    o.dialog_left = !qtharness::Answerer::OpenWindows().isEmpty();
    o.ran_on = window->isVisible();
    if (program.state) o.state = program.state(*window);
    if (o.ran_on) window->close();
    QApplication::processEvents();
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  const std::string said = capture.Stop();
  const std::string voice = std::string(program.name) + ": ";
  for (std::size_t at = 0; at < said.size();) {
    std::size_t end = said.find('\n', at);
    if (end == std::string::npos) end = said.size();
    if (said.compare(at, voice.size(), voice) == 0) o.own_lines.push_back(said.substr(at, end - at));
    at = end + 1;
  }
  o.said = OneLine(said);
  o.boxes = OneLine(answerer.messages().join("; ").toStdString());
  o.after = Take(fs::current_path());
  return o;
}

class DamagedFile : public ::testing::TestWithParam<FileCase<QtProgram>> {
 protected:
  // What the same run changes with the file whole (records written...).
  static std::set<std::string> Changed(const QtProgram& program, const std::string& file) {
    qtharness::ScratchCopy dir(program.run_dir);
    const Snapshot before = Take(dir.path());
    return ChangedFiles(before, PlayQt(program, file).after);
  }
};

TEST_P(DamagedFile, GameRunsOnOrEndsNamingTheFile) {
  const QtProgram& program = *GetParam().program;
  const std::string& file = GetParam().file;
  const std::set<std::string> changed_anyway = Changed(program, file);
  const std::string name = Lower(fs::path(file).filename().string());
  for (Damage d : {Damage::kDeleted, Damage::kHalf, Damage::kEmpty, Damage::kGarbage}) {
    SCOPED_TRACE(file + " " + DamageName(d));
    qtharness::ScratchCopy dir(program.run_dir);
    ASSERT_TRUE(dir.ok());
    Apply(dir.path() / file, d);
    const Snapshot before = Take(dir.path());
    const QtOutcome o = PlayQt(program, file);
    EXPECT_FALSE(o.dialog_left) << "a dialog stayed open";
    std::string what = o.ran_on ? "runs on" : "window closed";
    if (!o.state.empty()) what += ", " + o.state;
    if (!o.boxes.empty()) {
      what += "; says in a box: " + o.boxes;
      EXPECT_NE(Lower(o.boxes).find(name), std::string::npos) << "the box names no file";
    }
    if (!o.said.empty()) {
      what += "; says on stderr: " + o.said;
      if (Lower(o.said).find(name) == std::string::npos) what += " [file not named]";
    }
    // What the program itself says about the file names it (libraries speak for
    // themselves, above).
    for (const std::string& line : o.own_lines)
      EXPECT_NE(Lower(line).find(name), std::string::npos) << "names no file: " << line;
    if (!o.ran_on) {
      EXPECT_FALSE(o.boxes.empty() && o.said.empty()) << "ended without a word";
    }
    ExpectOthersUnchanged(before, o.after, file, changed_anyway);
    std::printf("| %s | %s | %s | %s |\n", program.name, file.c_str(), DamageName(d),
                what.c_str());
  }
}

inline void PrintTo(const FileCase<QtProgram>& c, std::ostream* os) {
  *os << c.program->name << " " << c.file;
}

}  // namespace damaged
