// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A form program started where no display can be reached: Qt ends in a fatal error that
// blames the installation and dumps core. Constructing the application through
// StartApplication turns that into a message naming the display and exit status 1.
//
//   auto app = qtstart::StartApplication(argc, argv);
//   ...
//   return app->exec();
#include <QApplication>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace qtstart {

inline QtMessageHandler& PreviousHandler() {
  static QtMessageHandler handler = nullptr;
  return handler;
}

// Set when Qt reported that it has no platform plugin for Wayland (the package
// qt6-wayland): Qt then tries X11, and when that fails too the display is not to blame.
inline bool& WaylandPluginMissing() {
  static bool missing = false;
  return missing;
}

// What stands in the way of a window, for the message.
inline std::string DisplayProblem() {
  const QByteArray x11 = qgetenv("DISPLAY");
  const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
  if (x11.isEmpty() && wayland.isEmpty())
    return "there is no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
  std::string problems;
  if (!x11.isEmpty()) problems = "the X display \"" + x11.toStdString() + "\" cannot be reached";
  if (!wayland.isEmpty()) {
    if (!problems.empty()) problems += "; ";
    const std::string name = "the Wayland display \"" + wayland.toStdString() + "\"";
    problems += WaylandPluginMissing() ? "Qt's platform plugin for " + name +
                                             " is not installed (the package qt6-wayland)"
                                       : name + " cannot be reached";
  }
  return problems;
}

inline void FatalAtStart(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    if (text.contains(QStringLiteral("Could not find the Qt platform plugin \"wayland")))
      WaylandPluginMissing() = true;
    if (PreviousHandler()) PreviousHandler()(type, context, text);
    return;
  }
  std::fprintf(stderr, "Cannot open the program window: %s.\n%s\n", DisplayProblem().c_str(),
               WaylandPluginMissing()
                   ? "Install qt6-wayland, or start the program where an X display is reachable."
                   : "Start the program from a desktop session (X11 or Wayland).");
  // Inside QApplication's constructor: nothing of the program exists yet to clean up.
  std::_Exit(EXIT_FAILURE);
}

inline std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
  PreviousHandler() = qInstallMessageHandler(FatalAtStart);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(PreviousHandler());
  return app;
}

}  // namespace qtstart
