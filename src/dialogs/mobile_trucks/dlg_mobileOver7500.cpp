/*
 * Describes the search form for trucks over 7.5 t as constant tables and hands them to the
 * AgentDialog base, which builds the controls from them. kRows ties control ids to record fields,
 * kLabels carries the captions, and kSpec gathers both with the fixed category, the colour boxes
 * and the window geometry. The constructor only passes kSpec on; the one piece of logic added here
 * is CheckForm, which judges make, radius and post code. The tables build on one another, so they
 * are defined from the parts down to kSpec.
 */
#include "dialogs/mobile_trucks/dlg_mobileOver7500.h"

#include "dialogs/mobile_trucks/MobileTruckRows.h"

using namespace mobile_trucks;

namespace {

constexpr const char* kBodies[] = {
    "(beliebig)", "Abrollkipper", "Abschleppwagen", "Absetzkipper", "Autokran", "Autotransporter", "Betonmischer",
    "Betonpumpe", "Dreiseitenkipper", "Fahrgestell", "Getränkewagen", "Getreidekipper", "Holztransporter",
    "Hubarbeitsbühne", "Jumbo-Lkw", "Kehrmaschine", "Kipper", "Koffer", "Kühlkoffer", "Lebensmitteltankwagen",
    "Muldenkipper", "Müllwagen", "Pritsche", "Pritsche + Plane", "Saug- und Druckwagen", "Tankwagen",
    "Tier-/Pferdetransportwagen", "Verkaufsaufbau", "Wechselfahrgestell", "andere Lkw über 7,5t"};
// One list serves both ends of the weight range, while the trailer dialogs use separate from and
// to lists. The dot groups thousands in the German way, so "7.500" means seven and a half thousand
// kilograms, not 7.5.
constexpr const char* kWeights[] = {"(beliebig)", "7.500", "12.500", "18.000", "26.000", "32.000"};
constexpr const char* kWheelFormulas[] = {"(beliebig)", "4x2", "4x4", "6x2", "6x4", "6x6", "8x4", "8x6", "8x8"};
// Local to this dialog and ending at 4; the trailer and semi-trailer dialogs take the shared
// AxleList() instead.
constexpr const char* kAxleCounts[] = {"(beliebig)", "2", "3", "4"};
constexpr const char* kCabs[] = {"(beliebig)", "Nahverkehr", "Fernverkehr", "Doppelkabine", "Liegeplatz"};
constexpr const char* kClimates[] = {"(beliebig)", "ohne", "Klimaautomatik", "Klimaanlage oder -automatik"};

// Names a function and does not call it. kRows is built during static initialisation, when there
// is no dialog host to ask for makes, so the row can carry only the means of fetching them later.
constexpr auto TruckMakes = LookupMakes<&MESALookUpManager::TruckOver7500Makes>;

// Equipment in two columns from y 131: ten on the left, nine on the right.
constexpr Place Equipment(int n) { return GridPlace(At(355, 131, 110), 115, 9, 10, n); }
// A range box whose list text comes back by the make rule.
FieldBinding RangeRow(int id, const char* field, const char* cache, std::span<const char* const> list, Place p) {
  // The final true asks NumberRow for the make rule. The two names are a pair of record names for
  // one box, for example "Preisvon" with "genauPreisvon", and both must belong to the same end of
  // the range.
  return NumberRow(id, field, cache, list, p, true);
}

// Ids are local to a dialog: 1028 is the damage list here but a caption in the trailer dialog, so
// check the id of any row copied from another table. Equipment(9) lands at y 212 (131 + 9 * 9) and
// Equipment(10) starts the right column at (470, 131). Index 19 is free; 20 would open a column at
// x 585, outside the width of 580. The metallic box is placed by hand to fit the colour grid: 529
// is 355 + 3 * 58 and 248 is 238 + 10.
const FieldBinding kRows[] = {
    NameRow(At(10, 17, 215)),
    MakeRow(TruckMakes, At(10, 78)),
    ModelRow(At(125, 78)),
    FreeTextRow(At(355, 106, 215)),
    RangeRow(kPriceFromId, "Preisvon", "genauPreisvon", PriceFromList(), At(10, 108)),
    RangeRow(kPriceToId, "Preisbis", "genauPreisbis", PriceToList(), At(125, 108)),
    RangeRow(1015, "kwvon", "genaukwvon", PowerList(), At(10, 168)),
    RangeRow(1016, "kwbis", "genaukwbis", PowerList(), At(125, 168)),
    RangeRow(1031, "kmvon", "genaukmvon", MileageFromList(), At(10, 198)),
    RangeRow(1032, "kmbis", "genaukmbis", MileageToList(), At(125, 198)),
    WeightRow(1457, "minLicensedWeight", kWeights, At(10, 288)),
    WeightRow(1736, "maxLicensedWeight", kWeights, At(125, 288)),
    RegFromRow(At(10, 138)),
    RegToRow(At(125, 138)),
    ListRow(1018, FieldRule::List, "Kraftstoff", {FuelList()}, At(10, 228)),
    ListRow(1026, FieldRule::List, "Fahrzeugart", {kBodies}, At(10, 48, 215)),
    ListRow(1037, FieldRule::List, "Klimatisierung", {kClimates}, At(355, 18, 112)),
    ListRow(1019, FieldRule::List, "Schadstoffklasse", {EuroClassList()}, At(355, 48)),
    ListRow(1020, FieldRule::List, "Fahrerhaus", {kCabs}, At(478, 18, 92)),
    ListRow(1028, FieldRule::List, "Unfallfahrzeug", {DamageList()}, At(355, 78), "Nicht anzeigen"),
    AdAgeRow(At(470, 318)),
    ListRow(1047, FieldRule::List, "Getriebe", {GearboxList()}, At(125, 228)),
    CountryRow(At(10, 318, 121)),
    ListRow(1044, FieldRule::List, "Radformel", {kWheelFormulas}, At(125, 258)),
    ListRow(1042, FieldRule::List, "Achsen", {kAxleCounts}, At(10, 258)),
    ListRow(1065, FieldRule::List, "Feinstaubplakette", {EmissionStickerList()}, At(470, 48)),
    SellerRow(At(355, 318)),
    PostCodeRow(At(136, 318, 95)),
    RadiusRow(At(240, 318)),
    CheckRow(1045, "ABS", "ABS", Equipment(0)),
    CheckRow(1144, "Anhängerkupplung", "Anhaengerkupplung", Equipment(1)),
    CheckRow(1067, "Allradantrieb", "Allrad", Equipment(2)),
    CheckRow(1057, "EBS", "EBS", Equipment(3)),
    CheckRow(1387, "ESP", "ESP", Equipment(4)),
    CheckRow(1381, "HU && AU neu", "HuNeu", Equipment(5)),
    CheckRow(1053, "Intarder/Retarder", "Intarder", Equipment(6)),
    CheckRow(1056, "Kran", "Kran", Equipment(7)),
    CheckRow(1147, "Ladebordwand", "Ladebordwand", Equipment(8)),
    CheckRow(1055, "Kompressor", "Kompressor", Equipment(9)),
    CheckRow(1146, "Kommunalfahrzeug", "Kommunalfahrzeug", Equipment(10)),
    CheckRow(kVatId, "Mwst. ausweisbar", "Mwst.ausweisbar", Equipment(11)),
    CheckRow(1038, "Navigationssystem", "Navigationssystem", Equipment(12)),
    CheckRow(1388, "Partikelfilter", "Partikelfilter", Equipment(13)),
    CheckRow(1382, "Scheckheftgepfelgt", "Scheckheftgepflegt", Equipment(14)),
    CheckRow(1152, "Standheizung", "Standheizung", Equipment(15)),
    CheckRow(1383, "Standklimaanlage", "Standklima", Equipment(16)),
    CheckRow(1384, "Tempomat", "Tempomat", Equipment(17)),
    CheckRow(1389, "Vermietung möglich", "Vermietung", Equipment(18)),
    CheckRow(1105, "metallic", "Metallic", At(529, 248, 50)),
    OnlyNewRow(At(260, 350, 130)),
    SendMailRow(At(125, 372, 140)),
    BalloonRow(1758, "Ballon anzeigen", At(125, 350)),
    SoundRow(1759, "Sound abspielen ", At(125, 361)),
    GrossRow(At(240, 104, 80)),
    NetRow(At(240, 115, 80)),
    RecipientRow(At(10, 360)),
};

// Each caption sits 10 units above its control, so moving a row means moving its label too. A
// "(von/bis)" caption is 215 wide because it spans both boxes of the range, at x 10 and x 125.
const LabelBinding kLabels[] = {
    {1082, "Agentenname", At(10, 7)},
    {1040, "Klimatisierung", At(355, 8)},
    {1035, "Fahrerhaus", At(478, 8, 92)},
    {1025, "Fahrzeugart", At(10, 38)},
    {1034, "Schadstoffklasse", At(355, 38)},
    {1039, "Feinstaubplakette", At(470, 38)},
    {1006, "Marke", At(10, 68)},
    {1007, "Modell", At(125, 68)},
    {1027, "Unfall / Beschädigt", At(355, 68)},
    {1008, "Preis (von/bis)", At(10, 98, 215)},
    {1022, "Freitext", At(355, 96)},
    {1011, "Erstzulassung (von/bis)", At(10, 128, 215)},
    {1014, "Leistung in kW (von/bis)", At(10, 158, 215)},
    {1033, "Kilometerstand (von/bis)", At(10, 188, 215)},
    {1017, "Kraftstoffart", At(10, 218)},
    {1048, "Getriebe", At(125, 218)},
    {1087, "Farbe", At(355, 228), true},
    {1041, "Achsen", At(10, 248)},
    {1046, "Radformel", At(125, 248)},
    {1023, "zul. gesamt Gewicht in kg (von/bis)", At(10, 278, 215)},
    {1036, "Land", At(10, 308)},
    {1043, "PLZ", At(136, 308)},
    {1021, "Umkreis", At(240, 308)},
    {1250, "Händler - und Privatinserate", At(355, 308, 115)},
    {1029, "Alter der Anzeige", At(470, 308)},
    {1452, "E-Mail Empfänger", At(10, 350)},
};

// Four rows of colour boxes from (355, 238); "Weiß" and "metallic" in the
// fourth column.
const std::vector<ColourBox> kColourBoxes = ColourBoxGrid(At(355, 238, 55), 58, 10, 4);

// The form has no control for Kategorie, so its value comes from here. Dialogs that let the user
// choose the category bind it in their rows and have no such table.
const FixedField kFixed[] = {{"Kategorie", "LKW über 7,5t"}};

// Must stay below kColourBoxes: that vector is filled at run time, and objects in one source file
// are initialised from top to bottom. The number 1043 is the "PLZ" label in kLabels and has to
// change with it. The rule line at y 340 parts the search criteria from the settings of the agent
// itself, such as recipient and sound.
const AgentDialogSpec kSpec{
    .className = "dlg_mobileOver7500",
    .caption = "Agent für Mobile (LKW über 7,5t)",
    .marketKey = dlg_mobileOver7500::kMarketKey,
    .width = 580,
    .height = 387,
    .fields = kRows,
    .labels = kLabels,
    .fixed = kFixed,
    .colourBoxes = kColourBoxes,
    .colourButtonId = kColourButtonId,
    .colourButtonPlace = At(230, 9, 12),
    .grossId = kGrossId,
    .netId = kNetId,
    .postCodeId = kPostCodeId,
    .postCodeLabelId = 1043,
    .countryId = kCountryId,
    .radiusId = kRadiusId,
    .okX = 433,
    .cancelX = 505,
    .buttonsY = 364,
    .ruleLine = At(10, 340, 560),
};

}  // namespace

dlg_mobileOver7500::dlg_mobileOver7500(AgentDialogHost& host, QWidget* parent) : AgentDialog(host, kSpec, parent) {}

// Static, so the table can be read without a host or an open dialog; the span stays valid because
// kRows lives as long as the program.
std::span<const FieldBinding> dlg_mobileOver7500::Bindings() { return kRows; }
const AgentDialogSpec& dlg_mobileOver7500::DialogSpec() { return kSpec; }

std::string dlg_mobileOver7500::CheckForm() const {
  // The ids tell the shared check which controls to read, so the make, radius and post-code rows
  // must remain in kRows.
  return MakeAndRadiusCheck(Form(), kMakeId, kRadiusId, kPostCodeId);
}
