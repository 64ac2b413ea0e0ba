/*
 * Builds the search dialog for Mobile cars and moves an agent's values between its record and the
 * controls. The table from MakeRows covers the plain fields; BuildExtras creates the boxes and
 * lists that have no row, and LoadMore and SaveMore restore and store those by hand, so a control
 * added there needs code in both. The constructor's order counts, since later steps rely on
 * controls made before. LoadMore also keeps the texts the agent was opened with in opened_, which
 * help decide on saving whether the name is rebuilt. The last function registers this dialog and
 * two related ones.
 */
#include "dialogs/mobile/dlg_mobile.h"

#include <QCheckBox>
#include <QComboBox>

#include "core/ChoiceList.h"
#include "dialogs/common/AgentDialogHost.h"
#include "dialogs/common/AgentDialogRegistration.h"
#include "dialogs/common/BindingRows.h"
#include "dialogs/common/MakeModelLists.h"
#include "dialogs/mobile/MobilePassengerLists.h"
#include "dialogs/mobile/dlg_mobile_motorrad.h"
#include "dialogs/mobile/dlg_mobile_wohn.h"
#include "lookup/MESALookUpManager.h"
#include "platform/TextCodec.h"
#include "ui/ChoiceLists.h"
#include "ui/DialogStyle.h"
#include "ui/SettingsDialogKit.h"

using namespace binding_rows;
using namespace mobile_passenger;

namespace {

// Control ids.
enum : int {
  // FindControl looks controls up by id, so these must not clash with the ids in the body type,
  // colour and equipment tables or the literal interior ids in MakeRows.
  kName = 1121, kColourButton = 1379, kMake = 1004, kModel = 1005, kModelStart = 1518, kVariant = 1122,
  kPriceFrom = 1009, kPriceTo = 1010, kGross = 1398, kNet = 1399, kMonthFrom = 1071, kYearFrom = 1012,
  kMonthTo = 1072, kYearTo = 1013, kKmFrom = 1031, kKmTo = 1032, kPowerFrom = 1015, kPowerTo = 1016,
  kStockFrom = 1068, kStockTo = 1026, kFuel = 1018, kGearbox = 1047, kInspection = 1078, kDoors = 1024,
  kSeatsFrom = 1025, kSeatsTo = 1073, kDamage = 1028, kSticker = 1041, kEuroClass = 1034, kClimate = 1019,
  kCountry = 1173, kPostCode = 1081, kPostCodeLabel = 1042, kRadius = 1080, kFreeText = 1164, kSeller = 1039,
  kAdAge = 1030, kCondition = 1021, kRecipient = 1453, kBalloon = 1094, kSound = 1091, kSendMail = 1093,
  kOnlyNew = 1434, kAuctions = 1659, kMetallic = 1105, kAllBodyTypes = 1323,
};

// Puts the open choice first, then the display names, which are the texts later given to
// FindCarMake. Null makes and empty names are left out; with no makes at all the list still has
// its open entry.
std::vector<std::string> CarMakes(const AgentDialogHost& host) {
  std::vector<std::string> entries{std::string(kAnyChoice)};
  for (const auto& m : host.MobileLookup().CarMakes())
    if (m && !m->DisplayName().empty()) entries.push_back(m->DisplayName());
  return entries;
}
// The model list before a make is chosen; FollowMake refills it.
std::vector<std::string> NoModels(const AgentDialogHost&) { return {std::string(kAnyChoice)}; }

// A list restored as the dealer left it: the equal entry, else the initial.
FieldBinding ChoiceRow(int id, const char* field, std::span<const char* const> list, Place place,
                       const char* initial = nullptr, ControlKind kind = ControlKind::List) {
  return ListRow(id, FieldRule::Make, field, {list}, place, initial, kind);
}

// The colour boxes and "metallic" in two rows of seven, the interior boxes
// in one row below.
constexpr Place ColourPlace(int n) { return At(360 + 75 * (n % 7), 300 + 10 * (n / 7), 72); }
constexpr Place InteriorPlace(int n) { return At(360 + 75 * n, 336, 72); }

// Builds the table without a host: lists that depend on one give a build function, while fixed
// lists hand over their entries at once. NumberRow names two fields, the second with the "genau"
// prefix, for the prices, mileages and powers that can be typed.
std::vector<FieldBinding> MakeRows() {
  std::vector<FieldBinding> rows = {
      EditRow(kName, FieldRule::Name, "Agentname", At(10, 17, 300)),
      ListRow(kMake, FieldRule::Make, "Marke", {.build = CarMakes}, At(10, 90), nullptr, ControlKind::SortedList),
      ListRow(kModel, FieldRule::Make, "Model", {.build = NoModels}, At(115, 90), nullptr, ControlKind::SortedList),
      CheckRow(kModelStart, "Nur Modellanfang prüfen", "ModelMatchOnlyAtTextStart", At(220, 91, 130), "1"),
      EditRow(kVariant, FieldRule::Text, "Variante", At(10, 118, 205)),
      NumberRow(kPriceFrom, "Preisvon", "genauPreisvon", PriceList(), At(10, 146)),
      NumberRow(kPriceTo, "Preisbis", "genauPreisbis", PriceList(), At(115, 146)),
      CheckRow(kGross, "Bruttopreis", "Bruttopreis", At(220, 144, 80), "1"),
      CheckRow(kNet, "Nettopreis", "Nettpreis", At(220, 154, 80)),
      ChoiceRow(kMonthFrom, "ezVonMonth", CarMonthList(), At(10, 174, 35), "1"),
      ListRow(kYearFrom, FieldRule::Make, "EZvon", {.build = RegistrationYears}, At(47, 174, 58)),
      ChoiceRow(kMonthTo, "ezBisMonth", CarMonthList(), At(115, 174, 35), "12"),
      ListRow(kYearTo, FieldRule::Make, "EZbis", {.build = RegistrationYears}, At(152, 174, 63)),
      NumberRow(kKmFrom, "kmvon", "genaukmvon", CarMileageList(), At(10, 202)),
      NumberRow(kKmTo, "kmbis", "genaukmbis", CarMileageList(), At(115, 202)),
      NumberRow(kPowerFrom, "kwvon", "genaukwvon", CarPowerList(), At(10, 230)),
      NumberRow(kPowerTo, "kwbis", "genaukwbis", CarPowerList(), At(115, 230)),
      ChoiceRow(kFuel, "Kraftstoff", FuelList(), At(10, 258)),
      ChoiceRow(kGearbox, "Getriebe", CarGearboxList(), At(115, 258)),
      ChoiceRow(kInspection, "MonthsTillInspection", InspectionList(), At(220, 258, 125)),
      ChoiceRow(kDoors, "Aufbau", CarDoorList(), At(10, 286)),
      ChoiceRow(kSeatsFrom, "Sitzevon", SeatList(), At(115, 286, 48)),
      ChoiceRow(kSeatsTo, "Sitzebis", SeatList(), At(167, 286, 48)),
      ChoiceRow(kDamage, "Unfallfahrzeug", DamageList(), At(220, 286, 125), "Nicht anzeigen"),
      ChoiceRow(kSticker, "Feinstaubplakette", CarStickerList(), At(10, 314)),
      ChoiceRow(kEuroClass, "Schadstoffklasse", CarEuroClassList(), At(115, 314)),
      ChoiceRow(kClimate, "Klimatisierung", CarClimateList(), At(220, 314, 125)),
      // The country before the post code: a country other than "Deutschland"
      // empties the box.
      ChoiceRow(kCountry, "Land", CountryList(), At(10, 342, 121), "Deutschland", ControlKind::SortedList),
      EditRow(kPostCode, FieldRule::PostCode, "PLZ", At(136, 342, 79)),
      CheckRow(kMetallic, "metallic", "Metallic", ColourPlace(13)),
      CheckRow(1675, "Vollleder", "HasFullLeatherInterior", InteriorPlace(0)),
      CheckRow(1676, "Teilleder", "HasPartLeatherInterior", InteriorPlace(1)),
      CheckRow(1677, "Alcantara", "HasAlcantaraInterior", InteriorPlace(2)),
      CheckRow(1678, "Stoff", "HasFabricInterior", InteriorPlace(3)),
      CheckRow(1679, "Velours", "HasVeloursInterior", InteriorPlace(4)),
      CheckRow(1477, "Andere", "HasOtherInterior", InteriorPlace(5)),
      EditRow(kFreeText, FieldRule::Text, "Freitext", At(360, 360, 555)),
      ChoiceRow(kAdAge, "AlterderAnzeige", AdAgeList(), At(500, 388), "1 Woche"),
      EditRow(kRecipient, FieldRule::Recipient, "emailRecipient", At(10, 428, 200)),
      CheckRow(kBalloon, "Ballon anzeigen", "DoShowBallon", At(220, 418, 110), "1"),
      CheckRow(kSound, "Sound abspielen", "DoPlaySound", At(220, 430, 110), "1"),
      CheckRow(kSendMail, "Treffer als eMail versenden", "DoSendEmail", At(335, 418, 140)),
      CheckRow(kOnlyNew, "Nur neue Inserate anzeigen", "DoSearchOnlyNewAdverts", At(335, 430, 140)),
      CheckRow(kAuctions, "Fahrzeuge aus Auktionen filtern", "DoFilterFromAuctions", At(480, 418, 160), "1"),
  };
  // The equipment grid: placed by ArrangeFeatureBoxes.
  for (const FeatureBox& f : CarFeatureBoxes()) rows.push_back(CheckRow(f.id, f.label, f.flag, At(0, 0, 120)));
  return rows;
}
// Has to stay above kSpec, which takes it over when it is initialised: within one file such
// constants are set up in the order of their definition.
const std::vector<FieldBinding> kRows = MakeRows();

const LabelBinding kLabels[] = {
    {2101, "Agentenname", At(10, 7)},
    {1319, "Allgemeine Angaben", At(10, 33, 150), true},
    {2102, "Marke", At(10, 80)},
    {2103, "Modell", At(115, 80)},
    {2104, "Modellvariante", At(10, 108)},
    {2105, "Preis von", At(10, 136)},
    {2106, "Preis bis", At(115, 136)},
    {2107, "Erstzulassung von", At(10, 164)},
    {2108, "Erstzulassung bis", At(115, 164)},
    {2109, "Kilometerstand von", At(10, 192)},
    {2110, "Kilometerstand bis", At(115, 192)},
    {2111, "Leistung von (in kW)", At(10, 220)},
    {2112, "Leistung bis (in kW)", At(115, 220)},
    {2113, "Standtage (von/bis)", At(220, 220, 125)},
    {2114, "Kraftstoffart", At(10, 248)},
    {2115, "Getriebeart", At(115, 248)},
    {2116, "HU mind. gültig (in Monaten)", At(220, 248, 125)},
    {2117, "Anzahl der Türen", At(10, 276)},
    {2118, "Anzahl der Sitze (von/bis)", At(115, 276)},
    {2119, "Unfall / Beschädigt", At(220, 276, 125)},
    {2120, "Feinstaubplakette", At(10, 304)},
    {2121, "Schadstoffklasse", At(115, 304)},
    {2122, "Klimatisierung", At(220, 304, 125)},
    {2123, "Land", At(10, 332)},
    {kPostCodeLabel, "PLZ", At(136, 332, 82)},
    {2124, "Umkreis", At(220, 332)},
    {1087, "Farbe", At(360, 288), true},
    {1674, "Innenausstattung", At(360, 324, 150), true},
    {2125, "Freitext", At(360, 350)},
    {2126, "Privat- und Händlerinserate", At(360, 378, 130)},
    {2127, "Inserat online seit", At(500, 378)},
    {2128, "Zustand", At(610, 378)},
    {1452, "E-Mail Empfänger", At(10, 418)},
};

const DigitFilter kDigitFilters[] = {{kPriceFrom, 7}, {kPriceTo, 7}, {kPowerFrom, 3}, {kPowerTo, 3}};

const AgentDialogSpec kSpec{
    .className = "dlg_mobile",
    .caption = "Agent für Mobile",
    .marketKey = dlg_mobile::kMarketKey,
    .width = 929,
    .height = 494,
    .fields = kRows,
    .labels = kLabels,
    .colourButtonId = kColourButton,
    .colourButtonPlace = At(313, 16, 12),
    .grossId = kGross,
    .netId = kNet,
    .digitFilters = kDigitFilters,
    .okX = 780,
    .cancelX = 855,
    .buttonsY = 430,
    .ruleLine = At(10, 410, 909),
};

}  // namespace

// BuildExtras has to come first in the body. postCode_ was given the id of the radius list, which
// exists only after that call, and ArrangeFeatureBoxes takes its left edge from the seller list
// made there. Without that list the grid would start at 0.
dlg_mobile::dlg_mobile(AgentDialogHost& host, QWidget* parent)
    : AgentDialog(host, kSpec, parent),
      postCode_(this, host, {kPostCode, kPostCodeLabel, kCountry, kRadius, "alle"}) {
  BuildExtras();
  FollowMake(FindControl<QComboBox>(this, kMake), FindControl<QComboBox>(this, kModel), [&host](const std::string& make) {
    // The open choice stands for no make, so it goes on as a null pointer and is not looked up by
    // name. The lambda keeps host by reference, so the host must outlive the dialog.
    std::vector<std::string> models = ModelEntries(make == kAnyChoice ? nullptr : host.MobileLookup().FindCarMake(make));
    SortListEntries(models);
    return models;
  });
  postCode_.Connect();
  postCode_.ConnectCountry();
  ArrangeFeatureBoxes();
}

void dlg_mobile::BuildExtras() {
  const QFont& font = Style().GetArialFont();
  AddCheckBox(this, kAllBodyTypes, "Alle Fahrzeugtypen", font, At(10, 45, 105))->setChecked(true);
  // Slot 0 of the three-column grid belongs to "Alle Fahrzeugtypen", so the body types start at 1.
  // Box 1 lands at x 120, y 45, and box 3 opens the second row at x 10, y 55.
  int n = 1;
  for (const WordBox& b : CarBodyTypes()) {
    AddCheckBox(this, b.id, b.label, font, At(10 + 110 * (n % 3), 45 + 10 * (n / 3), 105));
    ++n;
  }
  // Slot 7 opens the second colour row at x 360, y 310. Slot 13, at x 810, is taken by the
  // "metallic" row of the table, so more than 13 colours would run into it.
  n = 0;
  for (const WordBox& c : CarColours()) {
    AddCheckBox(this, c.id, c.label, font, ColourPlace(n));
    ++n;
  }
  AddChoiceList(this, kStockFrom, StockDaysList(), nullptr, At(220, 230, 60));
  AddChoiceList(this, kStockTo, StockDaysList(), nullptr, At(285, 230, 60));
  AddChoiceList(this, kRadius, CarRadiusList(), "alle", At(220, 342, 125));
  AddChoiceList(this, kSeller, SellerList(), nullptr, At(360, 388, 130));
  AddChoiceList(this, kCondition, ConditionList(), nullptr, At(610, 388));

  // "Alle Fahrzeugtypen" clears the body types; a body type clears it.
  auto* all = FindControl<QCheckBox>(this, kAllBodyTypes);
  // Qt sends clicked for a user's click but not for setChecked, so the two handlers do not set
  // each other off, and LoadMore can tick boxes without clearing others.
  connect(all, &QCheckBox::clicked, this, [this] { OnAllBodyTypes(); });
  for (const WordBox& b : CarBodyTypes())
    connect(FindControl<QCheckBox>(this, b.id), &QCheckBox::clicked, this, [all] { all->setChecked(false); });
}

// The click has already toggled the box, so a click on a ticked box has just cleared it. Ticking
// it again means it cannot be switched off by clicking it, only by choosing a body type.
void dlg_mobile::OnAllBodyTypes() {
  FindControl<QCheckBox>(this, kAllBodyTypes)->setChecked(true);
  for (const WordBox& b : CarBodyTypes()) FindControl<QCheckBox>(this, b.id)->setChecked(false);
}

std::span<const FieldBinding> dlg_mobile::Bindings() { return kRows; }
const AgentDialogSpec& dlg_mobile::DialogSpec() { return kSpec; }

// Ties the grid to the seller list: moving that list moves the equipment boxes with it. Without
// the list the result is 0, and the grid starts at the dialog's left edge.
int dlg_mobile::GetGridLeft() const {
  const auto* seller = FindControl<QComboBox>(this, kSeller);
  return seller ? seller->geometry().left() : 0;
}

void dlg_mobile::ArrangeFeatureBoxes() {
  const int left = GetGridLeft();
  int k = 0;
  for (const FeatureBox& f : CarFeatureBoxes()) {
    if (auto* box = FindControl<QCheckBox>(this, f.id)) {
      const BoxRect r = FeatureBoxRect(k, left);
      box->setGeometry(r.x, r.y, r.width, r.height);
    }
    // Counts on even when a box is missing, so the later boxes keep their places in the grid and a
    // gap remains.
    ++k;
  }
}

// Works on a copy of opened_, so asking changes nothing. Until LoadMore has run, opened_ has its
// initial values and only the text of the name box is added.
bool dlg_mobile::IsDefaultAgentName() const {
  CarNameInput in = opened_;
  in.box = Form().Text(kName);
  return IsCarDefaultName(in);
}

// Keeps the name, make, model and variant from the agent itself and not from the controls, because
// the user may change those before SaveMore asks about the name.
void dlg_mobile::LoadMore(const suchparameter& agent) {
  opened_.hasAgent = true;
  opened_.storedName = agent.Agentname;
  opened_.storedMake = agent.Marke;
  opened_.storedModel = agent.Model;
  opened_.storedVariant = agent.Variante;

  const bool any = agent.Fahrzeugart.empty() || HasWord(agent.Fahrzeugart, kAnyChoice);
  FindControl<QCheckBox>(this, kAllBodyTypes)->setChecked(any);
  for (const WordBox& b : CarBodyTypes()) FindControl<QCheckBox>(this, b.id)->setChecked(HasWord(agent.Fahrzeugart, b.word));
  for (const WordBox& c : CarColours()) FindControl<QCheckBox>(this, c.id)->setChecked(HasWord(agent.Farbe, c.word));

  // 0 days is a real value and is restored; a negative number leaves the list as it stands.
  const std::pair<int, int> stock[] = {{kStockFrom, agent.standtageMin}, {kStockTo, agent.standtageMax}};
  for (const auto& [id, days] : stock)
    if (days > -1)
      RestoreComboText(FindControl<QComboBox>(this, id), StockDaysText(days), std::string(kAnyChoice),
                       RestoreSearch::Prefix, "dlg_mobile standtage");
  LoadSellerAndCondition(this, kSeller, kCondition, agent);
  // "Bruttopreis" wins over "Nettopreis" when both are stored.
  if (agent.Bruttopreis == 1 || agent.Nettpreis == 1) {
    // One value sets both boxes, so exactly one ends up ticked. With both fields 1, gross is on
    // and net is off; with Bruttopreis 0 and Nettpreis 1 it is the other way round. When neither
    // is 1 the block is skipped and the boxes stay as they are.
    FindControl<QCheckBox>(this, kGross)->setChecked(agent.Bruttopreis == 1);
    FindControl<QCheckBox>(this, kNet)->setChecked(agent.Bruttopreis != 1);
  }
  // An ad age the list lacks shows "(beliebig)", not the initial entry.
  if (FindChoiceExact(Form().Entries(kAdAge), agent.AlterderAnzeige) < 0) SelectEqualEntry(this, kAdAge, std::string(kAnyChoice));
  // A radius the list lacks (the car master offers "5 km") gets its own
  // entry: the agent keeps searching that radius, never all of Germany.
  auto* radius = FindControl<QComboBox>(this, kRadius);
  const std::string radiusEntry = CarRadiusEntryOf(agent.PLZUmkreis);
  // Read before the insertion, so the position RadiusStepPlace finds still fits the list. The new
  // entry has to be in place before RestoreComboText looks for it; a stored radius that reads as 0
  // or less adds none.
  const std::vector<std::string> radii = Form().Entries(kRadius);
  if (const long km = ReadTypedNumber(agent.PLZUmkreis); km > 0 && FindChoiceExact(radii, radiusEntry) < 0)
    radius->insertItem(RadiusStepPlace(radii, km), ToQString(radiusEntry));
  RestoreComboText(radius, radiusEntry, "alle", RestoreSearch::ExactThenPrefix, "dlg_mobile PLZUmkreis");
  // Comes last, so that the country and radius lists already hold the agent's values when the post
  // code part takes over.
  postCode_.AfterRestore();
}

// Completes a record whose table fields are already written: the trimming at the end reads
// Freitext and emailRecipient back from it. A default name is rebuilt from the make, model and
// variant now shown, while any other name is taken from its box.
void dlg_mobile::SaveMore(suchparameter& record) const {
  record.Agentname = IsDefaultAgentName()
                         ? CarDefaultName(Form().Text(kMake), Form().Text(kModel), Form().Text(kVariant))
                         : Form().Text(kName);
  const auto* all = FindControl<QCheckBox>(this, kAllBodyTypes);
  record.Fahrzeugart = WordsOfBoxes(CarBodyTypes(), TickedBoxes(this, CarBodyTypes()), all && all->isChecked());
  record.Farbe = WordsOfBoxes(CarColours(), TickedBoxes(this, CarColours()));
  const StockDays days = StockDaysOnOk(ChosenText(this, kStockFrom), ChosenText(this, kStockTo));
  record.standtageMin = days.min;
  record.standtageMax = days.max;
  // Goes from list entry to stored text, where LoadMore goes the other way with CarRadiusEntryOf.
  // A change of wording in one has to be matched in the other.
  record.PLZUmkreis = SaveRadiusText(ChosenText(this, kRadius));
  SaveSellerAndCondition(this, kSeller, kCondition, record);
  record.Freitext = TrimmedText(record.Freitext);
  record.emailRecipient = TrimmedText(record.emailRecipient);
}

// Each class is registered under its own kMarketKey, so an agent's key picks the dialog, and the
// three keys have to differ.
void RegisterMobilePassengerDialogs(AgentDialogFactory& factory, AgentDialogHost& host, QWidget* parent) {
  RegisterAgentDialog<dlg_mobile>(factory, host, parent, {dlg_mobile::kMarketKey});
  RegisterAgentDialog<dlg_mobile_motorrad>(factory, host, parent, {dlg_mobile_motorrad::kMarketKey});
  RegisterAgentDialog<dlg_mobile_wohn>(factory, host, parent, {dlg_mobile_wohn::kMarketKey});
}
