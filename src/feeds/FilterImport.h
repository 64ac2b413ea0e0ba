#pragma once
// FalvorFilterImport: turns the filter files of the two sibling products
// (root "<KolibraTrondelFilter..." or "<KolibraFalvor...") into new BCA
// agents, so that the auction vehicles are matched against the dealer's
// existing searches. The main window runs it for its menu command
// "Falvor-Filter für BCA-Agenten importieren ..." (TamaroDlg::OnImportFalvorFilter),
// which gives the agents new ids and appends them.
//
// UI thread only (the file dialog and the message box are modal). The object
// holds only the file chooser and the make lookup it was given; the lookup
// must outlive it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "agents/AgentListServices.h"
#include "core/Suchparameter.h"

class MESALookUpManager;

class FalvorFilterImport final : public FilterImport {
 public:
  // Shows the open-file dialog with a Windows filter text and an initial
  // file (a path); gives the chosen path, or empty when cancelled.
  using FileChooser = std::function<std::string(const std::string& filter, const std::string& initialFile)>;

  static constexpr const char* kFilterText = "XML Files (*.xml)|*.xml|All Files (*.*)|*.*||";
  static constexpr const char* kFailedMessage = "Filter konnten nicht importiert werden.";
  // A file with a known root that does not parse as a whole (cut off,
  // broken): the message names it, and nothing of it is imported.
  static constexpr const char* kDamagedMessage =
      "Die Filterdatei ist beschädigt. Es wurden keine Filter importiert.";
  // A file in UTF-8 with a character that Windows-1252 lacks (or a
  // byte-order mark over bytes that are no UTF-8): the message, with the
  // reason and the path, and nothing of it is imported.
  static constexpr const char* kUnreadableMessage =
      "Die Filterdatei kann nicht gelesen werden. Es wurden keine Filter importiert.";
  // The largest filter file read; a larger one is refused.
  static constexpr std::size_t kMaxFileBytes = std::size_t{10} << 20;

  // lookup: the Mobile reference data whose car makes and models the
  // agents' make and model must name (the program's theMesaLookup).
  FalvorFilterImport(FileChooser chooser, const MESALookUpManager& lookup);

  // Asks for the file, reads it and makes one agent per filter. Null after
  // the message "Filter konnten nicht importiert werden." (product name as
  // caption) when the dialog was cancelled, the file could not be read or
  // does not begin with a known root; null after kDamagedMessage with the
  // path when it begins with a known root but is not well-formed; null after
  // kUnreadableMessage with the reason and the path when ReadFile refused a
  // UTF-8 file. A known file without filters gives an empty array and no
  // message.
  std::unique_ptr<AgentArray> Import() override;

  // The chosen path ("filter.xml" on the desktop offered); empty when cancelled.
  std::string AskFileName() const;
  // The file's text (Windows-1252) with its lines joined; a file in UTF-8
  // (byte-order mark) read converted (FileTextToCp1252). Empty when it
  // cannot be read or holds more than kMaxFileBytes; empty with the reason
  // in *refused when a character has no Windows-1252 form.
  static std::string ReadFile(const std::string& path, std::string* refused = nullptr);
  // Whether the text begins, at its very first character, with one of the
  // two roots.
  static bool IsKnownFormat(std::string_view text);
  // One new agent per "filter" element, in file order; empty when the text
  // holds none; null when it is not well-formed (no agent is taken from a
  // broken document, not even its complete first filters).
  std::unique_ptr<AgentArray> ParseFilters(const std::string& text) const;

 private:
  FileChooser chooser_;
  const MESALookUpManager& lookup_;
};
