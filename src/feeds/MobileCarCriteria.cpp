// The car filter's own criteria: days online, model and model groups, the list
// of modern equipment, equipment named in the free text, doors and interior,
// and the filtered-out line.
#include <array>
#include <string_view>

#include "core/DateText.h"
#include "core/Logger.h"
#include "feeds/FeedText.h"
#include "feeds/MobileEquipment.h"
#include "feeds/MobileZRServerFilters.h"
#include "lookup/LookupData.h"

using namespace feed_text;

namespace {

// Clears the flag and replaces any earlier reason, so where a criterion keeps checking after a
// failure, the last failing check names the reason.
void Fail(bool& pass, std::string& reason, std::string text) {
  pass = false;
  reason = std::move(text);
}

// The free-text patterns, compiled once; a refused pattern matches nothing
// and says so once in the error log.
const std::array<std::vector<std::string>, kMobilePatternRowCount>& CompiledPatterns() {
  // Built on the first call; the language lets one thread fill a local static while others wait.
  // Index i means the same pattern here, in MobilePatternRows, in the agent's wish bits and in the
  // vehicle's patternAnswers.
  static const auto compiled = [] {
    std::array<std::vector<std::string>, kMobilePatternRowCount> terms;
    const auto& rows = MobilePatternRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (auto list = CompileAlternatives(rows[i].keyword)) {
        terms[i] = std::move(*list);
      } else {
        // The entry stays an empty list, for which ContainsAny gives false, so an agent with this
        // wish refuses every vehicle that reaches the check.
        TheLogger().LogError("MobileZRServerFilterPKW::CheckEquipmentRegex", "Muster",
                             std::string("Muster nicht lesbar: ") + rows[i].keyword);
      }
    }
    return terms;
  }();
  return compiled;
}

// Plain substring search on bytes: text and terms must already share case and encoding, and a term
// also matches inside a longer word.
bool ContainsAny(const std::string& text, const std::vector<std::string>& terms) {
  for (const std::string& term : terms)
    if (text.find(term) != std::string::npos) return true;
  return false;
}

// The interior texts in the order of MobileAgentCriteria::interior.
constexpr std::array<std::string_view, 6> kInteriors = {"STOFF", "TEILLEDER", "VOLLLEDER",
                                                        "ALCANTARA", "VELOUR", "ANDERE"};

}  // namespace

// Reads a small pattern language by hand into plain search terms: "(a|b\-c)" gives "a" and "b-c".
// What it does not know is refused as a whole, so a pattern is never half understood.
std::optional<std::vector<std::string>> CompileAlternatives(std::string_view pattern) {
  if (pattern.size() < 2 || pattern.front() != '(' || pattern.back() != ')') return std::nullopt;
  const std::string_view body = pattern.substr(1, pattern.size() - 2);
  // Starts with one empty term to collect the text before the first "|". For "()" that term stays
  // empty and the check at the end refuses the pattern.
  std::vector<std::string> terms(1);
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (c == '|') {
      terms.emplace_back();
    } else if (c == '\\') {
      // A backslash is accepted before a hyphen only; at the end of the body or before another
      // character the pattern is refused. The extra ++i below steps over the hyphen so that it is
      // not added twice.
      if (i + 1 >= body.size() || body[i + 1] != '-') return std::nullopt;
      terms.back() += '-';
      ++i;
    } else if (std::string_view("()[]{}.*+?^$").find(c) != std::string_view::npos) {
      // These characters would have a special meaning in a regular expression. Taking them
      // literally would search for the wrong text, so "(a.b)" gives nullopt.
      return std::nullopt;
    } else {
      terms.back() += c;
    }
  }
  for (const std::string& term : terms)
    if (term.empty()) return std::nullopt;  // an empty alternative would match every text
  return terms;
}

void MobileZRServerFilterPKW::CheckDaysOnline(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                              std::string& reason) {
  if (!pass) return;
  const MobileAgentCriteria& m = agent.mobile;
  // With neither limit set the vehicle's age is not worked out at all.
  if (m.daysMin == -1 && m.daysMax == -1) return;
  const long days = GetVehicleAgeDays(vehicle.details.creationDate);
  // Both limits are inclusive: with 10 and 30, days 10 and 30 pass and 31 gives "Zu viele
  // Standtage: 31". With a minimum of 40 above a maximum of 30, 35 days fails both tests and the
  // second reason stands.
  if (m.daysMax != -1 && days > m.daysMax) Fail(pass, reason, "Zu viele Standtage: " + std::to_string(days));
  if (m.daysMin != -1 && days < m.daysMin) Fail(pass, reason, "Zu wenig Standtage: " + std::to_string(days));
}

void MobileZRServerFilterPKW::CheckModel(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                         std::string& reason) {
  if (!pass) return;
  // Without a lookup record the model wish is not tested at all, and the vehicle passes this
  // criterion.
  const HierarchicalLookupData* entry = agent.mobile.modelEntry;
  // agent.model is empty for "(beliebig)" in any case.
  if (agent.model.empty() || !entry) return;
  const std::string& model = vehicle.ModelName();
  if (entry->isGroup) {
    // One member found anywhere in the model name is enough, and modelAtStart plays no part for
    // groups. An empty key must be skipped because find would report it at position 0 of every
    // name. A group without a usable key refuses every vehicle.
    for (const HierarchicalLookupData* member : entry->members) {
      const std::string key = UpperNoBlanks(member->key);
      if (!key.empty() && model.find(key) != std::string::npos) return;
    }
    Fail(pass, reason, "Model nicht in Gruppe");
    return;
  }
  // find gives the first occurrence, so pos is 0 exactly when the name begins with the agent's
  // model. A later position is a failure only for agents with modelAtStart.
  const std::size_t pos = model.find(agent.model);
  if (pos == std::string::npos)
    Fail(pass, reason, "Model nicht gefunden");
  else if (pos != 0 && agent.modelAtStart)
    Fail(pass, reason, "Model nicht am Anfang gefunden");
}

void MobileZRServerFilterPKW::CheckEquipment(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                             std::string& reason) {
  const auto& wishes = agent.mobile.carEquipment;
  if (!pass || wishes.none()) return;
  const auto& rows = MobileCarEquipmentRows();
  const std::string& features = vehicle.FeaturesLower();
  // Every wished row must be found, and the loop goes on after a failure: with "tv" and "usb" both
  // missing the reason ends as "Kein USB", the later row.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (wishes[i] && features.find(rows[i].keyword) == std::string::npos) Fail(pass, reason, rows[i].reason);
}

void MobileZRServerFilterPKW::CheckEquipmentRegex(const AgentCriteria& agent, const FilterVehicle& vehicle,
                                                  bool& pass, std::string& reason) {
  const auto& wishes = agent.mobile.patterns;
  if (!pass || wishes.none()) return;
  const auto& rows = MobilePatternRows();
  const auto& patterns = CompiledPatterns();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!wishes[i]) continue;
    // The answer is kept on the vehicle: 0 not asked yet, 1 found, -1 not found. The description
    // is thus searched once per pattern, however many agents wish it. It is written without a lock
    // through a const vehicle, so two threads must not judge the same vehicle at once.
    signed char& answer = vehicle.patternAnswers[i];
    if (answer == 0) answer = ContainsAny(vehicle.DescriptionLower(), patterns[i]) ? 1 : -1;
    if (answer < 0) Fail(pass, reason, rows[i].reason);
  }
}

void MobileZRServerFilterPKW::CheckDoors(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                         std::string& reason) {
  const std::string& choice = agent.mobile.body;
  if (!pass || choice == "(beliebig)") return;
  // A choice other than these three texts sets no condition, so the vehicle passes.
  if (choice != "2/3" && choice != "4/5" && choice != "6/7") return;
  if (Upper(vehicle.details.doors) != choice) Fail(pass, reason, "Nicht " + choice);
}

void MobileZRServerFilterPKW::CheckInterior(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                            std::string& reason) {
  const auto& wishes = agent.mobile.interior;
  if (!pass || wishes.none()) return;
  if (vehicle.Interior().empty()) {
    Fail(pass, reason, "Keine Innenausstattung im Inserat");
    return;
  }
  // The wishes are alternatives, unlike the equipment rows: one equal text is enough. The
  // comparison is exact, so Interior() must hold the same upper-case spelling as kInteriors.
  for (std::size_t i = 0; i < kInteriors.size(); ++i)
    if (wishes[i] && vehicle.Interior() == kInteriors[i]) return;
  Fail(pass, reason, "Keine übereinstimmende Innenausstattung");
}

void MobileZRServerFilterPKW::WriteFilteredOut(const AgentCriteria& agent, const VehicleDetails& vehicle,
                                               const std::string& reason) {
  // Refusals for the make leave no line. The test is on the exact reason text, so rewording that
  // reason would bring these lines into the file.
  if (reason == "Marke") return;
  TheLogger().AppendText(vehicle.adId + " " + vehicle.modelDescription + "SP:" + agent.name + ", " + reason + "\n",
                         "FilteredOut.txt");
}
