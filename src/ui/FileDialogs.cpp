/*
 * Turns Windows filter texts into Qt name filters and runs Qt's file dialog with them. The two
 * Choose functions set only what differs between opening and saving, then share RunFileDialog for
 * filters, initial file and result. Paths are converted with QFile's file name coding, while
 * filter texts and the suffix go through ToQString, so the two conversions must not be swapped.
 */
#include "ui/FileDialogs.h"

#include <QFile>

#include <QFileDialog>
#include <QFileInfo>

#include <string>
#include <vector>

#include "platform/TextCodec.h"

namespace {

// Keeps empty parts, which the pairing of descriptions and patterns relies on. After a separator
// at the very end, start equals the size and one last empty part is added.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (start <= text.size()) {
    const auto bar = text.find(separator, start);
    if (bar == std::string::npos) {
      parts.push_back(text.substr(start));
      break;
    }
    parts.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  return parts;
}

std::string Trimmed(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

QStringList NameFiltersFromFilterText(const std::string& filter) {
  QStringList result;
  const std::vector<std::string> parts = Split(filter, '|');
  // "A (*.a)|*.a||" splits into "A (*.a)", "*.a" and two empty parts. The second pair has no
  // pattern and is dropped below; a last part without a partner is never read.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    // The patterns: "*.a;*.b" -> "*.a *.b".
    std::string patterns;
    for (const std::string& p : Split(parts[i + 1], ';')) {
      std::string pattern = Trimmed(p);
      if (pattern.empty()) continue;
      if (pattern == "*.*") pattern = "*";
      if (!patterns.empty()) patterns += ' ';
      patterns += pattern;
    }
    if (patterns.empty()) continue;
    // The description without the bracketed patterns Windows shows in it.
    std::string description = Trimmed(parts[i]);
    // Cuts at the last opening bracket only, so "Bilder (neu) (*.png)" keeps "Bilder (neu)". Left
    // in, the patterns would appear twice, as they are appended again below.
    if (!description.empty() && description.back() == ')') {
      const auto open = description.rfind('(');
      if (open != std::string::npos) description = Trimmed(description.substr(0, open));
    }
    result << ToQString(description.empty() ? patterns : description + " (" + patterns + ")");
  }
  return result;
}

namespace {

// Filters and the initial file, then the dialog; the chosen path or empty.
std::string RunFileDialog(QFileDialog& dlg, const std::string& filter, const std::string& initialFile) {
  dlg.setNameFilters(NameFiltersFromFilterText(filter));
  if (!initialFile.empty()) {
    const QFileInfo initial(QFile::decodeName(QByteArray::fromStdString(initialFile)));
    // The directory is set first, because the bare file name selected next is looked up in it.
    dlg.setDirectory(initial.absolutePath());
    dlg.selectFile(initial.fileName());
  }
  if (dlg.exec() != QDialog::Accepted) return {};
  const QStringList files = dlg.selectedFiles();
  // Both callers set a mode that yields a single file, so the first one is the whole answer.
  return files.isEmpty() ? std::string() : QFile::encodeName(files.front()).toStdString();
}

}  // namespace

std::string ChooseOpenFile(QWidget* parent, const std::string& filter, const std::string& initialFile) {
  QFileDialog dlg(parent);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  return RunFileDialog(dlg, filter, initialFile);
}

std::string ChooseSaveFile(QWidget* parent, const std::string& filter, const std::string& initialFile,
                           const std::string& defaultSuffix) {
  QFileDialog dlg(parent);
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  // The program asks its own question before it replaces a file.
  dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!defaultSuffix.empty()) dlg.setDefaultSuffix(ToQString(defaultSuffix));
  return RunFileDialog(dlg, filter, initialFile);
}
