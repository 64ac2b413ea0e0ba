#pragma once
// TruckscoutSuchmaske: the TruckScout24 criteria an agent dialog has in
// common, bound to whatever controls the dialog has of them - the shared
// lists (from TruckscoutLists), a slot per control, and the walks that fill
// the controls, select a new agent's defaults, show a stored agent, write
// the controls into a record and check the radius. Every slot starts empty;
// an operation skips an empty slot, and reading one yields "" or false.
//
// Held by a dialog (dlg_truckscout_anhaenger) whose controls it points at;
// the dialog owns the controls and outlives the slots' use. Knows no dialog
// class. UI thread only.
#include <string>
#include <vector>

class AgentDialogHost;
class QCheckBox;
class QComboBox;
class QLineEdit;
struct suchparameter;

class TruckscoutSuchmaske {
 public:
  explicit TruckscoutSuchmaske(const AgentDialogHost& host);

  // The slots; the dialog assigns those of the controls it has.
  QComboBox* preisVon = nullptr;
  QComboBox* preisBis = nullptr;
  QComboBox* ezVon = nullptr;
  QComboBox* ezBis = nullptr;
  QComboBox* alterDerAnzeige = nullptr;
  QComboBox* land = nullptr;
  QComboBox* umkreis = nullptr;
  QComboBox* farbe = nullptr;
  QComboBox* anbieter = nullptr;
  QComboBox* marke = nullptr;
  QComboBox* fahrzeugart = nullptr;
  QCheckBox* unfall = nullptr;
  QCheckBox* sendEmail = nullptr;
  QCheckBox* showBallon = nullptr;
  QCheckBox* playSound = nullptr;
  QLineEdit* plz = nullptr;
  QLineEdit* model = nullptr;
  QLineEdit* agentName = nullptr;  // held for the dialog; no walk uses it
  std::string boerse;              // written into "Boerse" by SaveAgent

  // The lists; makes and vehicle types are the dialog's to fill before
  // FillCombos.
  std::vector<std::string> prices, radii, adAges, countries, colours, years, sellers;
  std::vector<std::string> makes, vehicleTypes;

  // Adds every list into its combo: radius, ad age, country, colour, price
  // from and to, registration from and to, seller, make, vehicle type.
  void FillCombos();
  // A new agent: the first entry everywhere, ad age "1 Tag", country
  // "Deutschland" (both by text); balloon and sound ticked, accident cleared.
  void SetDefaults();
  // Shows a stored agent: lists by prefix, the seller from its flags, the
  // boxes, post code and model.
  void LoadAgent(const suchparameter& agent);
  // Writes the controls into the record, "Boerse" last. A seller other than
  // the two kinds leaves both seller flags as the record has them.
  void SaveAgent(suchparameter& record) const;
  // A radius other than "(beliebig)" needs a post code of exactly five
  // characters when the country is "Deutschland".
  bool IsUmkreisValid() const;

  // The control helpers; each skips an empty slot.
  // The selected entry with every " km" removed; "(beliebig)" when nothing
  // is selected; "" for an empty slot.
  static std::string GetComboText(const QComboBox* combo);
  // Selects the first entry that begins with the text (case ignored); no
  // selection when none does.
  static void SelectComboText(QComboBox* combo, const std::string& text);
  static void SetComboSel(QComboBox* combo, int index);
  static void FillCombo(QComboBox* combo, const std::vector<std::string>& entries);
  static bool GetCheck(const QCheckBox* box);
  // Ticks the box exactly when the flag is 1.
  static void SetCheck(QCheckBox* box, unsigned char flag);
  static void SetText(QLineEdit* edit, const std::string& text);
  static std::string GetText(const QLineEdit* edit);
};
