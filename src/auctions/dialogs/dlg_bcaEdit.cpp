/*
 * Builds the form for a BCA search agent from tables instead of hand-written control code. One
 * table of rows ties each input control to a named element of the agent record, with its kind,
 * choices and place; the labels and the window's measures join it in one spec, which the base
 * class AgentDialog receives. The choice lists that depend on run-time data are stored as
 * functions taking the host. The class itself adds only what a row cannot express: models that
 * follow the make, a month that needs its year, and the composed agent name.
 */
#include "auctions/dialogs/dlg_bcaEdit.h"

#include <QComboBox>
#include <algorithm>
#include <vector>

#include "auctions/AuctionAgentRules.h"
#include "auctions/BcaEquipment.h"
#include "dialogs/common/AgentNameRule.h"
#include "dialogs/common/BindingRows.h"
#include "core/ChoiceList.h"
#include "core/RecordConvert.h"
#include "dialogs/common/AgentDialogHost.h"
#include "dialogs/common/MakeModelLists.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/ServerLookup.h"
#include "platform/TextCodec.h"
#include "ui/SettingsDialogKit.h"

using namespace binding_rows;

namespace {

// Control ids.
enum : int {
  // An id links a row of the table to the code that finds the control again, as the constructor
  // and LoadMore do. The label ids stand as plain numbers in kLabels and the equipment boxes bring
  // theirs in boxId, so a new id must differ from those as well.
  kName = 1121, kColourButton = 1379, kMake = 1004, kModel = 1005, kVariant = 1122, kMonthFrom = 1071,
  kYearFrom = 1012, kMonthTo = 1072, kYearTo = 1013, kPowerFrom = 1015, kPowerTo = 1016, kKmFrom = 1031,
  kKmTo = 1032, kFuel = 1018, kGearbox = 1047, kColour = 1026, kVehicleType = 1027, kDoors = 1024, kSeats = 1025,
  kSticker = 1457, kEmissionClass = 1661, kRecipient = 1453, kBalloon = 1094, kSound = 1091, kSendMail = 1093,
};

constexpr int kFirstYear = 1900;

// The model list starts with this entry alone, because its models depend on the make and come
// through FollowMake.
constexpr const char* kAny[] = {"(beliebig)"};
// The index equals the month number because "(beliebig)" takes index 0; LoadMore relies on that
// first place.
constexpr const char* kMonths[] = {"(beliebig)", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
constexpr const char* kPower[] = {"(beliebig)", "25",  "37",  "44",  "55",  "66",  "74",  "85",
                                  "96",         "110", "147", "184", "222", "262", "296", "333"};
// The spelling is mixed: 7500 has no separator, while 10.000 uses the German thousands dot and
// means ten thousand. Whatever reads these texts must take both.
constexpr const char* kMileage[] = {"(beliebig)", "5000",    "7500",    "10.000",  "15.000",  "20.000",
                                    "25.000",     "30.000",  "35.000",  "40.000",  "45.000",  "50.000",
                                    "60.000",     "70.000",  "80.000",  "90.000",  "100.000", "125.000",
                                    "150.000",    "175.000", "200.000", "250.000", "300.000"};
constexpr const char* kDoorChoices[] = {"(beliebig)", "2/3", "4/5", "6/7"};
constexpr const char* kSeatChoices[] = {"(beliebig)", "2", "3 bis 6", "mehr als 6"};

// Newest year first, after the "any" entry, down to and including kFirstYear: a host year of 2020
// gives 121 years and 122 entries.
std::vector<std::string> Years(const AgentDialogHost& host) {
  std::vector<std::string> years{std::string(kAnyChoice)};
  for (int y = host.CurrentYear(); y >= kFirstYear; --y) years.push_back(std::to_string(y));
  return years;
}

std::vector<std::string> CarMakes(const AgentDialogHost& host) { return MakeEntries(host.MobileLookup().CarMakes()); }

// One group of the auction data server's id pool, in the pool's order.
template <const char* Group>
std::vector<std::string> PoolGroup(const AgentDialogHost&) {
  // The list is handed to GetNames with the "any" entry already in it, so that entry stays first
  // only while GetNames appends. The host goes unused, since the pool is global; the parameter
  // keeps the signature that the rows' build functions share.
  std::vector<std::string> entries{std::string(kAnyChoice)};
  theBCALookup.GetNames(Group, entries);
  return entries;
}
// Named arrays, because C++ does not accept a string literal as a pointer template argument.
constexpr char kColourGroup[] = "body_colorgroup";
constexpr char kFuelGroup[] = "fuel_type";
constexpr char kGearGroup[] = "gear_type";
constexpr char kBodyGroup[] = "body";
constexpr char kStickerGroup[] = "sticker";
constexpr char kClassGroup[] = "class";

// Drops the list of choices, so a bound is read from its text alone, whether or not the text is
// one of the entries.
long ReadBound(const std::vector<std::string>&, std::string_view text) { return ReadGroupedBound(text); }
constexpr BoundFormat kPowerFormat{ReadBound, ChoiceDecimalText};
constexpr BoundFormat kMileageFormat{ReadBound, ChoiceNumberText};

std::vector<FieldBinding> MakeRows() {
  std::vector<FieldBinding> rows = {
      EditRow(kName, FieldRule::Text, "Agentname", At(10, 17, 215)),
      ListRow(kMake, FieldRule::Choice, "Marke", {.build = CarMakes}, At(10, 48), ControlKind::SortedList),
      ListRow(kModel, FieldRule::Choice, "Model", {kAny}, At(125, 48), ControlKind::SortedList),
      EditRow(kVariant, FieldRule::Text, "Variante", At(10, 78, 215)),
      ListRow(kMonthFrom, FieldRule::List, "ezVonMonth", {kMonths}, At(10, 108, 51)),
      ListRow(kYearFrom, FieldRule::List, "EZvon", {.build = Years}, At(63, 108, 51)),
      ListRow(kMonthTo, FieldRule::List, "ezBisMonth", {kMonths}, At(125, 108, 51)),
      ListRow(kYearTo, FieldRule::List, "EZbis", {.build = Years}, At(178, 108, 51)),
      BoundRow(kPowerFrom, "kwvon", "genaukwvon", kPower, kPowerFormat, At(10, 138)),
      BoundRow(kPowerTo, "kwbis", "genaukwbis", kPower, kPowerFormat, At(125, 138)),
      BoundRow(kKmFrom, "kmvon", "genaukmvon", kMileage, kMileageFormat, At(10, 168)),
      BoundRow(kKmTo, "kmbis", "genaukmbis", kMileage, kMileageFormat, At(125, 168)),
      ListRow(kFuel, FieldRule::Choice, "Kraftstoff", {.build = PoolGroup<kFuelGroup>}, At(10, 198)),
      ListRow(kGearbox, FieldRule::Choice, "Getriebe", {.build = PoolGroup<kGearGroup>}, At(125, 198)),
      ListRow(kColour, FieldRule::Choice, "Farbe", {.build = PoolGroup<kColourGroup>}, At(10, 228)),
      ListRow(kVehicleType, FieldRule::Choice, "Fahrzeugart", {.build = PoolGroup<kBodyGroup>}, At(125, 228)),
      ListRow(kDoors, FieldRule::List, "Tuerenvon", {kDoorChoices}, At(10, 258)),
      ListRow(kSeats, FieldRule::List, "Sitzevon", {kSeatChoices}, At(125, 258)),
      ListRow(kSticker, FieldRule::Choice, "Feinstaubplakette", {.build = PoolGroup<kStickerGroup>}, At(10, 288),
              ControlKind::SortedList),
      ListRow(kEmissionClass, FieldRule::Choice, "Schadstoffklasse", {.build = PoolGroup<kClassGroup>},
              At(125, 288), ControlKind::SortedList),
  };
  // The equipment boxes in two columns of 18, laid out by their place.
  std::vector<BcaEquipmentFlag> boxes(BcaEquipmentFlags().begin(), BcaEquipmentFlags().end());
  // Sorts a copy, so the shared flag table keeps its own order; flags with equal places keep their
  // relative order.
  std::stable_sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return a.boxPlace < b.boxPlace; });
  // The position depends on boxPlace alone, not on the loop's count, so two flags with the same
  // place would cover each other.
  for (const BcaEquipmentFlag& f : boxes)
    rows.push_back(CheckRow(f.boxId, f.boxText, f.element, GridPlace(At(240, 48, 135), 142, 12, 18, f.boxPlace)));
  rows.push_back(EditRow(kRecipient, FieldRule::Recipient, "emailRecipient", At(10, 328)));
  rows.push_back(CheckRow(kBalloon, "Ballon anzeigen", "DoShowBallon", At(125, 318), "1"));
  rows.push_back(CheckRow(kSound, "Sound abspielen", "DoPlaySound", At(125, 329), "1"));
  rows.push_back(CheckRow(kSendMail, "Treffer als eMail versenden", "DoSendEmail", At(125, 340, 130)));
  return rows;
}
// Must stay above kSpec: objects in one source file are initialised in order, and kSpec takes the
// finished rows. This runs at program start, when there is no host yet, so the build functions are
// only stored here.
const std::vector<FieldBinding> kRows = MakeRows();

// Each label sits 10 units above its control, such as "Marke" at 38 over the list at 48, so a row
// moved in MakeRows needs its label moved too. The labels 215 wide span a from/to pair.
const LabelBinding kLabels[] = {
    {1082, "Agentenname", At(10, 7)},
    {1006, "Marke", At(10, 38)},
    {1007, "Modell", At(125, 38)},
    {1083, "Modellvariante", At(10, 68)},
    {1011, "Erstzulassung (von/bis)", At(10, 98, 215)},
    {1014, "Leistung in kW (von/bis)", At(10, 128, 215)},
    {1033, "Kilometerstand (von/bis)", At(10, 158, 215)},
    {1017, "Kraftstoffart", At(10, 188)},
    {1048, "Getriebeart", At(125, 188)},
    {1628, "Farbe", At(10, 218)},
    {1629, "Fahrzeugtyp", At(125, 218)},
    {1023, "Anzahl der Türen", At(10, 248)},
    {1454, "Anzahl der Sitze", At(125, 248)},
    {1663, "Umweltplakette", At(10, 278)},
    {1662, "Schadstoffklasse", At(125, 278)},
    {1452, "E-Mail Empfänger", At(10, 318)},
};

const AgentDialogSpec kSpec{
    .className = "dlg_bcaEdit",
    .caption = "BCA Autoauktionen",
    .marketKey = dlg_bcaEdit::kMarketKey,
    .width = 498,
    .height = 359,
    .fields = kRows,
    .labels = kLabels,
    .colourButtonId = kColourButton,
    .colourButtonPlace = At(228, 17, 12),
    .okX = 350,
    .cancelX = 422,
    .buttonsY = 335,
    .ruleLine = At(10, 310, 478),
};

}  // namespace

dlg_bcaEdit::dlg_bcaEdit(AgentDialogHost& host, QWidget* parent) : AgentDialog(host, kSpec, parent) {
  // The models follow every change of the make, by mouse or keyboard.
  const AgentDialogHost& lookups = host;
  // The base constructor must have created both lists by now. The callback keeps a reference to
  // the host, which therefore has to outlive the dialog.
  FollowMake(FindControl<QComboBox>(this, kMake), FindControl<QComboBox>(this, kModel),
             [&lookups](const std::string& make) {
               std::vector<std::string> models = ModelEntries(lookups.MobileLookup().FindCarMake(make));
               // The model row is a SortedList, so entries supplied later are put in order here.
               SortListEntries(models);
               return models;
             });
}

std::span<const FieldBinding> dlg_bcaEdit::Bindings() { return kRows; }

void dlg_bcaEdit::LoadMore(const suchparameter& agent) {
  const struct {
    const std::string& year;
    int monthId;
  } pairs[] = {{agent.EZvon, kMonthFrom}, {agent.EZbis, kMonthTo}};
  // Each end of the range is judged by itself: a stored from-month 5 with an empty EZvon shows
  // "(beliebig)", while a to-month with its year stays.
  for (const auto& p : pairs)
    if (p.year.empty() || p.year == kAnyChoice)
      if (auto* month = FindControl<QComboBox>(this, p.monthId)) month->setCurrentIndex(0);
}

void dlg_bcaEdit::SaveMore(suchparameter& record) const {
  const suchparameter* edited = EditedAgent();
  // The record must already hold the form's values, since the new tail is read from it: model
  // "200" and variant "Sport" give "200 Sport". The old tail comes from the agent being edited and
  // is empty when there is none. With an empty variant the joining blank remains at the end.
  record.Agentname = AgentNameWithTail(Form(), kName, IsEditing(), edited,
                                       edited ? edited->Model + " " + edited->Variante : std::string(), record,
                                       record.Model + " " + record.Variante);
  // The recipient without the blanks around it.
  record.emailRecipient = record_convert::Trim(record.emailRecipient);
}
