#pragma once
// The system's file-open dialog with the filter texts the program keeps in
// the Windows form ("Beschreibung (*.ext)|*.ext|...||").
#include <QStringList>
#include <string>

class QWidget;

// The name filters of a Windows filter text, in its order: each description
// with its patterns in brackets, as Qt reads them ("Suchparameter
// (*.suchparameter)"). Windows' "*.*" means every file, so it becomes "*".
// Pairs without a pattern are left out.
QStringList NameFiltersFromFilterText(const std::string& filter);

// Shows the file-open dialog for an existing file with those filters and the
// initial file name (a path; empty for none). The chosen path, or empty when
// the dealer cancelled. Paths are the file system's bytes (platform/FsPath.h).
std::string ChooseOpenFile(QWidget* parent, const std::string& filter, const std::string& initialFile);
// The file-save dialog: the chosen path (with the default suffix added to a
// name without one), or empty when the dealer cancelled. It does not ask
// before replacing a file; the caller does.
std::string ChooseSaveFile(QWidget* parent, const std::string& filter, const std::string& initialFile,
                           const std::string& defaultSuffix);
