/*
 * Adds to the bound controls of a CaraWorld agent dialog two drop-downs that each stand for a pair
 * of agent flags, and a series list that follows the make. The constructor builds the flag lists
 * and links series to make; LoadMore turns stored flags into entries, and SaveMore turns the
 * entries shown back into flags. Both directions go through the same two tables and match by entry
 * text. The free functions supply entries and rows for the dialogs' own binding tables.
 */
#include "dialogs/autoscout/CaraworldDialog.h"

#include <QComboBox>

#include "core/ChoiceList.h"
#include "dialogs/common/AgentDialogHost.h"
#include "dialogs/common/MakeModelLists.h"
#include "platform/TextCodec.h"
#include "ui/ChoiceLists.h"
#include "ui/SettingsDialogKit.h"

namespace {

// The rows of a derived dialog must use these ids for its make and series lists, since the
// constructor looks both up by them.
constexpr int kMake = 1004, kSeries = 1005;

constexpr FlagPairEntry kNewUsed[] = {{"nur Neufahrzeuge", 1, 0}, {"nur Gebrauchtfahrzeuge", 0, 1}};
constexpr FlagPairEntry kSellers[] = {{"Privat", 1, 0}, {"Händler", 0, 1}};

// Sorting moves entries away from their table rows: "nur Gebrauchtfahrzeuge" comes before "nur
// Neufahrzeuge". Whoever reads the list must compare texts, as FlagsOfEntry does, and not use the
// index as a table row.
QComboBox* PairList(QWidget* dialog, int id, std::span<const FlagPairEntry> table, Place place) {
  std::vector<std::string> entries{std::string(kAnyChoice)};
  for (const FlagPairEntry& e : table) entries.push_back(e.entry);
  SortListEntries(entries);
  auto* combo = new QComboBox(dialog);
  combo->setObjectName(ControlName(id));
  for (const std::string& e : entries) combo->addItem(ToQString(e));
  combo->setCurrentIndex(0);
  combo->setGeometry(DluX(place.x), DluY(place.y), DluX(place.width), DluY(12));
  return combo;
}

// The flags of the entry shown; both 0 for any other.
FlagPairEntry FlagsOfEntry(std::span<const FlagPairEntry> table, const std::string& shown) {
  for (const FlagPairEntry& e : table)
    if (shown == e.entry) return e;
  return {"", 0, 0};
}

constexpr const char* kPricesTo[] = {"(beliebig)", "1.000",  "2.000",  "5.000",  "7.500",  "10.000", "12.000", "15.000",
                                     "20.000",     "25.000", "30.000", "40.000", "50.000", "70.000", "90.000"};
constexpr const char* kBerths[] = {"(beliebig)", "1", "2", "3", "4", "5", "6", "7", "8"};
constexpr const char* kPayloads[] = {"(beliebig)", "500 kg", "1000 kg", "2000 kg", "3000 kg", "4000 kg", "5000 kg"};
constexpr const char* kWeightsTo[] = {"(beliebig)", "1000 kg", "1500 kg", "2000 kg", "3000 kg", "5000 kg", "7500 kg"};
constexpr const char* kLengths[] = {"(beliebig)", "300 cm", "400 cm",  "500 cm",  "600 cm",
                                    "700 cm",     "800 cm", "1000 cm", "1200 cm", "1500 cm"};

}  // namespace

namespace caraworld {
// Drops the last entry, so a lower bound ends at "70.000". A price appended to kPricesTo would
// bring "90.000" into this list as well.
std::span<const char* const> PriceFromList() { return std::span(kPricesTo).first(std::size(kPricesTo) - 1); }
std::span<const char* const> PriceToList() { return kPricesTo; }
std::span<const char* const> BerthList() { return kBerths; }
std::span<const char* const> PayloadList() { return kPayloads; }
std::span<const char* const> WeightFromList() { return std::span(kWeightsTo).first(std::size(kWeightsTo) - 1); }
std::span<const char* const> WeightToList() { return kWeightsTo; }
std::span<const char* const> LengthList() { return kLengths; }
std::vector<std::string> NoSeries(const AgentDialogHost&) { return {std::string(kAnyChoice)}; }

FieldBinding ListRow(int id, const char* field, ListSource list, Place place, ControlKind kind) {
  return FieldBinding{.id = id, .kind = kind, .rule = FieldRule::List, .field = field, .list = list, .place = place};
}
FieldBinding CheckRow(int id, const char* text, const char* field, Place place, const char* initial) {
  return FieldBinding{.id = id, .kind = ControlKind::Check, .rule = FieldRule::Check, .field = field,
                      .initial = initial, .text = text, .place = place};
}
}  // namespace caraworld

std::span<const FlagPairEntry> CaraworldDialog::NewUsedEntries() { return kNewUsed; }
std::span<const FlagPairEntry> CaraworldDialog::SellerEntries() { return kSellers; }

// With both flags set the earlier table row wins: (1, 1) on the new/used table gives "nur
// Neufahrzeuge", and saving that entry writes (1, 0). Only the value 1 counts as set.
std::string CaraworldDialog::EntryOfFlags(std::span<const FlagPairEntry> table, unsigned char first,
                                          unsigned char second) {
  for (const FlagPairEntry& e : table)
    if ((e.first == 1 && first == 1) || (e.second == 1 && second == 1)) return e.entry;
  return std::string(kAnyChoice);
}

// Goes from the display name to the make code and from there to the models. Null items in either
// list are skipped, and a known make without models gives the same result as an unknown one.
std::vector<std::string> CaraworldDialog::SeriesOf(const MakeList& makes, const ModelList& models,
                                                   const std::string& make) {
  std::vector<std::string> series{std::string(kAnyChoice)};
  const OD_Marken* chosen = nullptr;
  for (const auto& m : makes)
    if (m && m->displayName == make) {
      chosen = m.get();
      break;
    }
  if (!chosen) return series;
  for (const auto& m : models)
    if (m && m->makeCode == chosen->code) series.push_back(m->modelName);
  SortListEntries(series);
  return series;
}

CaraworldDialog::CaraworldDialog(AgentDialogHost& host, const AgentDialogSpec& spec, bool motorhomes, Place newUsed,
                                 Place seller, QWidget* parent)
    : AgentDialog(host, spec, parent) {
  PairList(this, kNewUsedId, kNewUsed, newUsed);
  PairList(this, kSellerId, kSellers, seller);
  // The lambda below keeps references to these lists and runs on later make changes, so both must
  // stay valid as long as the dialog. The motorhomes flag has to match the one given to
  // CaraworldMakeEntries, or the names shown would be looked up among the wrong makes.
  const MakeList& makes = host.CaraworldMakes(motorhomes);
  const ModelList& models = host.CaraworldModels(motorhomes);
  FollowMake(FindControl<QComboBox>(this, kMake), FindControl<QComboBox>(this, kSeries),
             [&makes, &models](const std::string& make) { return SeriesOf(makes, models, make); });
}

void CaraworldDialog::LoadMore(const suchparameter& agent) {
  const std::string className = Spec().className;
  RestoreComboText(FindControl<QComboBox>(this, kNewUsedId),
                   EntryOfFlags(kNewUsed, agent.Neufahrzeug, agent.Gebrauchtanzeigen), std::string(kAnyChoice),
                   RestoreSearch::Prefix, className + " Neufahrzeug");
  RestoreComboText(FindControl<QComboBox>(this, kSellerId),
                   EntryOfFlags(kSellers, agent.NurPrivat, agent.NurHaendler), std::string(kAnyChoice),
                   RestoreSearch::Prefix, className + " NurPrivat");
}

// Both flags of a pair are written on each save, so moving from "Privat" to "Händler" also clears
// NurPrivat: (1, 0) becomes (0, 1).
void CaraworldDialog::SaveMore(suchparameter& record) const {
  const FlagPairEntry used = FlagsOfEntry(kNewUsed, Form().Text(kNewUsedId));
  record.Neufahrzeug = used.first;
  record.Gebrauchtanzeigen = used.second;
  const FlagPairEntry seller = FlagsOfEntry(kSellers, Form().Text(kSellerId));
  record.NurPrivat = seller.first;
  record.NurHaendler = seller.second;
}

std::vector<std::string> CaraworldMakeEntries(const AgentDialogHost& host, bool motorhomes) {
  return MakeEntries(host.CaraworldMakes(motorhomes));
}

// With a current year of 2020 and last = 2018 the list is "(beliebig)", 2020, 2019, 2018; a last
// year beyond the current one leaves "(beliebig)" alone.
std::vector<std::string> CaraworldYears(const AgentDialogHost& host, int last) {
  std::vector<std::string> years{std::string(kAnyChoice)};
  for (int y = host.CurrentYear(); y >= last; --y) years.push_back(std::to_string(y));
  return years;
}
