/*
 * Provides the parts from which the Autoscout dialogs are put together: makers for binding rows,
 * the contents of the year, make, model and seller lists, and helpers that create or connect
 * controls. Makes and models come from the shared theAutoscoutLookup at the time of the call, so
 * these lists are only as complete as the lookup is then. The seller choice is one box on the
 * screen but two flags in the agent; ShowSeller and SaveSeller translate between them.
 */
#include "dialogs/autoscout/AutoscoutForms.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/Suchparameter.h"

#include "core/ChoiceList.h"
#include "dialogs/common/AgentDialogHost.h"
#include "dialogs/common/MakeModelLists.h"
#include "lookup/AutoscoutLookupManager.h"
#include "platform/TextCodec.h"
#include "ui/SettingsDialogKit.h"

namespace autoscout_forms {

namespace {

constexpr const char* kAny[] = {"(beliebig)"};
// The years after the yearly run down to 1990.
constexpr const char* kOlderYears[] = {"1985", "1980", "1975", "1970", "1965", "1960",
                                       "1950", "1940", "1930", "1920", "1910"};
// Parts of make names the car master leaves out.
constexpr const char* kMasterMakeExclusions[] = {"Sonstige", "Trailer", "Trucks", "Oldtimer"};
constexpr int kListHeight = 12;  // dialog units
// The order is fixed: ShowSeller selects by index and SaveSeller compares with entries 1 and 2.
constexpr const char* kSellers[] = {"Händler- und Privatangebote", "Nur Händlerangebote", "Nur Privatangebote"};

}  // namespace

FieldBinding ListRow(int id, FieldRule rule, const char* field, ListSource list, Place place, const char* initial,
                     ControlKind kind) {
  return FieldBinding{.id = id, .kind = kind, .rule = rule, .field = field, .list = list, .initial = initial,
                      .place = place};
}

FieldBinding EditRow(int id, FieldRule rule, const char* field, Place place) {
  return FieldBinding{.id = id, .kind = ControlKind::Edit, .rule = rule, .field = field, .place = place};
}

FieldBinding CheckRow(int id, const char* text, const char* field, Place place, const char* initial) {
  return FieldBinding{.id = id, .kind = ControlKind::Check, .rule = FieldRule::Check, .field = field,
                      .initial = initial, .text = text, .place = place};
}

std::vector<std::string> RegistrationYears(const AgentDialogHost& host) {
  std::vector<std::string> years{std::string(kAnyChoice)};
  for (int y = host.CurrentYear(); y >= 1990; --y) years.push_back(std::to_string(y));
  years.insert(years.end(), std::begin(kOlderYears), std::end(kOlderYears));
  return years;
}

std::vector<std::string> CarMakes(const AgentDialogHost&) { return MakeEntries(theAutoscoutLookup.CarMakes()); }
std::vector<std::string> MotorbikeMakes(const AgentDialogHost&) {
  return MakeEntries(theAutoscoutLookup.MotorbikeMakes());
}

// Drops a make when one of the parts occurs anywhere in its name. The comparison is
// case-sensitive, so "Trucks" matches but "trucks" does not.
std::vector<std::string> FilterMasterMakes(std::vector<std::string> makes) {
  std::erase_if(makes, [](const std::string& m) {
    for (const char* part : kMasterMakeExclusions)
      if (m.find(part) != std::string::npos) return true;
    return false;
  });
  return makes;
}

std::vector<std::string> MasterCarMakes(const AgentDialogHost& host) { return FilterMasterMakes(CarMakes(host)); }

// The "any" entry is not a make and is not looked up; ModelEntries gets a null pointer for it.
// Sorting comes last because it works on the finished entries.
std::vector<std::string> CarModelsOf(const std::string& make) {
  std::vector<std::string> models =
      ModelEntries(make == kAnyChoice ? nullptr : theAutoscoutLookup.FindCarMake(make));
  SortListEntries(models);
  return models;
}

std::vector<std::string> MotorbikeModelsOf(const std::string& make) {
  std::vector<std::string> models =
      ModelEntries(make == kAnyChoice ? nullptr : theAutoscoutLookup.FindMotorbikeMake(make));
  SortListEntries(models);
  return models;
}

std::span<const char* const> AnyOnly() { return kAny; }

QComboBox* MakeChoiceBox(QWidget* dialog, int id, const std::vector<std::string>& entries, Place place,
                    const char* initial, bool editable) {
  auto* combo = new QComboBox(dialog);
  combo->setObjectName(ControlName(id));
  combo->setEditable(editable);
  // Without this Qt would add a typed text to the list when Enter is pressed.
  if (editable) combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setMaxVisibleItems(20);
  for (const std::string& e : entries) combo->addItem(ToQString(e));
  // An initial text that is not in the list gives -1 and falls back to the first entry. An empty
  // list keeps -1, meaning nothing is selected.
  const int at = initial ? FindChoiceExact(entries, initial) : 0;
  combo->setCurrentIndex(entries.empty() ? -1 : (at >= 0 ? at : 0));
  combo->setGeometry(DluX(place.x), DluY(place.y), DluX(place.width), DluY(kListHeight));
  return combo;
}

void AttachDigitFilter(QComboBox* combo, std::size_t length) {
  // Only an editable combo box has a line edit, so the box has to be made editable before this
  // call.
  if (!combo || !combo->lineEdit()) return;
  QLineEdit* edit = combo->lineEdit();
  // textEdited reports the user's typing but not setText, so the correction below does not call
  // this handler again.
  QObject::connect(edit, &QLineEdit::textEdited, combo, [edit, length](const QString& typed) {
    const QString kept = ToQString(KeepDigits(FromQString(typed), length));
    // Returning here leaves the cursor alone when nothing was removed; setText would move it and
    // disturb typing in the middle.
    if (kept == typed) return;
    edit->setText(kept);
    edit->setCursorPosition(static_cast<int>(kept.size()));
  });
}

std::vector<std::string> EntriesOf(const QComboBox* combo) {
  std::vector<std::string> entries;
  if (!combo) return entries;
  for (int i = 0; i < combo->count(); ++i) entries.push_back(FromQString(combo->itemText(i)));
  return entries;
}

// Reacts to changes only, so the caller has to set the state of the version field for the make
// shown at the start. Passing version as the context ends the connection when that field is
// destroyed.
void LinkVersionToMake(QComboBox* make, QLineEdit* version) {
  if (!make || !version) return;
  QObject::connect(make, &QComboBox::currentTextChanged, version, [version](const QString& text) {
    const bool chosen = FromQString(text) != kAnyChoice;
    if (!chosen) version->clear();
    version->setEnabled(chosen);
  });
}

std::span<const char* const> SellerEntries() { return kSellers; }

// With neither flag set the box keeps its current entry. If both are set, the second test wins and
// the private entry is shown.
void ShowSeller(QComboBox* seller, const suchparameter& agent) {
  if (!seller) return;
  if (agent.NurHaendler == 1) seller->setCurrentIndex(1);
  if (agent.NurPrivat == 1) seller->setCurrentIndex(2);
}

// Writes both flags each time, so an earlier choice does not linger. "Nur Privatangebote" gives 0
// and 1; the first entry or an unknown text gives 0 and 0.
void SaveSeller(const std::string& entry, suchparameter& agent) {
  agent.NurHaendler = entry == kSellers[1] ? 1 : 0;
  agent.NurPrivat = entry == kSellers[2] ? 1 : 0;
}

}  // namespace autoscout_forms
