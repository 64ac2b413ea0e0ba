/*
 * Describes the caravan and motorhome agent dialog as constant tables for the shared frame
 * TruckscoutAgentDialog, laid out on a grid of four columns. The rows draw on the lists above
 * them, labels and criterion pairs are matched to the rows by id, and kSpec and kTables gather
 * everything for the constructor. The seller needs code as well: its one list stands for two flags
 * of the agent record, which LoadMore turns into an entry and SaveMore sets again from the entry.
 * The seller texts are spelled out in kSellers and in both functions and have to stay identical.
 */
#include "dialogs/truckscout/dlg_truckscout_wohn.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/AgentFieldRules.h"
#include "dialogs/truckscout/TruckscoutLists.h"
#include "dialogs/truckscout/TruckscoutRows.h"
#include "platform/TextCodec.h"
#include "ui/ChoiceLists.h"
#include "ui/SettingsDialogKit.h"

using namespace truckscout;

namespace {

using D = TruckscoutAgentDialog;

// Control ids of this dialog (the model is 1127 here, not the family's 1159).
enum : int {
  // kModelEdit replaces the base class's model id in this dialog, so the tables below must not use
  // D::kModel.
  kColourButton = 1668, kModelEdit = 1127, kBody = 1024, kColour = 1022, kGearbox = 1020, kEmission = 1019,
  kFuel = 1018, kPowerFrom = 1015, kPowerTo = 1016, kKmFrom = 1031, kKmTo = 1032, kWeightFrom = 1025,
  kWeightTo = 1027, kSeller = 1457, kBeds = 1665, kSeats = 1664, kAbs = 1045, kCoupling = 1036,
  kKitchen = 1037, kDiff = 1038, kHeater = 1152, kCruise = 1075, kToilet = 1041, kTraction = 1054,
  kAccident = 1043,
};
// Label ids.
enum : int {
  kNameLabel = 1082, kMakeLabel = 1006, kModelLabel = 1007, kBodyLabel = 1122, kColourLabel = 1021,
  kPriceLabel = 1008, kRegLabel = 1011, kPowerLabel = 1014, kKmLabel = 1033, kFuelLabel = 1017,
  kGearboxLabel = 1167, kSellerLabel = 1660, kEmissionLabel = 1034, kWeightLabel = 1026, kAdAgeLabel = 1029,
  kCountryLabel = 1673, kBedsLabel = 1666, kSeatsLabel = 1667, kPostCodeLabel = 1168, kRadiusLabel = 1169,
  kRecipientLabel = 1452,
};

constexpr const char* kBodies[] = {"(beliebig)", "Alkoven", "Integrierter", "Kastenwagen", "Sonstige",
                                   "Teilintegrierter", "Wohnkabine", "Wohnmobil Pickup", "Wohnmobil sonstige",
                                   "Wohnwagen"};
// The TruckScout24 colours without "Hellgrau" and "Sonstige".
constexpr const char* kColours[] = {"(beliebig)", "Beige", "Blau",     "Braun",    "Bronze", "Dunkel Rot", "Gelb",
                                    "Gold",       "Grau",  "Grau-Schwarz", "Grün", "Hellblau", "Hellgrün", "Orange",
                                    "Rot",        "Schwarz", "Silber", "Violett", "Weiß"};
constexpr const char* kGearboxes[] = {"(beliebig)", "mechanisch", "Halbautomaten", "Vollautomaten"};
constexpr const char* kEmissions[] = {"(beliebig)", "EURO 1", "EURO 2", "EURO 3", "EURO 4", "EURO 5"};
constexpr const char* kFuels[] = {"(beliebig)", "Benzin", "Diesel", "Electric", "Gas"};
// The lists for a lower bound offer "0", those for an upper bound start at the first real step,
// here "1.000". The other steps are the same at both ends, so a new one belongs in both lists.
constexpr const char* kPricesFrom[] = {"(beliebig)", "0",      "1.000",  "2.500",  "5.000",  "7.500",
                                       "10.000",     "15.000", "20.000", "25.000", "30.000", "40.000",
                                       "50.000",     "60.000", "80.000", "100.000"};
constexpr const char* kPricesTo[] = {"(beliebig)", "1.000",  "2.500",  "5.000",  "7.500",  "10.000", "15.000",
                                     "20.000",     "25.000", "30.000", "40.000", "50.000", "60.000", "80.000",
                                     "100.000"};
constexpr const char* kKmsFrom[] = {"(beliebig)", "0",       "10.000",  "25.000",  "50.000", "75.000",
                                    "100.000",    "150.000", "200.000", "300.000", "400.000"};
constexpr const char* kKmsTo[] = {"(beliebig)", "10.000",  "25.000",  "50.000",  "75.000",
                                  "100.000",    "150.000", "200.000", "300.000", "400.000"};
constexpr const char* kWeightsFrom[] = {"(beliebig)", "0", "2.800", "3.500", "7.500", "12.000", "18.000"};
constexpr const char* kWeightsTo[] = {"(beliebig)", "2.800", "3.500", "7.500", "12.000", "18.000"};
// Without a "0" one array can serve both ends of the power range.
constexpr const char* kPowers[] = {"(beliebig)", "50", "100", "150", "200", "250"};
// The row is a SortedList, so the order on screen need not be the order here; that is why the
// seller is handled by its text and not by an index.
constexpr const char* kSellers[] = {"(beliebig)", "Privater Anbieter", "Gewerblicher Anbieter"};
// "> 6" is not a number, so beds and seats are ChooseRow texts and not NumberRow figures.
constexpr const char* kPlaces[] = {"(beliebig)", "1", "2", "3", "4", "5", "6", "> 6"};

std::vector<std::string> CaravanMakes(const AgentDialogHost& host) {
  return MakesOf(host, dlg_truckscout_wohn::kMarketKey);
}

// Four columns; row n's label at 7 + 24 n, its control 10 below.
constexpr int kCol[] = {10, 125, 240, 355};
constexpr int kWidth = 110;
// Columns are 115 apart and 110 wide, which leaves a gap of 5. Cell(1, 2) lies at x 125 and y 17 +
// 48 = 65, its label at y 55. Row 8 comes to y 209, the last one above the rule line at 228.
constexpr Place Cell(int column, int row) { return At(kCol[column], 17 + 24 * row, kWidth); }
constexpr Place LabelCell(int column, int row) { return At(kCol[column], 7 + 24 * row, kWidth); }
// The equipment boxes stand in the fourth column between the colour list at y 41 and the label of
// row 6 at y 151, so rows 2 to 5 of that column have to stay free.
constexpr Place kEquipment = At(355, 55, kWidth);
constexpr Place kNotices = At(125, 234, 160);
constexpr Place Box(int n) { return GridPlace(kEquipment, 0, 10, 9, n); }

// An editable list of a text field and its exact number.
constexpr FieldBinding NumberRow(int id, const char* field, const char* cache, std::span<const char* const> list,
                                 Place place) {
  // The user can type a figure the list lacks. field and cache name two separate fields, such as
  // "Preisvon" and "genauPreisvon" for the lower price.
  return FieldBinding{.id = id, .kind = ControlKind::EditableList, .rule = FieldRule::Number, .field = field,
                      .cache = cache, .list = {list}, .place = place};
}
// A list restored only by an entry equal to the stored text.
constexpr FieldBinding ChooseRow(int id, const char* field, ListSource list, Place place,
                                 ControlKind kind = ControlKind::List) {
  // FieldRule::Make is used for its exact match, although none of these rows is the make: a stored
  // "Wohnmobil" selects neither "Wohnmobil Pickup" nor "Wohnmobil sonstige". The gearbox row
  // passes its own kind to get a sorted list.
  return FieldBinding{.id = id, .kind = kind, .rule = FieldRule::Make, .field = field, .list = list, .place = place};
}

// A control and its label use the same column and row, in Cell here and in LabelCell in kLabels,
// and have to move together. The gross and net boxes leave the grid and share the third column
// below the body list. The post code follows FieldRule::Text here, not the PostCode rule of the
// tractor-unit and van dialogs.
const FieldBinding kRows[] = {
    EditRow(D::kName, FieldRule::Name, "Agentname", At(10, 17, 225)),
    ListRow(D::kMake, "Marke", {.build = CaravanMakes}, Cell(0, 1)),
    EditRow(kModelEdit, FieldRule::Text, "Model", Cell(1, 1)),
    ChooseRow(kBody, "Aufbau", {kBodies}, Cell(2, 1)),
    CheckRow(D::kGross, "Bruttopreis", "Bruttopreis", At(240, 55, 56), "1"),
    CheckRow(D::kNet, "Nettopreis", "Nettpreis", At(297, 55, 55)),
    ChooseRow(kColour, "Farbe", {kColours}, Cell(3, 1)),
    NumberRow(D::kPriceFrom, "Preisvon", "genauPreisvon", kPricesFrom, Cell(0, 2)),
    NumberRow(D::kPriceTo, "Preisbis", "genauPreisbis", kPricesTo, Cell(1, 2)),
    ChooseRow(D::kRegFrom, "EZvon", {.build = RegistrationYears}, Cell(0, 3)),
    ChooseRow(D::kRegTo, "EZbis", {.build = RegistrationYears}, Cell(1, 3)),
    NumberRow(kPowerFrom, "kwvon", "genaukwvon", kPowers, Cell(0, 4)),
    NumberRow(kPowerTo, "kwbis", "genaukwbis", kPowers, Cell(1, 4)),
    NumberRow(kKmFrom, "kmvon", "genaukmvon", kKmsFrom, Cell(0, 5)),
    NumberRow(kKmTo, "kmbis", "genaukmbis", kKmsTo, Cell(1, 5)),
    ChooseRow(kFuel, "Kraftstoff", {kFuels}, Cell(0, 6)),
    ChooseRow(kGearbox, "Getriebe", {kGearboxes}, Cell(1, 6), ControlKind::SortedList),
    FieldBinding{.id = kSeller, .kind = ControlKind::SortedList, .rule = FieldRule::Seller, .field = "NurPrivat",
                 .list = {kSellers}, .place = Cell(2, 6)},
    ChooseRow(kEmission, "Schadstoffklasse", {kEmissions}, Cell(3, 6)),
    ChooseRow(kWeightFrom, "GesammtGewichtvon", {kWeightsFrom}, Cell(0, 7)),
    ChooseRow(kWeightTo, "GesammtGewichtbis", {kWeightsTo}, Cell(1, 7)),
    ListRow(D::kAdAge, "AlterderAnzeige", {AdAgeList()}, Cell(2, 7), "1 Tag"),
    SortedListRow(D::kCountry, "Land", {CountryList()}, Cell(3, 7), "Deutschland"),
    ChooseRow(kBeds, "pairBond1Bis", {kPlaces}, Cell(0, 8)),
    ChooseRow(kSeats, "Sitzebis", {kPlaces}, Cell(1, 8)),
    EditRow(D::kPostCode, FieldRule::Text, "PLZ", Cell(2, 8)),
    RadiusRow(D::kRadius, {RadiusList()}, Cell(3, 8)),
    CheckRow(kAbs, "ABS", "ABS", Box(0)),
    CheckRow(kCoupling, "Anhängerkupplung", "Anhaengerkupplung", Box(1)),
    CheckRow(kKitchen, "Bordküche", "Bordkueche", Box(2)),
    CheckRow(kDiff, "Differentialsperre", "Differentialsperre", Box(3)),
    CheckRow(kHeater, "Standheizung", "Standheizung", Box(4)),
    CheckRow(kCruise, "Tempomat", "Tempomat", Box(5)),
    CheckRow(kToilet, "Toilette", "Toilette", Box(6)),
    CheckRow(kTraction, "Traktionskontrolle", "ESP", Box(7)),
    CheckRow(kAccident, "Unfallfahrzeug", "Unfall", Box(8)),
    CheckRow(D::kBalloon, "Ballon anzeigen", "DoShowBallon", Column(kNotices, 0), "1"),
    CheckRow(D::kSound, "Sound abspielen", "DoPlaySound", Column(kNotices, 1), "1"),
    CheckRow(D::kSendMail, "Treffer als eMail versenden", "DoSendEmail", Column(kNotices, 2)),
    EditRow(D::kRecipient, FieldRule::Recipient, "emailRecipient", At(10, 244, 105)),
};

// The weight label spans both weight lists, 110 + 5 + 110 = 225, so it gives its place in full;
// its y of 7 + 168 = 175 is that of LabelCell(0, 7).
const LabelBinding kLabels[] = {
    {kNameLabel, "Agentenname", At(10, 7)},
    {kMakeLabel, "Marke", LabelCell(0, 1)},
    {kModelLabel, "Modell", LabelCell(1, 1)},
    {kBodyLabel, "Aufbau", LabelCell(2, 1)},
    {kColourLabel, "Farbe", LabelCell(3, 1)},
    {kPriceLabel, "Preis (von/bis)", LabelCell(0, 2)},
    {kRegLabel, "Erstzulassung (von/bis)", LabelCell(0, 3)},
    {kPowerLabel, "Leistung in kW (von/bis)", LabelCell(0, 4)},
    {kKmLabel, "Kilometerstand (von/bis)", LabelCell(0, 5)},
    {kFuelLabel, "Kraftstoffart", LabelCell(0, 6)},
    {kGearboxLabel, "Getriebeart", LabelCell(1, 6)},
    {kSellerLabel, "Anbieter", LabelCell(2, 6)},
    {kEmissionLabel, "Schadstoffklasse", LabelCell(3, 6)},
    {kWeightLabel, "zul. gesamt Gewicht (von/bis)", At(kCol[0], 7 + 24 * 7, 225)},
    {kAdAgeLabel, "Alter der Anzeige", LabelCell(2, 7)},
    {kCountryLabel, "Land", LabelCell(3, 7)},
    {kBedsLabel, "Anzahl der Schlafplätze", LabelCell(0, 8)},
    {kSeatsLabel, "Anzahl der Sitzplätze", LabelCell(1, 8)},
    {kPostCodeLabel, "PLZ", LabelCell(2, 8)},
    {kRadiusLabel, "Umkreis", LabelCell(3, 8)},
    {kRecipientLabel, "E-Mail Empfänger", At(10, 234)},
};

// Unlike the tractor-unit and van tables, this one also pairs the model, the country and the post
// code with their labels.
const CriterionLabel kCriterionLabels[] = {
    {kBody, kBodyLabel}, {kColour, kColourLabel}, {kPowerFrom, kPowerLabel}, {kPowerTo, kPowerLabel},
    {kKmFrom, kKmLabel}, {kKmTo, kKmLabel}, {kFuel, kFuelLabel}, {kGearbox, kGearboxLabel},
    {kSeller, kSellerLabel}, {kEmission, kEmissionLabel}, {kWeightFrom, kWeightLabel},
    {kWeightTo, kWeightLabel}, {kBeds, kBedsLabel}, {kSeats, kSeatsLabel}, {D::kRadius, kRadiusLabel},
    {kModelEdit, kModelLabel}, {D::kCountry, kCountryLabel}, {D::kPostCode, kPostCodeLabel},
};

// .fixed is left out and keeps its default, so this spec gives no "Kategorie" text. The rule line
// ends at 10 + 461 = 471, ten short of the width.
const AgentDialogSpec kSpec{
    .className = "dlg_truckscout_wohn",
    .caption = "Agent für Truckscout (Wohnwagen und Wohnmobile)",
    .marketKey = dlg_truckscout_wohn::kMarketKey,
    .width = 481,
    .height = 352,
    .fields = kRows,
    .labels = kLabels,
    .colourButtonId = kColourButton,
    .colourButtonPlace = At(238, 17, 12),
    .grossId = D::kGross,
    .netId = D::kNet,
    .okX = 338,
    .cancelX = 408,
    .buttonsY = 328,
    .ruleLine = At(10, 228, 461),
};

// The caravan search address reads every criterion of this dialog: nothing
// is marked unread.
const TruckscoutDialogTables kTables{kSpec, kCriterionLabels, {}};

}  // namespace

dlg_truckscout_wohn::dlg_truckscout_wohn(AgentDialogHost& host, QWidget* parent)
    : TruckscoutAgentDialog(host, kTables, parent) {}

const TruckscoutDialogTables& dlg_truckscout_wohn::Tables() { return kTables; }

// A flag counts only when it is exactly 1, and with both set the private seller wins. NurHaendler
// is not looked at, so an agent with that flag alone shows "(beliebig)".
void dlg_truckscout_wohn::LoadMore(const suchparameter& agent) {
  // The seller: private sellers first, then company vehicles; neither keeps
  // "(beliebig)".
  auto* seller = qobject_cast<QComboBox*>(Form().Control(kSeller));
  const char* entry = agent.NurPrivat == 1 ? "Privater Anbieter"
                      : agent.Firmenfahrzeuge == 1 ? "Gewerblicher Anbieter"
                                                   : "(beliebig)";
  // The cast gives null for a widget that is not a combo box, so the kSeller row has to keep a
  // list kind. A prefix search is unambiguous here because the three entries begin with different
  // characters.
  RestoreComboText(seller, entry, "(beliebig)", RestoreSearch::Prefix, "dlg_truckscout_wohn Anbieter");
}

// Sets all three flags on each call, so no older value stays in the record: an agent loaded with
// NurPrivat and Firmenfahrzeuge both 1 shows as private and, if left unchanged, is saved with 1
// and 0.
void dlg_truckscout_wohn::SaveMore(suchparameter& record) const {
  // "Gewerblicher Anbieter" marks company vehicles; "NurHaendler" is not
  // this category's.
  const std::string seller = Form().Text(kSeller);
  record.NurHaendler = 0;
  // Both comparisons are exact and at most one can hold, so the two flags are never 1 together;
  // "(beliebig)" leaves both at 0.
  record.NurPrivat = seller == "Privater Anbieter" ? 1 : 0;
  record.Firmenfahrzeuge = seller == "Gewerblicher Anbieter" ? 1 : 0;
}
