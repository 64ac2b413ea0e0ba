/*
 * Describes three similar search-agent dialogs as data and hands each one's description to the
 * shared AgentDialog base. At program start the family table is filtered by category into one list
 * of field rows and one of labels, and both go into a spec with caption, key and size. The
 * constructor picks the spec by category and adds the click behaviour of the two seller boxes. The
 * tables build on each other, so their order in the file matters: family table, rows, labels,
 * specs.
 */
#include "dialogs/autoscout/AutoanzeigenDialog.h"

#include <QCheckBox>
#include <array>
#include <vector>

#include "core/ChoiceList.h"
#include "dialogs/common/AgentDialogHost.h"
#include "ui/SettingsDialogKit.h"

namespace {

// One bit per category, so that a table row can belong to several dialogs. A kCarHome row has the
// mask 5: tested against kBike (2) it gives 0 and is left out of the motorbike dialog, against
// kHome (4) it stays in.
enum : unsigned { kCar = 1, kBike = 2, kHome = 4, kCarHome = kCar | kHome, kAll = kCar | kBike | kHome };

// Control ids. The make, dealer and private boxes are looked up again by id after the dialog is
// built, so table and look-up have to use the same constant.
enum : int { kName = 1121, kMake = 1004, kDealer = 1064, kPrivate = 1065 };

// ---- The lists, in the order of adding ----
constexpr const char* kCarPriceFrom[] = {"(beliebig)", "0",      "500",    "1.000",  "2.500",  "5.000",
                                         "7.500",      "10.000", "12.500", "15.000", "17.000", "20.000",
                                         "22.500",     "25.000", "30.000", "40.000", "50.000", "60.000"};
// The upper limits have no "0", so the two price lists do not run in step: "500" is entry 2 of the
// lower limits and entry 1 here. Compare prices by text or value, not by index. The motorbike pair
// is built the same way, while the motorhomes use one list for both ends.
constexpr const char* kCarPriceTo[] = {"(beliebig)", "500",    "1.000",  "2.500",  "5.000",  "7.500",
                                       "10.000",     "12.500", "15.000", "17.000", "20.000", "22.500",
                                       "25.000",     "30.000", "40.000", "50.000", "60.000"};
constexpr const char* kHomePrices[] = {"(beliebig)", "0",      "500",    "1.000",  "2.500",  "5.000",  "7.500",
                                       "10.000",     "12.500", "15.000", "17.000", "20.000", "22.500", "25.000",
                                       "30.000",     "35.000", "40.000", "45.000", "50.000"};
constexpr const char* kBikePriceFrom[] = {"(beliebig)", "0",     "250",   "500",   "750",    "1.000",
                                          "1.500",      "2.000", "2.500", "3.000", "4.000",  "5.000",
                                          "6.000",      "7.500", "10.000", "12.500", "15.000", "20.000"};
constexpr const char* kBikePriceTo[] = {"(beliebig)", "250",   "500",   "750",    "1.000",  "1.500",
                                        "2.000",      "2.500", "3.000", "4.000",  "5.000",  "6.000",
                                        "7.500",      "10.000", "12.500", "15.000", "20.000"};
constexpr const char* kMileage[] = {"(beliebig)", "0",      "5.000",  "10.000", "20.000", "30.000", "40.000",
                                    "50.000",     "60.000", "70.000", "80.000", "90.000", "100.000"};
constexpr const char* kPower[] = {"(beliebig)",      "44 kW (60 PS)",   "55 kW (75 PS)",   "77 kW (105 PS)",
                                  "88 kW (120 PS)",  "99 kW (135 PS)",  "110 kW (150 PS)", "121 kW (165 PS)",
                                  "132 kW (180 PS)", "143 kW (195 PS)", "154 kW (210 PS)", "165 kW (225 PS)",
                                  "176 kW (240 PS)"};
// The lower limits carry the word "über" as part of the entry, the upper ones are bare numbers.
// Here the two lists do run in step: entry 3 is "über 35" and "35". The capacity lists below
// follow the same pattern.
constexpr const char* kBikePowerFrom[] = {"(beliebig)", "über 20", "über 25", "über 35",
                                          "über 44",    "über 55", "über 66", "über 85"};
constexpr const char* kBikePowerTo[] = {"(beliebig)", "20", "25", "35", "44", "55", "66", "85"};
constexpr const char* kCapacityFrom[] = {"(beliebig)", "über 50",  "über 80",  "über 125", "über 250",
                                         "über 500",   "über 650", "über 750", "über 1000", "über 1500"};
constexpr const char* kCapacityTo[] = {"(beliebig)", "50", "80", "125", "250", "500", "650", "750", "1000", "1500"};
// The wording is also the stored value, so respelling an entry leaves agents saved earlier with a
// text this list no longer holds.
constexpr const char* kCarBodies[] = {"(beliebig)", "Cabrio/Roadster",  "Ersatzteile/Zubehör", "Geländewagen/Pickup",
                                      "Kombi",      "Kompakt",          "Limousine",           "PKW-Anhänger",
                                      "Sportwagen/Coupe", "Van/Kleinbus", "andere"};
constexpr const char* kHomeBodies[] = {"(beliebig)",      "Alkoven",          "Integrierter",     "Kastenwagen",
                                       "Teilintegrierter", "Wohnkabine",      "Wohnmobil Pickup", "Wohnmobil andere",
                                       "Wohnwagen",        "andere"};
constexpr const char* kBikeBodies[] = {"(beliebig)",    "Chopper/Cruiser",        "Enduro/Reiseenduro",
                                       "Gespann/Seitenwagen", "Klein/Leichtkraftrad", "Mofa/Mokick/Moped",
                                       "Motorrad",      "Quad",                   "Rallye/Cross",
                                       "Rennsport",     "Roller/Scooter",         "Sportler/Supersportler",
                                       "Streetfighter", "Tourer",                 "Trike",
                                       "andere"};
constexpr const char* kDrives[] = {"(beliebig)", "Kardan", "Kette", "Riemen"};
constexpr const char* kFuels[] = {"(beliebig)", "Benzin", "Diesel", "Gas", "Elektro", "andere"};
constexpr const char* kDoors[] = {"(beliebig)", "1", "2", "3", "4", "5", "6", "7"};
constexpr const char* kColours[] = {"(beliebig)", "beige", "blau",    "braun",  "grau",
                                    "gelb",       "grün",  "rot",     "schwarz", "violett"};
constexpr const char* kAdAges[] = {"(beliebig)", "1 Tag", "2 Tage", "5 Tage", "7 Tage", "2 Wochen", "4 Wochen"};
constexpr const char* kRadii[] = {"(beliebig)", "10 km", "25 km", "50 km", "100 km", "200 km"};
constexpr const char* kCountries[] = {"(beliebig)", "Deutschland", "Österreich", "Schweiz"};
// The older registration years after the single years down to 1990.
constexpr const char* kOlderYears[] = {"1985", "1980", "1975", "1970", "1965", "1960", "1950", "1940"};
// Last year listed singly; the next entry after it is "1985".
constexpr int kFirstSingleYear = 1990;

// Needs the host for the current year, which is why the year boxes take a build function and not a
// fixed array. With 2020 as the current year the list has 40 entries: the "any" entry, 31 single
// years from 2020 down to 1990, and the 8 older ones.
std::vector<std::string> Years(const AgentDialogHost& host) {
  std::vector<std::string> years{std::string(kAnyChoice)};
  for (int y = host.CurrentYear(); y >= kFirstSingleYear; --y) years.push_back(std::to_string(y));
  years.insert(years.end(), std::begin(kOlderYears), std::end(kOlderYears));
  return years;
}

// Skips null entries and keeps the order of the make list. Unlike Years it puts no "(beliebig)" in
// front, as a make has to be chosen.
std::vector<std::string> NamesOf(const MakeList& makes) {
  std::vector<std::string> names;
  for (const auto& m : makes)
    if (m) names.push_back(m->displayName);
  return names;
}
// The host is not used; the parameter gives these functions the same signature as Years, so that
// they fit the same build member.
std::vector<std::string> CarMakes(const AgentDialogHost&) { return NamesOf(TheAutoanzeigenMakeLists().cars); }
std::vector<std::string> BikeMakes(const AgentDialogHost&) { return NamesOf(TheAutoanzeigenMakeLists().motorbikes); }
std::vector<std::string> HomeMakes(const AgentDialogHost&) { return NamesOf(TheAutoanzeigenMakeLists().motorhomes); }

// ---- The one table of the family ----
constexpr int kLeft = 10, kMiddle = 150, kRight = 320;
// The car and camper power boxes ("176 kW (240 PS)") are wider than the
// middle column's other pairs; the right column stands clear of them.
constexpr int kPowerWidth = 79;
// The default width of 130 equals a from/to pair: two boxes of 62 with a gap of 6, the second
// starting 68 to the right. The wider power pair starts at 150 and ends at 150 + 79 + 6 + 79 =
// 314, just short of the right column at 320.
constexpr Place At(int x, int y, int width = 130) { return Place{x, y, width}; }
// The n-th box of the right column (the category's own order).
constexpr Place Box(int n) { return Place{kRight, 10 + 12 * n, 120}; }

// The place inside the row holds for every category in the mask, unless a bikeSlot of 0 or more
// replaces it for the motorbike dialog. That dialog has other check boxes than the other two, and
// its own numbering keeps its column free of gaps.
struct FamilyRow {
  unsigned kinds;
  FieldBinding row;
  int bikeSlot = -1;  // the motorbike dialog's place in the right column
};

// The designated initialisers here and in the two helpers below have to follow the member order of
// FieldBinding, or the code does not compile. The rule stays FieldRule::List even when a caller
// asks for a sorted list.
FamilyRow List(unsigned kinds, int id, const char* field, ListSource list, Place place,
               const char* initial = nullptr, ControlKind kind = ControlKind::List) {
  return {kinds, FieldBinding{.id = id, .kind = kind, .rule = FieldRule::List, .field = field, .list = list,
                              .initial = initial, .place = place}};
}
FamilyRow Edit(int id, FieldRule rule, const char* field, Place place) {
  return {kAll, FieldBinding{.id = id, .kind = ControlKind::Edit, .rule = rule, .field = field, .place = place}};
}
FamilyRow Check(unsigned kinds, int id, const char* text, const char* field, Place place, int bikeSlot = -1,
                const char* initial = nullptr) {
  return {kinds,
          FieldBinding{.id = id, .kind = ControlKind::Check, .rule = FieldRule::Check, .field = field,
                       .initial = initial, .text = text, .place = place},
          bikeSlot};
}

// An id may appear in several rows only if their masks do not overlap; otherwise one dialog would
// get two controls of the same id. The field names say where a value is kept and need not match
// the caption: "Erstbesitz" goes to "Platzhalter1". The motorbike-only check boxes are written
// with Box(0), which their slot always replaces. "Automatik" has a separate motorbike row after
// "ABS" so that the row order there follows the slots 0 to 14. An initial text has to be spelt
// exactly like an entry of its list.
const FamilyRow kFamily[] = {
    Edit(kName, FieldRule::Name, "Agentname", At(kLeft, 17)),
    List(kCar, kMake, "Marke", {.build = CarMakes}, At(kLeft, 44), nullptr, ControlKind::SortedList),
    List(kBike, kMake, "Marke", {.build = BikeMakes}, At(kLeft, 44), nullptr, ControlKind::SortedList),
    List(kHome, kMake, "Marke", {.build = HomeMakes}, At(kLeft, 44), nullptr, ControlKind::SortedList),
    Edit(1159, FieldRule::Text, "Model", At(kLeft, 71)),
    List(kCar, 1026, "Kategorie", {kCarBodies}, At(kLeft, 98)),
    List(kBike, 1026, "Kategorie", {kBikeBodies}, At(kLeft, 98)),
    List(kHome, 1026, "Kategorie", {kHomeBodies}, At(kLeft, 98)),
    List(kAll, 1018, "Kraftstoff", {kFuels}, At(kLeft, 125)),
    List(kAll, 1022, "Farbe", {kColours}, At(kLeft, 152, 78)),
    Check(kAll, 1105, "metallic", "Metallic", At(kLeft + 82, 153, 50)),
    List(kCar, 1009, "Preisvon", {kCarPriceFrom}, At(kLeft, 179, 62)),
    List(kCar, 1010, "Preisbis", {kCarPriceTo}, At(kLeft + 68, 179, 62)),
    List(kBike, 1009, "Preisvon", {kBikePriceFrom}, At(kLeft, 179, 62)),
    List(kBike, 1010, "Preisbis", {kBikePriceTo}, At(kLeft + 68, 179, 62)),
    List(kHome, 1009, "Preisvon", {kHomePrices}, At(kLeft, 179, 62)),
    List(kHome, 1010, "Preisbis", {kHomePrices}, At(kLeft + 68, 179, 62)),
    List(kCarHome, 1174, "Tuerenbis", {kDoors}, At(kLeft, 206)),
    List(kBike, 1266, "Getriebe", {kDrives}, At(kLeft, 206)),
    List(kAll, 1012, "EZvon", {.build = Years}, At(kMiddle, 17, 62)),
    List(kAll, 1013, "EZbis", {.build = Years}, At(kMiddle + 68, 17, 62)),
    List(kCarHome, 1015, "kwvon", {kPower}, At(kMiddle, 44, kPowerWidth)),
    List(kCarHome, 1016, "kwbis", {kPower}, At(kMiddle + kPowerWidth + 6, 44, kPowerWidth)),
    List(kBike, 1015, "kwvon", {kBikePowerFrom}, At(kMiddle, 44, 62)),
    List(kBike, 1016, "kwbis", {kBikePowerTo}, At(kMiddle + 68, 44, 62)),
    List(kAll, 1031, "kmvon", {kMileage}, At(kMiddle, 71, 62)),
    List(kAll, 1032, "kmbis", {kMileage}, At(kMiddle + 68, 71, 62)),
    List(kBike, 1023, "Hubvon", {kCapacityFrom}, At(kMiddle, 98, 62)),
    List(kBike, 1029, "Hubbis", {kCapacityTo}, At(kMiddle + 68, 98, 62)),
    List(kAll, 1257, "AlterderAnzeige", {kAdAges}, At(kMiddle, 125), "1 Tag"),
    List(kAll, 1173, "Land", {kCountries}, At(kMiddle, 152), "Deutschland"),
    Edit(1081, FieldRule::Text, "PLZ", At(kMiddle, 179, 62)),
    List(kAll, 1080, "PLZUmkreis", {kRadii}, At(kMiddle + 68, 179, 62)),
    Check(kCarHome, 1077, "Automatik", "Automatik", Box(0)),
    Check(kCarHome, 1067, "Allrad", "Allrad", Box(1)),
    Check(kAll, 1045, "ABS", "ABS", Box(2), 0),
    Check(kBike, 1077, "Automatik", "Automatik", Box(0), 1),
    Check(kCarHome, 1040, "Schiebedach", "Schiebedach", Box(3)),
    Check(kCarHome, 1072, "Navigationssystem", "Navigationssystem", Box(4)),
    Check(kCarHome, 1073, "Stabilitätskontrolle", "ESP", Box(5)),
    Check(kCarHome, 1034, "Klimaanlage", "Klimaanlage", Box(6)),
    Check(kCarHome, 1048, "Wegfahrsperre", "Wegfahrsperre", Box(7)),
    Check(kCarHome, 1036, "Lederausstattung", "Lederausstattung", Box(8)),
    Check(kBike, 1263, "E-Starter", "Elektrostarter", Box(0), 2),
    Check(kBike, 1128, "Kickstarter", "Kickstarter", Box(0), 3),
    Check(kBike, 1264, "Katalysator", "Katalysator", Box(0), 4),
    Check(kAll, 1039, "Neufahrzeug", "Neufahrzeug", Box(9), 5),
    Check(kCarHome, 1053, "Jahreswagen", "Jahreswagen", Box(10)),
    Check(kBike, 1265, "Vorführfahrzeug", "Vorfuehrwagen", Box(0), 6),
    Check(kBike, 1044, "Scheckheftgepflegt", "Scheckheftgepflegt", Box(0), 7),
    Check(kBike, 1111, "Garantie", "Gebrauchtwagengarantie", Box(0), 8),
    Check(kBike, 1041, "Oldtimer", "Oldtimer", Box(0), 9),
    Check(kAll, 1066, "Erstbesitz", "Platzhalter1", Box(11), 10),
    Check(kCarHome, 1068, "Unfallfahrzeug", "Unfall", Box(12)),
    Check(kBike, 1043, "Unfallfahrzeug", "Unfall", Box(0), 11),
    Check(kAll, 1070, "MwSt. ausweisbar", "Mwst.ausweisbar", Box(13), 12),
    Check(kAll, kDealer, "vom Händler", "NurHaendler", Box(14), 13),
    Check(kAll, kPrivate, "vom Privat", "NurPrivat", Box(15), 14),
    Check(kAll, 1093, "Als eMail versenden", "DoSendEmail", At(kMiddle, 200)),
    Edit(1453, FieldRule::Recipient, "emailRecipient", At(kLeft, 251)),
};

unsigned KindBit(AutoanzeigenKind kind) {
  switch (kind) {
    case AutoanzeigenKind::Motorrad: return kBike;
    case AutoanzeigenKind::Wohn: return kHome;
    case AutoanzeigenKind::Pkw: break;
  }
  return kCar;
}

std::vector<FieldBinding> RowsOf(AutoanzeigenKind kind) {
  const unsigned bit = KindBit(kind);
  std::vector<FieldBinding> rows;
  // push_back copies the row, so the new place changes the copy and leaves the table as it is.
  // "ABS" stands in Box(2) at height 34 for cars and motorhomes, but its slot 0 moves it to height
  // 10 for motorbikes. Rows without a slot, such as the mail box, keep their place.
  for (const FamilyRow& r : kFamily) {
    if (!(r.kinds & bit)) continue;
    rows.push_back(r.row);
    if (bit == kBike && r.bikeSlot >= 0) rows.back().place = Box(r.bikeSlot);
  }
  return rows;
}

// Filled during static initialisation from kFamily, which therefore has to stand above it in this
// file. Code that runs during the static initialisation of another file cannot rely on these rows
// being there yet.
const std::array<std::vector<FieldBinding>, 3> kRows = {RowsOf(AutoanzeigenKind::Pkw),
                                                        RowsOf(AutoanzeigenKind::Motorrad),
                                                        RowsOf(AutoanzeigenKind::Wohn)};

// Gives the position in kRows, kLabels and kSpecs. All three are filled in the order cars,
// motorbikes, motorhomes; a change of order has to be made in all of them and here.
std::size_t Slot(AutoanzeigenKind kind) {
  return kind == AutoanzeigenKind::Pkw ? 0 : kind == AutoanzeigenKind::Motorrad ? 1 : 2;
}

struct FamilyLabel {
  unsigned kinds;
  LabelBinding label;
};
// Each label stands 10 units above the control it names, for example 34 over the make box at 44.
// Moving a row in kFamily means moving its label here as well.
const FamilyLabel kFamilyLabels[] = {
    {kAll, {1082, "Agentenname", At(kLeft, 7)}},
    {kAll, {1006, "Marke", At(kLeft, 34)}},
    {kAll, {1007, "Modell", At(kLeft, 61)}},
    {kAll, {1025, "Bauart", At(kLeft, 88)}},
    {kAll, {1017, "Kraftstoffart", At(kLeft, 115)}},
    {kAll, {1021, "Außenfarbe", At(kLeft, 142)}},
    {kAll, {1008, "Preis (von/bis)", At(kLeft, 169)}},
    {kCarHome, {1261, "Anzahl der Türen", At(kLeft, 196)}},
    {kBike, {1262, "Antriebsart", At(kLeft, 196)}},
    {kAll, {1011, "Erstzulassung (von/bis)", At(kMiddle, 7)}},
    {kAll, {1014, "Leistung in kW (von/bis)", At(kMiddle, 34)}},
    {kAll, {1033, "Kilometerstand (von/bis)", At(kMiddle, 61)}},
    {kBike, {1038, "Hubraum in ccm (von/bis)", At(kMiddle, 88)}},
    {kAll, {1258, "Alter der Anzeige", At(kMiddle, 115)}},
    {kAll, {1260, "Land", At(kMiddle, 142)}},
    {kAll, {1042, "PLZ und Umkreis", At(kMiddle, 169)}},
    {kAll, {1452, "E-Mail Empfänger", At(kLeft, 241)}},
};

std::vector<LabelBinding> LabelsOf(AutoanzeigenKind kind) {
  std::vector<LabelBinding> labels;
  for (const FamilyLabel& l : kFamilyLabels)
    if (l.kinds & KindBit(kind)) labels.push_back(l.label);
  return labels;
}

const std::array<std::vector<LabelBinding>, 3> kLabels = {LabelsOf(AutoanzeigenKind::Pkw),
                                                          LabelsOf(AutoanzeigenKind::Motorrad),
                                                          LabelsOf(AutoanzeigenKind::Wohn)};

// Derives the lower part of the dialog from its size. For 449 by 296 the OK button is at 304, the
// cancel button at 374, both at height 274, and the rule line runs from 10 to 439. The line's
// height is fixed at 232, between the criteria and the recipient field, so a smaller height moves
// the buttons up towards that field but not the line.
AgentDialogSpec MakeSpec(AutoanzeigenKind kind, const char* className, const char* caption, const char* key,
                         int width, int height) {
  return AgentDialogSpec{
      .className = className,
      .caption = caption,
      .marketKey = key,
      .width = width,
      .height = height,
      .fields = kRows[Slot(kind)],
      .labels = kLabels[Slot(kind)],
      .nameRule = NameRule::EditedOnly,
      .okX = width - 145,
      .cancelX = width - 75,
      .buttonsY = height - 22,
      .ruleLine = At(kLeft, 232, width - 20),
  };
}

// The market key is given separately because it cannot be derived from the caption: the motorhome
// dialog says "Wohnmobil" in its title, its key says "Wohn".
const std::array<AgentDialogSpec, 3> kSpecs = {
    MakeSpec(AutoanzeigenKind::Pkw, "dlg_autoanzeigen_pkw", "Agent für Autoanzeigen (PKW)", "Autoanzeigen (PKW)",
             449, 296),
    MakeSpec(AutoanzeigenKind::Motorrad, "dlg_autoanzeigen_moto", "Agent für Autoanzeigen (Motorrad)",
             "Autoanzeigen (Motorrad)", 449, 292),
    MakeSpec(AutoanzeigenKind::Wohn, "dlg_autoanzeigen_womo", "Agent für Autoanzeigen (Wohnmobil)",
             "Autoanzeigen (Wohn)", 477, 290),
};

}  // namespace

AutoanzeigenDialog::AutoanzeigenDialog(AgentDialogHost& host, AutoanzeigenKind kind, QWidget* parent)
    : AgentDialog(host, kSpecs[Slot(kind)], parent) {
  if (kind == AutoanzeigenKind::Wohn) return;
  // Dealer and private exclude each other; a click leaves its own box as it
  // made it and clears the other one.
  auto* dealer = FindControl<QCheckBox>(this, kDealer);
  // Both pointers are used unchecked. This relies on the base constructor having created the
  // controls and on both rows being marked for every category.
  auto* priv = FindControl<QCheckBox>(this, kPrivate);
  // The signal has to be clicked, which setChecked does not emit. With toggled, a click on the
  // dealer box while the private box is set would clear the private box, whose own signal would
  // then clear the dealer box again.
  connect(dealer, &QCheckBox::clicked, this, [priv] { priv->setChecked(false); });
  connect(priv, &QCheckBox::clicked, this, [dealer] { dealer->setChecked(false); });
}

// The span points into the static rows, so it stays valid while the program runs.
std::span<const FieldBinding> AutoanzeigenDialog::Bindings(AutoanzeigenKind kind) { return kRows[Slot(kind)]; }

// An empty result lets the OK through; any other text is the reason for refusing it.
std::string AutoanzeigenDialog::CheckForm() const {
  return Form().Text(kMake).empty() ? std::string(kNoMakeMessage) : std::string();
}
