// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ties a form program's windows to its menu entry, so that docks and task bars show them
// under it:
//
//   qtstart::ShowMainWindow(form, QStringLiteral("org.example.Program"));
//
// The Wayland app id is the desktop file name. Qt's xcb plugin gives WM_CLASS the
// application name as its class and reads it once, when the program's first window is
// made: the name is the desktop id only while the main window is made, and the program's
// own name (the title of its message boxes) is back before anything is shown.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QWidget>

namespace qtstart {

inline void ShowMainWindow(QWidget& window, const QString& desktop_id) {
  QGuiApplication::setDesktopFileName(desktop_id);
  const QString name = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName(desktop_id);
  window.winId();
  QCoreApplication::setApplicationName(name);
  window.show();
}

}  // namespace qtstart
