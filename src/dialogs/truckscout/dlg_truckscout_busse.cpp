/*
 * Defines the bus search form through constant tables that the shared TruckScout24 dialog class
 * turns into controls. kRows holds the fields with their choices and places, kLabels the captions
 * above them, and kSpec the frame around both. Although the form offers many criteria, kUnread
 * lists all of them except the bus type, so the others are kept in the agent without narrowing the
 * bus search. The tables build on one another from top to bottom and end in kTables, which the
 * constructor gives to the base class.
 */
#include "dialogs/truckscout/dlg_truckscout_busse.h"

#include "dialogs/truckscout/TruckscoutLists.h"
#include "dialogs/truckscout/TruckscoutRows.h"

using namespace truckscout;

namespace {

using D = TruckscoutAgentDialog;

// Control ids of this dialog.
enum : int {
  kColourButton = 1760, kPowerFrom = 1015, kPowerTo = 1016, kKmFrom = 1031, kKmTo = 1032, kFuel = 1018,
  kGearbox = 1047, kColour = 1022, kWeightFrom = 1274, kWeightTo = 1275, kBusType = 1024, kSeller = 1036,
  kEmission = 1034, kAbs = 1045, kCoupling = 1076, kKitchen = 1271, kBerth = 1273, kClimate = 1276,
  kHeater = 1152, kCruise = 1075, kTraction = 1279, kAccident = 1280, kNew = 1039,
};
// Label ids.
enum : int {
  // Some numbers differ from the sibling dialogs: the country label is 1035 here and 1036 there,
  // where 1036 is the seller list in this dialog. Copying a row or label from another dialog
  // therefore needs its id checked against both enums.
  kMakeLabel = 1006, kModelLabel = 1007, kPriceLabel = 1008, kRegLabel = 1011, kPowerLabel = 1014,
  kFuelLabel = 1017, kColourLabel = 1021, kWeightLabel = 1222, kBusTypeLabel = 1023, kAdAgeLabel = 1029,
  kKmLabel = 1033, kNameLabel = 1082, kCountryLabel = 1035, kPlaceLabel = 1042, kEmissionLabel = 1043,
  kGearboxLabel = 1048, kSellerLabel = 1558, kRecipientLabel = 1452,
};

// The bus types; the bus search compares these texts exactly.
constexpr const char* kBusTypes[] = {"(beliebig)", "Doppeldecker", "Gelenkbus", "Kleinbus",   "Kombibus",
                                     "Reisebus",   "Sonstige",     "Stadtbus",  "Überlandbus"};
// The TruckScout24 colours without "Braun" and "Hellgrau".
constexpr const char* kColours[] = {"(beliebig)", "Beige",  "Blau",    "Bronze", "Dunkel Rot", "Gelb",   "Gold",
                                    "Grau",       "Grau-Schwarz", "Grün", "Hellblau", "Hellgrün", "Orange", "Rot",
                                    "Schwarz",    "Silber", "Violett", "Weiß",   "Sonstige"};
// Used for both the lower and the upper weight, so the two lists have equal entries. The dot
// groups thousands: "2.800" means 2800 kg.
constexpr const char* kWeights[] = {"(beliebig)", "0", "2.800", "3.500", "12.000", "18.000", "26.000"};
constexpr const char* kFuels[] = {"(beliebig)", "Benzin", "Diesel", "Electric", "Gas", "Sonstige"};
// The spelling and order differ from the truck dialog, which writes "Sonstige" with a capital
// letter. OK stores the chosen text itself, so a changed spelling would no longer equal the value
// in agents saved before.
constexpr const char* kGearboxes[] = {"(beliebig)", "automatisch", "mechanisch", "sonstige"};

// Supplies the market key that a build function does not receive, so the make list comes from the
// bus category of the host.
std::vector<std::string> BusMakes(const AgentDialogHost& host) {
  return MakesOf(host, dlg_truckscout_busse::kMarketKey);
}

constexpr Place kEquipment = At(280, 17, 115);
// The first notice box starts 18 units below the top of the ad age list at 185. The three boxes
// take the indexes 0 to 2 and have to end above the rule line at 242.
constexpr Place kNotices = At(145, 203);

// The left column advances by 24 units per row but by 38 after the price, from 89 to 127, to make
// room for the gross and net boxes at 103. The last argument of a row is its preset: here "1"
// stands at the net price, whereas the construction-machine and truck dialogs give it to the gross
// price. Two boxes with consecutive Column() indexes must not share a number, or they would be
// placed on top of each other.
const FieldBinding kRows[] = {
    EditRow(D::kName, FieldRule::Name, "Agentname", At(10, 17, 105)),
    SortedListRow(D::kMake, "Marke", {.build = BusMakes}, At(10, 41)),
    EditRow(D::kModel, FieldRule::Text, "Model", At(10, 65)),
    ListRow(D::kPriceFrom, "Preisvon", {PriceList()}, At(10, 89, 58)),
    ListRow(D::kPriceTo, "Preisbis", {PriceList()}, At(72, 89, 58)),
    CheckRow(D::kGross, "Bruttopreis", "Bruttopreis", At(10, 103, 58)),
    CheckRow(D::kNet, "Nettopreis", "Nettpreis", At(72, 103, 58), "1"),
    ListRow(D::kRegFrom, "EZvon", {.build = RegistrationYears}, At(10, 127, 58)),
    ListRow(D::kRegTo, "EZbis", {.build = RegistrationYears}, At(72, 127, 58)),
    // Plain lists: OK stores the selected entry, so nothing typed could be kept.
    ListRow(kPowerFrom, "kwvon", {PowerList()}, At(10, 151, 58)),
    ListRow(kPowerTo, "kwbis", {PowerList()}, At(72, 151, 58)),
    ListRow(kKmFrom, "kmvon", {MileageList()}, At(10, 175, 58)),
    ListRow(kKmTo, "kmbis", {MileageList()}, At(72, 175, 58)),
    ListRow(kFuel, "Kraftstoff", {kFuels}, At(10, 199)),
    ListRow(kGearbox, "Getriebe", {kGearboxes}, At(10, 223)),
    ListRow(kColour, "Farbe", {kColours}, At(145, 17)),
    ListRow(kWeightFrom, "GesammtGewichtvon", {kWeights}, At(145, 41, 58)),
    ListRow(kWeightTo, "GesammtGewichtbis", {kWeights}, At(207, 41, 58)),
    ListRow(kBusType, "Aufbau", {kBusTypes}, At(145, 65)),
    SellerRow(kSeller, {SellerList()}, At(145, 89)),
    ListRow(kEmission, "Schadstoffklasse", {EmissionList()}, At(145, 113)),
    SortedListRow(D::kCountry, "Land", {CountryList()}, At(145, 137), "Deutschland"),
    EditRow(D::kPostCode, FieldRule::PostCode, "PLZ", At(145, 161, 55)),
    RadiusRow(D::kRadius, {RadiusList()}, At(205, 161, 60)),
    ListRow(D::kAdAge, "AlterderAnzeige", {AdAgeList()}, At(145, 185), "1 Tag"),
    CheckRow(D::kBalloon, "Ballon anzeigen", "DoShowBallon", Column(kNotices, 0), "1"),
    CheckRow(D::kSound, "Sound abspielen", "DoPlaySound", Column(kNotices, 1), "1"),
    CheckRow(D::kSendMail, "Als eMail versenden", "DoSendEmail", Column(kNotices, 2)),
    CheckRow(kAbs, "ABS", "ABS", Column(kEquipment, 0)),
    CheckRow(kCoupling, "Anhängerkupplung", "Anhaengerkupplung", Column(kEquipment, 1)),
    CheckRow(kKitchen, "Bordküche", "Bordkueche", Column(kEquipment, 2)),
    CheckRow(kBerth, "Fahrerschlafplatz", "Platzhalter1", Column(kEquipment, 3)),
    CheckRow(kClimate, "Klima", "Klimaanlage", Column(kEquipment, 4)),
    CheckRow(kHeater, "Standheizung", "Standheizung", Column(kEquipment, 5)),
    CheckRow(kCruise, "Tempomat", "Tempomat", Column(kEquipment, 6)),
    CheckRow(kTraction, "Traktionskontrolle", "Traktionskontrolle", Column(kEquipment, 7)),
    CheckRow(kAccident, "Unfallfahrzeug", "Unfall", Column(kEquipment, 8)),
    CheckRow(kNew, "Neufahrzeug", "Neufahrzeug", Column(kEquipment, 9)),
    EditRow(D::kRecipient, FieldRule::Recipient, "emailRecipient", At(10, 258, 190)),
};

// Labels stand 10 units above their controls, as with the registration label at 117 and its lists
// at 127. When a row moves, its label has to be moved by the same amount.
const LabelBinding kLabels[] = {
    {kNameLabel, "Agentenname", At(10, 7)},
    {kMakeLabel, "Marke", At(10, 31)},
    {kModelLabel, "Modell", At(10, 55)},
    {kPriceLabel, "Preis (von/bis)", At(10, 79)},
    {kRegLabel, "Erstzulassung (von/bis)", At(10, 117)},
    {kPowerLabel, "Leistung in kW (von/bis)", At(10, 141)},
    {kKmLabel, "Kilometerstand (von/bis)", At(10, 165)},
    {kFuelLabel, "Kraftstoffart", At(10, 189)},
    {kGearboxLabel, "Getriebeart", At(10, 213)},
    {kColourLabel, "Außenfarbe", At(145, 7)},
    {kWeightLabel, "zulässiges Gesamtgewicht (kg)", At(145, 31)},
    {kBusTypeLabel, "Aufbau", At(145, 55)},
    {kSellerLabel, "Anbieter", At(145, 79)},
    {kEmissionLabel, "Schadstoffklasse", At(145, 103)},
    {kCountryLabel, "Land", At(145, 127)},
    {kPlaceLabel, "PLZ und Umkreis", At(145, 151)},
    {kAdAgeLabel, "Alter der Anzeige", At(145, 175)},
    {kRecipientLabel, "E-Mail Empfänger", At(10, 248)},
};

// Country and post code are listed here, unlike in the sibling dialogs, because their labels have
// other ids in this one. Post code and radius share kPlaceLabel, whose caption "PLZ und Umkreis"
// covers both controls, so three criteria of the location lead to two labels.
const CriterionLabel kCriterionLabels[] = {
    {kPowerFrom, kPowerLabel}, {kPowerTo, kPowerLabel}, {kKmFrom, kKmLabel}, {kKmTo, kKmLabel}, {kFuel, kFuelLabel},
    {kGearbox, kGearboxLabel}, {kColour, kColourLabel}, {kWeightFrom, kWeightLabel}, {kWeightTo, kWeightLabel},
    {kBusType, kBusTypeLabel}, {kSeller, kSellerLabel}, {kEmission, kEmissionLabel}, {D::kCountry, kCountryLabel},
    {D::kPostCode, kPlaceLabel}, {D::kRadius, kPlaceLabel},
};

// The bus search address reads the bus type alone; everything else is
// stored with the agent only.
constexpr int kUnread[] = {D::kMake,    D::kModel,   D::kPriceFrom, D::kPriceTo,  D::kRegFrom, D::kRegTo,
                           kPowerFrom,   kPowerTo,    kKmFrom,       kKmTo,        kFuel,       kGearbox,
                           kColour,      kWeightFrom, kWeightTo,     kSeller,      kEmission,   D::kCountry,
                           D::kPostCode, D::kRadius,  D::kAdAge,     D::kGross,    D::kNet,     kAbs,
                           kCoupling,    kKitchen,    kBerth,        kClimate,     kHeater,     kCruise,
                           kTraction,    kAccident,   kNew};

// Sets no .fixed member, so unlike the sibling dialogs this one adds no "Kategorie" field to the
// agent. grossId and netId name the two price boxes and must stay equal to the ids used in kRows.
// The rule line leaves 10 units free on either side: 10 + 413 = 423 in a window 433 wide.
const AgentDialogSpec kSpec{
    .className = "dlg_truckscout_busse",
    .caption = "Agent fürTruckscout (Busse)",
    .marketKey = dlg_truckscout_busse::kMarketKey,
    .width = 433,
    .height = 357,
    .fields = kRows,
    .labels = kLabels,
    .colourButtonId = kColourButton,
    .colourButtonPlace = At(118, 17, 12),
    .grossId = D::kGross,
    .netId = D::kNet,
    .okX = 290,
    .cancelX = 360,
    .buttonsY = 333,
    .ruleLine = At(10, 242, 413),
};

// Must follow kSpec, kCriterionLabels and kUnread, since it is made from all three. Within one
// file, objects that need initialization at run time are initialized in the order of their
// definitions.
const TruckscoutDialogTables kTables{kSpec, kCriterionLabels, kUnread};

}  // namespace

dlg_truckscout_busse::dlg_truckscout_busse(AgentDialogHost& host, QWidget* parent)
    : TruckscoutAgentDialog(host, kTables, parent) {}

const TruckscoutDialogTables& dlg_truckscout_busse::Tables() { return kTables; }
