/*
 * Turns the built-in AutoScout24 XML text into code tables and two make trees, then answers
 * lookups from them and binds agents to their records. LoadFromResource moves one XmlDocument
 * cursor through the sets, and the Read helpers step in and back out, so each returns with the
 * cursor at the level where it started. Car makes and models are stored twice, as table items and
 * as separate tree nodes, while motorbikes go to a tree alone. The name indexes are built last
 * because they point into the finished trees. Binding and key lookups give results only after a
 * successful load.
 */
#include "lookup/AutoscoutLookupManager.h"

#include <string_view>
#include <utility>
#include <vector>

#include "core/Codec.h"
#include "core/TextTool.h"
#include "lookup/LookupMessages.h"
#include "lookup/XmlResources.h"
#include "platform/XmlDocument.h"

// Holds no data until LoadFromResource has run; before that the table lookups give empty texts and
// the binders leave agents untouched.
AutoscoutLookupManager theAutoscoutLookup;

namespace {

// Ends the load messages; the leading line break puts the class name on a line of its own.
constexpr const char* kOwner = "\nAutoscoutLookupManager";

std::string Clean(std::string_view text) { return DecodeHtmlEntities(text, true); }

// ApiKey, ApiValue, HomepageKey, HomepageValue of the current element.
struct Coded {
  std::string key, value, homepageKey, homepageValue;
};

// values[i] belongs to kNames[i], so both orders have to change together. The views own no text,
// so the result copies what it keeps.
Coded ReadCoded(const XmlDocument& doc) {
  static constexpr std::string_view kNames[] = {"ApiKey", "ApiValue", "HomepageKey", "HomepageValue"};
  std::string_view values[4];
  doc.GetAttribViews(kNames, values, 4);
  // The web site's name is mostly the interface's name: cleaned once then.
  std::string value = Clean(values[1]);
  // The raw texts are compared: equal ones decode to the same result, so a copy replaces the
  // second Clean. The copy has to be taken before value is moved away in the return.
  std::string homepageValue = values[3] == values[1] ? value : Clean(values[3]);
  return Coded{std::string(values[0]), std::move(value), std::string(values[2]), std::move(homepageValue)};
}

// Copies the four texts, because the caller goes on to build a tree node from the same Coded.
std::unique_ptr<LookupDataItem> ItemOf(const Coded& c) {
  return std::make_unique<LookupDataItem>(c.key, c.value, c.homepageKey, c.homepageValue);
}

// Empties c, so a caller that also fills a table has to call Store first.
std::unique_ptr<HierarchicalLookupData> NodeOf(Coded&& c) {
  return std::make_unique<HierarchicalLookupData>(std::move(c.key), std::move(c.value), std::move(c.homepageKey),
                                                  std::move(c.homepageValue));
}

// A later item with the same key replaces the earlier one.
void Store(AutoscoutLookupManager::Table& table, const Coded& c) { table[c.key] = ItemOf(c); }

// The same for an item read only for the table: its texts move there.
void Store(AutoscoutLookupManager::Table& table, Coded&& c) {
  // The slot is taken while c.key is still intact: operator[] copies the key into the table, and
  // the moves that follow empty only c. Taken afterwards, the item would be filed under whatever
  // the move left in the key.
  std::unique_ptr<LookupDataItem>& slot = table[c.key];
  slot = std::make_unique<LookupDataItem>(std::move(c.key), std::move(c.value), std::move(c.homepageKey),
                                          std::move(c.homepageValue));
}

// Steps into the element `name` among the current parent's children (searched
// from the first child, so the sets may stand in any order). False when there
// is none; the cursor then stays at the parent's level.
bool EnterSet(XmlDocument& doc, std::string_view name) {
  doc.ResetMainPos();
  // After true the caller owes one OutOfElem; after false it must not call it, or the cursor would
  // climb a level too high.
  return doc.FindElem(name) && doc.IntoElem();
}

// Fills the make's children and the model table from the same elements. The table spans the makes,
// so when two models share a key the later one answers for it there, while both stay in their
// trees.
void ReadCarModels(XmlDocument& doc, HierarchicalLookupData& make, AutoscoutLookupManager::Table& models) {
  if (!EnterSet(doc, "Models")) return;
  while (doc.FindElem("Model")) {
    Coded c = ReadCoded(doc);
    // Skipped ahead of both stores, so such a model is missing from the table as well as from the
    // tree.
    if (c.homepageValue.empty()) continue;  // a model the web site does not show
    // c is an lvalue here, which picks the copying Store; the move into the tree node has to come
    // afterwards.
    Store(models, c);
    make.children.push_back(NodeOf(std::move(c)));
  }
  doc.OutOfElem();
}

// Appends the groups to the same children list that holds the models, so FindModel can return
// either.
void ReadModelGroups(XmlDocument& doc, HierarchicalLookupData& make) {
  if (!EnterSet(doc, "ModelGroups")) return;
  while (doc.FindElem("ModelGroup")) {
    auto group = NodeOf(ReadCoded(doc));
    group->isGroup = true;
    if (doc.IntoElem()) {
      if (EnterSet(doc, "Models")) {
        while (doc.FindElem("Model")) {
          // A group's child carries just its two codes; its value and display name stay empty. It
          // is a node of its own, not a pointer to the make's model, and goes into neither the
          // members list nor the model table.
          group->children.push_back(std::make_unique<HierarchicalLookupData>(
              doc.GetAttrib("ApiKey"), std::string(), doc.GetAttrib("HomepageKey"), std::string()));
        }
        doc.OutOfElem();
      }
      // Leaves the ModelGroup element itself, after the call above left its Models set. Without
      // both, the next FindElem would search at the wrong level.
      doc.OutOfElem();
    }
    make.children.push_back(std::move(group));
  }
  doc.OutOfElem();
}

void ReadCars(XmlDocument& doc, LookupTree& tree, AutoscoutLookupManager::Table& makes,
              AutoscoutLookupManager::Table& models) {
  if (!EnterSet(doc, "Cars")) return;
  while (doc.FindElem("Make")) {
    Coded c = ReadCoded(doc);
    Store(makes, c);
    auto make = NodeOf(std::move(c));
    if (doc.IntoElem()) {
      // Models are read first, so when a model and a group share a display name, FindModel returns
      // the model.
      ReadCarModels(doc, *make, models);  // the make's children: its models,
      ReadModelGroups(doc, *make);        // then its model groups
      doc.OutOfElem();
    }
    tree.push_back(std::move(make));
  }
  doc.OutOfElem();
}

// The one code and one text read here fill both the interface pair and the web site pair.
// DisplayName reads the web site text, so the finders could not match the node without it.
std::unique_ptr<HierarchicalLookupData> PublicNode(const XmlDocument& doc) {
  std::string key = doc.GetAttrib("PublicApiKey");
  std::string value = Clean(doc.GetAttribView("PublicApiValue"));
  return std::make_unique<HierarchicalLookupData>(key, value, key, value);
}

// Fills the tree alone: no table is passed in, so GetMakeName and GetModelName learn no codes from
// here.
void ReadMotorbikes(XmlDocument& doc, LookupTree& tree) {
  if (!EnterSet(doc, "Motorbikes")) return;
  while (doc.FindElem("Make")) {
    auto make = PublicNode(doc);
    if (doc.IntoElem()) {
      if (EnterSet(doc, "Models")) {
        while (doc.FindElem("Model")) make->children.push_back(PublicNode(doc));
        doc.OutOfElem();
      }
      doc.OutOfElem();
    }
    tree.push_back(std::move(make));
  }
  doc.OutOfElem();
}

}  // namespace

AutoscoutLookupManager::AutoscoutLookupManager() = default;
AutoscoutLookupManager::~AutoscoutLookupManager() = default;

void AutoscoutLookupManager::LoadFromResource() {
  // A second load would append the makes again. The failures below return with loaded_ still
  // false, so a later call tries again.
  if (loaded_) return;
  std::string storage;
  std::string_view bytes;
  if (!ReadXmlResource(kAutoscoutLookupResource, storage, bytes)) {
    ShowLookupMessage(std::string("Ein Fehler ist aufgetreten.\n Rescource nicht gefunden.") + kOwner);
    return;
  }
  ShowLoadStatus("AutoScout24");

  XmlDocument doc;
  if (!doc.SetDoc(bytes)) {
    ShowLookupMessage("Ein Fehler ist aufgetreten.\n " + doc.GetError() + kOwner);
    return;
  }
  // The last check before anything is stored, so a failure up to here leaves tables and trees
  // empty.
  if (!doc.FindElem("AutoscoutLookupData") || !doc.IntoElem()) {
    ShowLookupMessage(
        std::string("Ein Fehler ist aufgetreten.\n Element 'AutoscoutLookupData' nicht gefunden.") + kOwner);
    return;
  }

  struct CodedSet {
    const char* set;
    const char* item;
    Table* table;
  };
  // Each row names a set element, its item element and the table to fill. Makes are read
  // separately because their elements nest.
  const CodedSet sets[] = {
      {"ArticleCategories", "ArticleCategory", &articleCategories_},
      {"BodyColours", "BodyColour", &bodyColours_},
      {"BodyTypes", "BodyType", &bodyTypes_},
      {"Countries", "Country", &countries_},
      {"Currencies", "Currency", &currencies_},
      {"CustomerTypes", "CustomerType", &customerTypes_},
      {"Equipments", "Equipment", &equipments_},
      {"Fuels", "Fuel", &fuels_},
      {"GearingTypes", "GearingType", &gearingTypes_},
      {"PaintTypes", "PaintType", &paintTypes_},
      {"UsageStates", "UsageState", &usageStates_},
      {"EmissionClasses", "EmissionClass", &emissionClasses_},
      {"EnvironmentalStickers", "EnvironmentalSticker", &environmentalStickers_},
  };
  // Room for the reference data's makes and models, so the tables grow once.
  makes_.reserve(512);
  models_.reserve(2048);
  for (const CodedSet& s : sets) {
    // An absent set is passed over without a message; its table just stays empty.
    if (!EnterSet(doc, s.set)) continue;
    while (doc.FindElem(s.item)) Store(*s.table, ReadCoded(doc));
    doc.OutOfElem();
  }

  if (EnterSet(doc, "Makes")) {
    ReadCars(doc, m_CarMakes, makes_, models_);
    ReadMotorbikes(doc, m_MotorbikeMakes);
    doc.OutOfElem();
  }
  // Has to follow the reading: the index holds pointers to the nodes, and a make added later would
  // not be found through it.
  carMakeIndex_.Rebuild(m_CarMakes);
  motorbikeMakeIndex_.Rebuild(m_MotorbikeMakes);
  // Set even when a make list came out empty, so another call neither repeats the message below
  // nor appends the data a second time.
  loaded_ = true;
  // A text without makes would make every agent look unknown; say so once (the
  // binders leave the agents of an empty make list alone).
  if (m_CarMakes.empty() || m_MotorbikeMakes.empty()) {
    const char* what = m_CarMakes.empty() && m_MotorbikeMakes.empty() ? "Auto- und Motorradmarken"
                       : m_CarMakes.empty()                           ? "Automarken"
                                                                      : "Motorradmarken";
    ShowLookupMessage(std::string("Ein Fehler ist aufgetreten.\n Keine ") + what + " gefunden." + kOwner);
  }
}

// The index trims and upper-cases the name, so " bmw " finds a make shown as "BMW"; an unknown
// name gives null.
const HierarchicalLookupData* AutoscoutLookupManager::FindCarMake(const std::string& displayName) const {
  return carMakeIndex_.Find(displayName);
}

const HierarchicalLookupData* AutoscoutLookupManager::FindMotorbikeMake(
    const std::string& displayName) const {
  return motorbikeMakeIndex_.Find(displayName);
}

// Walks the make's direct children in order, without a hash; the nodes inside a model group are
// not searched.
const HierarchicalLookupData* AutoscoutLookupManager::FindModel(const HierarchicalLookupData* make,
                                                                const std::string& displayName) const {
  return make ? FindByDisplayName(make->children, displayName) : nullptr;
}

void AutoscoutLookupManager::AssignCarMakeModel(AgentLookupFields agent) const { Assign(agent, false); }

void AutoscoutLookupManager::AssignMotorbikeMakeModel(AgentLookupFields agent) const { Assign(agent, true); }

// The view is passed by value, yet its members are references, so the writes below reach the agent
// record itself.
void AutoscoutLookupManager::Assign(AgentLookupFields agent, bool motorbike) const {
  if (agent.make == kAnyText) return;
  // Without reference data (or without makes of this kind) every make would
  // look unknown: the agents keep their texts and stay as they are; the
  // failed load was reported once.
  if (!loaded_ || (motorbike ? m_MotorbikeMakes : m_CarMakes).empty()) return;

  const HierarchicalLookupData* make = motorbike ? FindMotorbikeMake(agent.make) : FindCarMake(agent.make);
  if (!make) {
    LogLookupLine("Fehlende Marke bei AS24 " + agent.make + kUnresolvedLogTail);
    // Ends here without looking at the model, since models are searched only within a found make.
    SetAgentAside(agent);
    return;
  }
  // Bound before the model is checked, so an agent set aside for an unknown model still has its
  // make record.
  agent.makeRecord = make;
  if (agent.model == kAnyText) return;

  if (const HierarchicalLookupData* model = FindModel(make, agent.model)) {
    agent.modelRecord = model;
    return;
  }
  LogLookupLine("Fehlendes Modell bei AS24 " + agent.make + " " + agent.model + kUnresolvedLogTail);
  SetAgentAside(agent);
}

// Changes the name alone; SetAgentAside, which Assign uses, also switches the agent off and sets
// its run state.
void AutoscoutLookupManager::MarkAgentForRevision(AgentLookupFields agent) const {
  MarkNameForRevision(agent.name);
}

// Uses find because operator[] would insert an empty slot for an unknown key and cannot be called
// on a const table. An unknown key and a stored empty value look the same to the caller.
std::string AutoscoutLookupManager::Lookup(const Table& table, const std::string& key) {
  auto it = table.find(key);
  return it != table.end() && it->second ? it->second->value : std::string();
}

std::string AutoscoutLookupManager::GetMakeName(const std::string& key) const { return Lookup(makes_, key); }
std::string AutoscoutLookupManager::GetModelName(const std::string& key) const {
  return Lookup(models_, key);
}
std::string AutoscoutLookupManager::GetArticleCategory(const std::string& key) const {
  return Lookup(articleCategories_, key);
}
std::string AutoscoutLookupManager::GetBodyColour(const std::string& key) const {
  return Lookup(bodyColours_, key);
}
std::string AutoscoutLookupManager::GetBodyType(const std::string& key) const {
  return Lookup(bodyTypes_, key);
}
std::string AutoscoutLookupManager::GetCountry(const std::string& key) const {
  return Lookup(countries_, key);
}
std::string AutoscoutLookupManager::GetCurrency(const std::string& key) const {
  return Lookup(currencies_, key);
}
std::string AutoscoutLookupManager::GetCustomerType(const std::string& key) const {
  // Answered ahead of the table, so it works even before loading. GetCustomerTypes reads the table
  // directly and does not use this text.
  if (key == "P") return "Privatinserat";
  return Lookup(customerTypes_, key);
}
std::string AutoscoutLookupManager::GetFuel(const std::string& key) const { return Lookup(fuels_, key); }
std::string AutoscoutLookupManager::GetGearingType(const std::string& key) const {
  return Lookup(gearingTypes_, key);
}
std::string AutoscoutLookupManager::GetPaintType(const std::string& key) const {
  return Lookup(paintTypes_, key);
}
std::string AutoscoutLookupManager::GetUsageState(const std::string& key) const {
  return Lookup(usageStates_, key);
}
std::string AutoscoutLookupManager::GetEmissionClass(const std::string& key) const {
  return Lookup(emissionClasses_, key);
}
std::string AutoscoutLookupManager::GetEnvironmentalSticker(const std::string& key) const {
  return Lookup(environmentalStickers_, key);
}

// If P stood for X and D for Y, "P, D" would become "P,D" and then "X ,Y ,": the last value keeps
// its " ," too. Unknown keys add nothing.
std::string AutoscoutLookupManager::GetCustomerTypes(const std::string& keys) const {
  std::string text;
  for (char c : keys) {
    if (c != ' ') text += c;
  }
  std::vector<std::string> parts;
  TextTool::Split(text, ",", parts, false);
  std::string result;
  for (const std::string& part : parts) {
    auto it = customerTypes_.find(part);
    if (it != customerTypes_.end() && it->second) result += it->second->value + " ,";
  }
  return result;
}

// Cuts by position without checking the format: " 2015-03-01" is trimmed to "2015-03-01", position
// 5 gives "03", position 2 gives "15", and the result is "03/15".
std::string AutoscoutLookupManager::FormatFirstRegistration(const std::string& date) {
  const std::string_view ws = " \t\r\n\v\f";
  const std::size_t first = date.find_first_not_of(ws);
  if (first == std::string::npos) return std::string();
  const std::string text = date.substr(first, date.find_last_not_of(ws) - first + 1);
  // substr throws when the start lies past the end, so a short text yields an empty part instead:
  // "2015" gives "/15".
  auto part = [&text](std::size_t pos) { return pos < text.size() ? text.substr(pos, 2) : std::string(); };
  return part(5) + "/" + part(2);
}

void AutoscoutLookupManager::ShowLoadStatus(const std::string& name) const {
  // Calling an empty std::function throws, so without a window the status is dropped.
  if (statusWindow_) statusWindow_("Lade Lookup " + name);
}
