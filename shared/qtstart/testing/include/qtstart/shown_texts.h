// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For the tests of a form program's languages: every text its windows show, read widget
// by widget, and the desktop's locale as the program will read it.
//
//   qtstart::testing::SetDesktopLocale("en_US.UTF-8", "");
//   qtstart::testing::Texts texts;
//   qtstart::testing::Read("menu", window, true, texts);
//   qtstart::testing::CompareWithOwn(texts, own, /*translated=*/true);
#include <QAbstractButton>
#include <QByteArray>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QString>
#include <QWidget>
#include <QtTest>
#include <algorithm>

namespace qtstart::testing {

// Each text a player can read and where the widgets stand, named by the screen it was
// read on and its widget.
using Texts = QList<QPair<QString, QString>>;

inline bool HasCyrillic(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c.unicode() >= 0x400 && c.unicode() < 0x530; });
}

// The locale variables as a desktop sets them (LC_ALL and LC_MESSAGES unset).
inline void SetDesktopLocale(const QByteArray& lang, const QByteArray& language) {
  qunsetenv("LC_ALL");
  qunsetenv("LC_MESSAGES");
  qputenv("LANG", lang);
  qputenv("LANGUAGE", language);
}

// Every text of `window` and of the widgets in it, visible or waiting hidden, and with
// `places` where each visible widget stands. A message box's text counts up to its first
// line: the reason that may follow is the system's, in the language the process started
// with.
inline void Read(const QString& screen, QWidget* window, bool places, Texts& texts) {
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  for (QWidget* w : widgets) {
    const QString name = screen + "/" + w->metaObject()->className() + " " + w->objectName();
    if (places && w->window() == window && w->isVisibleTo(window)) {
      const QRect at = w->geometry();
      texts << qMakePair(
          name + " at",
          QString("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height()));
    }
    if (w->isWindow()) texts << qMakePair(name + " title", w->windowTitle());
    if (!w->toolTip().isEmpty()) texts << qMakePair(name + " tip", w->toolTip());
    if (auto* box = qobject_cast<QMessageBox*>(w))
      texts << qMakePair(name, box->text().section('\n', 0, 0));
    else if (auto* label = qobject_cast<QLabel*>(w);
             label && !qobject_cast<QMessageBox*>(w->parent()))
      texts << qMakePair(name, label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << qMakePair(name, button->text());
    if (auto* group = qobject_cast<QGroupBox*>(w)) texts << qMakePair(name, group->title());
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
      texts << qMakePair(name, memo->toPlainText());
  }
}

// The same play read in another language: translated, not a letter of Russian is left;
// else every text and place is the program's own.
inline void CompareWithOwn(const Texts& texts, const Texts& own, bool translated) {
  QCOMPARE(texts.size(), own.size());
  for (qsizetype i = 0; i < texts.size(); ++i) {
    const auto& [where, text] = texts[i];
    QCOMPARE(where, own[i].first);
    if (translated)
      QVERIFY2(!HasCyrillic(text), qPrintable(where + ": " + text));
    else
      QVERIFY2(text == own[i].second, qPrintable(where + ": " + text + " != " + own[i].second));
  }
}

// Where the pictures of a test row's screens go: MF_SCREENSHOTS_TO/PROGRAM-ROW-, or ""
// when that is not set.
inline QString ShotPrefix(const char* program) {
  const QString folder = qEnvironmentVariable("MF_SCREENSHOTS_TO");
  if (folder.isEmpty()) return {};
  return folder + "/" + program + "-" +
         QString(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z_]+"), "-") + "-";
}

}  // namespace qtstart::testing
