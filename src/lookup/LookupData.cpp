#include "lookup/LookupData.h"

#include <string_view>
#include <utility>

#include "core/Suchparameter.h"
#include "platform/Cp1252.h"

LookupDataItem::LookupDataItem(std::string key_, std::string value_, std::string homepageKey_,
                               std::string homepageValue_)
    : key(std::move(key_)),
      value(std::move(value_)),
      homepageKey(std::move(homepageKey_)),
      homepageValue(std::move(homepageValue_)) {}

LookupDataItem::~LookupDataItem() = default;

HierarchicalLookupData::HierarchicalLookupData(std::string key_, std::string value_, std::string homepageKey_,
                                               std::string homepageValue_)
    : LookupDataItem(std::move(key_), std::move(value_), std::move(homepageKey_), std::move(homepageValue_)) {
}

HierarchicalLookupData::~HierarchicalLookupData() = default;

namespace {

// cp1252::IsSpace, inline: it runs at both ends of every name of a list.
inline bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// True when `text` upper-cased equals `upper` (already upper-cased), without a
// copy: the finders run for every agent on every search, over lists of a few
// hundred names.
bool EqualsUpper(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (cp1252::ToUpper(text[i]) != upper[i]) return false;
  }
  return true;
}

}  // namespace

const HierarchicalLookupData* FindByDisplayName(const LookupTree& nodes, const std::string& name) {
  const std::string wanted = cp1252::Upper(TrimSpace(name));
  for (const auto& node : nodes) {
    if (node && EqualsUpper(TrimSpace(node->DisplayName()), wanted)) return node.get();
  }
  return nullptr;
}

void DisplayNameIndex::Rebuild(const LookupTree& nodes) {
  byName_.clear();
  byName_.reserve(nodes.size());
  // emplace keeps the first node of a name, as the walk in list order finds it.
  for (const auto& node : nodes)
    if (node) byName_.emplace(cp1252::Upper(TrimSpace(node->DisplayName())), node.get());
}

const HierarchicalLookupData* DisplayNameIndex::Find(const std::string& name) const {
  const auto it = byName_.find(cp1252::Upper(TrimSpace(name)));
  return it == byName_.end() ? nullptr : it->second;
}

void MarkNameForRevision(std::string& agentName) {
  if (agentName.find("_Überarbeiten_") == std::string::npos) agentName = "_Überarbeiten_ " + agentName;
}

AgentLookupFields LookupFieldsOf(suchparameter& agent) {
  return AgentLookupFields{agent.Marke,      agent.Model, agent.Agentname, agent.Kategorie,
                           agent.Agentaktiv, agent.state, agent.makeEntry, agent.modelEntry};
}

void SetAgentAside(AgentLookupFields& agent) {
  MarkNameForRevision(agent.name);
  agent.active = 0;
  agent.runState = kAgentStateRevise;
}
