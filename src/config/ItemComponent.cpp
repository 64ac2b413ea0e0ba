/*
 * Holds three lists of filter terms, tests texts against them and keeps each list in its own XML
 * file. The table kFilterFiles ties a list to its file name and status texts, and the load and
 * save functions walk it. Terms are stored trimmed but otherwise as typed; they are normalised
 * only while matching. A list must have been through Load before SaveFilterFile will write it, and
 * a path whose file could not be read is remembered until a save succeeds.
 */
#include "config/ItemComponent.h"

#include <algorithm>

#include "config/LayoutFileIo.h"
#include "core/Convert.h"
#include "core/DataFolders.h"
#include "core/DateText.h"
#include "core/Logger.h"
#include "platform/Cp1252.h"
#include "platform/FsPath.h"
#include "platform/XmlDocument.h"

CItemComponent SparePartTerms(CItemComponent::TermKind::Text);
CItemComponent ZipCodeTerms(CItemComponent::TermKind::ZipCode);
CItemComponent PhoneTerms(CItemComponent::TermKind::Text);

// The entries point at the global lists above, so they share one state with code that uses those
// lists directly.
const FilterFile kFilterFiles[3] = {
    {&SparePartTerms, "content.xml", "Ersatzteilfilter laden", "Ersatzteilfilter speichern"},
    {&ZipCodeTerms, "plz.xml", "Postleitzahlenfilter laden", "Postleitzahlenfilter speichern"},
    {&PhoneTerms, "telefon.xml", "Telefonfilter laden", "Telefonfilter speichern"},
};

namespace {

std::string Trim(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && cp1252::IsSpace(text[begin])) ++begin;
  while (end > begin && cp1252::IsSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Trimmed, blanks (the space character only) removed, upper case.
std::string NormaliseName(const std::string& text) {
  std::string s = Trim(text);
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  cp1252::MakeUpper(s);
  return s;
}

bool HasDigit(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return cp1252::IsDigit(c); });
}

void Announce(const char* status, const std::function<void(const std::string&)>& showStatus) {
  TheLogger().Log(status);
  if (showStatus) showStatus(status);
}

}  // namespace

bool CItemComponent::Add(const std::string& text) {
  std::string term = Trim(text);
  if (term.empty()) return false;
  // A zip code term needs at least one digit: "D-80" is kept as typed, "abc" is refused.
  if (kind_ == TermKind::ZipCode && !HasDigit(term)) return false;
  terms_.push_back(std::move(term));
  return true;
}

bool CItemComponent::Remove(const std::string& text) {
  // Compares with the stored spelling, case included, and removes only the first match; Add does
  // not filter duplicates, so an equal term may remain.
  auto it = std::find(terms_.begin(), terms_.end(), text);
  if (it == terms_.end()) return false;
  terms_.erase(it);
  return true;
}

std::string CItemComponent::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  return terms_[static_cast<size_t>(index)];
}

// Both sides lose their spaces and become upper case, then the term may stand anywhere in the
// name: the term "auto t" becomes "AUTOT" and is found in "AUTOTEILE" from "Auto Teile".
bool CItemComponent::Matches(std::string text) const {
  const std::string name = NormaliseName(text);
  for (const std::string& t : terms_) {
    const std::string term = NormaliseName(t);
    if (term.empty()) continue;  // would match every name
    if (name.find(term) != std::string::npos) return true;
  }
  return false;
}

// Splits the text at the lower-case word "oder" and tests each part by its digits alone. "D-80331
// oder 10115" gives "80331" and "10115", so the term "101" matches through the second part.
bool CItemComponent::MatchesZipPrefix(std::string text) const {
  std::vector<std::string> parts;
  size_t start = 0;
  // The 4 skips the length of "oder"; the text after the last one is added below the loop.
  for (size_t at; (at = text.find("oder", start)) != std::string::npos; start = at + 4)
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));

  for (const std::string& part : parts) {
    const std::string digits = DigitsOnly(Trim(part));
    for (const std::string& t : terms_) {
      const std::string prefix = DigitsOnly(t);
      if (prefix.empty()) continue;  // would match every location
      // When the part has fewer digits than the prefix, compare sees the shorter text and reports
      // a difference, so "80" does not match the prefix "803".
      if (digits.compare(0, prefix.size(), prefix) == 0) return true;
    }
  }
  return false;
}

std::string CItemComponent::DigitsOnly(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

bool CItemComponent::Load(const std::string& path) {
  // Set before the outcome is known, so a missing or broken file still lets SaveFilterFile write
  // the list later.
  loaded_ = true;
  XmlDocument doc;
  std::string error;
  switch (LoadLayoutFile(path, doc, &error)) {
    case LayoutFileLoad::Missing:
      // A missing file counts as success and adds no terms.
      return true;
    case LayoutFileLoad::Unreadable:
      // Remembered per path, because Save passes this on to SaveLayoutFile when it writes to the
      // same path.
      brokenFiles_.insert(path);
      ShowLayoutMessage(error);
      return false;
    case LayoutFileLoad::Malformed:
      brokenFiles_.insert(path);
      TheLogger().Log("Filterdatei fehlerhaft, keine Begriffe übernommen: " + error);
      return false;
    case LayoutFileLoad::Loaded:
      break;
  }
  int passedOver = 0;
  if (doc.FindElem()) {
    doc.IntoElem();
    // Each call moves on to the next "Teil", and its term is appended to those already held; a
    // rejected one is counted and does not stop the loading.
    while (doc.FindElem("Teil")) {
      if (!Add(doc.GetChildDataByName("Bezeichnung"))) ++passedOver;
    }
  }
  if (passedOver > 0)
    TheLogger().Log(PathText(path) + ": " + IntToString(passedOver) + " leere oder ungültige Begriffe übergangen");
  return true;
}

bool CItemComponent::Save(const std::string& path) {
  XmlDocument doc;
  doc.StartHouseDocument("Teileliste", "1.0", CreatedTimeNow());
  doc.SetAttrib("Teile", IntToString(GetCount()));
  doc.IntoElem();
  for (const std::string& term : terms_) {
    doc.AddElem("Teil");
    doc.AddChildElem("Bezeichnung", term);
  }
  std::string error;
  if (!SaveLayoutFile(doc, path, brokenFiles_.count(path) > 0, &error)) {
    ShowLayoutMessage(error);
    return false;
  }
  // Reached only after a successful write; after a failed one the mark stays for the next attempt.
  brokenFiles_.erase(path);
  return true;
}

std::string FilterFilePath(const FilterFile& file) { return GetConfigFolder() + "/" + file.fileName; }

const FilterFile& FilterFileOf(const CItemComponent& terms) {
  for (const FilterFile& file : kFilterFiles)
    if (file.terms == &terms) return file;
  // A list that is not in the table gets the first entry, so the returned reference is valid for
  // every argument.
  return kFilterFiles[0];
}

void LoadFilterFiles(const std::function<void(const std::string&)>& showStatus) {
  for (const FilterFile& file : kFilterFiles) {
    Announce(file.loadStatus, showStatus);
    // Load appends, so without this a second loading would double the terms.
    file.terms->RemoveAll();
    file.terms->Load(FilterFilePath(file));
  }
}

bool SaveFilterFile(const FilterFile& file, const std::function<void(const std::string&)>& showStatus) {
  // Writing a list that was never loaded would replace the terms in the file with whatever the
  // list holds now.
  if (!file.terms->WasLoaded()) {
    TheLogger().Log(std::string(file.fileName) + " wurde nicht geladen und wird nicht gespeichert");
    return false;
  }
  Announce(file.saveStatus, showStatus);
  return file.terms->Save(FilterFilePath(file));
}

bool SaveFilterFiles(const std::function<void(const std::string&)>& showStatus) {
  bool all = true;
  // A failed file does not stop the others; the result is true only when all were saved.
  for (const FilterFile& file : kFilterFiles)
    if (!SaveFilterFile(file, showStatus)) all = false;
  return all;
}
