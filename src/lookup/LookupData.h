#pragma once
// Coded values and make/model trees of the marketplaces (AutoScout24, Mobile,
// Classic Driver), the rule by which a display name finds its record, and the
// fields of an agent that the make and model binders touch.
#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class suchparameter;

// One coded value: the marketplace's key and German text, and the key and
// text its web site uses.
class LookupDataItem {
 public:
  LookupDataItem() = default;
  LookupDataItem(std::string key, std::string value, std::string homepageKey, std::string homepageValue);
  virtual ~LookupDataItem();

  std::string key;            // code in the marketplace's interface
  std::string value;          // German text of that code
  std::string homepageKey;    // code on the marketplace's web site
  std::string homepageValue;  // text on the web site; the display name of makes and models
  bool isGroup = false;       // a model group ("1er (alle)")
};

// A node of a make and model tree: a make with its models and model groups,
// a model group with its members, or a model.
class HierarchicalLookupData : public LookupDataItem {
 public:
  using Children = std::vector<std::unique_ptr<HierarchicalLookupData>>;

  HierarchicalLookupData() = default;
  HierarchicalLookupData(std::string key, std::string value, std::string homepageKey,
                         std::string homepageValue);
  ~HierarchicalLookupData() override;

  // The name the dialogs show and the finders match.
  const std::string& DisplayName() const { return homepageValue; }

  int classId = 0;    // vehicle class of the Mobile reference data
  Children children;  // owned
  // The models of a Mobile model group: records of the group's make (owned by
  // the make's children, which hold them too), in the order of the group's
  // list of homepage keys.
  std::vector<const HierarchicalLookupData*> members;
};

using LookupTree = HierarchicalLookupData::Children;

// The first node whose display name equals `name` once both are upper-cased
// and trimmed; null when none does. The list is walked in its order.
const HierarchicalLookupData* FindByDisplayName(const LookupTree& nodes, const std::string& name);

// FindByDisplayName over one list, answered from a hash of the names: for the
// long make lists that every loaded agent is bound against. Built from the
// list after it was read (Rebuild); it points into the list, which must stay
// unchanged until the next Rebuild. Read-only after that, any thread.
class DisplayNameIndex {
 public:
  void Rebuild(const LookupTree& nodes);
  // The same node FindByDisplayName(nodes, name) gives.
  const HierarchicalLookupData* Find(const std::string& name) const;

 private:
  std::unordered_map<std::string, const HierarchicalLookupData*> byName_;
};

// The text of "any make" / "any model" in agents and choice lists.
inline constexpr const char* kAnyText = "(beliebig)";
// Run state of an agent that the dealer must revise ("überarbeiten").
inline constexpr int kAgentStateRevise = 8;

// The fields of an agent that the make and model binders read and write; the
// references point into the agent record (LookupFieldsOf). The two records
// point into a lookup that lives until the program ends. The binders run on
// the UI thread before the agent's search thread starts; the active flag and
// run state are the record's atomics because the search thread reads them.
struct AgentLookupFields {
  std::string& make;                   // "Marke"
  std::string& model;                  // "Model"
  std::string& name;                   // "Agentname"
  const std::string& category;         // "Kategorie" (the all-trucks agent)
  std::atomic<unsigned char>& active;  // "Agentaktiv"
  std::atomic<int>& runState;
  const HierarchicalLookupData*& makeRecord;
  const HierarchicalLookupData*& modelRecord;
};

// The binders' view of an agent record.
AgentLookupFields LookupFieldsOf(suchparameter& agent);

// A binder found no record for the agent's make or model text: the agent's
// name gets the revision mark, the agent is switched off and its run state
// becomes "überarbeiten". The make and model texts stay as the dealer stored
// them (the agent file keeps them, the dialog shows them for correction); the
// search-request builder builds no request for an agent in that state.
void SetAgentAside(AgentLookupFields& agent);
// The end of the binders' run-log line after the text that was not found.
inline constexpr const char* kUnresolvedLogTail = " nicht gefunden, Agent zum Überarbeiten abgeschaltet";

// Prefixes the agent name with "_Überarbeiten_ " unless it holds
// "_Überarbeiten_" already.
void MarkNameForRevision(std::string& agentName);
