#include "dialogs/mobile_trucks/dlg_mobile_szm.h"

#include "dialogs/mobile_trucks/MobileTruckRows.h"

using namespace mobile_trucks;

namespace {

constexpr const char* kTractorTypes[] = {"(beliebig)",  "Gefahrgut",   "Schwerlast",
                                         "Standard-SZM", "Volumen-SZM", "andere Sattelzugmaschinen"};
constexpr const char* kCabs[] = {"(beliebig)", "Nahverkehr", "Fernverkehr"};
constexpr const char* kWheelFormulas[] = {"(beliebig)", "4x2", "4x4", "6x2", "6x4", "6x6", "8x4", "8x6", "8x8"};
constexpr const char* kAxleCounts[] = {"(beliebig)", "2", "3", "4"};
constexpr const char* kWeights[] = {"(beliebig)", "3.500", "5.000", "7.000", "18.000", "26.000"};

constexpr auto TractorMakes = LookupMakes<&MESALookUpManager::SemiTrailerTruckMakes>;

// Equipment in three columns of six from y 115.
constexpr Place Equipment(int n) {
  constexpr int kColumns[] = {341, 435, 538};
  return At(kColumns[n / 6], 115 + 11 * (n % 6), 105);
}

const FieldBinding kRows[] = {
    NameRow(At(7, 17, 206)),
    ListRow(1037, FieldRule::List, "Klimatisierung", {ClimateList()}, At(341, 34, 97)),
    ListRow(1020, FieldRule::List, "Fahrerhaus", {kCabs}, At(448, 34, 97)),
    ListRow(1044, FieldRule::List, "Radformel", {kWheelFormulas}, At(552, 34, 97)),
    ListRow(1026, FieldRule::List, "Fahrzeugart", {kTractorTypes}, At(7, 60, 206)),
    ListRow(1019, FieldRule::List, "Schadstoffklasse", {EuroClassList()}, At(341, 60, 97)),
    ListRow(1065, FieldRule::List, "Feinstaubplakette", {EmissionStickerList()}, At(448, 60, 97)),
    ListRow(1042, FieldRule::List, "Achsen", {kAxleCounts}, At(552, 60, 97)),
    MakeRow(TractorMakes, At(7, 88, 98)),
    ModelRow(At(115, 88, 98)),
    FreeTextRow(At(341, 88, 308)),
    RegFromRow(At(7, 116, 98)),
    RegToRow(At(115, 116, 98)),
    CheckRow(1045, "ABS", "ABS", Equipment(0)),
    CheckRow(1067, "Allradantrieb", "Allrad", Equipment(1)),
    CheckRow(1057, "EBS", "EBS", Equipment(2)),
    CheckRow(1387, "ESP", "ESP", Equipment(3)),
    CheckRow(1381, "HU && AU neu", "HuNeu", Equipment(4)),
    CheckRow(1053, "Intarder/Retarder", "Intarder", Equipment(5)),
    CheckRow(1055, "Kompressor", "Kompressor", Equipment(6)),
    CheckRow(1385, "Leichtmetalfelgen", "Alufelgen", Equipment(7)),
    CheckRow(kVatId, "MwSt. ausweisbar", "Mwst.ausweisbar", Equipment(8)),
    CheckRow(1038, "Navigationssystem", "Navigationssystem", Equipment(9)),
    CheckRow(1388, "Partikelfilter", "Partikelfilter", Equipment(10)),
    CheckRow(1382, "Scheckheftgepfelgt", "Scheckheftgepflegt", Equipment(11)),
    CheckRow(1152, "Standheizung", "Standheizung", Equipment(12)),
    CheckRow(1383, "Standklimaanlage", "Standklima", Equipment(13)),
    CheckRow(1386, "Super-Single-Bereifung", "Supersingle", Equipment(14)),
    CheckRow(1384, "Tempomat", "Tempomat", Equipment(15)),
    CheckRow(1389, "Vermietung möglich", "Vermietung", Equipment(16)),
    CheckRow(1051, "Vollverkleidung", "Vollverkleidung", Equipment(17)),
    NumberRow(1031, "kmvon", "genaukmvon", MileageFromList(), At(7, 144, 98)),
    NumberRow(1032, "kmbis", "genaukmbis", MileageToList(), At(115, 144, 98)),
    GrossRow(At(223, 168, 80)),
    NetRow(At(223, 181, 80)),
    NumberRow(1015, "kwvon", "genaukwvon", PowerList(), At(7, 172, 98)),
    NumberRow(1016, "kwbis", "genaukwbis", PowerList(), At(115, 172, 98)),
    PriceFromRow(At(7, 200, 98)),
    PriceToRow(At(115, 200, 98)),
    CheckRow(1105, "metallic", "Metallic", At(521, 250, 60)),
    ListRow(1018, FieldRule::List, "Kraftstoff", {FuelList()}, At(7, 228, 104)),
    ListRow(1256, FieldRule::List, "Getriebe", {GearboxList()}, At(115, 228, 98), nullptr, ControlKind::SortedList),
    WeightRow(1457, "minLicensedWeight", kWeights, At(7, 256, 98)),
    WeightRow(1737, "maxLicensedWeight", kWeights, At(115, 256, 98)),
    CountryRow(At(7, 302, 121)),
    PostCodeRow(At(133, 302, 85)),
    RadiusRow(At(223, 302, 98)),
    SellerRow(At(341, 302, 97)),
    AdAgeRow(At(448, 302, 97)),
    ListRow(1028, FieldRule::List, "Unfallfahrzeug", {DamageList()}, At(552, 302, 97), "Nicht anzeigen"),
    RecipientRow(At(7, 344, 98)),
    BalloonRow(1091, "Ballon anzeigen ", At(115, 332, 100)),
    SoundRow(1094, "Sound abspielen ", At(115, 343, 100)),
    SendMailRow(At(115, 354, 140)),
    OnlyNewRow(At(260, 332, 130)),
};

const LabelBinding kLabels[] = {
    {1082, "Agentenname", At(7, 7)},
    {1040, "Klimatisierung", At(341, 24)},
    {1035, "Fahrerhaus", At(448, 24)},
    {1046, "Radformel", At(552, 24)},
    {1319, "Allgemeine Angaben", At(7, 36, 206), true},
    {1025, "Kategorie", At(7, 50)},
    {1034, "Schadstoffklasse", At(341, 50)},
    {1039, "Feinstaubplakette", At(448, 50)},
    {1041, "Achsen", At(552, 50)},
    {1006, "Marke", At(7, 78)},
    {1007, "Modell", At(115, 78)},
    {1022, "Freitext", At(341, 78)},
    {1011, "Erstzulassung (von/bis)", At(7, 106, 206)},
    {1033, "Kilometerstand (von/bis)", At(7, 134, 206)},
    {1014, "Leistung in kW (von/bis)", At(7, 162, 206)},
    {1008, "Preis (von/bis)", At(7, 190, 206)},
    {1087, "Farbe", At(341, 202), true},
    {1017, "Kraftstoffart", At(7, 218)},
    {1358, "Getriebe", At(115, 218)},
    {1023, "zul. gesamt Gewicht in kg (von/bis)", At(7, 246, 206)},
    {1083, "Umkreis-Suche", At(7, 278, 206), true},
    {1085, "Suchergebnis eingrenzen", At(341, 278, 206), true},
    {1036, "Land", At(7, 292)},
    {1043, "PLZ", At(133, 292, 88)},
    {1021, "Umkreis", At(223, 292)},
    {1250, "Händler / Privatinserate", At(341, 292)},
    {1029, "Alter der Anzeige", At(448, 292)},
    {1027, "Unfall / Beschädigt", At(552, 292)},
    {1452, "E-Mail Empfänger", At(7, 334)},
};

// Four rows of colour boxes from (341, 217); "Weiß" opens the fourth column.
const std::vector<ColourBox> kColourBoxes = ColourBoxGrid(At(341, 217, 58), 60, 11, 4);

const FixedField kFixed[] = {{"Kategorie", "Sattelzugmaschinen"}};

const AgentDialogSpec kSpec{
    .className = "dlg_mobile_szm",
    .caption = "Agent für Mobile (Sattelzugmaschinen)",
    .marketKey = dlg_mobile_szm::kMarketKey,
    .width = 658,
    .height = 372,
    .fields = kRows,
    .labels = kLabels,
    .fixed = kFixed,
    .colourBoxes = kColourBoxes,
    .colourButtonId = kColourButtonId,
    .colourButtonPlace = At(220, 17, 12),
    .grossId = kGrossId,
    .netId = kNetId,
    .postCodeId = kPostCodeId,
    .postCodeLabelId = 1043,
    .countryId = kCountryId,
    .radiusId = kRadiusId,
    .okX = 512,
    .cancelX = 584,
    .buttonsY = 348,
    .ruleLine = At(7, 324, 644),
};

}  // namespace

dlg_mobile_szm::dlg_mobile_szm(AgentDialogHost& host, QWidget* parent) : AgentDialog(host, kSpec, parent) {}

std::span<const FieldBinding> dlg_mobile_szm::Bindings() { return kRows; }
const AgentDialogSpec& dlg_mobile_szm::DialogSpec() { return kSpec; }

std::string dlg_mobile_szm::CheckForm() const {
  return MakeAndRadiusCheck(Form(), kMakeId, kRadiusId, kPostCodeId);
}
