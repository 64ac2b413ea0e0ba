#pragma once
// CaraworldDialog: what the two CaraWorld agent dialogs share on the agent
// dialog kit - the make list of the main window's caravan or motorhome
// makes, the series list that holds exactly the chosen make's models
// (sorted) and follows every make change, and the two sorted lists that
// stand for a pair of flags each: "Neu / Gebraucht" (Neufahrzeug,
// Gebrauchtanzeigen) and "Händler / Privatinserate" (NurHaendler,
// NurPrivat). The name rule is the variant in which an emptied name of an
// edited agent stays empty. UI thread; built modally by the runners
// RegisterMarketAgentDialogs adds.
#include <span>
#include <string>
#include <vector>

#include "dialogs/common/AgentDialog.h"
#include "lookup/LookupItems.h"

// One entry of a list that stands for two flags: the flags it sets; every
// other entry ("(beliebig)") sets both to 0.
struct FlagPairEntry {
  const char* entry;
  unsigned char first;
  unsigned char second;
};

class CaraworldDialog : public AgentDialog {
  Q_OBJECT
 public:
  static constexpr int kNewUsedId = 1026;
  static constexpr int kSellerId = 1019;

  // "nur Neufahrzeuge", "nur Gebrauchtfahrzeuge": (Neufahrzeug, Gebrauchtanzeigen).
  static std::span<const FlagPairEntry> NewUsedEntries();
  // "Privat", "Händler": (NurPrivat, NurHaendler).
  static std::span<const FlagPairEntry> SellerEntries();
  // The entry a pair of flags shows: the first entry of the table whose
  // flag set is 1 counts; "(beliebig)" when none is.
  static std::string EntryOfFlags(std::span<const FlagPairEntry> table, unsigned char first, unsigned char second);
  // The sorted series of a make: "(beliebig)", then the name of every model
  // whose make code is the code of the first make of that display name
  // (exact comparison); "(beliebig)" alone for an unknown make.
  static std::vector<std::string> SeriesOf(const MakeList& makes, const ModelList& models, const std::string& make);

 protected:
  CaraworldDialog(AgentDialogHost& host, const AgentDialogSpec& spec, bool motorhomes, Place newUsed, Place seller,
                  QWidget* parent);
  void LoadMore(const suchparameter& agent) override;
  void SaveMore(suchparameter& record) const override;
};

// The lists both CaraWorld dialogs show, in the order of adding.
namespace caraworld {
std::span<const char* const> PriceFromList();   // "(beliebig)", "1.000" ... "70.000"
std::span<const char* const> PriceToList();     // the price-from list and "90.000"
std::span<const char* const> BerthList();       // "(beliebig)", "1" ... "8"
std::span<const char* const> PayloadList();     // "(beliebig)", "500 kg" ... "5000 kg"
std::span<const char* const> WeightFromList();  // "(beliebig)", "1000 kg" ... "5000 kg"
std::span<const char* const> WeightToList();    // the weight-from list and "7500 kg"
std::span<const char* const> LengthList();      // "(beliebig)", "300 cm" ... "1500 cm"
// The series list before a make is chosen: "(beliebig)".
std::vector<std::string> NoSeries(const AgentDialogHost& host);

// Rows of the two dialogs' binding tables: a list stored as shown, a box.
FieldBinding ListRow(int id, const char* field, ListSource list, Place place, ControlKind kind = ControlKind::List);
FieldBinding CheckRow(int id, const char* text, const char* field, Place place, const char* initial = nullptr);
}  // namespace caraworld

// "(beliebig)", then the display names of the main window's caravan or
// motorhome makes (the list's own "(beliebig)" once).
std::vector<std::string> CaraworldMakeEntries(const AgentDialogHost& host, bool motorhomes);
// "(beliebig)", then the years from the host's current year down to `last`.
std::vector<std::string> CaraworldYears(const AgentDialogHost& host, int last);
