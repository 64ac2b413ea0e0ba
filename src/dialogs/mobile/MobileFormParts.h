#pragma once
// The parts of the Mobile car, motorbike and motorhome agent dialogs that
// are no binding-table row: lists and boxes standing for flags or numbers
// (seller, condition, days in stock, body types), and the post-code box with
// its label, the country and the radius list (MobilePostCode). Built by the
// dialogs' constructors as children of the dialog, named by their ids; UI
// thread only.
#include <span>
#include <string>

#include "dialogs/common/AgentDialog.h"
#include "dialogs/common/FieldBinding.h"
#include "dialogs/mobile/MobileAgentRules.h"

class AgentDialogHost;
class QCheckBox;
class QComboBox;
class QFont;
class QWidget;

namespace mobile_passenger {

// A drop-down list in the order of adding (or sorted), its initial entry
// chosen by text (nullptr: the first).
QComboBox* AddChoiceList(QWidget* dialog, int id, std::span<const char* const> entries, const char* initial,
                         Place place, bool sorted = false);
// A check box in the dialog grey.
QCheckBox* AddCheckBox(QWidget* dialog, int id, const char* text, const QFont& font, Place place);
// The list's chosen text ("" without a list).
std::string ChosenText(const QWidget* dialog, int id);
// Selects the entry equal to the text (case ignored); the list keeps its
// entry when there is none.
void SelectEqualEntry(QWidget* dialog, int id, const std::string& text);
// The thirteen colour boxes of the motorbike and motorhome dialogs, in the
// order the dialog reads them, shown in three columns of five from `first`
// (Beige, Blau, Braun / Gelb, Gold, Grau / ...), ten units apart.
std::vector<ColourBox> ColourBoxesAt(std::span<const WordBox> readOrder, Place first);

// Whether the boxes of the table are ticked, in table order.
std::vector<bool> TickedBoxes(const QWidget* dialog, std::span<const WordBox> boxes);

// The seller and condition lists into their flags (each flag written, so an
// edit that chooses "(beliebig)" clears what the agent had) and back.
void SaveSellerAndCondition(const QWidget* dialog, int sellerId, int conditionId, suchparameter& record);
void LoadSellerAndCondition(QWidget* dialog, int sellerId, int conditionId, const suchparameter& agent);

// The post-code box 1081 and what follows it. On every change of the box
// (typed or set) the trimmed text, unless empty, sets the label ("PLZ" or
// "PLZ (" + town + ")" for five digits), selects "Deutschland" and enables
// the radius list for five digits, else disables it on `radiusReset`. An
// empty box changes nothing.
class MobilePostCode {
 public:
  struct Ids {
    int box, label, country, radius;
    const char* radiusReset;  // "alle" (car) or "kein"
  };
  MobilePostCode(QWidget* dialog, const AgentDialogHost& host, Ids ids);

  // Connects the box; the radius list starts disabled.
  void Connect();
  // The car dialog: a country other than "Deutschland" empties the post
  // code, disables the radius list and selects its reset entry.
  void ConnectCountry();
  // After a restore that set the box without its handler: the state the
  // handler leaves for that code - label, "Deutschland", the radius enabled
  // for five digits - with the restored radius kept.
  void AfterRestore();
  void OnChanged();

 private:
  QWidget* dialog_;
  const AgentDialogHost& host_;
  Ids ids_;
};

}  // namespace mobile_passenger
