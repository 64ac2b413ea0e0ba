/*
 * Builds the agent dialog for easyautosale listings from constant tables: kRows ties controls to
 * record fields, kLabels places the captions, and kSpec passes both to the AgentDialog base. The
 * constructor adds what the tables leave out, namely the body check boxes and a model list that
 * follows the chosen make. The body boxes have no row in kRows, so LoadMore and SaveMore carry
 * their state from and to Fahrzeugart. Constructor, load and save all walk EasyautosaleBodies()
 * and find each box by its boxId.
 */
#include "auctions/dialogs/dlg_easyautosale.h"

#include <QCheckBox>
#include <QComboBox>
#include <vector>

#include "auctions/AuctionAgentRules.h"
#include "core/ChoiceList.h"
#include "dialogs/common/AgentDialogHost.h"
#include "dialogs/common/BindingRows.h"
#include "dialogs/common/MakeModelLists.h"
#include "lookup/AutoscoutLookupManager.h"
#include "ui/DialogStyle.h"
#include "ui/SettingsDialogKit.h"

using namespace binding_rows;

namespace {

// Control ids.
enum : int {
  // The constructor looks up the make and model lists by these ids, so kRows and the lookups must
  // use the same constants.
  kName = 1121, kColourButton = 1379, kMake = 1004, kModel = 1005, kMonthFrom = 1091, kYearFrom = 1012,
  kMonthTo = 1092, kYearTo = 1013, kPowerFrom = 1015, kPowerTo = 1016, kKmFrom = 1031, kKmTo = 1032,
  kRecipient = 1453, kBalloon = 1754, kSound = 1755, kSendMail = 1093,
};

// Every year down to this one, then the older steps.
constexpr int kLastSingleYear = 1990;
// Starts below kLastSingleYear, so no year is listed twice: five-year steps down to 1960, then
// tens down to 1910.
constexpr const char* kOlderYears[] = {"1985", "1980", "1975", "1970", "1965", "1960",
                                       "1950", "1940", "1930", "1920", "1910"};

constexpr const char* kAny[] = {"(beliebig)"};
constexpr const char* kMonths[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
constexpr const char* kPower[] = {"(beliebig)",   "44 (60 PS)",   "55 (75 PS)",   "66 (90 PS)",
                                  "81 (110 PS)",  "92 (125 PS)",  "110 (150 PS)", "147 (200 PS)",
                                  "184 (250 PS)", "220 (300 PS)", "257 (350 PS)"};
// The dots are German thousands separators ("5.000" is five thousand), so these entries are read
// with ReadGroupedBound.
constexpr const char* kMileage[] = {"(beliebig)", "5.000",   "10.000",  "20.000",  "30.000",
                                    "40.000",     "50.000",  "70.000",  "80.000",  "90.000",
                                    "100.000",    "125.000", "150.000", "175.000", "200.000"};

// With 2024 as the current year this gives the "any" entry, the 35 years 2024 to 1990 and the 11
// older steps, 47 entries in all.
std::vector<std::string> Years(const AgentDialogHost& host) {
  std::vector<std::string> years{std::string(kAnyChoice)};
  for (int y = host.CurrentYear(); y >= kLastSingleYear; --y) years.push_back(std::to_string(y));
  years.insert(years.end(), std::begin(kOlderYears), std::end(kOlderYears));
  return years;
}

// The host is unused; the parameter is there because the build slot of a row takes the same kind
// of function as Years.
std::vector<std::string> CarMakes(const AgentDialogHost&) { return MakeEntries(theAutoscoutLookup.CarMakes()); }

// Adapts ReadGroupedBound to the reader slot of BoundFormat: the choice list is dropped because
// the mileage comes from the text alone.
long ReadMileage(const std::vector<std::string>&, std::string_view text) { return ReadGroupedBound(text); }
constexpr BoundFormat kPowerFormat{ReadPowerEntryBound, ChoiceDecimalText};
constexpr BoundFormat kMileageFormat{ReadMileage, ChoiceDecimalText};

// The model row starts with only the "any" entry, since its real entries depend on the make and
// arrive through FollowMake. The month lists have no "any" entry, unlike the year lists. Each
// BoundRow names two fields, such as "kwvon" and "genaukwvon".
const FieldBinding kRows[] = {
    EditRow(kName, FieldRule::Name, "Agentname", At(10, 17, 215)),
    ListRow(kMake, FieldRule::Choice, "Marke", {.build = CarMakes}, At(10, 48), ControlKind::SortedList),
    ListRow(kModel, FieldRule::Choice, "Model", {kAny}, At(125, 48), ControlKind::SortedList),
    ListRow(kMonthFrom, FieldRule::Choice, "ezVonMonth", {kMonths}, At(10, 78, 40)),
    ListRow(kYearFrom, FieldRule::Choice, "EZvon", {.build = Years}, At(52, 78, 51)),
    ListRow(kMonthTo, FieldRule::Choice, "ezBisMonth", {kMonths}, At(125, 78, 40), ControlKind::List, "12"),
    ListRow(kYearTo, FieldRule::Choice, "EZbis", {.build = Years}, At(167, 78, 51)),
    BoundRow(kPowerFrom, "kwvon", "genaukwvon", kPower, kPowerFormat, At(10, 108)),
    BoundRow(kPowerTo, "kwbis", "genaukwbis", kPower, kPowerFormat, At(125, 108)),
    BoundRow(kKmFrom, "kmvon", "genaukmvon", kMileage, kMileageFormat, At(10, 138)),
    BoundRow(kKmTo, "kmbis", "genaukmbis", kMileage, kMileageFormat, At(125, 138)),
    EditRow(kRecipient, FieldRule::Recipient, "emailRecipient", At(10, 179)),
    CheckRow(kBalloon, "Ballon anzeigen ", "DoShowBallon", At(125, 170), "1"),
    CheckRow(kSound, "Sound abspielen ", "DoPlaySound", At(125, 181), "1"),
    CheckRow(kSendMail, "Treffer als eMail versenden", "DoSendEmail", At(125, 192, 125)),
};

const LabelBinding kLabels[] = {
    {1082, "Agentenname", At(10, 7)},
    {1006, "Marke", At(10, 38)},
    {1007, "Modell", At(125, 38)},
    {1011, "Erstzulassung von", At(10, 68)},
    {1018, "Erstzulassung bis", At(125, 68)},
    {1014, "Leistung von", At(10, 98)},
    {1019, "Leistung bis", At(125, 98)},
    {1033, "Kilometerstand von", At(10, 128)},
    {1034, "Kilometerstand bis", At(125, 128)},
    {1452, "E-Mail Empfänger", At(10, 169)},
};

const AgentDialogSpec kSpec{
    .className = "dlg_easyautosale",
    .caption = "Agent für Easyautosale",
    .marketKey = dlg_easyautosale::kMarketKey,
    .width = 381,
    .height = 241,
    .fields = kRows,
    .labels = kLabels,
    .colourButtonId = kColourButton,
    .colourButtonPlace = At(228, 17, 12),
    .okX = 236,
    .cancelX = 306,
    .buttonsY = 216,
    .ruleLine = At(10, 160, 361),
};

// With ten boxes the last one starts at 45 + 9 * 11 = 144 and ends at 154, just above the rule
// line at 160. An eleventh would cross that line.
constexpr int kBodyX = 238, kBodyY = 45, kBodyStep = 11;

}  // namespace

// The base constructor runs first with kSpec; the body then relies on the make and model lists
// being there to look up.
dlg_easyautosale::dlg_easyautosale(AgentDialogHost& host, QWidget* parent) : AgentDialog(host, kSpec, parent) {
  int n = 0;
  for (const EasyautosaleBody& b : EasyautosaleBodies()) {
    QCheckBox* box = MakeSettingsCheck(this, b.boxId, b.boxText, Style().GetArialFont());
    // n counts rows and is raised after use, so the first box sits at kBodyY itself and the second
    // at 56.
    box->setGeometry(DluX(kBodyX), DluY(kBodyY + kBodyStep * n++), DluX(120), DluY(10));
  }
  // The models follow every change of the make, by mouse or keyboard.
  FollowMake(FindControl<QComboBox>(this, kMake), FindControl<QComboBox>(this, kModel), [](const std::string& make) {
    // Sorted here because the list is built anew for each make.
    std::vector<std::string> models = ModelEntries(theAutoscoutLookup.FindCarMake(make));
    SortListEntries(models);
    return models;
  });
}

std::span<const FieldBinding> dlg_easyautosale::Bindings() { return kRows; }

// Sets every box it finds, ticked or not, so no tick from an earlier state survives a load.
void dlg_easyautosale::LoadMore(const suchparameter& agent) {
  for (const EasyautosaleBody& b : EasyautosaleBodies())
    if (auto* box = FindControl<QCheckBox>(this, b.boxId)) box->setChecked(EasyautosaleBodyTicked(agent.Fahrzeugart, b));
}

// The ticks are matched to the bodies by position alone. A box that is not found therefore still
// adds false; skipping it would shift all later ticks to the wrong body. If only the third box is
// ticked, the list begins false, false, true.
void dlg_easyautosale::SaveMore(suchparameter& record) const {
  std::vector<bool> ticked;
  for (const EasyautosaleBody& b : EasyautosaleBodies()) {
    const auto* box = FindControl<QCheckBox>(this, b.boxId);
    ticked.push_back(box && box->isChecked());
  }
  record.Fahrzeugart = EasyautosaleBodyText(ticked);
}
