// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Qt Widgets program run inside a test process under the offscreen platform and driven
// as a user drives it: input goes through the window system interface, so a modal window
// blocks it as it would on a desktop, and every dialog or pop-up menu that opens is
// answered from here, so no nested event loop ever waits for a person. A watchdog ends
// the process when nothing moves any more (a dialog nobody answers, a handler that never
// returns).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/files.h"
#include "common/scratch_folder.h"

namespace qtharness {

namespace fs = std::filesystem;

// The application object of the test binary, made before the first test as the
// program's main() makes it, and destroyed after the last one.
class Application : public ::testing::Environment {
 public:
  explicit Application(std::function<void(QApplication&)> setup) : setup_(std::move(setup)) {}
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    // Started from its build tree: the program keeps its files in its working folder.
    qunsetenv("MF_USER_DATA");
    // Private runtime and configuration folders: the file dialog keeps its settings in
    // the latter, which must not be the user's.
    home_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_RUNTIME_DIR", home_->path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home_->path() + "/config").toUtf8());
    // The offscreen platform says at every pop-up that it cannot raise it or grab the
    // keyboard for it; nothing else is kept from the output.
    previous_ = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
          if (text.startsWith(QLatin1String("This plugin does not support"))) return;
          if (previous_) previous_(type, context, text);
        });
    app_ = std::make_unique<QApplication>(argc_, argv_);
    if (setup_) setup_(*app_);
  }
  void TearDown() override {
    app_.reset();
    home_.reset();
    qInstallMessageHandler(previous_);
  }

 private:
  static inline QtMessageHandler previous_ = nullptr;
  std::function<void(QApplication&)> setup_;
  std::unique_ptr<QTemporaryDir> home_;
  std::unique_ptr<QApplication> app_;
  int argc_ = 1;
  char name_[8] = "program";
  char* argv_[2] = {name_, nullptr};
};

// Registers the test binary's Application, set up by the program's own `setup`; at
// namespace scope, so that it is there before the first test.
inline ::testing::Environment* AddApplication(std::function<void(QApplication&)> setup) {
  return ::testing::AddGlobalTestEnvironment(new Application(std::move(setup)));
}

// A fresh copy of a runtime folder, made the working directory while it lives.
class ScratchCopy {
 public:
  explicit ScratchCopy(const fs::path& source) {
    std::error_code ec;
    if (folder_.ok()) fs::copy(source, folder_.path(), fs::copy_options::recursive, ec);
    ok_ = folder_.ok() && !ec;
    root_ = QFileInfo(QString::fromStdString(folder_.path().string())).canonicalFilePath();
  }
  const fs::path& path() const { return folder_.path(); }
  bool ok() const { return ok_; }
  // Whether `path` (a file or folder, existing or not) lies inside the copy.
  bool Holds(const QString& path) const {
    QFileInfo info(path);
    // A file that does not exist yet is judged by its folder.
    const QString real = info.exists() ? info.canonicalFilePath()
                                       : QFileInfo(info.absolutePath()).canonicalFilePath() +
                                             "/" + info.fileName();
    return !root_.isEmpty() && (real == root_ || real.startsWith(root_ + "/"));
  }

 private:
  common::testing::ScratchFolder folder_;
  bool ok_ = false;
  QString root_;
};

// The files under `dir` by their relative paths, `except` (the program itself) left out.
inline std::vector<std::string> FileNames(const fs::path& dir, const std::string& except = {}) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file()) {
      std::string name = fs::relative(e.path(), dir).generic_string();
      if (name != except) names.push_back(std::move(name));
    }
  return names;
}
// ... with their bytes.
using Snapshot = std::map<std::string, std::string>;
inline Snapshot Take(const fs::path& dir, const std::string& except = {}) {
  Snapshot s;
  for (const std::string& name : FileNames(dir, except))
    s[name] = common::ReadFile(dir / name).value_or("");
  return s;
}
// Files that are new or changed in `after`.
inline std::vector<std::string> Written(const Snapshot& before, const Snapshot& after) {
  std::vector<std::string> written;
  for (const auto& [name, bytes] : after) {
    auto it = before.find(name);
    if (it == before.end() || it->second != bytes) written.push_back(name);
  }
  return written;
}

// Ends the process when no progress is reported for `limit` of real time. Every step of
// a test reports; a step that never comes back is a hang of the program.
class Watchdog {
 public:
  Watchdog(std::string name, std::chrono::seconds limit)
      : name_(std::move(name)), limit_(limit), last_(Now()), thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  // `doing` must be a string literal: it is read from the watchdog's thread.
  void Progress(const char* doing) {
    doing_.store(doing);
    last_.store(Now());
  }

 private:
  static std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_; })) {
      const std::int64_t idle = Now() - last_.load();
      if (idle > std::chrono::duration_cast<std::chrono::milliseconds>(limit_).count()) {
        std::fprintf(stderr, "%s: no progress in %lld s of real time, last step: %s\n",
                     name_.c_str(), static_cast<long long>(idle / 1000), doing_.load());
        std::fflush(nullptr);
        std::abort();
      }
    }
  }

  std::string name_;
  std::chrono::seconds limit_;
  std::atomic<std::int64_t> last_;
  std::atomic<const char*> doing_{"start"};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

// ---- Input through the window system, as a desktop delivers it. ----

inline QWindow* Handle(QWidget* w) { return w->window()->windowHandle(); }
// `w`'s centre in its window's coordinates.
inline QPoint CentreInWindow(QWidget* w) { return w->mapTo(w->window(), w->rect().center()); }

inline void Click(QWidget* window, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  if (QWindow* h = Handle(window)) QTest::mouseClick(h, button, {}, at);
}
// Whether the centre of `w` lies inside its window (a widget can be laid out past the
// edge of a window made smaller).
inline bool Reachable(QWidget* w) { return w->window()->rect().contains(CentreInWindow(w)); }
inline void ClickWidget(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
  if (Reachable(w)) Click(w->window(), CentreInWindow(w), button);
}
inline void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  if (QWindow* h = Handle(window)) QTest::keyClick(h, key, mods);
}
// Characters one at a time with their text, as an input method sends them: QTest's own
// typing handles ASCII only.
inline void Type(QWidget* window, const QString& text) {
  QPointer<QWindow> h = Handle(window);
  for (QChar ch : text) {
    if (!h) return;
    QTest::sendKeyEvent(QTest::Click, h.data(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

// ---- Dialogs and pop-up menus answered. ----

// Calls `answer` for every dialog and pop-up menu that shows while it lives, soon after it
// shows (from inside its event loop when it has one), and again for as long as it stays
// open, with the number of the attempt. Past `kAttempts` it presses Escape itself; a
// window that still does not close is closed by force and the test fails.
class Answerer : public QObject {
 public:
  static constexpr int kAttempts = 8;
  using Answer = std::function<void(QWidget* window, int attempt)>;

  explicit Answerer(Answer answer) : answer_(std::move(answer)) {
    qApp->installEventFilter(this);
  }
  ~Answerer() override { qApp->removeEventFilter(this); }

  int answered() const { return answered_; }
  // "caption: text" of every message box shown, in order.
  const QStringList& messages() const { return messages_; }
  void ClearMessages() { messages_.clear(); }
  // Visible dialogs and pop-ups, which must be none between the steps of a test.
  static QList<QWidget*> OpenWindows() {
    QList<QWidget*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && Answerable(w)) open << w;
    return open;
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show && object->isWidgetType()) {
      auto* w = static_cast<QWidget*>(object);
      if (w->isWindow() && Answerable(w)) {
        if (auto* box = qobject_cast<QMessageBox*>(w))
          messages_ << box->windowTitle() + ": " + box->text();
        Schedule(w, 0);
      }
    }
    return false;
  }

 private:
  // Dialogs and menus wait for an answer; a completion list that pops up under a field
  // while a name is typed is part of the typing and goes by itself.
  static bool Answerable(QWidget* w) {
    return qobject_cast<QDialog*>(w) || qobject_cast<QMenu*>(w);
  }
  void Schedule(QWidget* w, int attempt) {
    QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(w), attempt] {
      if (!window || !window->isVisible()) return;
      if (attempt < kAttempts) {
        answer_(window, attempt);
        ++answered_;
      } else if (attempt < kAttempts + 3) {
        Key(window, Qt::Key_Escape);
      } else {
        ADD_FAILURE() << window->metaObject()->className() << " \""
                      << window->windowTitle().toStdString() << "\" does not close";
        if (auto* dialog = qobject_cast<QDialog*>(window.data()))
          dialog->reject();
        else
          window->close();
        return;
      }
      if (window && window->isVisible()) Schedule(window, attempt + 1);
    });
  }

  Answer answer_;
  int answered_ = 0;
  QStringList messages_;
};

// The file name field of a file dialog, where a name is typed.
inline QLineEdit* FileNameField(QFileDialog* dialog) {
  return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}
// Types `name` into a file dialog's name field and presses Enter.
inline void EnterFileName(QFileDialog* dialog, const QString& name) {
  QPointer<QFileDialog> d(dialog);
  if (QLineEdit* field = FileNameField(dialog)) {
    ClickWidget(field);
    if (!d) return;
    // Typing replaces what is selected. (Backspace would be no help here: where the
    // field lost the focus it takes the dialog up to the parent folder.)
    Key(dialog, Qt::Key_A, Qt::ControlModifier);
  }
  if (!d) return;
  Type(dialog, name);
  if (d) Key(dialog, Qt::Key_Return);
}

// Captures what the process writes to its standard error while it lives.
class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = ::dup(2);
    if (file_ && saved_ >= 0) ::dup2(::fileno(file_), 2);
  }
  ~StderrCapture() { Stop(); }
  std::string Stop() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      ::dup2(saved_, 2);
      ::close(saved_);
      saved_ = -1;
      std::rewind(file_);
      char buffer[4096];
      std::size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text_.append(buffer, n);
      std::fclose(file_);
      file_ = nullptr;
    }
    return text_;
  }

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
  std::string text_;
};

}  // namespace qtharness
