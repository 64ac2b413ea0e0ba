/*
 * Lays down the truck search form as constant tables and lets the shared TruckScout24 dialog class
 * build and run it. A control id is the link between the tables: kRows gives it a record field,
 * choices and a place, kCriterionLabels gives it a label, and kUnread marks it when the truck
 * search ignores the value. kSpec adds the frame and kTables bundles everything for the
 * constructor. To add a criterion, give it an id and a row first, then enter it in the other
 * tables where they apply.
 */
#include "dialogs/truckscout/dlg_truckscout_lkw.h"

#include "dialogs/truckscout/TruckscoutLists.h"
#include "dialogs/truckscout/TruckscoutRows.h"

using namespace truckscout;

namespace {

using D = TruckscoutAgentDialog;

// Control ids of this dialog.
enum : int {
  // The colour button has the id 1379 here, while the sibling dialogs use 1760. Other numbers
  // change their meaning as well: 1022 is the seller list in this dialog but the vehicle colour in
  // the semi-trailer and bus dialogs.
  kColourButton = 1379, kBody = 1026, kPowerFrom = 1015, kPowerTo = 1016, kKmFrom = 1031, kKmTo = 1032,
  kWeightFrom = 1027, kWeightTo = 1028, kAxles = 1038, kEmission = 1019, kCab = 1020, kGearbox = 1021,
  kSeller = 1022, kAbs = 1045, kCoupling = 1076, kTailLift = 1064, kTraction = 1053, kCrane = 1056,
  kAccident = 1063,
};
// Label ids.
enum : int {
  kMakeLabel = 1006, kModelLabel = 1007, kNameLabel = 1082, kPriceLabel = 1008, kRegLabel = 1011,
  kPowerLabel = 1014, kKmLabel = 1033, kBodyLabel = 1025, kAdAgeLabel = 1029, kEmissionLabel = 1034,
  kCabLabel = 1035, kCountryLabel = 1036, kPostCodeLabel = 1043, kWeightLabel = 1037, kAxlesLabel = 1039,
  kGearboxLabel = 1040, kRadiusLabel = 1046, kSellerLabel = 1558, kRecipientLabel = 1452,
};

// The truck bodies; the truck search compares these texts exactly. "Kipper"
// stands before "Kipper 3-Seiten" and "Sonstige" before "Sonstiger
// Sonderaufbau", so the restore by prefix finds each again.
constexpr const char* kBodies[] = {
    "(beliebig)", "Abschlepp", "Anbau-/Aufbauteil/Kran", "Arbeitsbühne", "Autokran", "Autotransporter",
    "Betonmischer", "Betonpumpe", "Fahrgestell", "Getränkeaufbau", "Holztransporter", "Jumbo", "Kipper",
    "Kipper 3-Seiten", "Kipper Abroller", "Kipper Absetzer", "Koffer", "Kompletter Zug",
    "Kühl-/Iso-/Frischdienstkoffer", "Oldtimer", "Pritsche offen", "Pritsche/Plane", "Siloaufbau", "Sonstige",
    "Sonstiger Sonderaufbau", "Tankaufbau", "Viehtransporter", "Wechselfahrgestell"};
// Both weight lists use this array, so "0" is also offered as the upper limit, unlike in the
// semi-trailer dialog. It starts at "7.500", that is 7500 kg, after the "0".
constexpr const char* kWeights[] = {"(beliebig)", "0", "7.500", "12.000", "18.000", "26.000", "32.000"};
constexpr const char* kCabs[] = {"(beliebig)", "Nahverkehr", "Fernverkehr", "Sonstige"};
// Gearbox is not in kUnread, so these texts matter to the truck search, unlike those of the bus
// dialog. Keep their spelling when reordering the list.
constexpr const char* kGearboxes[] = {"(beliebig)", "mechanisch", "Halbautomaten", "Vollautomaten",
                                      "Wandler",    "Hydrostat",  "Sonstige"};

// Runs when the list is built, so the makes are those the host has for the truck category at that
// time and need no copy in this file.
std::vector<std::string> TruckMakes(const AgentDialogHost& host) {
  return MakesOf(host, dlg_truckscout_lkw::kMarketKey);
}

// The six equipment boxes hang below this place at the indexes 0 to 5. The column ends at 280 +
// 115 = 395, in line with the right end of the rule line at 10 + 385.
constexpr Place kEquipment = At(280, 17, 115);
constexpr Place kNotices = At(145, 203);

// The body goes to the field "Fahrzeugart" although its label reads "Aufbau"; the bus dialog
// stores its type under "Aufbau" instead. The weight fields are spelled "GesammtGewichtvon" and
// "GesammtGewichtbis" in the semi-trailer and bus dialogs too, so a new spelling in one place
// would split the record format. Makes and countries use sorted rows, while the other lists keep
// the order of their source, which the prefix search described at kBodies depends on.
const FieldBinding kRows[] = {
    EditRow(D::kName, FieldRule::Name, "Agentname", At(10, 17, 105)),
    SortedListRow(D::kMake, "Marke", {.build = TruckMakes}, At(10, 41)),
    EditRow(D::kModel, FieldRule::Text, "Model", At(10, 65)),
    ListRow(kBody, "Fahrzeugart", {kBodies}, At(10, 89)),
    ListRow(D::kPriceFrom, "Preisvon", {PriceList()}, At(10, 113, 58)),
    ListRow(D::kPriceTo, "Preisbis", {PriceList()}, At(72, 113, 58)),
    CheckRow(D::kGross, "Bruttopreis", "Bruttopreis", At(10, 127, 58), "1"),
    CheckRow(D::kNet, "Nettopreis", "Nettpreis", At(72, 127, 58)),
    ListRow(D::kRegFrom, "EZvon", {.build = RegistrationYears}, At(10, 151, 58)),
    ListRow(D::kRegTo, "EZbis", {.build = RegistrationYears}, At(72, 151, 58)),
    ListRow(kPowerFrom, "kwvon", {PowerList()}, At(10, 175, 58)),
    ListRow(kPowerTo, "kwbis", {PowerList()}, At(72, 175, 58)),
    ListRow(kKmFrom, "kmvon", {MileageList()}, At(10, 199, 58)),
    ListRow(kKmTo, "kmbis", {MileageList()}, At(72, 199, 58)),
    ListRow(kWeightFrom, "GesammtGewichtvon", {kWeights}, At(10, 223, 58)),
    ListRow(kWeightTo, "GesammtGewichtbis", {kWeights}, At(72, 223, 58)),
    ListRow(kAxles, "Achsen", {AxleList()}, At(145, 17)),
    ListRow(kEmission, "Schadstoffklasse", {EmissionList()}, At(145, 41)),
    ListRow(kCab, "Fahrerhaus", {kCabs}, At(145, 65)),
    ListRow(kGearbox, "Getriebe", {kGearboxes}, At(145, 89)),
    SellerRow(kSeller, {SellerList()}, At(145, 113)),
    SortedListRow(D::kCountry, "Land", {CountryList()}, At(145, 137), "Deutschland"),
    EditRow(D::kPostCode, FieldRule::PostCode, "PLZ", At(145, 161, 55)),
    RadiusRow(D::kRadius, {RadiusList()}, At(205, 161, 60)),
    ListRow(D::kAdAge, "AlterderAnzeige", {AdAgeList()}, At(145, 185), "1 Tag"),
    CheckRow(D::kBalloon, "Ballon anzeigen", "DoShowBallon", Column(kNotices, 0), "1"),
    CheckRow(D::kSound, "Sound abspielen", "DoPlaySound", Column(kNotices, 1), "1"),
    CheckRow(D::kSendMail, "Als eMail versenden", "DoSendEmail", Column(kNotices, 2)),
    CheckRow(kAbs, "ABS", "ABS", Column(kEquipment, 0)),
    CheckRow(kCoupling, "Anhängerkupplung", "Anhaengerkupplung", Column(kEquipment, 1)),
    CheckRow(kTailLift, "Ladebordwand", "Ladebordwand", Column(kEquipment, 2)),
    CheckRow(kTraction, "Traktionskontrolle", "Traktionskontrolle", Column(kEquipment, 3)),
    CheckRow(kCrane, "Kran", "Kran", Column(kEquipment, 4)),
    CheckRow(kAccident, "Unfallfahrzeug", "Unfall", Column(kEquipment, 5)),
    EditRow(D::kRecipient, FieldRule::Recipient, "emailRecipient", At(10, 258, 190)),
};

// A range has one label above its left list, and the caption's "(von/bis)" covers the right one.
// Post code and radius have separate labels of width 55 and 60, matching the controls below them.
const LabelBinding kLabels[] = {
    {kNameLabel, "Agentenname", At(10, 7)},
    {kMakeLabel, "Marke", At(10, 31)},
    {kModelLabel, "Modell", At(10, 55)},
    {kBodyLabel, "Aufbau", At(10, 79)},
    {kPriceLabel, "Preis (von/bis)", At(10, 103)},
    {kRegLabel, "Erstzulassung (von/bis)", At(10, 141)},
    {kPowerLabel, "Leistung in kW (von/bis)", At(10, 165)},
    {kKmLabel, "Kilometerstand (von/bis)", At(10, 189)},
    {kWeightLabel, "zul. gesammt Gewicht", At(10, 213)},
    {kAxlesLabel, "Anzahl der Achsen", At(145, 7)},
    {kEmissionLabel, "Schadstoffklasse", At(145, 31)},
    {kCabLabel, "Fahrerhaus", At(145, 55)},
    {kGearboxLabel, "Getriebeart", At(145, 79)},
    {kSellerLabel, "Anbieter", At(145, 103)},
    {kCountryLabel, "Land", At(145, 127)},
    {kPostCodeLabel, "PLZ", At(145, 151, 55)},
    {kRadiusLabel, "Umkreis", At(205, 151, 60)},
    {kAdAgeLabel, "Alter der Anzeige", At(145, 175)},
    {kRecipientLabel, "E-Mail Empfänger", At(10, 248)},
};

// Power, mileage and weight each enter two controls with one label. Being listed here is
// independent of kUnread: the axles have a label although the truck search does not read them.
const CriterionLabel kCriterionLabels[] = {
    {kBody, kBodyLabel}, {kPowerFrom, kPowerLabel}, {kPowerTo, kPowerLabel}, {kKmFrom, kKmLabel}, {kKmTo, kKmLabel},
    {kWeightFrom, kWeightLabel}, {kWeightTo, kWeightLabel}, {kAxles, kAxlesLabel}, {kEmission, kEmissionLabel},
    {kCab, kCabLabel}, {kGearbox, kGearboxLabel}, {kSeller, kSellerLabel}, {D::kRadius, kRadiusLabel},
};

// Stored with the agent, read by neither the truck search address nor its
// thread.
constexpr int kUnread[] = {kAxles,     kCab,      kTailLift, kCrane,    D::kCountry, D::kPostCode,
                           D::kRadius, D::kAdAge, kSeller,   D::kGross, D::kNet};

// The agent gets this value whatever the user enters, since no row of kRows writes "Kategorie".
const FixedField kFixed[] = {{"Kategorie", "LKW"}};

// The colour button belongs beside the agent name: that box ends at 10 + 105 = 115, and the button
// runs from 118 to 130, level with the right end of the lists below. The lowest left row, the
// weights at 223, has to stay above the rule line at 242, so a further row means moving the line,
// the recipient, the buttons and the height.
const AgentDialogSpec kSpec{
    .className = "dlg_truckscout_lkw",
    .caption = "Agent für Truckscout(LKW)",
    .marketKey = dlg_truckscout_lkw::kMarketKey,
    .width = 405,
    .height = 329,
    .fields = kRows,
    .labels = kLabels,
    .fixed = kFixed,
    .colourButtonId = kColourButton,
    .colourButtonPlace = At(118, 17, 12),
    .grossId = D::kGross,
    .netId = D::kNet,
    .okX = 262,
    .cancelX = 332,
    .buttonsY = 305,
    .ruleLine = At(10, 242, 385),
};

const TruckscoutDialogTables kTables{kSpec, kCriterionLabels, kUnread};

}  // namespace

// Adds nothing to the base class but the tables. kTables has static storage and outlives the
// dialog, so the base class may refer to it for as long as the dialog exists.
dlg_truckscout_lkw::dlg_truckscout_lkw(AgentDialogHost& host, QWidget* parent)
    : TruckscoutAgentDialog(host, kTables, parent) {}

const TruckscoutDialogTables& dlg_truckscout_lkw::Tables() { return kTables; }
