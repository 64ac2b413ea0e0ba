#pragma once
// The result filter term lists: words that mark a hit as a spare part (matched
// in the vehicle's name) and post-code beginnings of unwanted regions (matched
// in the vehicle's location), plus a list of phone numbers that is only kept.
// Each list lives in a file of its own in the Config folder.
//
// File layout (all three files alike, one element per line, CR LF):
//   <Teileliste Version="1.0" Erstellt="..." Teile="2">
//   <Teil><Bezeichnung>Motor</Bezeichnung></Teil> ...
//   </Teileliste>
// A list without terms is written as a self-closing root. The reader takes the
// first top-level element whatever its name, ignores its attributes and takes
// the first Bezeichnung of every Teil in order.
//
// A term that would match everything is never taken: an empty term (after
// trimming), and in the post-code list a term without a digit, are passed over
// by Add and therefore by Load.
//
// UI thread only: start-up, the filter dialog, the hit reception and the end
// window.
#include <functional>
#include <set>
#include <string>
#include <vector>

class CItemComponent {
 public:
  enum class TermKind {
    Text,     // any non-empty term
    ZipCode,  // a term must hold at least one digit
  };

  explicit CItemComponent(TermKind kind = TermKind::Text) : kind_(kind) {}
  virtual ~CItemComponent() = default;

  // Appends the terms of the file to the list (it is not emptied first). A
  // missing file changes nothing. A file that cannot be read is reported to the
  // dealer; one that is not well-formed XML gives a run-log line; in both cases
  // nothing of it is taken, and the next Save to that path keeps it aside
  // before writing. False in those two cases.
  bool Load(const std::string& path);
  // Writes the whole list to the file through a temporary file. False (after a
  // message to the dealer) when it could not be written; the old file then
  // stays as it was.
  bool Save(const std::string& path);
  // Whether Load ran for this list (whatever it found). Only such a list is
  // ever saved by the program: one that was never loaded would write an empty
  // list over the dealer's file.
  bool WasLoaded() const { return loaded_; }

  int GetCount() const { return static_cast<int>(terms_.size()); }
  // Trims white space at both ends and appends the term, also when it is
  // already present. An empty term, and for the post-code list a term without
  // a digit, is not taken (false).
  bool Add(const std::string& text);
  // Removes the first term equal to the text (case-sensitive); true when one was removed.
  bool Remove(const std::string& text);
  // The term at the index; empty outside 0..count-1.
  std::string GetAt(int index) const;
  void RemoveAll() { terms_.clear(); }

  // The spare-part rule: true when the text, trimmed, without blanks and in
  // upper case, contains a term treated the same way.
  bool Matches(std::string text) const;
  // The post-code rule: the text is split at every "oder" (lower case only);
  // true when the digits of a part begin with the digits of a term.
  bool MatchesZipPrefix(std::string text) const;
  // The characters "0" to "9" of the text, in their order.
  static std::string DigitsOnly(const std::string& text);

 private:
  TermKind kind_;
  std::vector<std::string> terms_;
  std::set<std::string> brokenFiles_;  // paths whose file could not be loaded
  bool loaded_ = false;
};

// The three lists, alive for the whole run.
extern CItemComponent SparePartTerms;  // "content.xml"
extern CItemComponent ZipCodeTerms;    // "plz.xml"
extern CItemComponent PhoneTerms;      // "telefon.xml"

// One filter file with its list and the status texts of start-up and exit.
struct FilterFile {
  CItemComponent* terms;
  const char* fileName;
  const char* loadStatus;
  const char* saveStatus;
};
// In the order in which they are loaded and saved: "content.xml", "plz.xml", "telefon.xml".
extern const FilterFile kFilterFiles[3];
// Config folder + "/" + the file name.
std::string FilterFilePath(const FilterFile& file);

// The entry of kFilterFiles that holds the list.
const FilterFile& FilterFileOf(const CItemComponent& terms);

// Start-up: empties the three lists and loads them from their files in their
// order. Before each file its status text ("Ersatzteilfilter laden", ...) goes
// to the run log and to showStatus (the main window's status line), when given.
void LoadFilterFiles(const std::function<void(const std::string&)>& showStatus = {});
// Saves one list to its file, announced like the loads. A list that was never
// loaded is not saved (run-log line); false then and when the file could not
// be written.
bool SaveFilterFile(const FilterFile& file, const std::function<void(const std::string&)>& showStatus = {});
// Exit: SaveFilterFile for the three lists in their order. A file that cannot
// be written is reported and the others are still saved; true when all three
// were written.
bool SaveFilterFiles(const std::function<void(const std::string&)>& showStatus = {});
