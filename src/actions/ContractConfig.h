#pragma once
// The dealer's company data printed in the buyer block of every sales
// contract (ContractGenerator.h), kept in "ContractConfig.xml" in the Config
// folder. The main window owns one record for the whole run: start-up loads
// it, the dialog "Kaufvertragsdaten" edits it and its OK saves it; nothing
// else writes the file.
//
// The file: the house declaration, the root "ContractConfig" ("Version",
// "Erstellt"), one element "Properties" holding one element per field in the
// order of kContractConfigFields. Reading takes the first element whatever
// its name, finds each field's element among the children of "Properties" in
// any order (a missing one reads as empty) and accepts any line ends. Saving
// goes through a temporary file; a file that existed but did not load is set
// aside before the first save, never written over.
//
// UI thread only.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

struct ContractConfigValues {
  std::string companyName;
  std::string street;
  std::string zipCode;
  std::string city;
  std::string phone;
  std::string mobilPhone;
  std::string fax;
  std::string owner;
  std::string tradeRegister;
  std::string court;
  std::string taxNumber;
  std::string salesTaxId;
  std::string swiftNumber;
  std::string iban;
  std::string financialInstitution;
  std::string signaturPicture;     // path of a picture of stamp and signature
  std::string companyLogoPicture;  // path of a logo; kept as read, shown nowhere

  bool operator==(const ContractConfigValues&) const = default;
};

// One field: its element name, the dialog's label and edit id (0: not shown).
struct ContractConfigField {
  std::string ContractConfigValues::*member;
  const char* element;
  const char* label;
  int editId;
};
// The seventeen fields in the order of the file.
extern const ContractConfigField kContractConfigFields[17];

class ContractConfig {
 public:
  static constexpr const char* kFileName = "ContractConfig.xml";

  // The file in the Config folder of the data folder.
  ContractConfig();
  explicit ContractConfig(std::string path) : path_(std::move(path)) {}

  // Reads the file. No file: the values stay as they are (empty at start-up).
  // A file in UTF-8 (byte-order mark, or declared so) is read converted
  // (FileTextToCp1252). A file that cannot be read or parsed, or one in UTF-8
  // with a character that Windows-1252 lacks, empties every value, tells the
  // dealer why (ShowLayoutMessage, which also writes the run log) and is
  // kept aside by the next save. False for such a file.
  bool Load();
  // Writes the whole record with a new "Erstellt" time. False with the
  // reason (also in the run log) when the file could not be written.
  bool Save(std::string* error = nullptr);

  // The values read from a file's joined text (see XmlDocument JoinLines),
  // converted as Load converts it; false, with every value empty, for a text
  // that does not parse or is refused by the conversion.
  static bool ReadText(std::string_view joinedText, ContractConfigValues& into);
  // The file's text for the values and the "Erstellt" time.
  static std::string DocumentText(const ContractConfigValues& values, const std::string& created);

  ContractConfigValues& Values() { return values_; }
  const ContractConfigValues& Values() const { return values_; }
  const std::string& Path() const { return path_; }
  bool LoadFailed() const { return loadFailed_; }

 private:
  std::string path_;
  ContractConfigValues values_;
  bool loadFailed_ = false;
};
