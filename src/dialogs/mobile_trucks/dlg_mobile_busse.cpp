#include "dialogs/mobile_trucks/dlg_mobile_busse.h"

#include <QComboBox>

#include "core/ChoiceList.h"
#include "dialogs/mobile_trucks/MobileTruckRows.h"
#include "platform/TextCodec.h"
#include "ui/SettingsDialogKit.h"

using namespace mobile_trucks;

namespace {

constexpr const char* kBusTypes[] = {"(beliebig)", "Doppeldecker", "Gelenkbus",  "Kleinbus",
                                     "Linienbus",  "Reisebus",     "Überlandbus", "andere Busse"};
constexpr const char* kSeats[] = {"(beliebig)", "1-10", "10-19", "20-29", "30-39", "40-49", "50-59", "60-69", "70-"};
constexpr const char* kStickers[] = {"(beliebig)", "Grün", "Gelb", "Rot", "keine"};
constexpr const char* kFuels[] = {"(beliebig)", "Benzin",      "Diesel",   "Autogas (LPG)", "Erdgas (CNG)",
                                  "Hybrid (Benzin/Elektro)", "Wasserstoff", "Ethanol (FFV, E85, etc.)", "Elektro",
                                  "Andere"};
constexpr const char* kPricesTo[] = {
    "(beliebig)", "500",    "1.000",  "2.000",  "3.000",  "4.000",  "5.000",  "6.000",  "7.000",  "8.000",  "9.000",
    "10.000",     "11.000", "12.000", "13.000", "14.000", "15.000", "17.500", "20.000", "22.500", "25.000", "27.500",
    "30.000",     "35.000", "40.000", "50.000", "55.000", "60.000", "70.000", "80.000", "90.000"};
constexpr const char* kMileageFrom[] = {"(beliebig)", "0",       "10.000",  "20.000",  "30.000",  "40.000",
                                        "50.000",     "60.000",  "70.000",  "80.000",  "90.000",  "100.000",
                                        "125.000",    "150.000", "300.000", "400.000", "500.000", "600.000"};

constexpr const char* kMileageTo[] = {"(beliebig)", "10.000",  "20.000",  "30.000",  "40.000",  "50.000",
                                      "60.000",     "70.000",  "80.000",  "90.000",  "100.000", "125.000",
                                      "150.000",    "300.000", "400.000", "500.000", "600.000"};

// The seller entries and the flag each one sets, in the order the load
// reads them.
struct SellerChoice {
  const char* entry;
  unsigned char suchparameter::*flag;
};
constexpr SellerChoice kSellerChoices[] = {
    {"Händler", &suchparameter::NurHaendler},
    {"Privatanbieter", &suchparameter::NurPrivat},
    {"Firmenfahrzeuge", &suchparameter::Firmenfahrzeuge},
};

std::span<const char* const> PriceFrom() { return std::span(kPricesTo).first(std::size(kPricesTo) - 1); }
std::span<const char* const> PowerFrom() { return PowerList().first(PowerList().size() - 1); }

constexpr auto BusMakes = LookupMakes<&MESALookUpManager::BusMakes>;

// Equipment in three columns of five from (340, 123).
constexpr Place Equipment(int n) { return GridPlace(At(340, 123, 100), 108, 10, 5, n); }

const FieldBinding kRows[] = {
    NameRow(At(7, 16, 98)),
    ListRow(1026, FieldRule::List, "Fahrzeugart", {kBusTypes}, At(7, 41, 206)),
    ListRow(1034, FieldRule::List, "Schadstoffklasse", {EuroClassList()}, At(340, 41)),
    ListRow(1024, FieldRule::List, "Aufbau", {kSeats}, At(448, 41)),
    MakeRow(BusMakes, At(7, 69, 98), ControlKind::SortedList),
    ModelRow(At(115, 69, 98)),
    GrossRow(At(223, 65, 80)),
    NetRow(At(223, 76, 80)),
    ListRow(1041, FieldRule::List, "Feinstaubplakette", {kStickers}, At(340, 69)),
    ListRow(1019, FieldRule::List, "Klimatisierung", {ClimateList()}, At(448, 69)),
    PriceFromRow(At(7, 96, 98), PriceFrom()),
    PriceToRow(At(115, 96, 98), kPricesTo),
    CheckRow(kVatId, "Mwst. ausweisbar", "Mwst.ausweisbar", At(223, 99, 100)),
    FreeTextRow(At(340, 96, 206)),
    RegFromRow(At(7, 124, 98)),
    RegToRow(At(115, 124, 98)),
    CheckRow(1045, "ABS", "ABS", Equipment(0)),
    CheckRow(1076, "Anhängerkupplung", "Anhaengerkupplung", Equipment(1)),
    CheckRow(1054, "ESP", "ESP", Equipment(2)),
    CheckRow(1271, "Küche", "Bordkueche", Equipment(3)),
    CheckRow(1272, "Kühlbox", "Platzhalter1", Equipment(4)),
    CheckRow(1092, "Navigationssystem", "Navigationssystem", Equipment(5)),
    CheckRow(1091, "Partikelfilter", "Partikelfilter", Equipment(6)),
    CheckRow(1090, "Retarder/Intarder", "Intarder", Equipment(7)),
    CheckRow(1044, "Scheckheft gepflegt", "Scheckheftgepflegt", Equipment(8)),
    CheckRow(1273, "Schlafsitze", "Platzhalter2", Equipment(9)),
    CheckRow(1152, "Standheizung", "Standheizung", Equipment(10)),
    CheckRow(1075, "Tempomat", "Tempomat", Equipment(11)),
    CheckRow(1079, "TV", "Platzhalter3", Equipment(12)),
    CheckRow(1086, "WC", "Toilette", Equipment(13)),
    NumberRow(1015, "kwvon", "genaukwvon", PowerFrom(), At(7, 153, 98)),
    NumberRow(1016, "kwbis", "genaukwbis", PowerList(), At(115, 153, 98)),
    NumberRow(1031, "kmvon", "genaukmvon", kMileageFrom, At(7, 181, 98)),
    NumberRow(1032, "kmbis", "genaukmbis", kMileageTo, At(115, 181, 98)),
    CheckRow(1105, "metallic", "Metallic", At(499, 223, 50)),
    ListRow(1018, FieldRule::List, "Kraftstoff", {kFuels}, At(7, 209, 104)),
    ListRow(1047, FieldRule::List, "Getriebe", {GearboxList()}, At(115, 209, 98)),
    ListRow(1028, FieldRule::List, "Unfallfahrzeug", {DamageList()}, At(223, 209, 98), "Nicht anzeigen"),
    CountryRow(At(7, 257, 121)),
    PostCodeRow(At(133, 257, 85)),
    RadiusRow(At(223, 257, 98)),
    AdAgeRow(At(448, 257)),
    RecipientRow(At(7, 300, 98)),
    BalloonRow(1094, "Ballon anzeigen ", At(115, 290, 100)),
    SoundRow(1752, "Sound abspielen", At(115, 300, 100)),
    SendMailRow(At(115, 310, 140)),
    OnlyNewRow(At(260, 290, 130)),
};

const LabelBinding kLabels[] = {
    {1082, "Agentenname", At(7, 6)},
    {1025, "Kategorie", At(7, 31)},
    {1043, "Schadstoffklasse", At(340, 31)},
    {1023, "Anzahl der Sitzplätze", At(448, 31)},
    {1006, "Marke", At(7, 59)},
    {1007, "Modell", At(115, 59)},
    {1065, "Feinstaubplakette", At(340, 59)},
    {1020, "Klimatisierung", At(448, 59)},
    {1008, "Preis (von/bis)", At(7, 86, 206)},
    {1022, "Freitext", At(340, 86)},
    {1011, "Erstzulassung (von/bis)", At(7, 114, 206)},
    {1014, "Leistung in kW (von/bis)", At(7, 143, 206)},
    {1033, "Kilometerstand (von/bis)", At(7, 171, 206)},
    {1087, "Farben", At(340, 179), true},
    {1017, "Kraftstoffart", At(7, 199)},
    {1048, "Getriebeart", At(115, 199)},
    {1027, "Unfall / Beschädigt", At(223, 199)},
    {1083, "Umkreis-Suche", At(7, 233, 206), true},
    {1035, "Land", At(7, 247)},
    {1042, "PLZ", At(133, 247, 88)},
    {1046, "Umkreis", At(223, 247)},
    {1053, "Privat- und Händlerinserate", At(340, 247, 108)},
    {1029, "Alter der Anzeige", At(448, 247)},
    {1452, "E-Mail Empfänger", At(7, 290)},
};

// Four rows of colour boxes from (340, 193); "Weiß" opens the fourth column
// with "metallic" below it.
const std::vector<ColourBox> kColourBoxes = ColourBoxGrid(At(340, 193, 50), 53, 10, 4);

const AgentDialogSpec kSpec{
    .className = "dlg_mobile_busse",
    .caption = "Agent für Mobile (Busse)",
    .marketKey = dlg_mobile_busse::kMarketKey,
    .width = 649,
    .height = 328,
    .fields = kRows,
    .labels = kLabels,
    .colourBoxes = kColourBoxes,
    .colourButtonId = kColourButtonId,
    .colourButtonPlace = At(107, 16, 12),
    .grossId = kGrossId,
    .netId = kNetId,
    .postCodeId = kPostCodeId,
    .postCodeLabelId = 1042,
    .countryId = kCountryId,
    .radiusId = kRadiusId,
    .okX = 505,
    .cancelX = 577,
    .buttonsY = 306,
    .ruleLine = At(7, 280, 635),
};

QComboBox* SellerBox(const QWidget* dialog) { return FindControl<QComboBox>(dialog, dlg_mobile_busse::kSellerId); }

}  // namespace

dlg_mobile_busse::dlg_mobile_busse(AgentDialogHost& host, QWidget* parent) : AgentDialog(host, kSpec, parent) {
  auto* seller = new QComboBox(this);
  seller->setObjectName(ControlName(kSellerId));
  seller->addItem(ToQString(kAnyChoice));
  for (const SellerChoice& c : kSellerChoices) seller->addItem(ToQString(c.entry));
  seller->setCurrentIndex(0);
  seller->setGeometry(DluX(340), DluY(257), DluX(100), DluY(12));
}

std::span<const FieldBinding> dlg_mobile_busse::Bindings() { return kRows; }
const AgentDialogSpec& dlg_mobile_busse::DialogSpec() { return kSpec; }

std::string dlg_mobile_busse::CheckForm() const { return PostCodeCountryCheck(Form(), kCountryId, kPostCodeId); }

void dlg_mobile_busse::LoadMore(const suchparameter& agent) {
  QComboBox* seller = SellerBox(this);
  for (const SellerChoice& c : kSellerChoices)
    if (agent.*c.flag == 1) seller->setCurrentIndex(seller->findText(ToQString(c.entry), Qt::MatchFixedString));
}

void dlg_mobile_busse::SaveMore(suchparameter& record) const {
  const std::string chosen = FromQString(SellerBox(this)->currentText());
  for (const SellerChoice& c : kSellerChoices) record.*c.flag = chosen == c.entry ? 1 : 0;
  // "TV" and "Retarder/Intarder" are kept in Platzhalter3 and Intarder; the
  // bus request reads TV and Retarder, which get the same ticks.
  record.TV = record.Platzhalter3;
  record.Retarder = record.Intarder;
}
