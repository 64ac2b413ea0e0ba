/*
 * Describes the semi-trailer search form as data and leaves the work to the shared TruckScout24
 * dialog class. Each entry of kRows ties a control id to a field name of the stored agent and a
 * place on the form, and list rows also name the source of their choices. kSpec gathers these rows
 * with the labels, the fixed field and the window measures. kTables joins kSpec with the criterion
 * labels and the unread criteria, and the constructor passes it to the base class. The file holds
 * no changing state of its own.
 */
#include "dialogs/truckscout/dlg_truckscout_auflieger.h"

#include "dialogs/truckscout/TruckscoutLists.h"
#include "dialogs/truckscout/TruckscoutRows.h"

using namespace truckscout;

namespace {

using D = TruckscoutAgentDialog;

// Control ids of this dialog.
enum : int {
  // The numbers mean something within this dialog only: 1031 is the seller list here but the lower
  // mileage bound in the construction-machine dialog. A new id must differ from the label ids
  // below and from the inherited D:: ids that kRows uses.
  kColourButton = 1760, kBody = 1026, kWeightFrom = 1027, kWeightTo = 1028, kColour = 1022, kAxles = 1038,
  kSeller = 1031, kAbs = 1045, kCrane = 1056, kTailLift = 1147, kAccident = 1063,
};
// Label ids.
enum : int {
  kRadiusLabel = 1079, kPriceLabel = 1008, kPostCodeLabel = 1043, kNameLabel = 1082, kModelLabel = 1007,
  kMakeLabel = 1006, kCountryLabel = 1036, kColourLabel = 1021, kBodyLabel = 1025, kRegLabel = 1011,
  kWeightLabel = 1037, kAxlesLabel = 1204, kAdAgeLabel = 1029, kSellerLabel = 1558, kRecipientLabel = 1452,
};

// The semi-trailer bodies; the semi-trailer search compares these texts
// exactly.
constexpr const char* kBodies[] = {
    "(beliebig)", "Arbeitsbühne", "Autotransporter", "Betonmischer", "Fahrgestell", "Getränkeaufbau",
    "Holztransporter", "Isokoffer", "Kipper", "Kipper 3-Seiten", "Koffer", "Kühl-/Iso-/Frischdienstkoffer",
    "Pritsche offen", "Pritsche/Plane", "Siloaufbau", "Sonderfahrzeuge", "Sonstige", "Tankaufbau", "Tieflader",
    "Viehtransporter", "Walkingfloor", "Wechselfahrgestell"};
// Weight from offers "0", weight to does not.
constexpr const char* kWeightsFrom[] = {"(beliebig)", "0",      "2.800",  "3.500",  "7.500",
                                        "12.000",     "18.000", "26.000", "32.000", "39.000"};
// Leaving out "0" moves the entries up one place: "2.800" is at index 1 here and at index 2 in
// kWeightsFrom. Match the two lists by text, not by index.
constexpr const char* kWeightsTo[] = {"(beliebig)", "2.800",  "3.500",  "7.500", "12.000",
                                      "18.000",     "26.000", "32.000", "39.000"};

// A row's build function is given only the host, so this wrapper adds the market key. kSpec uses
// the same constant, which keeps the offered makes and the agent's key in step.
std::vector<std::string> SemiTrailerMakes(const AgentDialogHost& host) {
  return MakesOf(host, dlg_truckscout_auflieger::kMarketKey);
}

constexpr Place kEquipment = At(280, 17, 105);
constexpr Place kNotices = At(145, 151);

// A list in plain braces is fixed, while .build names a function that produces the entries.
// From/to pairs fill one column: the first list runs from 10 to 68, and after a gap of 4 the
// second runs from 72 to 130.
const FieldBinding kRows[] = {
    EditRow(D::kName, FieldRule::Name, "Agentname", At(10, 17, 105)),
    SortedListRow(D::kMake, "Marke", {.build = SemiTrailerMakes}, At(10, 41)),
    EditRow(D::kModel, FieldRule::Text, "Model", At(10, 65)),
    ListRow(kBody, "Fahrzeugart", {kBodies}, At(10, 89)),
    ListRow(D::kPriceFrom, "Preisvon", {PriceList()}, At(10, 113, 58)),
    ListRow(D::kPriceTo, "Preisbis", {PriceList()}, At(72, 113, 58)),
    ListRow(D::kRegFrom, "EZvon", {.build = RegistrationYears}, At(10, 137, 58)),
    ListRow(D::kRegTo, "EZbis", {.build = RegistrationYears}, At(72, 137, 58)),
    ListRow(kWeightFrom, "GesammtGewichtvon", {kWeightsFrom}, At(10, 161, 58)),
    ListRow(kWeightTo, "GesammtGewichtbis", {kWeightsTo}, At(72, 161, 58)),
    ListRow(kColour, "Farbe", {ColourList()}, At(145, 17)),
    ListRow(kAxles, "Achsen", {AxleList()}, At(145, 41)),
    SellerRow(kSeller, {SellerList()}, At(145, 65)),
    SortedListRow(D::kCountry, "Land", {CountryList()}, At(145, 89), "Deutschland"),
    EditRow(D::kPostCode, FieldRule::PostCode, "PLZ", At(145, 113, 55)),
    RadiusRow(D::kRadius, {RadiusList()}, At(205, 113, 60)),
    ListRow(D::kAdAge, "AlterderAnzeige", {AdAgeList()}, At(145, 137), "1 Tag"),
    CheckRow(D::kBalloon, "Ballon anzeigen", "DoShowBallon", Column(kNotices, 0), "1"),
    CheckRow(D::kSound, "Sound abspielen", "DoPlaySound", Column(kNotices, 1), "1"),
    CheckRow(D::kSendMail, "Als eMail versenden", "DoSendEmail", Column(kNotices, 2)),
    CheckRow(kAbs, "ABS", "ABS", Column(kEquipment, 0)),
    CheckRow(kCrane, "Kran", "Kran", Column(kEquipment, 1)),
    CheckRow(kTailLift, "Ladebordwand", "Ladebordwand", Column(kEquipment, 2)),
    CheckRow(kAccident, "Unfallfahrzeug", "Unfall", Column(kEquipment, 3)),
    EditRow(D::kRecipient, FieldRule::Recipient, "emailRecipient", At(10, 208, 190)),
};

const LabelBinding kLabels[] = {
    {kNameLabel, "Agentenname", At(10, 7)},
    {kMakeLabel, "Marke", At(10, 31)},
    {kModelLabel, "Modell", At(10, 55)},
    {kBodyLabel, "Aufbau", At(10, 79)},
    {kPriceLabel, "Preis (von/bis)", At(10, 103)},
    {kRegLabel, "Erstzulassung (von/bis)", At(10, 127)},
    {kWeightLabel, "zul. gesammt Gewicht", At(10, 151)},
    {kColourLabel, "Farbe", At(145, 7)},
    {kAxlesLabel, "Anzahl der Achsen", At(145, 31)},
    {kSellerLabel, "Anbieter", At(145, 55)},
    {kCountryLabel, "Land", At(145, 79)},
    {kPostCodeLabel, "PLZ", At(145, 103, 55)},
    {kRadiusLabel, "Umkreis", At(205, 103, 60)},
    {kAdAgeLabel, "Alter der Anzeige", At(145, 127)},
    {kRecipientLabel, "E-Mail Empfänger", At(10, 198)},
};

// Both ends of a range point to one label, as the two weights do. Make, model, price,
// registration, country, post code and ad age have no entry here; their label ids are the same in
// the construction-machine and truck dialogs.
const CriterionLabel kCriterionLabels[] = {
    {kBody, kBodyLabel}, {kWeightFrom, kWeightLabel}, {kWeightTo, kWeightLabel}, {kColour, kColourLabel},
    {kAxles, kAxlesLabel}, {kSeller, kSellerLabel}, {D::kRadius, kRadiusLabel},
};

// Stored with the agent, read by neither the semi-trailer search address nor
// its thread.
constexpr int kUnread[] = {kAxles, kCrane, kTailLift, D::kCountry, D::kPostCode, D::kRadius, D::kAdAge, kSeller};

const FixedField kFixed[] = {{"Kategorie", "LKW"}};

// There are no gross and net boxes in kRows, so grossId and netId are left at their defaults.
// Designated initializers must keep the order in which AgentDialogSpec declares its members.
const AgentDialogSpec kSpec{
    .className = "dlg_truckscout_auflieger",
    .caption = "Agent für Truckscout (Auflieger)",
    .marketKey = dlg_truckscout_auflieger::kMarketKey,
    .width = 397,
    .height = 257,
    .fields = kRows,
    .labels = kLabels,
    .fixed = kFixed,
    .colourButtonId = kColourButton,
    .colourButtonPlace = At(118, 17, 12),
    .okX = 254,
    .cancelX = 324,
    .buttonsY = 233,
    .ruleLine = At(10, 192, 377),
};

const TruckscoutDialogTables kTables{kSpec, kCriterionLabels, kUnread};

}  // namespace

dlg_truckscout_auflieger::dlg_truckscout_auflieger(AgentDialogHost& host, QWidget* parent)
    : TruckscoutAgentDialog(host, kTables, parent) {}

const TruckscoutDialogTables& dlg_truckscout_auflieger::Tables() { return kTables; }
