/*
 * Moves the common search criteria between a dialog's controls and a suchparameter, by way of
 * static helpers that tolerate an empty slot. The owner assigns the slots, then the combos are
 * filled, then SetDefaults or LoadAgent selects entries, and SaveAgent reads them back. Lists are
 * matched by text rather than by position, which keeps stored agents independent of the order in
 * which a combo shows its entries.
 */
#include "dialogs/truckscout/TruckscoutSuchmaske.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "core/AgentFieldRules.h"
#include "core/ChoiceList.h"
#include "core/Suchparameter.h"
#include "dialogs/truckscout/TruckscoutLists.h"
#include "platform/TextCodec.h"
#include "ui/ChoiceLists.h"

namespace {

std::vector<std::string> Strings(std::span<const char* const> entries) {
  return {entries.begin(), entries.end()};
}

// Reads the entries back from the combo because a sorted combo holds them in another order than
// the vector that filled it, and the index found must fit the combo.
std::vector<std::string> EntriesOf(const QComboBox* combo) {
  std::vector<std::string> entries;
  for (int i = 0; i < combo->count(); ++i) entries.push_back(FromQString(combo->itemText(i)));
  return entries;
}

}  // namespace

// The years are computed once, here, so a mask kept past New Year still offers the old range. The
// makes and vehicle types start empty.
TruckscoutSuchmaske::TruckscoutSuchmaske(const AgentDialogHost& host)
    : prices(Strings(truckscout::PriceList())),
      radii(Strings(truckscout::RadiusList())),
      adAges(Strings(truckscout::AdAgeList())),
      countries(Strings(truckscout::CountryList())),
      colours(Strings(truckscout::ColourList())),
      years(truckscout::RegistrationYears(host)),
      sellers(Strings(truckscout::SellerList())) {}

// Entries are appended, so a second call, or a call on combos that are already filled, doubles the
// lists.
void TruckscoutSuchmaske::FillCombos() {
  FillCombo(umkreis, radii);
  FillCombo(alterDerAnzeige, adAges);
  FillCombo(land, countries);
  FillCombo(farbe, colours);
  FillCombo(preisVon, prices);
  FillCombo(preisBis, prices);
  FillCombo(ezVon, years);
  FillCombo(ezBis, years);
  FillCombo(anbieter, sellers);
  FillCombo(marke, makes);
  FillCombo(fahrzeugart, vehicleTypes);
}

// The mail box, the post code and the model are not touched and keep what they show.
void TruckscoutSuchmaske::SetDefaults() {
  for (QComboBox* combo : {umkreis, farbe, anbieter, preisVon, preisBis, ezVon, ezBis, marke, fahrzeugart})
    SetComboSel(combo, 0);
  // By text, so a sorted country list opens on the same entry.
  SelectComboText(alterDerAnzeige, "1 Tag");
  SelectComboText(land, "Deutschland");
  SetCheck(showBallon, 1);
  SetCheck(playSound, 1);
  SetCheck(unfall, 0);
}

// With neither seller flag set, the seller combo keeps its current selection; run SetDefaults
// first if the mask may still show another agent.
void TruckscoutSuchmaske::LoadAgent(const suchparameter& agent) {
  SelectComboText(umkreis, agent.PLZUmkreis);
  SelectComboText(alterDerAnzeige, agent.AlterderAnzeige);
  SelectComboText(land, agent.Land);
  SelectComboText(farbe, agent.Farbe);
  SelectComboText(preisVon, agent.Preisvon);
  SelectComboText(preisBis, agent.Preisbis);
  SelectComboText(ezVon, agent.EZvon);
  SelectComboText(ezBis, agent.EZbis);
  SelectComboText(marke, agent.Marke);
  SelectComboText(fahrzeugart, agent.Fahrzeugart);
  // Both flags set: the dealers win, as the seller rule reads them.
  if (agent.NurHaendler || agent.NurPrivat) SelectComboText(anbieter, SellerEntryOf(agent.NurHaendler, agent.NurPrivat));
  SetCheck(sendEmail, agent.DoSendEmail);
  SetCheck(showBallon, agent.DoShowBallon);
  SetCheck(playSound, agent.DoPlaySound);
  SetCheck(unfall, agent.Unfall);
  SetText(plz, agent.PLZ);
  SetText(model, agent.Model);
}

// An empty slot still overwrites its field, with "" for a text and 0 for a box, so a caller that
// keeps a control to itself must write that field after this call. The seller flags are the
// exception.
void TruckscoutSuchmaske::SaveAgent(suchparameter& record) const {
  record.PLZUmkreis = GetComboText(umkreis);
  record.AlterderAnzeige = GetComboText(alterDerAnzeige);
  record.Land = GetComboText(land);
  record.Farbe = GetComboText(farbe);
  record.Preisbis = GetComboText(preisBis);
  record.Preisvon = GetComboText(preisVon);
  record.EZvon = GetComboText(ezVon);
  record.EZbis = GetComboText(ezBis);
  record.Marke = GetComboText(marke);
  record.Fahrzeugart = GetComboText(fahrzeugart);
  const std::string seller = GetComboText(anbieter);
  if (seller == "Gewerblicher Anbieter" || seller == "Privater Anbieter") {
    const SellerFlags flags = SellerFlagsOf(seller);
    record.NurHaendler = flags.dealersOnly;
    record.NurPrivat = flags.privateOnly;
  }
  record.DoSendEmail = GetCheck(sendEmail) ? 1 : 0;
  record.DoShowBallon = GetCheck(showBallon) ? 1 : 0;
  record.DoPlaySound = GetCheck(playSound) ? 1 : 0;
  record.Unfall = GetCheck(unfall) ? 1 : 0;
  record.PLZ = GetText(plz);
  record.Model = GetText(model);
  record.Boerse = boerse;
}

// With "Deutschland" and a radius of "20 km", the post code "1234" fails and "12345" passes; with
// "Belgien" both pass. An unselected radius reads as "(beliebig)" and passes at once.
bool TruckscoutSuchmaske::IsUmkreisValid() const {
  if (GetComboText(umkreis) == kAnyChoice) return true;
  if (GetText(plz).size() == 5) return true;
  return GetComboText(land) != "Deutschland";
}

// The leading :: is needed, since without it the call would find this member again and recurse
// without end. The unit is stripped for every combo, but only radius texts such as "20 km" change,
// here to "20"; SelectComboText finds the full entry again by prefix.
std::string TruckscoutSuchmaske::GetComboText(const QComboBox* combo) {
  if (!combo) return {};
  return SaveRadiusText(::GetComboText(combo));
}

void TruckscoutSuchmaske::SelectComboText(QComboBox* combo, const std::string& text) {
  if (combo) combo->setCurrentIndex(FindChoicePrefix(EntriesOf(combo), text));
}

void TruckscoutSuchmaske::SetComboSel(QComboBox* combo, int index) {
  if (combo) combo->setCurrentIndex(index);
}

void TruckscoutSuchmaske::FillCombo(QComboBox* combo, const std::vector<std::string>& entries) {
  if (!combo) return;
  for (const std::string& e : entries) combo->addItem(ToQString(e));
}

bool TruckscoutSuchmaske::GetCheck(const QCheckBox* box) { return box && box->isChecked(); }

void TruckscoutSuchmaske::SetCheck(QCheckBox* box, unsigned char flag) {
  if (box) box->setChecked(flag == 1);
}

void TruckscoutSuchmaske::SetText(QLineEdit* edit, const std::string& text) {
  if (edit) edit->setText(ToQString(text));
}

std::string TruckscoutSuchmaske::GetText(const QLineEdit* edit) { return edit ? FromQString(edit->text()) : std::string(); }
