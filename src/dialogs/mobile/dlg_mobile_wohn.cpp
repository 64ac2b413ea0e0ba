/*
 * Supplies the dialog for motorhome and caravan agents almost entirely as data: one table of
 * controls, one of labels and a row of colour boxes, joined in a single spec that the base dialog
 * receives in the constructor. Seller and condition stand outside the field table, so the
 * constructor adds their lists and the load and save hooks carry their values. A helper object
 * looks after post code, country and radius together; it is connected once the controls exist and
 * told again after an agent has been loaded. The form check returns the first fault as a message,
 * or an empty text.
 */
#include "dialogs/mobile/dlg_mobile_wohn.h"

#include <QComboBox>

#include "core/AgentFieldRules.h"
#include "dialogs/common/AgentDialogHost.h"
#include "dialogs/common/BindingRows.h"
#include "dialogs/common/MakeModelLists.h"
#include "dialogs/mobile/MobilePassengerLists.h"
#include "lookup/MESALookUpManager.h"
#include "ui/SettingsDialogKit.h"

using namespace binding_rows;
using namespace mobile_passenger;

namespace {

// Control ids.
enum : int {
  // Controls are looked up by these numbers, so each must stay unique within the dialog, including
  // against the literal ids of the equipment boxes and labels below. Named here are mainly the
  // controls that the code or the tables refer to by name; kDoorsLabel and kPostCodeLabel are
  // labels, listed because the constructor needs them.
  kName = 1121, kColourButton = 1379, kCategory = 1026, kMake = 1004, kModel = 1159, kYearFrom = 1012,
  kYearTo = 1013, kKmFrom = 1031, kKmTo = 1032, kPowerFrom = 1015, kPowerTo = 1016, kPriceFrom = 1009,
  kPriceTo = 1010, kVat = 1056, kFuel = 1018, kGearbox = 1019, kDamage = 1028, kClimate = 1174, kDoors = 1024,
  kDoorsLabel = 2313, kEuroClass = 1176, kSticker = 1177, kFreeText = 1400, kMetallic = 1105, kCountry = 1173,
  kPostCode = 1081, kPostCodeLabel = 1043, kRadius = 1080, kSeller = 1175, kAdAge = 1030, kCondition = 1021,
  kBalloon = 1094, kSound = 1091, kOnlyNew = 1434, kSendMail = 1093, kRecipient = 1453,
};

// The makes come from the host's lookup, which is reached through the dialog's host, so the row
// carries this builder instead of a constant list.
std::vector<std::string> MotorhomeMakes(const AgentDialogHost& host) {
  return MakeEntries(host.MobileLookup().MotorhomeMakes());
}
std::vector<std::string> Years(const AgentDialogHost& host) { return RegistrationYears(host); }

// The equipment boxes in two columns of six.
constexpr Place Equipment(int n) { return GridPlace(At(248, 47, 100), 105, 10, 6, n); }

// Each row ties one control to the record field named in it. Number rows name two fields, the text
// and its "genau" companion. A text after the place is the initial choice and has to match an
// entry of its list exactly, as "3 Tage" does. Equipment boxes fill the left column first: box 5
// sits at x 248, y 97, and box 7 at x 353, y 57. Seller and condition are deliberately absent,
// because LoadMore and SaveMore handle them.
const FieldBinding kRows[] = {
    EditRow(kName, FieldRule::Name, "Agentname", At(10, 17, 215)),
    ListRow(kCategory, FieldRule::List, "Fahrzeugart", {MotorhomeCategoryList()}, At(10, 49, 215)),
    ListRow(kMake, FieldRule::Make, "Marke", {.build = MotorhomeMakes}, At(10, 73)),
    EditRow(kModel, FieldRule::Text, "Model", At(125, 73)),
    ListRow(kYearFrom, FieldRule::List, "EZvon", {.build = Years}, At(10, 101)),
    ListRow(kYearTo, FieldRule::List, "EZbis", {.build = Years}, At(125, 101)),
    NumberRow(kKmFrom, "kmvon", "genaukmvon", MotorhomeMileageFromList(), At(10, 129)),
    NumberRow(kKmTo, "kmbis", "genaukmbis", MotorhomeMileageToList(), At(125, 129)),
    NumberRow(kPowerFrom, "kwvon", "genaukwvon", MotorhomePowerList(), At(10, 157)),
    NumberRow(kPowerTo, "kwbis", "genaukwbis", MotorhomePowerList(), At(125, 157)),
    NumberRow(kPriceFrom, "Preisvon", "genauPreisvon", MotorhomePriceFromList(), At(10, 185)),
    NumberRow(kPriceTo, "Preisbis", "genauPreisbis", MotorhomePriceToList(), At(125, 185)),
    ListRow(kFuel, FieldRule::List, "Kraftstoff", {FuelList()}, At(10, 213, 107)),
    ListRow(kGearbox, FieldRule::List, "Getriebe", {GearboxList()}, At(125, 213)),
    ListRow(kDamage, FieldRule::List, "Unfallfahrzeug", {DamageList()}, At(10, 241), "Auch anzeigen"),
    ListRow(kClimate, FieldRule::List, "Klimatisierung", {MotorhomeClimateList()}, At(125, 241, 121), nullptr,
            ControlKind::SortedList),
    ListRow(kEuroClass, FieldRule::List, "Schadstoffklasse", {MotorhomeEuroClassList()}, At(10, 269), nullptr,
            ControlKind::SortedList),
    ListRow(kSticker, FieldRule::List, "Feinstaubplakette", {MotorhomeStickerList()}, At(125, 269), nullptr,
            ControlKind::SortedList),
    ListRow(kDoors, FieldRule::List, "Aufbau", {MotorhomeDoorList()}, At(10, 297)),
    CheckRow(1045, "ABS", "ABS", Equipment(0)),
    CheckRow(1067, "Allrad", "Allrad", Equipment(1)),
    CheckRow(1076, "Anhängerkupplung", "Anhaengerkupplung", Equipment(2)),
    CheckRow(1057, "Behindertengerecht", "Behindertengerecht", Equipment(3)),
    CheckRow(1058, "Einparkhilfe", "Einparkhilfe", Equipment(4)),
    CheckRow(1072, "Navigationssystem", "Navigationssystem", Equipment(5)),
    CheckRow(1042, "Partikelfilter", "Partikelfilter", Equipment(6)),
    CheckRow(1051, "Sitzheizung", "Sitzheizung", Equipment(7)),
    CheckRow(1152, "Standheizung", "Standheizung", Equipment(8)),
    CheckRow(1075, "Tempomat", "Tempomat", Equipment(9)),
    CheckRow(1079, "TV", "TV", Equipment(10)),
    CheckRow(1050, "Zentralverriegelung", "Zentralverriegelung", Equipment(11)),
    CheckRow(kVat, "Mwst. ausweisbar", "Mwst.ausweisbar", At(248, 109, 100)),
    CheckRow(kMetallic, "metallic", "Metallic", At(388, 177, 68)),
    ListRow(kCountry, FieldRule::List, "Land", {CountryList()}, At(248, 215, 121), "Deutschland", ControlKind::SortedList),
    EditRow(kPostCode, FieldRule::PostCode, "PLZ", At(374, 215, 60)),
    ListRow(kRadius, FieldRule::Radius, "PLZUmkreis", {RadiusList()}, At(439, 215, 55), "kein"),
    ListRow(kAdAge, FieldRule::List, "AlterderAnzeige", {AdAgeList()}, At(248, 279), "3 Tage"),
    EditRow(kFreeText, FieldRule::Text, "Freitext", At(353, 279, 120)),
    EditRow(kRecipient, FieldRule::Recipient, "emailRecipient", At(10, 332, 150)),
    CheckRow(kBalloon, "Ballon anzeigen", "DoShowBallon", At(170, 322, 100), "1"),
    CheckRow(kSound, "Sound abspielen", "DoPlaySound", At(170, 334, 100), "1"),
    CheckRow(kOnlyNew, "Nur neue Inserate anzeigen", "DoSearchOnlyNewAdverts", At(275, 322, 130)),
    CheckRow(kSendMail, "Treffer als eMail versenden", "DoSendEmail", At(275, 334, 130)),
};

// Field captions sit 10 units above their control, for example "Marke" at y 63 over the list at y
// 73, so moving a control means moving its label too. The entries ending in true are the four
// section headings.
const LabelBinding kLabels[] = {
    {2301, "Agentenname", At(10, 7)},
    {1319, "Allgemeine Angaben:", At(10, 30, 150), true},
    {2302, "Kategorie", At(10, 39)},
    {2303, "Marke", At(10, 63)},
    {2304, "Modell", At(125, 63)},
    {2305, "Erstzulassung (von/bis)", At(10, 91, 215)},
    {2306, "Kilometerstand (von/bis)", At(10, 119, 215)},
    {2307, "Leistung in kW (von/bis)", At(10, 147, 215)},
    {2308, "Preis (von/bis)", At(10, 175, 215)},
    {2309, "Kraftstoffart", At(10, 203)},
    {2310, "Getriebe", At(125, 203)},
    {2311, "Unfall / Beschädigt", At(10, 231)},
    {2312, "Klimatisierung", At(125, 231)},
    {2314, "Schadstoffklasse", At(10, 259)},
    {2315, "Feinstaubplakette", At(125, 259)},
    {kDoorsLabel, "Anzahl der Türen", At(10, 287)},
    {1087, "Farbe", At(248, 125), true},
    {1083, "Umkreis-Suche", At(248, 193, 150), true},
    {2316, "Land", At(248, 205)},
    {kPostCodeLabel, "PLZ ", At(374, 205)},
    {2317, "Umkreis", At(439, 205, 55)},
    {1085, "Suchergebnis eingrenzen", At(248, 233, 150), true},
    {2318, "Privat / Händlerinserate", At(248, 243)},
    {2319, "Zustand", At(353, 243)},
    {2320, "Alter der Anzeige", At(248, 269)},
    {2321, "Freitext", At(353, 269)},
    {1452, "E-Mail Empfänger", At(10, 322)},
};

// The colour boxes below "Farbe".
const std::vector<ColourBox> kColourBoxes = ColourBoxesAt(MotorhomeColourOrder(), At(248, 137, 68));

// Must stay below kRows, kLabels and kColourBoxes: objects in one source file are initialised from
// top to bottom, and the spec takes up the colour boxes, which are built at start-up. The rule
// line at y 315 parts the search criteria from the notification controls, which start at y 322,
// and the buttons at y 350.
const AgentDialogSpec kSpec{
    .className = "dlg_mobile_wohn",
    .caption = "Agent für Mobile (Wohnmobile und Wohnwagen)",
    .marketKey = dlg_mobile_wohn::kMarketKey,
    .width = 503,
    .height = 372,
    .fields = kRows,
    .labels = kLabels,
    .colourBoxes = kColourBoxes,
    .colourButtonId = kColourButton,
    .colourButtonPlace = At(228, 16, 12),
    .okX = 358,
    .cancelX = 428,
    .buttonsY = 350,
    .ruleLine = At(10, 315, 483),
};

}  // namespace

// The base is built before postCode_, so the helper is handed a dialog that already has its spec.
// "kein" is the same text the radius row starts with; change both together.
dlg_mobile_wohn::dlg_mobile_wohn(AgentDialogHost& host, QWidget* parent)
    : AgentDialog(host, kSpec, parent), postCode_(this, host, {kPostCode, kPostCodeLabel, kCountry, kRadius, "kein"}) {
  // These two lists have no row in kRows, so whatever is added here also needs its part in
  // LoadMore and SaveMore.
  AddChoiceList(this, kSeller, SellerList(), nullptr, At(248, 253), true);
  AddChoiceList(this, kCondition, ConditionList(), nullptr, At(353, 253));
  // The door list is part of the form but not shown.
  for (int id : {static_cast<int>(kDoors), static_cast<int>(kDoorsLabel)})
    if (auto* w = FindControl<QWidget>(this, id)) w->hide();
  // Connected last, after all controls have been added and the door list hidden.
  postCode_.Connect();
}

// The span views a table that lives as long as the program, so callers may keep it. It must not be
// read while other source files are still initialising their globals, since the rows are filled by
// function calls.
std::span<const FieldBinding> dlg_mobile_wohn::Bindings() { return kRows; }
const AgentDialogSpec& dlg_mobile_wohn::DialogSpec() { return kSpec; }

// The order decides which message appears when both checks fail: the missing make is reported
// first.
std::string dlg_mobile_wohn::CheckForm() const {
  if (ChosenText(this, kMake).empty()) return kNoMakeMessage;
  // Any country other than the exact text "Deutschland" is refused as soon as a post code remains
  // after trimming. With "Österreich" and "80331" the message comes back; with "Österreich" and an
  // empty post code the form passes.
  if (ChosenText(this, kCountry) != "Deutschland" && !TrimPostCode(Form().Text(kPostCode)).empty())
    return kPostCodeAbroadMessage;
  return {};
}

// The post code helper comes last, so that it works on the values of the loaded agent.
void dlg_mobile_wohn::LoadMore(const suchparameter& agent) {
  LoadSellerAndCondition(this, kSeller, kCondition, agent);
  postCode_.AfterRestore();
}

// Only seller and condition are written here; post code, country and radius are ordinary rows of
// kRows and need no extra step.
void dlg_mobile_wohn::SaveMore(suchparameter& record) const {
  SaveSellerAndCondition(this, kSeller, kCondition, record);
}
