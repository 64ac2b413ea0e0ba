/*
 * Loads Qt's German texts once and installs them for the life of the application; a failed attempt
 * leaves the static pointer null, so a later call tries again.
 */
#include "ui/QtTranslation.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/Logger.h"

std::string QtTranslationFolder() {
  return QFile::encodeName(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).toStdString();
}

bool InstallGermanQtTranslation(QCoreApplication& app) {
  // One translator for the whole run; a second call finds it installed.
  static QTranslator* installed = nullptr;
  if (installed) return true;
  auto* translator = new QTranslator(&app);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QStringLiteral("qtbase_de"), folder) || !QCoreApplication::installTranslator(translator)) {
    // Deleted at once, as it would otherwise stay a child of the application until exit.
    delete translator;
    TheLogger().Log("Deutsche Qt-Texte (qtbase_de) nicht gefunden in " + QtTranslationFolder() +
                    ": die Standarddialoge bleiben englisch");
    return false;
  }
  installed = translator;
  return true;
}
