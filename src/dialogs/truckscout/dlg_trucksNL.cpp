/*
 * Describes the trucks.nl agent dialog as tables and adds the behaviour that tables can't express.
 * The base class builds the controls from kSpec; the constructor then ties the make and body lists
 * to the category, so that a new category refills both through MakesOf and BodiesOf. On saving,
 * SaveMore puts the agent's name together after the category has reached the record. The category
 * text is the key throughout: it is shown, stored and looked up in the shared trucks.nl lists in
 * the same spelling.
 */
#include "dialogs/truckscout/dlg_trucksNL.h"

#include <QComboBox>

#include "agents/AgentenManager.h"
#include "core/ChoiceList.h"
#include "dialogs/common/AgentDialogHost.h"
#include "dialogs/common/AgentDialogRegistration.h"
#include "dialogs/common/AgentNameRule.h"
#include "dialogs/common/BindingRows.h"
#include "dialogs/common/MakeModelLists.h"
#include "search/TrucksNLURLCreator.h"
#include "ui/SettingsDialogKit.h"

using namespace binding_rows;

namespace {

// Control ids.
enum : int {
  // The ids join three places: the rows below, the constructor's FindControl calls and the name
  // rule in SaveMore.
  kName = 1121, kCategory = 1027, kMake = 1004, kBody = 1024, kYearFrom = 1012, kYearTo = 1013,
  kRecipient = 1453, kCountry = 1173, kDetail = 1122, kSendMail = 1093,
};

// Make and body start with this single entry, because their real lists depend on the category
// chosen.
constexpr const char* kAny[] = {"(beliebig)"};
// MakesOf and BodiesOf look these texts up exactly, so a reworded category would no longer find
// its makes or bodies.
constexpr const char* kCategories[] = {
    "(beliebig)", "LKW",   "Anhänger/Auflieger", "Anhänger bis 7t", "Container", "Land/Baumaschinen", "Ersatzteile",
    "Busse",      "Transporter", "Pkw",          "Pkw Ersatzteile", "Wohnwagen/Wohnmobile", "Motorräder/Quads"};
constexpr const char* kCountries[] = {
    "(beliebig)", "Belgien", "Czechia", "Dänemark", "Deutschland", "Estland", "Finnland", "Frankreich", "Georgia",
    "Griechenland", "Irland", "Island", "Israel", "Letland", "Luxemburg", "Niederlande", "Österreich", "Polen",
    "Portugal", "Rußland", "Südkorea", "Schweden", "Senegal", "Slowakei", "Spanien", "Türkei", "Ungarn",
    "Vereinigten Arabischen Emirate", "Vereinigtes Königreich", "Vietnam"};

// The oldest single year; older vehicles share the last entry.
constexpr int kOldestYear = 1981;

// With a current year of 2008 the list holds "(beliebig)", "(neu)", 2008 down to 1981 (28 entries)
// and "1980 und älter", 31 in all. The wording of the last entry depends on kOldestYear, so the
// two must change together.
std::vector<std::string> BuildYears(const AgentDialogHost& host) {
  std::vector<std::string> years{std::string(kAnyChoice), "(neu)"};
  for (int y = host.CurrentYear(); y >= kOldestYear; --y) years.push_back(std::to_string(y));
  years.push_back("1980 und älter");
  return years;
}

// The left column's width.
constexpr int kLeft = 145;

// The category before its make and body: the restore refills them first.
const FieldBinding kRows[] = {
    EditRow(kName, FieldRule::Text, "Agentname", At(10, 17, kLeft)),
    ListRow(kCategory, FieldRule::Choice, "Kategorie", {kCategories}, At(10, 45, kLeft)),
    ListRow(kMake, FieldRule::Choice, "Marke", {kAny}, At(10, 73, kLeft), ControlKind::SortedList),
    ListRow(kBody, FieldRule::Choice, "Aufbau", {kAny}, At(10, 101, kLeft)),
    ListRow(kYearFrom, FieldRule::Choice, "EZvon", {.build = BuildYears}, At(10, 129, 71)),
    ListRow(kYearTo, FieldRule::Choice, "EZbis", {.build = BuildYears}, At(84, 129, 71)),
    EditRow(kRecipient, FieldRule::Recipient, "emailRecipient", At(10, 157, kLeft)),
    ListRow(kCountry, FieldRule::Choice, "Land", {kCountries}, At(165, 17, 130), ControlKind::SortedList),
    EditRow(kDetail, FieldRule::Text, "Variante", At(165, 45, 130)),
    CheckRow(kSendMail, "Als eMail versenden", "DoSendEmail", At(165, 67, 130)),
};

// Each label sits 10 units above its control, so moving a row means moving its label as well.
const LabelBinding kLabels[] = {
    {1082, "Agentenname", At(10, 7, kLeft)},
    {1025, "Kategorie", At(10, 35, kLeft)},
    {1006, "Marke", At(10, 63, kLeft)},
    {1028, "Aufbau / Ausstattung", At(10, 91, kLeft)},
    {1011, "Baujahr (von/bis)", At(10, 119, kLeft)},
    {1452, "E-Mail Empfänger", At(10, 147, kLeft)},
    {1035, "Land", At(165, 7, 130)},
    {1083, "Detailsuche", At(165, 35, 130)},
};

const AgentDialogSpec kSpec{
    .className = "dlg_trucksNL",
    .caption = "Agent für trucks.nl",
    .marketKey = AgentenManager::kTrucksNlMarketKey,
    .width = 305,
    .height = 202,
    .fields = kRows,
    .labels = kLabels,
    .okX = 160,
    .cancelX = 230,
    .buttonsY = 180,
    .ruleLine = At(10, 175, 285),
};

}  // namespace

// The base constructor has to finish first, as the lookups below need the controls it creates from
// kSpec.
dlg_trucksNL::dlg_trucksNL(AgentDialogHost& host, QWidget* parent) : AgentDialog(host, kSpec, parent) {
  // Make and body follow every change of the category, by mouse or keyboard.
  auto* category = FindControl<QComboBox>(this, kCategory);
  FollowMake(category, FindControl<QComboBox>(this, kMake), MakesOf);
  FollowMake(category, FindControl<QComboBox>(this, kBody), BodiesOf);
}

std::span<const FieldBinding> dlg_trucksNL::Bindings() { return kRows; }

// A category without makes gets the same single entry as "(beliebig)", so the combo is never left
// empty. The iterator is dereferenced only after the test against end(). Sorting works on a local
// copy and leaves the shared lists in their own order.
std::vector<std::string> dlg_trucksNL::MakesOf(const std::string& category) {
  const auto& lists = TheTrucksNLLists().makesByCategory;
  const auto makes = lists.find(category);
  if (category == kAnyChoice || makes == lists.end()) return {std::string(kAnyChoice)};
  std::vector<std::string> entries = MakeEntries(makes->second);
  SortListEntries(entries);
  return entries;
}

// The names keep the order of the shared table, and nothing is added for a concrete category: one
// that has no bodies there yields an empty vector.
std::vector<std::string> dlg_trucksNL::BodiesOf(const std::string& category) {
  if (category == kAnyChoice) return {std::string(kAnyChoice)};
  std::vector<std::string> entries;
  for (const TrucksNLBody& b : TheTrucksNLLists().bodies)
    if (b.category == category) entries.push_back(b.name);
  return entries;
}

// The record's category must already be set when this runs, since it goes into the name. For a new
// agent there is no edited one, and the former category is passed as an empty text.
void dlg_trucksNL::SaveMore(suchparameter& record) const {
  const suchparameter* edited = EditedAgent();
  record.Agentname = AgentNameWithTail(Form(), kName, IsEditing(), edited, edited ? edited->Kategorie : std::string(),
                                       record, record.Kategorie);
}

// The key must be the one in kSpec, so that the agents this dialog creates lead back to it when
// they are edited.
void RegisterTrucksNlDialog(AgentDialogFactory& factory, AgentDialogHost& host, QWidget* parent) {
  RegisterAgentDialog<dlg_trucksNL>(factory, host, parent, {AgentenManager::kTrucksNlMarketKey});
}
