/*
 * Describes one agent form as constant tables and leaves building, loading, checking and saving to
 * the shared dialog frame. The constructor adds the one live link between controls: a chosen make
 * refills the model list through ModelsOf. Both price lists draw on the same step array, which is
 * also handed out for other code to read. On OK the frame writes the table's rows into the record
 * first and calls SaveMore afterwards, so the name fallback there can use the make just stored.
 */
#include "dialogs/autoscout/dlg_classicdriver.h"

#include <QComboBox>

#include "core/ChoiceList.h"
#include "dialogs/common/MakeModelLists.h"
#include "lookup/ClassicDriverLookupManager.h"
#include "ui/SettingsDialogKit.h"

namespace {

// Controls are found again by these numbers, so a number may stand for one control only; the label
// ids further down are kept apart from them.
enum : int {
  kName = 1121, kMake = 1004, kModel = 1005, kPriceFrom = 1589, kPriceTo = 1011, kRacing = 1590,
  kBalloon = 1094, kSound = 1091, kSendMail = 1093, kRecipient = 1453,
};

// The marketplace's price steps; 20.000 and 90.000 are not among them.
constexpr const char* kPrices[] = {
    "(beliebig)", "1.000",   "2.000",   "3.000",   "4.000",     "5.000",     "6.000",    "7.000",   "8.000",
    "9.000",      "10.000",  "15.000",  "25.000",  "30.000",    "35.000",    "40.000",   "45.000",  "50.000",
    "55.000",     "60.000",  "65.000",  "70.000",  "75.000",    "80.000",    "85.000",   "95.000",  "100.000",
    "105.000",    "110.000", "115.000", "120.000", "125.000",   "130.000",   "135.000",  "140.000", "145.000",
    "150.000",    "155.000", "160.000", "165.000", "170.000",   "175.000",   "200.000",  "225.000", "250.000",
    "275.000",    "300.000", "325.000", "350.000", "375.000",   "400.000",   "425.000",  "450.000", "475.000",
    "500.000",    "1.000.000", "1.200.000", "2.000.000"};

// The host parameter is there for the signature of a list builder; the makes come from the global
// lookup.
std::vector<std::string> Makes(const AgentDialogHost&) { return MakeEntries(theClassicDriverLookup.Makes()); }
std::vector<std::string> NoModel(const AgentDialogHost&) { return {std::string(kAnyChoice)}; }

// The chosen make's models, sorted as the list shows them.
std::vector<std::string> ModelsOf(const std::string& make) {
  // With the any-entry chosen there is no make to look up, so ModelEntries gets a null make.
  std::vector<std::string> models =
      ModelEntries(make == kAnyChoice ? nullptr : theClassicDriverLookup.FindMake(make));
  SortListEntries(models);
  return models;
}

constexpr Place At(int x, int y, int width = 100) { return Place{x, y, width}; }

const FieldBinding kRows[] = {
    {.id = kName, .kind = ControlKind::Edit, .rule = FieldRule::Text, .field = "Agentname", .place = At(10, 17, 215)},
    {.id = kMake, .kind = ControlKind::SortedList, .rule = FieldRule::Make, .field = "Marke",
     .list = {.build = Makes}, .place = At(10, 46)},
    {.id = kModel, .kind = ControlKind::SortedList, .rule = FieldRule::Make, .field = "Model",
     .list = {.build = NoModel}, .place = At(125, 46)},
    {.id = kPriceFrom, .kind = ControlKind::List, .rule = FieldRule::Make, .field = "Preisvon", .list = {kPrices},
     .place = At(10, 76)},
    {.id = kPriceTo, .kind = ControlKind::List, .rule = FieldRule::Make, .field = "Preisbis", .list = {kPrices},
     .place = At(125, 76)},
    {.id = kRacing, .kind = ControlKind::Check, .rule = FieldRule::Check, .field = "Platzhalter1",
     .text = "Rennwagen", .place = At(10, 96)},
    {.id = kRecipient, .kind = ControlKind::Edit, .rule = FieldRule::Recipient, .field = "emailRecipient",
     .place = At(10, 135)},
    {.id = kBalloon, .kind = ControlKind::Check, .rule = FieldRule::Check, .field = "DoShowBallon", .initial = "1",
     .text = "Ballon anzeigen", .place = At(125, 120)},
    {.id = kSound, .kind = ControlKind::Check, .rule = FieldRule::Check, .field = "DoPlaySound", .initial = "1",
     .text = "Sound abspielen", .place = At(125, 130)},
    {.id = kSendMail, .kind = ControlKind::Check, .rule = FieldRule::Check, .field = "DoSendEmail",
     .text = "Treffer als eMail versenden", .place = At(125, 140, 130)},
};

// Each label sits ten units above its control: "Marke" at y 36 belongs to the list at y 46.
const LabelBinding kLabels[] = {
    {1082, "Agentenname", At(10, 7)}, {1006, "Marke", At(10, 36)},       {1007, "Modell", At(125, 36)},
    {1588, "Preis von", At(10, 66)},  {1009, "Preis bis", At(125, 66)}, {1452, "E-Mail Empfänger", At(10, 125)},
};

// The frame keeps a reference to this spec and reads its spans later, so spec and tables need
// static lifetime. No colour button id is set, so OK passes no colour on. The buttons are 65 units
// wide: "Abbrechen" runs from 185 to 250 and leaves a margin of 10 in the width of 260.
const AgentDialogSpec kSpec{
    .className = "dlg_classicdriver",
    .caption = "Agent für Classic Driver",
    .marketKey = dlg_classicdriver::kMarketKey,
    .width = 260,
    .height = 186,
    .fields = kRows,
    .labels = kLabels,
    .okX = 115,
    .cancelX = 185,
    .buttonsY = 162,
    .ruleLine = At(10, 112, 240),
};

}  // namespace

// The base constructor has already built the rows of kSpec, so both lists exist when they are
// looked up here.
dlg_classicdriver::dlg_classicdriver(AgentDialogHost& host, QWidget* parent) : AgentDialog(host, kSpec, parent) {
  FollowMake(FindControl<QComboBox>(this, kMake), FindControl<QComboBox>(this, kModel), ModelsOf);
}

std::span<const FieldBinding> dlg_classicdriver::Bindings() { return kRows; }
std::span<const char* const> dlg_classicdriver::PriceSteps() { return kPrices; }

// Runs after the table's rows are saved: Marke is the form's make by now, and a name that is not
// empty stays as it is.
void dlg_classicdriver::SaveMore(suchparameter& record) const {
  // Without a typed name the agent is named after its make alone.
  if (record.Agentname.empty()) record.Agentname = record.Marke;
}
