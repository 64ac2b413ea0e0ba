#include "dialogs/mobile_trucks/dlg_mobile_lkwbis7.h"

#include "dialogs/common/AgentDialogHost.h"
#include "dialogs/common/AgentDialogRegistration.h"
#include "dialogs/common/MakeModelLists.h"
#include "dialogs/mobile_trucks/MobileTruckLists.h"
#include "dialogs/mobile_trucks/dlg_mobileOver7500.h"
#include "dialogs/mobile_trucks/dlg_mobile_alle_lkw.h"
#include "dialogs/mobile_trucks/dlg_mobile_anhaenger.h"
#include "dialogs/mobile_trucks/dlg_mobile_auflieger.h"
#include "dialogs/mobile_trucks/dlg_mobile_bau.h"
#include "dialogs/mobile_trucks/dlg_mobile_busse.h"
#include "dialogs/mobile_trucks/dlg_mobile_szm.h"
#include "dialogs/mobile_trucks/MobileTruckRows.h"
#include "lookup/MESALookUpManager.h"

using namespace mobile_trucks;

namespace {

// Control ids.
enum : int {
  kName = 1121, kColourButton = 1379, kBody = 1026, kFreeText = 1400, kMake = 1004, kModel = 1159,
  kClimate = 1037, kCab = 1020, kGross = 1156, kNet = 1157, kPriceFrom = 1009, kPriceTo = 1010,
  kEuroClass = 1019, kSticker = 1065, kRegFrom = 1012, kRegTo = 1013, kPowerFrom = 1015, kPowerTo = 1016,
  kKmFrom = 1031, kKmTo = 1032, kFuel = 1018, kGearbox = 1047, kSeatsFrom = 1221, kSeatsTo = 1222,
  kWeightFrom = 1457, kWeightTo = 1737, kCountry = 1173, kPostCode = 1081, kRadius = 1080, kSeller = 1175,
  kAdAge = 1030, kDamage = 1028, kRecipient = 1453, kBalloon = 1758, kSound = 1759, kSendMail = 1093,
  kOnlyNew = 1434, kMetallic = 1105, kPostCodeLabel = 1043,
};

constexpr const char* kBodies[] = {
    "(beliebig)", "Abrollkipper", "Abschleppwagen", "Absetzkipper", "Autokran", "Autotransporter",
    "Dreiseitenkipper", "Fahrgestell", "Geldtransporter", "Getränke", "Glastransporter", "Hubarbeitsbühne",
    "Kastenwagen", "Kastenwagen hoch", "Kastenwagen hoch + lang", "Kastenwagen lang", "Kehrmaschine", "Kipper",
    "Koffer", "Kombi, Kleinbus bis 9 Sitze", "Kühlkastenwagen", "Kühlkoffer", "Müllwagen", "Pritsche",
    "Pritsche + Plane", "Rettungswagen", "Saug- und Druckwagen", "Tankaufbau", "Tier-/Pferdetransport",
    "Verkaufsaufbau", "Wechselfahrgestell", "andere Transporter Lkw bis 7,5t"};
constexpr const char* kCabs[] = {"(beliebig)", "Doppelkabine", "Liegeplatz"};
constexpr const char* kSeats[] = {"(beliebig)", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
constexpr const char* kWeights[] = {"(beliebig)", "1.000", "1.500", "3.500", "5.000", "7.000"};

constexpr auto VanMakes = LookupMakes<&MESALookUpManager::VanUpTo7500Makes>;

// Equipment boxes in three columns of six from y 140.
constexpr Place Equipment(int n) { return GridPlace(At(355, 140, 110), 115, 10, 6, n); }

const FieldBinding kRows[] = {
    EditRow(kName, FieldRule::Name, "Agentname", At(10, 17, 215)),
    ListRow(kBody, FieldRule::List, "Fahrzeugart", {kBodies}, At(10, 46, 215)),
    EditRow(kFreeText, FieldRule::Text, "Freitext", At(355, 48, 215)),
    ListRow(kMake, FieldRule::Make, "Marke", {.build = VanMakes}, At(10, 78)),
    EditRow(kModel, FieldRule::Text, "Model", At(125, 78)),
    ListRow(kClimate, FieldRule::List, "Klimatisierung", {ClimateList()}, At(355, 78)),
    ListRow(kCab, FieldRule::List, "Fahrerhaus", {kCabs}, At(470, 78)),
    CheckRow(kGross, "Bruttopreis", "Bruttopreis", At(240, 105, 80), "1"),
    CheckRow(kNet, "Nettopreis", "Nettpreis", At(240, 115, 80)),
    NumberRow(kPriceFrom, "Preisvon", "genauPreisvon", PriceFromList(), At(10, 108)),
    NumberRow(kPriceTo, "Preisbis", "genauPreisbis", PriceToList(), At(125, 108)),
    ListRow(kEuroClass, FieldRule::List, "Schadstoffklasse", {EuroClassList()}, At(355, 108)),
    ListRow(kSticker, FieldRule::List, "Feinstaubplakette", {EmissionStickerList()}, At(470, 108)),
    ListRow(kRegFrom, FieldRule::List, "EZvon", {.build = RegistrationYears}, At(10, 138)),
    ListRow(kRegTo, FieldRule::List, "EZbis", {.build = RegistrationYears}, At(125, 138)),
    CheckRow(1045, "ABS", "ABS", Equipment(0)),
    CheckRow(1067, "Allradantrieb", "Allrad", Equipment(1)),
    CheckRow(1144, "Anhängerkupplung", "Anhaengerkupplung", Equipment(2)),
    CheckRow(1387, "ESP", "ESP", Equipment(3)),
    CheckRow(1381, "HU && AU neu", "HuNeu", Equipment(4)),
    CheckRow(1146, "Kommunalfahrzeug", "Kommunalfahrzeug", Equipment(5)),
    CheckRow(1056, "Kran", "Kran", Equipment(6)),
    CheckRow(1147, "Ladebordwand", "Ladebordwand", Equipment(7)),
    CheckRow(1070, "MwSt. ausweisbar", "Mwst.ausweisbar", Equipment(8)),
    CheckRow(1038, "Navigationssystem", "Navigationssystem", Equipment(9)),
    CheckRow(1388, "Partikelfilter", "Partikelfilter", Equipment(10)),
    CheckRow(1382, "Scheckheftgepfelgt", "Scheckheftgepflegt", Equipment(11)),
    CheckRow(1396, "Servolenkung", "Servolenkung", Equipment(12)),
    CheckRow(1151, "Schiebetür", "Schiebetuer", Equipment(13)),
    CheckRow(1152, "Standheizung", "Standheizung", Equipment(14)),
    CheckRow(1384, "Tempomat", "Tempomat", Equipment(15)),
    CheckRow(1153, "Trennwand", "Trennwand", Equipment(16)),
    CheckRow(1050, "Zentralverriegelung", "Zentralverriegelung", Equipment(17)),
    NumberRow(kPowerFrom, "kwvon", "genaukwvon", PowerList(), At(10, 168)),
    NumberRow(kPowerTo, "kwbis", "genaukwbis", PowerList(), At(125, 168)),
    NumberRow(kKmFrom, "kmvon", "genaukmvon", MileageFromList(), At(10, 198)),
    NumberRow(kKmTo, "kmbis", "genaukmbis", MileageToList(), At(125, 198)),
    CheckRow(kMetallic, "Metallic", "Metallic", At(585, 255, 100)),
    ListRow(kFuel, FieldRule::List, "Kraftstoff", {FuelList()}, At(10, 228)),
    ListRow(kGearbox, FieldRule::List, "Getriebe", {GearboxList()}, At(125, 228)),
    ListRow(kSeatsFrom, FieldRule::Make, "Sitzevon", {kSeats}, At(10, 258)),
    ListRow(kSeatsTo, FieldRule::Make, "Sitzebis", {kSeats}, At(125, 258)),
    ListRow(kWeightFrom, FieldRule::Weight, "minLicensedWeight", {kWeights}, At(10, 288), nullptr,
            ControlKind::EditableList),
    ListRow(kWeightTo, FieldRule::Weight, "maxLicensedWeight", {kWeights}, At(125, 288), nullptr,
            ControlKind::EditableList),
    ListRow(kCountry, FieldRule::List, "Land", {CountryList()}, At(10, 318, 121), "Deutschland", ControlKind::SortedList),
    EditRow(kPostCode, FieldRule::PostCode, "PLZ", At(136, 318, 95)),
    ListRow(kRadius, FieldRule::Radius, "PLZUmkreis", {RadiusList()}, At(240, 318), "kein"),
    ListRow(kSeller, FieldRule::List, "Variante", {SellerList()}, At(355, 318), nullptr, ControlKind::SortedList),
    ListRow(kAdAge, FieldRule::List, "AlterderAnzeige", {AdAgeList()}, At(470, 318), "1 Woche"),
    ListRow(kDamage, FieldRule::List, "Unfallfahrzeug", {DamageList()}, At(585, 318), "Auch anzeigen"),
    EditRow(kRecipient, FieldRule::Recipient, "emailRecipient", At(10, 359)),
    CheckRow(kBalloon, "Ballon anzeigen", "DoShowBallon", At(125, 349), "1"),
    CheckRow(kSound, "Sound abspielen ", "DoPlaySound", At(125, 359), "1"),
    CheckRow(kSendMail, "Treffer als eMail versenden", "DoSendEmail", At(125, 369, 160)),
    CheckRow(kOnlyNew, "Nur neue Inserate anzeigen", "DoSearchOnlyNewAdverts", At(240, 349, 160)),
};

const LabelBinding kLabels[] = {
    {1082, "Agentenname", At(10, 7)},
    {1023, "Kategorie", At(10, 36)},
    {1022, "Freitext", At(355, 36)},
    {1006, "Marke", At(10, 68)},
    {1007, "Modell", At(125, 68)},
    {1033, "Klimatisierung", At(355, 68)},
    {1034, "Fahrerhaus", At(470, 68)},
    {1008, "Preis (von/bis)", At(10, 98, 215)},
    {1035, "Schadstoffklasse", At(355, 98)},
    {1036, "Feinstaubplakette", At(470, 98)},
    {1011, "Erstzulassung (von/bis)", At(10, 128, 215)},
    {1014, "Leistung in kW (von/bis)", At(10, 158, 215)},
    {1025, "Kilometerstand (von/bis)", At(10, 188, 215)},
    {1087, "Farbe", At(355, 215), true},
    {1017, "Kraftstoffart", At(10, 218)},
    {1039, "Getriebe", At(125, 218)},
    {1040, "Sitzplätze (von/bis)", At(10, 248, 215)},
    {1048, "zul. gesamt Gewicht in kg (von/bis)", At(10, 278, 215)},
    {1051, "Land", At(10, 308)},
    {kPostCodeLabel, "PLZ", At(136, 308)},
    {1079, "Umkreis", At(240, 308)},
    {1250, "Händer- und Privatinserate", At(355, 308, 115)},
    {1029, "Alter der Anzeige", At(470, 308)},
    {1027, "Unfall / Beschädigt", At(585, 308)},
    {1452, "E-Mail Empfänger", At(10, 349)},
};

// The colour boxes in three columns of five, "Metallic" below "Weiß".
const std::vector<ColourBox> kColourBoxes = ColourBoxGrid(At(355, 225), 115, 10, 5);

const FixedField kFixed[] = {{"Kategorie", "LKW bis 7,5t"}};

const AgentDialogSpec kSpec{
    .className = "dlg_mobile_lkwbis7",
    .caption = "Agent für Mobile (LKW bis 7,5t)",
    .marketKey = dlg_mobile_lkwbis7::kMarketKey,
    .width = 695,
    .height = 388,
    .fields = kRows,
    .labels = kLabels,
    .fixed = kFixed,
    .colourBoxes = kColourBoxes,
    .colourButtonId = kColourButton,
    .colourButtonPlace = At(228, 9, 12),
    .grossId = kGross,
    .netId = kNet,
    .postCodeId = kPostCode,
    .postCodeLabelId = kPostCodeLabel,
    .okX = 548,
    .cancelX = 620,
    .buttonsY = 366,
    .ruleLine = At(10, 340, 675),
};

}  // namespace

dlg_mobile_lkwbis7::dlg_mobile_lkwbis7(AgentDialogHost& host, QWidget* parent) : AgentDialog(host, kSpec, parent) {}

std::span<const FieldBinding> dlg_mobile_lkwbis7::Bindings() { return kRows; }
const AgentDialogSpec& dlg_mobile_lkwbis7::DialogSpec() { return kSpec; }

std::string dlg_mobile_lkwbis7::CheckForm() const { return RadiusCheck(Form(), kRadius, kPostCode); }

void RegisterMobileTruckDialogs(AgentDialogFactory& factory, AgentDialogHost& host, QWidget* parent) {
  RegisterAgentDialog<dlg_mobile_lkwbis7>(factory, host, parent, {dlg_mobile_lkwbis7::kMarketKey});
  RegisterAgentDialog<dlg_mobile_alle_lkw>(factory, host, parent, {dlg_mobile_alle_lkw::kMarketKey});
  RegisterAgentDialog<dlg_mobile_anhaenger>(factory, host, parent, {dlg_mobile_anhaenger::kMarketKey});
  RegisterAgentDialog<dlg_mobile_auflieger>(factory, host, parent, {dlg_mobile_auflieger::kMarketKey});
  RegisterAgentDialog<dlg_mobile_bau>(factory, host, parent, {dlg_mobile_bau::kMarketKey});
  RegisterAgentDialog<dlg_mobile_busse>(factory, host, parent, {dlg_mobile_busse::kMarketKey});
  RegisterAgentDialog<dlg_mobile_szm>(factory, host, parent, {dlg_mobile_szm::kMarketKey});
  RegisterAgentDialog<dlg_mobileOver7500>(factory, host, parent, {dlg_mobileOver7500::kMarketKey});
}
