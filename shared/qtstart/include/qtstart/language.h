// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A form program in the desktop's language: its own texts from its catalogue
// (common::i18n), and Qt's own texts (standard buttons, file dialogs) from Qt's
// translations in the same language.
//
//   if (qtstart::SpeakDesktopLanguage(app, "cryptfield").empty()) { /* the own texts */ }
//   label->setText(qtstart::Tr("Назад"));
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <QTranslator>
#include <string>

#include "common/i18n.h"

namespace qtstart {

inline QString Tr(const char* source) {
  return QString::fromUtf8(common::i18n::Tr(source));
}

// Installs Qt's translation of its own texts for `locale`, in place of the one installed
// before (a program may choose again, as its tests do), and makes `locale` the default
// for the formats and the file types. False when Qt has no translation for it (English is
// Qt's own language and needs none).
inline bool UseQtTexts(QCoreApplication& app, const QLocale& locale) {
  static QPointer<QTranslator> installed;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
  }
  QLocale::setDefault(locale);
  installed = new QTranslator(&app);
  if (!installed->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  QCoreApplication::installTranslator(installed);
  return true;
}

// Chooses the program's language from the desktop's locale among the catalogues of
// `domain` (found from `data_dir`, the working folder when empty) and, for a translation,
// Qt's texts to match. Returns the language, or "" when the program shows its own texts,
// in which case Qt's texts are left as the program sets them.
inline std::string SpeakDesktopLanguage(QCoreApplication& app, const char* domain,
                                        const std::string& data_dir = {}) {
  const std::string language = common::i18n::Init(domain, common::i18n::LocaleFolders(data_dir));
  if (!language.empty()) UseQtTexts(app, QLocale(QString::fromStdString(language)));
  return language;
}

}  // namespace qtstart
