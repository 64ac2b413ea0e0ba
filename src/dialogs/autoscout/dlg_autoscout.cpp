/*
 * Builds the AutoScout24 car agent dialog from static tables and moves its values between the form
 * and a suchparameter record. The rows in kRows reach AgentDialog through kSpec; the price, power
 * and mileage lists, the seller list and the colour boxes stand outside them, so this class
 * builds, loads and saves them itself. LoadMore also remembers the stored name, make, model and
 * version, from which SaveMore decides whether the agent's name may be made anew. CheckForm has to
 * pass before SaveMore, which would store a text that is no number as "(beliebig)".
 */
#include "dialogs/autoscout/dlg_autoscout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "core/AgentFieldRules.h"
#include "core/ChoiceList.h"
#include "dialogs/autoscout/AutoscoutForms.h"
#include "dialogs/autoscout/AutoscoutStepMappers.h"
#include "dialogs/autoscout/dlg_motoscout.h"
#include "dialogs/common/AgentDialogHost.h"
#include "dialogs/common/AgentDialogRegistration.h"
#include "dialogs/common/MakeModelLists.h"
#include "platform/TextCodec.h"
#include "ui/CColorStatic.h"
#include "ui/ChoiceLists.h"
#include "ui/DialogStyle.h"
#include "ui/SettingsDialogKit.h"

using namespace autoscout_forms;

namespace {

// Control ids.
enum : int {
  kName = 1121, kColourButton = 1379, kMake = 1004, kModel = 1005, kModelStart = 1519, kVersion = 1122,
  kPriceFrom = 1009, kPriceTo = 1010, kVat = 1056, kMonthFrom = 1091, kYearFrom = 1012, kMonthTo = 1092,
  kYearTo = 1013, kPowerFrom = 1015, kPowerTo = 1016, kKmFrom = 1031, kKmTo = 1032, kFuel = 1018,
  kGearbox = 1020, kBody = 1024, kKind = 1026, kDamage = 1027, kDoors = 1068, kEuroClass = 1059,
  kSticker = 1065, kCountry = 1173, kPostCode = 1081, kPostCodeLabel = 1687, kRadius = 1080, kSeller = 1044,
  kAdAge = 1030, kColourLabel = 1021, kBalloon = 1094, kSound = 1752, kSendMail = 1093, kOnlyNew = 1434,
  kAuctions = 1659, kRecipient = 1453,
};

// An entry picked here is stored with its dot, as "12.500", while a typed 12500 is mapped to
// "12500" without one. Agents can hold either form, and LoadMore handles both.
constexpr const char* kPrices[] = {"(beliebig)", "500",    "1.000",  "1.500",  "2.000",  "2.500",
                                   "3.000",      "4.000",  "5.000",  "6.000",  "7.000",  "8.000",
                                   "9.000",      "10.000", "12.500", "15.000", "17.500", "20.000",
                                   "25.000",     "30.000", "40.000", "50.000", "75.000", "100.000"};
// There is no open entry: the month rows start on 1 and 12, which together cover the whole of the
// chosen years.
constexpr const char* kMonths[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
// These texts must equal the step texts that MapPowerFrom and MapPowerTo return, so that a mapped
// power is also an entry of this list.
constexpr const char* kPowers[] = {"(beliebig)",   "44 (60 PS)",   "55 (75 PS)",   "66 (90 PS)",
                                   "81 (110 PS)",  "92 (125 PS)",  "110 (150 PS)", "147 (200 PS)",
                                   "184 (250 PS)", "220 (300 PS)", "257 (350 PS)"};
// Some entries, such as "30.000", are no step of the mileage mappers. Picked, it is stored as it
// stands; a typed 30000 in the lower box is stored as the step "25.000" with 30000 as the exact
// number.
constexpr const char* kMileages[] = {"(beliebig)", "5.000",   "10.000",  "20.000",  "30.000",
                                     "40.000",     "50.000",  "70.000",  "80.000",  "90.000",
                                     "100.000",    "125.000", "150.000", "175.000", "200.000"};
constexpr const char* kFuels[] = {"(beliebig)", "Benzin", "Diesel", "Hybrid (alle)", "Hybrid (Elektro/Diesel)",
                                  "Hybrid (Elektro/Benzin)", "Gas", "Elektro", "Ethanol", "Wasserstoff"};
constexpr const char* kGearboxes[] = {"(beliebig)", "Automatik", "Schaltgetriebe"};
constexpr const char* kBodies[] = {"(beliebig)", "Cabrio",      "Coupe",        "Kombi",    "Kleinwagen",
                                   "Limousine",  "Transporter", "Van/Kleinbus", "Sonstige", "SUV/Geländewagen"};
constexpr const char* kKinds[] = {"(beliebig)", "Gebrauchtwagen", "Neuwagen"};
constexpr const char* kDamages[] = {"Nicht anzeigen", "Auch anzeigen", "Nur anzeigen"};
constexpr const char* kDoorChoices[] = {"(beliebig)", "2/3", "4/5", "6/7"};
constexpr const char* kEuroClasses[] = {"(beliebig)", "EURO 1", "EURO 2", "EURO 3", "EURO 4", "EURO 5", "EURO 6"};
constexpr const char* kStickers[] = {"(beliebig)", "Grün", "Gelb", "Rot", "keine"};
constexpr const char* kCountries[] = {"(alle Länder)", "Österreich", "Belgien",     "Deutschland",
                                      "England",       "Frankreich", "Italien",     "Luxemburg",
                                      "Niederlande",   "Schweden",   "Spanien"};
constexpr const char* kRadii[] = {"Alle", "5 km", "10 km", "20 km", "50 km", "100 km", "200 km"};
constexpr const char* kAdAges[] = {"(beliebig)", "1 Tag",  "2 Tage",  "3 Tage",  "4 Tage",
                                   "5 Tage",     "6 Tage", "1 Woche", "2 Wochen"};

// An equipment box: id, text, the agent flag.
struct Feature {
  int id;
  const char* label;
  // Name of the agent field the box is bound to. It is a stored name and not a display text, so
  // its spelling has to stay even where it differs from the label.
  const char* flag;
};
// In grid order, column by column.
constexpr Feature kFeatures[] = {
    {1045, "ABS", "ABS"},
    {1691, "Abstandstempomat", "HasAbstandstempomat"},
    {1692, "Airbag, Beifahrer", "Beifahrerairbag"},
    {1046, "Airbag, Fahrer", "Airbag"},
    {1693, "Airbag, Seiten", "Seitenairbags"},
    {1051, "Alarmanlage", "Alarmanlage"},
    {1067, "Allrad", "Allrad"},
    {1069, "Alufelgen", "Alufelgen"},
    {1076, "Anhängerkupplung", "Anhaengerkupplung"},
    {1694, "Armlehne", "HasArmlehne"},
    {1695, "Beheizbare Frontscheibe", "HasBeheizbareFrontscheibe"},
    {1696, "Beheizbares Lenkrad", "HasBeheizbaresLenkrad"},
    {1057, "Behindertengerecht", "Behindertengerecht"},
    {1697, "Berganfahrassistent", "HasBerganfahrassistent"},
    {1631, "Bluetooth", "Bluetooth"},
    {1071, "Bordcomputer", "Bordcomputer"},
    {1698, "CD", "CD"},
    {1699, "DAB-Radio", "HasDabRadio"},
    {1070, "Dachreling", "Dachtraeger"},
    {1054, "Stabilitätsprogramm", "ESP"},
    {1072, "Einparkhilfe", "ParkDistanceControl"},
    {1515, "Einparkhilfe, Kamera", "HasEinparkhilfeKamera"},
    {1700, "Einparkhilfe, Selbstlenkend", "HasEinparkhilfeSelbstlenkend"},
    {1701, "Einparkhilfe, hinten", "HasEinparkhilfeSensorHinten"},
    {1702, "Einparkhilfe, vorne", "hasEinparkhilfeSensorVorne"},
    {1037, "elek. Fensterheber", "Elek.Fenster"},
    {1703, "elek. Seitenspiegel", "ElekSpiegel"},
    {1039, "elek. Sitze", "Elek.Sitze"},
    {1704, "elek. Heckklappe", "HasElektHeckklappe"},
    {1705, "Freisprecheinrichtung", "HandsFree"},
    {1058, "Garantie", "Gebrauchtwagengarantie"},
    {1706, "Head-up display", "isHeadUpDisplay"},
    {1707, "Isofix", "Isofix"},
    {1034, "Klima", "Klimaanlage"},
    {1035, "Klimaautomatik", "Klimaautomatik"},
    {1611, "Kurvenlicht", "BendingLights"},
    {1708, "LED-Scheinwerfer", "HasLEDHeadlights"},
    {1709, "LED-Tagfahrlicht", "HasLedTagfahrlicht"},
    {1710, "Lederlenkrad", "HasLederlenkrad"},
    {1638, "Lichtsensor", "LightSensor"},
    {1711, "Lordosenstütze", "HasLordosenstuetze"},
    {1148, "Luftfederung", "Luftfederung"},
    {1640, "MP3", "MP3"},
    {1714, "Massagesitze", "HasMassagesitze"},
    {1105, "Metallic", "Metallic"},
    {1612, "Multifunktionslenkrad", "MultifunctionWheel"},
    {1715, "Müdigkeitswarnsystem", "HasMuedigkeitswarnsystem"},
    {1716, "Nachtsichtassistent", "HasNachtsichtsassistent"},
    {1038, "Navigationssystem", "Navigationssystem"},
    {1073, "Nebelscheinwerfer", "Nebelscheinwerfer"},
    {1717, "Notbremsassistent", "HasNotbremsassistent"},
    {1718, "Notrufsystem", "HasNotrufsystem"},
    {1613, "Panoramadach", "PanoramicGlassRoof"},
    {1043, "Radio", "Radio"},
    {1719, "Regensensor", "Rainsensor"},
    {1720, "Reifendruckkontrolle", "HasReifendruckkontrollsystem"},
    {1721, "Schaltwippen", "HasSchaltwippen"},
    {1040, "Schiebedach", "Schiebedach"},
    {1722, "Schiebetür", "Schiebetuer"},
    {1723, "Schlüssellose ZVR", "HasSchluesseloseZentralverriegerlung"},
    {1074, "Servolenkung", "Servolenkung"},
    {1724, "Sitzbelüftung", "HasVentilatedSeats"},
    {1041, "Sitzheizung", "Sitzheizung"},
    {1649, "Skisack", "SkiBag"},
    {1658, "Soundsystem", "HasSoundsystem"},
    {1477, "Sportfahrwerk", "PerformaceHandlingSystem"},
    {1614, "Sportpaket", "SportPackage"},
    {1615, "Sportsitze ", "Sportsitze"},
    {1726, "Sprachsteuerung", "HasSprachsteuerung"},
    {1727, "Spurhalteassistent", "HasLaneDepatureWarning"},
    {1152, "Standheizung", "Standheizung"},
    {1728, "Start/Stop Automatik", "StartStop"},
    {1079, "TV", "TV"},
    {1610, "Tagfahrlicht", "DaytimeRunningLights"},
    {1075, "Tempomat", "Tempomat"},
    {1730, "Totwinkel-Assistent", "HasTotwinkelAssistent"},
    {1731, "Touchscreen", "HasTouchscreen"},
    {1053, "Traktionskontrolle", "Traktionskontrolle"},
    {1732, "USB", "HasUsb"},
    {1733, "Verkehrszeichenerk.", "HasVerkehrszeichenerkennung"},
    {1052, "Wegfahrsperre", "Wegfahrsperre"},
    {1049, "Xenonscheinwerfer", "Xenonscheinwerfer"},
    {1050, "Zentralverriegelung", "Zentralverriegelung"},
};

// A colour box: id, text, the colour name in "Farbe".
struct Colour {
  int id;
  const char* label;
  // GetFarbe writes this name and SetFarbe searches for it anywhere in the stored text, so no
  // colour name may be contained in another.
  const char* name;
};
// In grid order.
constexpr Colour kColours[] = {
    {1746, "Beige", "beige"}, {1743, "Blau", "blau"},   {1748, "Braun", "braun"},     {1750, "Bronze", "bronze"},
    {1739, "Grau", "grau"},   {1744, "Gelb", "gelb"},   {1745, "Gold", "gold"},       {1747, "Grün", "grün"},
    {1742, "Rot", "rot"},     {1741, "Silber", "silber"}, {1749, "Orange", "orange"}, {1738, "Schwarz", "schwarz"},
    {1751, "Violett", "violett"}, {1740, "Weiß", "weiß"},
};
// The order in which "Farbe" lists the ticked colours.
constexpr const char* kFarbeOrder[] = {"beige", "blau", "braun",  "bronze", "gelb",    "grau",    "gold",
                                       "grün",  "orange", "rot", "schwarz", "silber", "violett", "weiß"};

// The number lists beside the binding table: id, entries, place, digit
// filter length (0: none), agent text and exact number, kind and side.
struct NumberList {
  int id;
  std::span<const char* const> entries;
  Place place;
  // Price boxes take 7 digits and power boxes 3. The mileage boxes have no filter, so judging what
  // was typed there is left to CheckForm.
  std::size_t filter;
  // Pointers to members let one row serve both ways: LoadMore reads the agent through them and
  // SaveMore writes the record. The text holds a list entry or a marketplace step, the exact
  // number what was typed, with -1 for nothing typed.
  std::string suchparameter::*text;
  int suchparameter::*exact;
  AutoscoutNumberKind kind;
  AutoscoutRangeSide side;
};
// The row order is also the order in which CheckForm looks at the boxes, so with several bad texts
// the message is about price first, then power, then mileage.
const NumberList kNumberLists[] = {
    {kPriceFrom, kPrices, At(10, 108), 7, &suchparameter::Preisvon, &suchparameter::genauPreisvon,
     AutoscoutNumberKind::Price, AutoscoutRangeSide::From},
    {kPriceTo, kPrices, At(125, 108), 7, &suchparameter::Preisbis, &suchparameter::genauPreisbis,
     AutoscoutNumberKind::Price, AutoscoutRangeSide::To},
    {kPowerFrom, kPowers, At(10, 168), 3, &suchparameter::kwvon, &suchparameter::genaukwvon,
     AutoscoutNumberKind::Power, AutoscoutRangeSide::From},
    {kPowerTo, kPowers, At(125, 168), 3, &suchparameter::kwbis, &suchparameter::genaukwbis,
     AutoscoutNumberKind::Power, AutoscoutRangeSide::To},
    {kKmFrom, kMileages, At(10, 198), 0, &suchparameter::kmvon, &suchparameter::genaukmvon,
     AutoscoutNumberKind::Mileage, AutoscoutRangeSide::From},
    {kKmTo, kMileages, At(125, 198), 0, &suchparameter::kmbis, &suchparameter::genaukmbis,
     AutoscoutNumberKind::Mileage, AutoscoutRangeSide::To},
};

// The make row is filled from the host's lookup, while the model row starts with "(beliebig)" only
// and gets its entries through FollowMake. AnyOnly is called here at program start, so it must not
// depend on objects that another source file sets up at run time. The number, seller and colour
// controls have no row, because LoadMore and SaveMore handle them.
std::vector<FieldBinding> MakeRows() {
  std::vector<FieldBinding> rows = {
      EditRow(kName, FieldRule::Text, "Agentname", At(10, 17, 215)),
      ListRow(kMake, FieldRule::Make, "Marke", {.build = CarMakes}, At(10, 48), nullptr, ControlKind::SortedList),
      ListRow(kModel, FieldRule::Make, "Model", {AnyOnly()}, At(125, 48), nullptr, ControlKind::SortedList),
      CheckRow(kModelStart, "Nur Modellanfang prüfen", "ModelMatchOnlyAtTextStart", At(240, 50, 115), "1"),
      EditRow(kVersion, FieldRule::Text, "Variante", At(10, 77, 215)),
      CheckRow(kVat, "Mwst. ausweisbar", "Mwst.ausweisbar", At(240, 110, 100)),
      ListRow(kMonthFrom, FieldRule::List, "ezVonMonth", {kMonths}, At(10, 138, 40), "1"),
      ListRow(kYearFrom, FieldRule::List, "EZvon", {.build = RegistrationYears}, At(58, 138, 51)),
      ListRow(kMonthTo, FieldRule::List, "ezBisMonth", {kMonths}, At(125, 138, 40), "12"),
      ListRow(kYearTo, FieldRule::List, "EZbis", {.build = RegistrationYears}, At(174, 138, 51)),
      ListRow(kFuel, FieldRule::List, "Kraftstoff", {kFuels}, At(10, 228)),
      ListRow(kGearbox, FieldRule::List, "Getriebe", {kGearboxes}, At(125, 228)),
      ListRow(kBody, FieldRule::List, "Aufbau", {kBodies}, At(10, 257)),
      ListRow(kKind, FieldRule::List, "Fahrzeugart", {kKinds}, At(125, 257)),
      ListRow(kDamage, FieldRule::List, "Unfallfahrzeug", {kDamages}, At(10, 287)),
      ListRow(kDoors, FieldRule::List, "Tuerenbis", {kDoorChoices}, At(125, 288)),
      ListRow(kEuroClass, FieldRule::List, "Schadstoffklasse", {kEuroClasses}, At(10, 318)),
      ListRow(kSticker, FieldRule::List, "Feinstaubplakette", {kStickers}, At(125, 318)),
      ListRow(kCountry, FieldRule::List, "Land", {kCountries}, At(10, 348), "Deutschland"),
      EditRow(kPostCode, FieldRule::Text, "PLZ", At(125, 348)),
      ListRow(kRadius, FieldRule::Radius, "PLZUmkreis", {kRadii}, At(240, 348), "Alle"),
      ListRow(kAdAge, FieldRule::List, "AlterderAnzeige", {kAdAges}, At(485, 348), "1 Tag"),
      EditRow(kRecipient, FieldRule::Recipient, "emailRecipient", At(10, 388)),
      CheckRow(kBalloon, "Ballon anzeigen", "DoShowBallon", At(125, 379, 115), "1"),
      CheckRow(kSound, "Sound abspielen", "DoPlaySound", At(125, 389, 115), "1"),
      CheckRow(kSendMail, "Treffer als eMail versenden", "DoSendEmail", At(125, 399, 140)),
      CheckRow(kOnlyNew, "Nur neue Inserate anzeigen", "DoSearchOnlyNewAdverts", At(272, 379, 155)),
      CheckRow(kAuctions, "Fahrzeuge aus Auktionen filtern", "DoFilterFromAuctions", At(272, 389, 155), "1"),
  };
  // The grids place the equipment boxes once the form stands.
  for (const Feature& f : kFeatures) rows.push_back(CheckRow(f.id, f.label, f.flag, At(0, 0, 100)));
  return rows;
}
// kSpec takes this vector as its fields and has to stay below it, as objects of one source file
// are initialised in the order of their definition.
const std::vector<FieldBinding> kRows = MakeRows();

// The place given to the colour label is provisional: ArrangeColorBoxes moves it to the left edge
// of the colour grid.
const LabelBinding kLabels[] = {
    {1082, "Agentenname", At(10, 7)},
    {1006, "Marke", At(10, 38)},
    {1007, "Modell", At(125, 38)},
    {1087, "Version", At(10, 67)},
    {1008, "Preis von", At(10, 98)},
    {1901, "Preis bis", At(125, 98)},
    {1011, "Erstzulassung von", At(10, 128)},
    {1902, "Erstzulassung bis", At(125, 128)},
    {1014, "Leistung von( in kW)", At(10, 158)},
    {1903, "Leistung bis( in kW)", At(125, 158)},
    {1033, "Kilometerstand von", At(10, 188)},
    {1904, "Kilometerstand bis", At(125, 188)},
    {1017, "Kraftstoffart", At(10, 218)},
    {1019, "Getriebeart", At(125, 218)},
    {1025, "Fahrzeugtyp", At(10, 247)},
    {1905, "Fahrzeugart", At(125, 247)},
    {1029, "Beschädigte Fahrzeuge", At(10, 277)},
    {1906, "Anzahl der Türen", At(125, 278)},
    {1907, "Schadstoffklasse (min.)", At(10, 308)},
    {1908, "Feinstaubplakette (min.)", At(125, 308)},
    {1083, "Land", At(10, 338)},
    {kPostCodeLabel, "PLZ", At(125, 338)},
    {1909, "Umkreis", At(240, 338)},
    {1910, "Anbieter", At(355, 338)},
    {1911, "Alter der Anzeige", At(485, 338)},
    {kColourLabel, "Außenfarbe", At(355, 250, 130), true},
    {1452, "E-Mail Empfänger", At(10, 378)},
};

const AgentDialogSpec kSpec{
    .className = "dlg_autoscout",
    .caption = "Agent für AutoScout24",
    .marketKey = dlg_autoscout::kMarketKey,
    .width = 840,
    .height = 418,
    .fields = kRows,
    .labels = kLabels,
    .colourButtonId = kColourButton,
    .colourButtonPlace = At(231, 12, 12),
    .postCodeId = kPostCode,
    .postCodeLabelId = kPostCodeLabel,
    .labelKeptWhenCleared = true,
    .okLog = AgentOkLog::AutoScout24,
    .okX = 692,
    .cancelX = 765,
    .buttonsY = 394,
    .ruleLine = At(10, 370, 820),
};

std::vector<int> IdsOf(auto const& table) {
  std::vector<int> ids;
  for (const auto& row : table) ids.push_back(row.id);
  return ids;
}
// Static vectors, because FeatureBoxIds and ColourBoxIds hand out spans on them, which would
// dangle over a temporary.
const std::vector<int> kFeatureIds = IdsOf(kFeatures);
const std::vector<int> kColourIds = IdsOf(kColours);

// Cuts blanks at both ends, but no tabs. A text of blanks only is caught first, because substr
// throws when its start is npos.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// The order matters: the base class must have created the make, model and version boxes before
// they are linked, and BuildExtraControls must come before the arranging, which takes its left
// edge from the seller box and needs the colour boxes to exist.
dlg_autoscout::dlg_autoscout(AgentDialogHost& host, QWidget* parent) : AgentDialog(host, kSpec, parent) {
  BuildExtraControls();
  auto* make = FindControl<QComboBox>(this, kMake);
  FollowMake(make, FindControl<QComboBox>(this, kModel), CarModelsOf);
  LinkVersionToMake(make, FindControl<QLineEdit>(this, kVersion));
  // The link acts on make changes, and none has happened yet, so the box is greyed here to match
  // the start entry "(beliebig)".
  FindControl<QLineEdit>(this, kVersion)->setEnabled(false);
  ArrangeFeatureBoxes();
  ArrangeColorBoxes();
}

dlg_autoscout::~dlg_autoscout() = default;

std::span<const FieldBinding> dlg_autoscout::Bindings() { return kRows; }
std::span<const int> dlg_autoscout::FeatureBoxIds() { return kFeatureIds; }
std::span<const int> dlg_autoscout::ColourBoxIds() { return kColourIds; }

// extraStyle_ is made first, since the colour boxes take their font from it. The number lists are
// built editable, so that a number that is not listed can be typed.
void dlg_autoscout::BuildExtraControls() {
  extraStyle_ = std::make_unique<DialogStyle>(this);
  for (const NumberList& n : kNumberLists) {
    QComboBox* combo = MakeChoiceBox(this, n.id, {n.entries.begin(), n.entries.end()}, n.place, nullptr, true);
    if (n.filter) AttachDigitFilter(combo, n.filter);
  }
  MakeChoiceBox(this, kSeller, {SellerEntries().begin(), SellerEntries().end()}, At(355, 348, 120));
  for (const Colour& c : kColours) MakeSettingsCheck(this, c.id, c.label, extraStyle_->GetArialFont());
}

// The seller box is placed in dialog units; reading its pixel position back lets the grids, which
// are laid out in pixels, line up with it. Without the box they would start at 0.
int dlg_autoscout::GetGridLeft() const {
  const auto* seller = FindControl<QComboBox>(this, kSeller);
  return seller ? seller->geometry().left() : 0;
}

// Fills column by column: the quotient gives the column and the remainder the row. Were
// kFeatureRows 20, the box with n = 43 would stand in column 2, row 3, both counted from 0. This
// replaces the place At(0, 0) from MakeRows.
void dlg_autoscout::ArrangeFeatureBoxes() {
  const int left = GetGridLeft();
  int n = 0;
  for (const Feature& f : kFeatures) {
    if (auto* box = FindControl<QCheckBox>(this, f.id))
      box->setGeometry(left + kGridColumnStep * (n / kFeatureRows), kFeatureTop + kGridRowStep * (n % kFeatureRows),
                       kGridBoxWidth, kGridBoxHeight);
    // Counts a missing box too, so the others keep their cells.
    ++n;
  }
}

void dlg_autoscout::ArrangeColorBoxes() {
  const int left = GetGridLeft();
  if (auto* label = FindControl<CColorStatic>(this, kColourLabel)) label->setGeometry(left, kColourLabelTop, 200, 30);
  int n = 0;
  for (const Colour& c : kColours) {
    if (auto* box = FindControl<QCheckBox>(this, c.id))
      box->setGeometry(left + kGridColumnStep * (n / kColourRows), kColourTop + kGridRowStep * (n % kColourRows),
                       kGridBoxWidth, kGridBoxHeight);
    ++n;
  }
}

// The result follows kFarbeOrder, not the grid, and has a blank after each name: Weiß, Rot and
// Blau ticked give "blau rot weiß ". No tick gives an empty text. A new colour has to be entered
// in both tables, since a name missing from kFarbeOrder is never written.
std::string dlg_autoscout::GetFarbe() const {
  std::string farbe;
  for (const char* name : kFarbeOrder)
    for (const Colour& c : kColours)
      if (std::string_view(c.name) == name)
        if (const auto* box = FindControl<QCheckBox>(this, c.id); box && box->isChecked()) farbe += std::string(name) + " ";
  return farbe;
}

// Sets each box, so colours the text does not name are cleared. Names are found in any order and
// with any separator, but case counts: "Rot" ticks nothing.
void dlg_autoscout::SetFarbe(const std::string& farbe) {
  for (const Colour& c : kColours)
    if (auto* box = FindControl<QCheckBox>(this, c.id)) box->setChecked(farbe.find(c.name) != std::string::npos);
}

// Tells SaveMore whether it may replace the name by a generated one. That holds for an empty box,
// and for an edited agent whose name is unchanged and equals its stored make, model and version
// joined by blanks. With make "X", model "Y" and no version the join is "X Y ", which trims to "X
// Y". A name typed for a new agent stays.
bool dlg_autoscout::IsDefaultAgentName() const {
  const std::string box = Form().Text(kName);
  if (box.empty()) return true;
  if (!editing_ || box != storedName_) return false;
  // The version counts: a name made with it was the dealer's choice.
  return Trimmed(storedName_) == Trimmed(storedMake_ + " " + storedModel_ + " " + storedVariant_);
}

void dlg_autoscout::LoadMore(const suchparameter& agent) {
  // Marks the agent as an edited one for IsDefaultAgentName. The copies below keep the values as
  // loaded, because the boxes may have changed by the time that method compares.
  editing_ = true;
  storedName_ = agent.Agentname;
  storedMake_ = agent.Marke;
  storedModel_ = agent.Model;
  storedVariant_ = agent.Variante;
  // The version box shows the stored version even while no make is chosen.
  FindControl<QLineEdit>(this, kVersion)->setText(ToQString(agent.Variante));
  for (const NumberList& n : kNumberLists) {
    auto* combo = FindControl<QComboBox>(this, n.id);
    const int exact = agent.*n.exact;
    const std::string& text = agent.*n.text;
    // The typed number wins over the stored step: a lower price typed as 13000 is stored as
    // "12500" with 13000 beside it and comes back as 13000. The test is against -1 because 0 is a
    // typed number as well.
    if (exact != -1) combo->setEditText(ToQString(ChoiceDecimalText(exact)));
    // A bound stored as a plain number (the car master writes "12500") is
    // shown as typed, so OK asks for the same number again.
    else if (FindChoiceExact(EntriesOf(combo), text) < 0 && ReadTypedNumber(text) >= 0)
      combo->setEditText(ToQString(text));
    else RestoreComboText(combo, agent.*n.text, std::string(kAnyChoice), RestoreSearch::ExactThenPrefix,
                          std::string("dlg_autoscout ") + std::to_string(n.id));
  }
  ShowSeller(FindControl<QComboBox>(this, kSeller), agent);
  SetFarbe(agent.Farbe);
}

// Goes through the number boxes in table order and stops at the first text that IsNumberBoxText
// refuses, putting the focus there. An empty result means that no box was refused.
std::string dlg_autoscout::CheckForm() const {
  for (const NumberList& n : kNumberLists) {
    const auto* combo = FindControl<QComboBox>(this, n.id);
    const std::string text = FromQString(combo->currentText());
    if (!IsNumberBoxText(EntriesOf(combo), text)) {
      const_cast<QComboBox*>(combo)->setFocus();
      return NumberBoxMessage(text);
    }
  }
  return {};
}

// Text and exact number are written together, so picking an entry also resets an older typed
// number to -1. An upper power typed as 100 is stored as "110 (150 PS)" with 100; the same entry
// picked from the list is stored with -1.
void dlg_autoscout::SaveMore(suchparameter& record) const {
  for (const NumberList& n : kNumberLists) {
    const auto* combo = FindControl<QComboBox>(this, n.id);
    const AutoscoutNumber v = SaveAutoscoutNumber(EntriesOf(combo), FromQString(combo->currentText()), n.kind, n.side);
    record.*n.text = v.text;
    record.*n.exact = v.exact;
  }
  SaveSeller(Form().Text(kSeller), record);
  record.Farbe = GetFarbe();
  // Uses the make and model of the record, so the bound rows must have been saved into it before
  // this runs; otherwise the name would be built from old values.
  if (IsDefaultAgentName()) record.Agentname = DefaultAgentName(record.Marke, record.Model);
}

// Covers the motorbike dialog as well, so one call makes both AutoScout24 market keys known to the
// factory.
void RegisterAutoscout24Dialogs(AgentDialogFactory& factory, AgentDialogHost& host, QWidget* parent) {
  RegisterAgentDialog<dlg_autoscout>(factory, host, parent, {dlg_autoscout::kMarketKey});
  RegisterAgentDialog<dlg_motoscout>(factory, host, parent, {dlg_motoscout::kMarketKey});
}
