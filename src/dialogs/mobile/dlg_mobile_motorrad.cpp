/*
 * Builds the search dialog for Mobile motorbikes, nearly all of it from the binding table and the
 * spec. The seller and condition lists are made by the constructor instead, so LoadMore and
 * SaveMore carry them between agent and controls. The post code part ties the box to its label,
 * the country and the radius; it is connected when the dialog is built and called again once an
 * agent is restored. On saving, a filled post code settles the country.
 */
#include "dialogs/mobile/dlg_mobile_motorrad.h"

#include "dialogs/common/AgentDialogHost.h"
#include "dialogs/common/BindingRows.h"
#include "dialogs/common/MakeModelLists.h"
#include "dialogs/mobile/MobilePassengerLists.h"
#include "lookup/MESALookUpManager.h"
#include "ui/DialogStyle.h"

using namespace binding_rows;
using namespace mobile_passenger;

namespace {

// Control ids.
enum : int {
  // Some numbers mean something else in the car dialog: 1094 is "Nur neue Inserate anzeigen" here
  // but the balloon box there, while the balloon box here is 1753. Code that carries an id from
  // one dialog to the other can reach the wrong control.
  kName = 1121, kColourButton = 1379, kCategory = 1027, kMake = 1004, kModel = 1159, kYearFrom = 1012,
  kYearTo = 1013, kKmFrom = 1031, kKmTo = 1032, kPowerFrom = 1015, kPowerTo = 1016, kPriceFrom = 1009,
  kPriceTo = 1010, kVat = 1056, kDisplacement = 1023, kDrive = 1024, kFuel = 1018, kGearbox = 1047,
  kDamage = 1028, kCountry = 1173, kPostCode = 1081, kPostCodeLabel = 1043, kRadius = 1080, kMetallic = 1105,
  kFreeText = 1400, kSeller = 1039, kAdAge = 1030, kCondition = 1019, kBalloon = 1753, kSound = 1091,
  kOnlyNew = 1094, kSendMail = 1093, kRecipient = 1453,
};

std::vector<std::string> MotorbikeMakes(const AgentDialogHost& host) {
  return MakeEntries(host.MobileLookup().MotorbikeMakes());
}
std::vector<std::string> Years(const AgentDialogHost& host) { return RegistrationYears(host); }

// The equipment boxes in two columns of five below "Ausstattung".
constexpr Place Equipment(int n) { return GridPlace(At(240, 47, 100), 105, 10, 5, n); }

// The model is typed text here, so no model list has to follow the make. The radius is an ordinary
// row with "kein" as its starting entry; the constructor gives postCode_ the same word, and the
// two have to stay equal.
const FieldBinding kRows[] = {
    EditRow(kName, FieldRule::Name, "Agentname", At(10, 17, 215)),
    ListRow(kCategory, FieldRule::ListOrAny, "Kategorie", {MotorbikeCategoryList()}, At(10, 45, 215)),
    ListRow(kMake, FieldRule::Make, "Marke", {.build = MotorbikeMakes}, At(10, 73)),
    EditRow(kModel, FieldRule::Text, "Model", At(125, 73)),
    ListRow(kYearFrom, FieldRule::List, "EZvon", {.build = Years}, At(10, 101)),
    ListRow(kYearTo, FieldRule::List, "EZbis", {.build = Years}, At(125, 101)),
    NumberRow(kKmFrom, "kmvon", "genaukmvon", MotorbikeMileageFromList(), At(10, 129)),
    NumberRow(kKmTo, "kmbis", "genaukmbis", MotorbikeMileageToList(), At(125, 129)),
    NumberRow(kPowerFrom, "kwvon", "genaukwvon", MotorbikePowerFromList(), At(10, 157)),
    NumberRow(kPowerTo, "kwbis", "genaukwbis", MotorbikePowerToList(), At(125, 157)),
    NumberRow(kPriceFrom, "Preisvon", "genauPreisvon", PriceList(), At(10, 185)),
    NumberRow(kPriceTo, "Preisbis", "genauPreisbis", PriceList(), At(125, 185)),
    ListRow(kDisplacement, FieldRule::List, "Hubvon", {DisplacementList()}, At(10, 213)),
    ListRow(kDrive, FieldRule::ListOrAny, "Aufbau", {DriveList()}, At(125, 213)),
    ListRow(kFuel, FieldRule::List, "Kraftstoff", {MotorbikeFuelList()}, At(10, 241)),
    ListRow(kGearbox, FieldRule::List, "Getriebe", {GearboxList()}, At(125, 241)),
    ListRow(kDamage, FieldRule::List, "Unfallfahrzeug", {DamageList()}, At(10, 269), "Nicht anzeigen"),
    CheckRow(1045, "ABS", "ABS", Equipment(0)),
    CheckRow(1057, "Behinderten-Umbau", "Behindertengerecht", Equipment(1)),
    CheckRow(1125, "Elektrostarter", "Elektrostarter", Equipment(2)),
    CheckRow(1063, "HU Neu", "HuNeu", Equipment(3)),
    CheckRow(1129, "Koffer", "Koffer", Equipment(4)),
    CheckRow(1127, "Katalysator", "Katalysator", Equipment(5)),
    CheckRow(1128, "Kickstarter", "Kickstarter", Equipment(6)),
    CheckRow(1044, "Scheckheftgepflegt", "Scheckheftgepflegt", Equipment(7)),
    CheckRow(1130, "Scheibe", "Scheibe", Equipment(8)),
    CheckRow(1133, "Sturzbügel", "Sturzbuegel", Equipment(9)),
    CheckRow(kVat, "Mwst. ausweisbar", "Mwst.ausweisbar", At(240, 99, 100)),
    CheckRow(kMetallic, "metallic", "Metallic", At(380, 167, 68)),
    ListRow(kCountry, FieldRule::List, "Land", {CountryList()}, At(240, 205, 121), "Deutschland", ControlKind::SortedList),
    EditRow(kPostCode, FieldRule::PostCode, "PLZ", At(366, 205, 60)),
    ListRow(kRadius, FieldRule::Radius, "PLZUmkreis", {RadiusList()}, At(240, 231), "kein"),
    ListRow(kAdAge, FieldRule::List, "AlterderAnzeige", {AdAgeList()}, At(240, 259), "1 Woche"),
    EditRow(kFreeText, FieldRule::Text, "Freitext", At(10, 297, 445)),
    EditRow(kRecipient, FieldRule::Recipient, "emailRecipient", At(10, 332, 150)),
    CheckRow(kBalloon, "Ballon anzeigen", "DoShowBallon", At(170, 322, 100), "1"),
    CheckRow(kSound, "Sound abspielen", "DoPlaySound", At(170, 334, 100), "1"),
    CheckRow(kOnlyNew, "Nur neue Inserate anzeigen", "DoSearchOnlyNewAdverts", At(275, 322, 130)),
    CheckRow(kSendMail, "Treffer als eMail versenden", "DoSendEmail", At(275, 334, 130)),
};

// The trailing true is set on the captions that stand over a whole group of controls, not over a
// single field.
const LabelBinding kLabels[] = {
    {2201, "Agentenname", At(10, 7)},
    {2202, "Kategorie", At(10, 35)},
    {2203, "Marke", At(10, 63)},
    {2204, "Modell", At(125, 63)},
    {2205, "Erstzulassung (von/bis)", At(10, 91, 215)},
    {2206, "Kilometerstand (von/bis)", At(10, 119, 215)},
    {2207, "Leistung in kW (von/bis)", At(10, 147, 215)},
    {2208, "Preis (von/bis)", At(10, 175, 215)},
    {2209, "Hubraum (cm3)", At(10, 203)},
    {2210, "Antriebsart", At(125, 203)},
    {2211, "Kraftstoffart", At(10, 231)},
    {2212, "Getriebeart", At(125, 231)},
    {2213, "Unfall / Beschädigt", At(10, 259)},
    {1321, "Ausstattung", At(240, 35), true},
    {1087, "Farbe", At(240, 115), true},
    {1085, "Suchergebnis eingrenzen", At(240, 185, 150), true},
    {2214, "Land", At(240, 195)},
    {kPostCodeLabel, "PLZ", At(366, 195, 89)},
    {2215, "Umkreis", At(240, 221)},
    {2216, "Privat / Händlerinserate", At(345, 221)},
    {2217, "Alter der Anzeige", At(240, 249)},
    {2218, "Zustand", At(345, 249)},
    {2219, "Freitext", At(10, 287)},
    {1452, "E-Mail Empfänger", At(10, 322)},
};

// The colour boxes below "Farbe".
const std::vector<ColourBox> kColourBoxes = ColourBoxesAt(MotorbikeColourOrder(), At(240, 127, 68));

// Needs kRows, kLabels and kColourBoxes defined above it, because it takes them over when it is
// initialised. The colour boxes go in through the spec, and LoadMore and SaveMore have no code for
// them, unlike those of the car dialog.
const AgentDialogSpec kSpec{
    .className = "dlg_mobile_motorrad",
    .caption = "Agent für Mobile (Motorrad)",
    .marketKey = dlg_mobile_motorrad::kMarketKey,
    .width = 465,
    .height = 372,
    .fields = kRows,
    .labels = kLabels,
    .colourBoxes = kColourBoxes,
    .colourButtonId = kColourButton,
    .colourButtonPlace = At(228, 16, 12),
    .okX = 320,
    .cancelX = 390,
    .buttonsY = 350,
    .ruleLine = At(10, 315, 445),
};

}  // namespace

// The radius list comes from a table row, so the controls postCode_ names are there before the
// body runs. Only the two lists without a row are added here.
dlg_mobile_motorrad::dlg_mobile_motorrad(AgentDialogHost& host, QWidget* parent)
    : AgentDialog(host, kSpec, parent), postCode_(this, host, {kPostCode, kPostCodeLabel, kCountry, kRadius, "kein"}) {
  AddChoiceList(this, kSeller, SellerList(), nullptr, At(345, 231));
  AddChoiceList(this, kCondition, ConditionList(), nullptr, At(345, 259));
  postCode_.Connect();
}

// Returns a view of the table, not a copy; it stays valid because kRows lives as long as the
// program.
std::span<const FieldBinding> dlg_mobile_motorrad::Bindings() { return kRows; }
const AgentDialogSpec& dlg_mobile_motorrad::DialogSpec() { return kSpec; }

// The post code part is called after the lists are restored, so that it starts from the agent's
// country and radius and not from the starting entries.
void dlg_mobile_motorrad::LoadMore(const suchparameter& agent) {
  LoadSellerAndCondition(this, kSeller, kCondition, agent);
  postCode_.AfterRestore();
}

// Runs on a record that already has its table fields, since PLZ is read back from it. With
// "Spanien" chosen and a post code entered, Land is saved as "Deutschland"; with an empty PLZ it
// stays "Spanien". Only the record changes, not the list on screen.
void dlg_mobile_motorrad::SaveMore(suchparameter& record) const {
  SaveSellerAndCondition(this, kSeller, kCondition, record);
  // A post code searches in Germany whatever the country list shows.
  if (!record.PLZ.empty()) record.Land = "Deutschland";
}
