#pragma once
// Qt's own German texts: the standard dialogs (file open and save, print and
// print preview, colour and font choice) and the standard buttons ("OK",
// "Abbrechen", "Speichern") speak German whatever the desktop's language is.
//
// Called once by main() (and the widget tests' main) right after the
// QApplication is made, on the UI thread. The translator belongs to the
// application object.
#include <string>

class QCoreApplication;

// Loads "qtbase_de" from Qt's translation folder (Debian:
// qt6-translations-l10n) and installs it. False, with a log line naming the
// folder, when the file is not there: Qt's dialogs then stay English.
bool InstallGermanQtTranslation(QCoreApplication& app);

// The folder the translation is read from.
std::string QtTranslationFolder();
