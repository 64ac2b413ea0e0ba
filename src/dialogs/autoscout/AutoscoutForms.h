#pragma once
// What the AutoScout24 agent dialogs (cars, motorbikes) and the car master
// share: the row helpers of their binding tables, the registration years,
// the make and model lists of the AutoScout24 lookup, a list or number box
// built beside the binding table, and the digit filter on such a box.
// Built by the dialogs' constructors on the UI thread; the entry functions
// are pure.
#include <span>
#include <string>
#include <vector>

#include "dialogs/common/FieldBinding.h"

class AgentDialogHost;
class QComboBox;
class QFont;
class QLineEdit;
class QWidget;
class suchparameter;

namespace autoscout_forms {

constexpr Place At(int x, int y, int width = 100) { return Place{x, y, width}; }

FieldBinding ListRow(int id, FieldRule rule, const char* field, ListSource list, Place place,
                     const char* initial = nullptr, ControlKind kind = ControlKind::List);
FieldBinding EditRow(int id, FieldRule rule, const char* field, Place place);
FieldBinding CheckRow(int id, const char* text, const char* field, Place place, const char* initial = nullptr);

// "(beliebig)", the years from the host's current year down to 1990, then
// "1985", "1980" ... "1960", "1950" ... "1910".
std::vector<std::string> RegistrationYears(const AgentDialogHost& host);
// "(beliebig)" and the car (motorbike) makes of the AutoScout24 lookup in its order.
std::vector<std::string> CarMakes(const AgentDialogHost& host);
std::vector<std::string> MotorbikeMakes(const AgentDialogHost& host);
// The car master's makes: the car makes without the names that contain
// "Sonstige", "Trailer", "Trucks" or "Oldtimer" (case counts).
std::vector<std::string> MasterCarMakes(const AgentDialogHost& host);
std::vector<std::string> FilterMasterMakes(std::vector<std::string> makes);
// "(beliebig)" and the models of the car (motorbike) make of that name, in
// the list order.
std::vector<std::string> CarModelsOf(const std::string& make);
std::vector<std::string> MotorbikeModelsOf(const std::string& make);
// Only "(beliebig)": the model list before a make is chosen.
std::span<const char* const> AnyOnly();

// A drop-down named after its id at a place in dialog units, filled with
// the entries and on `initial` (the first entry when null or missing).
QComboBox* MakeChoiceBox(QWidget* dialog, int id, const std::vector<std::string>& entries, Place place,
                    const char* initial = nullptr, bool editable = false);
// Cuts what the dealer types into the box to its digits, at most `length`.
void AttachDigitFilter(QComboBox* combo, std::size_t length);
// The names of a box's entries.
std::vector<std::string> EntriesOf(const QComboBox* combo);

// On every make change the version box is enabled while a make is chosen,
// and emptied and greyed when the make returns to "(beliebig)".
void LinkVersionToMake(QComboBox* make, QLineEdit* version);

// The seller list: "Händler- und Privatangebote", "Nur Händlerangebote",
// "Nur Privatangebote"; each of the two narrow entries stands for one flag.
std::span<const char* const> SellerEntries();
// Shows the flags: "Nur Händlerangebote" for NurHaendler, then "Nur
// Privatangebote" for NurPrivat (the later wins); neither keeps the list.
void ShowSeller(QComboBox* seller, const suchparameter& agent);
// Sets exactly the flag of the entry (both 0 for the first entry).
void SaveSeller(const std::string& entry, suchparameter& agent);

}  // namespace autoscout_forms
