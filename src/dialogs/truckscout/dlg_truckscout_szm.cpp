/*
 * Describes the tractor-unit and van agent dialogs as constant tables for the shared frame
 * TruckscoutAgentDialog. Two macros hold the rows and labels that both dialogs place alike, and
 * each category's arrays add its own lists, boxes and ids. Rows, labels and a fixed field go into
 * an AgentDialogSpec, which a TruckscoutDialogTables joins with the criterion labels and the
 * unread ids. The constructors only pick a table set; the van class reaches the frame through the
 * tractor-unit class. Control ids tie the tables together, so a control added to or dropped from
 * the rows has to be followed through the others.
 */
#include "dialogs/truckscout/dlg_truckscout_szm.h"

#include "dialogs/truckscout/TruckscoutLists.h"
#include "dialogs/truckscout/TruckscoutRows.h"

using namespace truckscout;

namespace {

using D = TruckscoutAgentDialog;

// Control ids the two categories share.
enum : int {
  // An id counts within one dialog: 1021 is the gearbox here but the colour label in the caravan
  // dialog. Ids written with D:: come from the base class.
  kColourButton = 1760, kBody = 1026, kPowerFrom = 1015, kPowerTo = 1016, kKmFrom = 1031, kKmTo = 1032,
  kWeightFrom = 1027, kWeightTo = 1028, kEmission = 1019, kGearbox = 1021, kAbs = 1045, kAllWheel = 1067,
  kClimate = 1048, kCruise = 1075, kTraction = 1053, kAccident = 1063,
};
// Tractor units only.
enum : int { kAxles = 1038, kCab = 1020, kSzmSeller = 1457, kHydraulics = 1052, kCompressor = 1055, kCrane = 1056 };
// Vans only.
enum : int { kColour = 1022, kFuel = 1200, kVanSeller = 1023, kCoupling = 1076 };
// Label ids.
enum : int {
  // kFirstLabel heads the top place of the second column, over the axles for tractor units and the
  // colour for vans. The radius label has one id per category, though its control is D::kRadius in
  // both.
  kNameLabel = 1082, kMakeLabel = 1006, kModelLabel = 1007, kBodyLabel = 1025, kPriceLabel = 1008,
  kRegLabel = 1011, kPowerLabel = 1014, kKmLabel = 1033, kWeightLabel = 1037, kFirstLabel = 1039,
  kEmissionLabel = 1034, kCabLabel = 1035, kFuelLabel = 1199, kGearboxLabel = 1040, kSellerLabel = 1558,
  kCountryLabel = 1036, kPostCodeLabel = 1043, kSzmRadiusLabel = 1046, kVanRadiusLabel = 1079,
  kAdAgeLabel = 1029, kRecipientLabel = 1452,
};

// The bodies; the category's search compares these texts exactly.
constexpr const char* kSzmBodies[] = {"(beliebig)", "Gefahrgut", "Schwerlast", "Standard SZM", "Volumen SZM",
                                      "Sonstige"};
constexpr const char* kVanBodies[] = {
    "(beliebig)", "Doppelkabine", "Fahrgestell", "Kastenwagen", "Kastenwagen Hochdach", "Kipper", "Koffer",
    "Kombi/Van", "Kühl-/Iso-/Frischdienst", "Leichter Lieferwagen", "Pick-up", "Pritschenwagen",
    "Sonderaufbau/Branchenlösung", "Sonstige"};
// One list serves both ends of the range, so "0" stands in the upper one too; vans have a list for
// each end. The dot groups thousands: "7.500" is 7500.
constexpr const char* kSzmWeights[] = {"(beliebig)", "0", "7.500", "12.000", "18.000", "26.000", "32.000"};
constexpr const char* kVanWeightsFrom[] = {"(beliebig)", "0", "2.800", "3.500", "7.500"};
constexpr const char* kVanWeightsTo[] = {"(beliebig)", "2.800", "3.500", "7.500"};
constexpr const char* kCabs[] = {"(beliebig)", "Nahverkehr", "Fernverkehr", "Sonstige"};
constexpr const char* kSzmGearboxes[] = {"(beliebig)", "mechanisch", "Halbautomaten", "Vollautomaten",
                                         "Wandler",    "Hydrostat",  "Sonstige"};
constexpr const char* kVanGearboxes[] = {"(beliebig)", "mechanisch", "Halbautomaten", "Vollautomaten", "Sonstige"};
constexpr const char* kVanFuels[] = {"(beliebig)", "Benzin", "Diesel", "Electric", "Gas", "sonstige"};
// The TruckScout24 colours without "Braun" and "Hellgrau".
constexpr const char* kVanColours[] = {"(beliebig)", "Beige",  "Blau",    "Bronze", "Dunkel Rot", "Gelb",   "Gold",
                                       "Grau",       "Grau-Schwarz", "Grün", "Hellblau", "Hellgrün", "Orange", "Rot",
                                       "Schwarz",    "Silber", "Violett", "Weiß",   "Sonstige"};

// The van class inherits from the tractor-unit class and both call their key kMarketKey, so the
// class has to be named each time. The makes depend on the host, hence a function as the row's
// .build source and not a fixed array.
std::vector<std::string> SzmMakes(const AgentDialogHost& host) { return MakesOf(host, dlg_truckscout_szm::kMarketKey); }
std::vector<std::string> VanMakes(const AgentDialogHost& host) {
  return MakesOf(host, dlg_truckscout_transporter::kMarketKey);
}

constexpr Place kEquipment = At(280, 17, 115);
constexpr Place kNotices = At(145, 203);

// The rows both categories have, at the same places.
#define TRUCKSCOUT_FAMILY_ROWS(makes, weightsFrom, weightsTo, gearboxes)                  \
  EditRow(D::kName, FieldRule::Name, "Agentname", At(10, 17, 105)),                       \
      SortedListRow(D::kMake, "Marke", {.build = makes}, At(10, 41)),                     \
      EditRow(D::kModel, FieldRule::Text, "Model", At(10, 65)),                           \
      ListRow(D::kPriceFrom, "Preisvon", {PriceList()}, At(10, 113, 58)),                 \
      ListRow(D::kPriceTo, "Preisbis", {PriceList()}, At(72, 113, 58)),                   \
      CheckRow(D::kGross, "Bruttopreis", "Bruttopreis", At(10, 127, 58), "1"),            \
      CheckRow(D::kNet, "Nettopreis", "Nettpreis", At(72, 127, 58)),                      \
      ListRow(D::kRegFrom, "EZvon", {.build = RegistrationYears}, At(10, 151, 58)),       \
      ListRow(D::kRegTo, "EZbis", {.build = RegistrationYears}, At(72, 151, 58)),         \
      ListRow(kPowerFrom, "kwvon", {PowerList()}, At(10, 175, 58)),                       \
      ListRow(kPowerTo, "kwbis", {PowerList()}, At(72, 175, 58)),                         \
      ListRow(kKmFrom, "kmvon", {MileageList()}, At(10, 199, 58)),                        \
      ListRow(kKmTo, "kmbis", {MileageList()}, At(72, 199, 58)),                          \
      ListRow(kWeightFrom, "GesammtGewichtvon", {weightsFrom}, At(10, 223, 58)),          \
      ListRow(kWeightTo, "GesammtGewichtbis", {weightsTo}, At(72, 223, 58)),              \
      ListRow(kEmission, "Schadstoffklasse", {EmissionList()}, At(145, 41)),              \
      ListRow(kGearbox, "Getriebe", {gearboxes}, At(145, 89)),                            \
      SortedListRow(D::kCountry, "Land", {CountryList()}, At(145, 137), "Deutschland"),   \
      EditRow(D::kPostCode, FieldRule::PostCode, "PLZ", At(145, 161, 55)),                \
      RadiusRow(D::kRadius, {RadiusList()}, At(205, 161, 60)),                            \
      ListRow(D::kAdAge, "AlterderAnzeige", {AdAgeList()}, At(145, 185), "1 Tag"),        \
      CheckRow(D::kBalloon, "Ballon anzeigen", "DoShowBallon", Column(kNotices, 0), "1"), \
      CheckRow(D::kSound, "Sound abspielen", "DoPlaySound", Column(kNotices, 1), "1"),    \
      CheckRow(D::kSendMail, "Als eMail versenden", "DoSendEmail", Column(kNotices, 2)),  \
      EditRow(D::kRecipient, FieldRule::Recipient, "emailRecipient", At(10, 258, 190))

// The rows here fill the gaps the macro leaves: in the second column it takes y 41, 89, 137, 161
// and 185, and axles, cab and seller go to 17, 65 and 113. The macro ends without a comma, so the
// one after its call is needed. In a CheckRow the caption comes before the field name: the box
// "Klima" belongs to the field "Klimaanlage".
const FieldBinding kSzmRows[] = {
    TRUCKSCOUT_FAMILY_ROWS(SzmMakes, kSzmWeights, kSzmWeights, kSzmGearboxes),
    ListRow(kBody, "Fahrzeugart", {kSzmBodies}, At(10, 89)),
    ListRow(kAxles, "Achsen", {AxleList()}, At(145, 17)),
    ListRow(kCab, "Fahrerhaus", {kCabs}, At(145, 65)),
    SellerRow(kSzmSeller, {SellerList()}, At(145, 113)),  // already in sorted order
    CheckRow(kAbs, "ABS", "ABS", Column(kEquipment, 0)),
    CheckRow(kAllWheel, "Allrad", "Allrad", Column(kEquipment, 1)),
    CheckRow(kHydraulics, "Hydraulik (Nebenantrieb)", "Hydraulik", Column(kEquipment, 2)),
    CheckRow(kClimate, "Klima", "Klimaanlage", Column(kEquipment, 3)),
    CheckRow(kCruise, "Tempomat", "Tempomat", Column(kEquipment, 4)),
    CheckRow(kTraction, "Traktionskontrolle", "Traktionskontrolle", Column(kEquipment, 5)),
    CheckRow(kCompressor, "Kompressor", "Kompressor", Column(kEquipment, 6)),
    CheckRow(kCrane, "Kran", "Kran", Column(kEquipment, 7)),
    CheckRow(kAccident, "Unfallfahrzeug", "Unfall", Column(kEquipment, 8)),
};

// Colour and fuel take the places of axles and cab. The equipment boxes are numbered without a
// gap: the coupling stands at 2, where tractor units have the hydraulics, and the accident box
// moves from 8 up to 6.
const FieldBinding kVanRows[] = {
    TRUCKSCOUT_FAMILY_ROWS(VanMakes, kVanWeightsFrom, kVanWeightsTo, kVanGearboxes),
    ListRow(kBody, "Fahrzeugart", {kVanBodies}, At(10, 89, 128)),
    ListRow(kColour, "Farbe", {kVanColours}, At(145, 17)),
    ListRow(kFuel, "Kraftstoff", {kVanFuels}, At(145, 65)),
    SellerRow(kVanSeller, {SellerList()}, At(145, 113)),
    CheckRow(kAbs, "ABS", "ABS", Column(kEquipment, 0)),
    CheckRow(kAllWheel, "Allrad", "Allrad", Column(kEquipment, 1)),
    CheckRow(kCoupling, "Anhängerkupplung", "Anhaengerkupplung", Column(kEquipment, 2)),
    CheckRow(kClimate, "Klima", "Klimaanlage", Column(kEquipment, 3)),
    CheckRow(kCruise, "Tempomat", "Tempomat", Column(kEquipment, 4)),
    CheckRow(kTraction, "Traktionskontrolle", "Traktionskontrolle", Column(kEquipment, 5)),
    CheckRow(kAccident, "Unfallfahrzeug", "Unfall", Column(kEquipment, 6)),
};
#undef TRUCKSCOUT_FAMILY_ROWS

// Each label lies 10 above its control, as "Marke" at y 31 does for the make at 41, so a row moved
// in the rows macro has to be moved here too. Price to registration is a step of 38, from 103 to
// 141, and not the usual 24, because the gross and net boxes sit at 127 below the price lists.
#define TRUCKSCOUT_FAMILY_LABELS                                   \
  {kNameLabel, "Agentenname", At(10, 7)}, {kMakeLabel, "Marke", At(10, 31)},           \
      {kModelLabel, "Modell", At(10, 55)}, {kBodyLabel, "Aufbau", At(10, 79)},         \
      {kPriceLabel, "Preis (von/bis)", At(10, 103)},                                   \
      {kRegLabel, "Erstzulassung (von/bis)", At(10, 141)},                             \
      {kPowerLabel, "Leistung in kW (von/bis)", At(10, 165)},                          \
      {kKmLabel, "Kilometerstand (von/bis)", At(10, 189)},                             \
      {kWeightLabel, "zul. gesammt Gewicht", At(10, 213)},                             \
      {kEmissionLabel, "Schadstoffklasse", At(145, 31)},                               \
      {kGearboxLabel, "Getriebeart", At(145, 79)}, {kSellerLabel, "Anbieter", At(145, 103)}, \
      {kCountryLabel, "Land", At(145, 127)}, {kPostCodeLabel, "PLZ", At(145, 151, 55)},     \
      {kAdAgeLabel, "Alter der Anzeige", At(145, 175)},                                \
      {kRecipientLabel, "E-Mail Empfänger", At(10, 248)}

const LabelBinding kSzmLabels[] = {
    TRUCKSCOUT_FAMILY_LABELS,
    {kFirstLabel, "Anzahl der Achsen", At(145, 7)},
    {kCabLabel, "Fahrerhaus", At(145, 55)},
    {kSzmRadiusLabel, "Umkreis", At(205, 151, 60)},
};
const LabelBinding kVanLabels[] = {
    TRUCKSCOUT_FAMILY_LABELS,
    {kFirstLabel, "Farbe", At(145, 7)},
    {kFuelLabel, "Kraftstoff", At(145, 55)},
    {kVanRadiusLabel, "Umkreis", At(205, 151, 60)},
};
#undef TRUCKSCOUT_FAMILY_LABELS

// Pairs a criterion's control with the label that names it. Both ends of a range point to one
// label, as kPowerFrom and kPowerTo do to kPowerLabel.
const CriterionLabel kSzmCriterionLabels[] = {
    {kBody, kBodyLabel}, {kPowerFrom, kPowerLabel}, {kPowerTo, kPowerLabel}, {kKmFrom, kKmLabel},
    {kKmTo, kKmLabel}, {kWeightFrom, kWeightLabel}, {kWeightTo, kWeightLabel}, {kAxles, kFirstLabel},
    {kEmission, kEmissionLabel}, {kCab, kCabLabel}, {kGearbox, kGearboxLabel}, {kSzmSeller, kSellerLabel},
    {D::kRadius, kSzmRadiusLabel},
};
const CriterionLabel kVanCriterionLabels[] = {
    {kBody, kBodyLabel}, {kPowerFrom, kPowerLabel}, {kPowerTo, kPowerLabel}, {kKmFrom, kKmLabel},
    {kKmTo, kKmLabel}, {kWeightFrom, kWeightLabel}, {kWeightTo, kWeightLabel}, {kColour, kFirstLabel},
    {kEmission, kEmissionLabel}, {kFuel, kFuelLabel}, {kGearbox, kGearboxLabel}, {kVanSeller, kSellerLabel},
    {D::kRadius, kVanRadiusLabel},
};

// Stored with the agent, read by neither the category's search address nor
// its thread.
constexpr int kSzmUnread[] = {kAxles, kCab, kCompressor, kCrane, D::kCountry, D::kPostCode,
                              D::kRadius, D::kAdAge, kSzmSeller, D::kGross, D::kNet};
// The tractor units' list without axles, cab, compressor and crane, for which vans have no
// control. An id has to leave this list once the search or its thread reads the criterion.
constexpr int kVanUnread[] = {D::kCountry, D::kPostCode, D::kRadius, D::kAdAge, kVanSeller, D::kGross, D::kNet};

// A field with a constant value and no control. Tractor units carry "LKW" here although their
// market key says "SZM", so neither text can be derived from the other.
const FixedField kSzmFixed[] = {{"Kategorie", "LKW"}};
const FixedField kVanFixed[] = {{"Kategorie", "Transporter"}};

// Designated initialisers have to keep the order in which AgentDialogSpec declares its members.
// The measures depend on each other: the rule line ends at 10 + 395 = 405, ten short of the width,
// and the buttons stand 327 - 303 = 24 above the bottom edge. A new size means new values for all
// of them.
const AgentDialogSpec kSzmSpec{
    .className = "dlg_truckscout_szm",
    .caption = "Agent für Truckscout (Sattelzugmaschinen)",
    .marketKey = dlg_truckscout_szm::kMarketKey,
    .width = 415,
    .height = 327,
    .fields = kSzmRows,
    .labels = kSzmLabels,
    .fixed = kSzmFixed,
    .colourButtonId = kColourButton,
    .colourButtonPlace = At(118, 17, 12),
    .grossId = D::kGross,
    .netId = D::kNet,
    .okX = 272,
    .cancelX = 342,
    .buttonsY = 303,
    .ruleLine = At(10, 242, 395),
};
// This dialog is 11 narrower and 1 taller than the tractor-unit one, so both buttons move 11 to
// the left and 1 down, and the rule line is 11 shorter.
const AgentDialogSpec kVanSpec{
    .className = "dlg_truckscout_transporter",
    .caption = "Agent für Truckscout (Transporter)",
    .marketKey = dlg_truckscout_transporter::kMarketKey,
    .width = 404,
    .height = 328,
    .fields = kVanRows,
    .labels = kVanLabels,
    .fixed = kVanFixed,
    .colourButtonId = kColourButton,
    .colourButtonPlace = At(118, 17, 12),
    .grossId = D::kGross,
    .netId = D::kNet,
    .okX = 261,
    .cancelX = 331,
    .buttonsY = 304,
    .ruleLine = At(10, 242, 384),
};

// Defined last because each set is built from the spec and arrays above it. Static storage keeps
// the tables valid for a dialog's whole life.
const TruckscoutDialogTables kSzmTables{kSzmSpec, kSzmCriterionLabels, kSzmUnread};
const TruckscoutDialogTables kVanTables{kVanSpec, kVanCriterionLabels, kVanUnread};

}  // namespace

dlg_truckscout_szm::dlg_truckscout_szm(AgentDialogHost& host, QWidget* parent)
    : TruckscoutAgentDialog(host, kSzmTables, parent) {}

// The tables have to be those of the class being built, since they carry its market key, makes and
// control ids.
dlg_truckscout_szm::dlg_truckscout_szm(AgentDialogHost& host, const TruckscoutDialogTables& tables, QWidget* parent)
    : TruckscoutAgentDialog(host, tables, parent) {}

// Static, so the class named in the call decides and not the object: dlg_truckscout_szm::Tables()
// gives the tractor-unit tables even where a van dialog is open.
const TruckscoutDialogTables& dlg_truckscout_szm::Tables() { return kSzmTables; }

dlg_truckscout_transporter::dlg_truckscout_transporter(AgentDialogHost& host, QWidget* parent)
    : dlg_truckscout_szm(host, kVanTables, parent) {}

const TruckscoutDialogTables& dlg_truckscout_transporter::Tables() { return kVanTables; }
