#pragma once
// The AutoScout24 reference data: the marketplace's codes and German texts of
// makes, models and every coded vehicle property, and the car and motorbike
// make trees that the agent dialogs list. Filled once at start-up on the UI
// thread from the built-in XML text, before any worker runs; afterwards only
// read (by the UI thread and the feed reader at the same time), so the const
// operations need no lock.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "lookup/LookupData.h"

class AutoscoutLookupManager {
 public:
  // One keyed table: code -> coded value; keys compare byte for byte. Only
  // looked up by key, never walked in order.
  using Table = std::unordered_map<std::string, std::unique_ptr<LookupDataItem>>;
  // Receives "Lade Lookup " and the lookup's name (the main window's status text).
  using StatusWindow = std::function<void(const std::string&)>;

  AutoscoutLookupManager();
  ~AutoscoutLookupManager();
  AutoscoutLookupManager(const AutoscoutLookupManager&) = delete;
  AutoscoutLookupManager& operator=(const AutoscoutLookupManager&) = delete;

  void SetStatusWindow(StatusWindow window) { statusWindow_ = std::move(window); }

  // Reads the built-in text (resource 550). A missing or broken text shows one
  // message and leaves everything empty; so does a text without car or
  // motorbike makes (the other data is kept). Once loaded, further calls do
  // nothing (the records agents point to stay).
  void LoadFromResource();
  // Whether the reference data was read; when not, the binders leave agents alone.
  bool IsLoaded() const { return loaded_; }

  // ---- make and model trees --------------------------------------------------
  const LookupTree& CarMakes() const { return m_CarMakes; }
  const LookupTree& MotorbikeMakes() const { return m_MotorbikeMakes; }

  const HierarchicalLookupData* FindCarMake(const std::string& displayName) const;
  const HierarchicalLookupData* FindMotorbikeMake(const std::string& displayName) const;
  // A child of the make (a model or a model group); null without a make.
  const HierarchicalLookupData* FindModel(const HierarchicalLookupData* make,
                                          const std::string& displayName) const;

  // Binds an AutoScout24 car (motorbike) agent to its make and model records;
  // a make or model that has no record turns into "(beliebig)" and the agent is
  // set aside for revision. Without loaded reference data, or without any make
  // of the kind, nothing changes.
  void AssignCarMakeModel(AgentLookupFields agent) const;
  void AssignMotorbikeMakeModel(AgentLookupFields agent) const;
  // Prefixes the agent's name with "_Überarbeiten_ " once.
  void MarkAgentForRevision(AgentLookupFields agent) const;

  // ---- key getters: the value text of the key, or the empty text -------------
  std::string GetMakeName(const std::string& key) const;
  std::string GetModelName(const std::string& key) const;
  std::string GetArticleCategory(const std::string& key) const;
  std::string GetBodyColour(const std::string& key) const;
  std::string GetBodyType(const std::string& key) const;
  std::string GetCountry(const std::string& key) const;
  std::string GetCurrency(const std::string& key) const;
  // "P" always reads "Privatinserat".
  std::string GetCustomerType(const std::string& key) const;
  std::string GetFuel(const std::string& key) const;
  std::string GetGearingType(const std::string& key) const;
  std::string GetPaintType(const std::string& key) const;
  std::string GetUsageState(const std::string& key) const;
  std::string GetEmissionClass(const std::string& key) const;
  std::string GetEnvironmentalSticker(const std::string& key) const;
  // Comma-separated customer-type keys (blanks ignored): each known value
  // followed by " ,", all joined without a separator.
  std::string GetCustomerTypes(const std::string& keys) const;

  // A date "YYYY-MM-DD..." as "MM/YY"; blank text gives the empty text.
  static std::string FormatFirstRegistration(const std::string& date);

  void ShowLoadStatus(const std::string& name) const;

  // Number of entries of the equipment table (no getter reads it).
  std::size_t EquipmentCount() const { return equipments_.size(); }
  std::size_t ModelTableSize() const { return models_.size(); }
  std::size_t MakeTableSize() const { return makes_.size(); }

 private:
  void Assign(AgentLookupFields agent, bool motorbike) const;
  static std::string Lookup(const Table& table, const std::string& key);

  Table makes_;
  Table models_;
  Table articleCategories_;
  Table bodyColours_;
  Table bodyTypes_;
  Table countries_;
  Table currencies_;
  Table customerTypes_;
  Table equipments_;
  Table environmentalStickers_;
  Table paintTypes_;
  Table gearingTypes_;
  Table fuels_;
  Table usageStates_;
  Table emissionClasses_;
  LookupTree m_CarMakes;
  LookupTree m_MotorbikeMakes;
  // FindCarMake and FindMotorbikeMake over the two lists.
  DisplayNameIndex carMakeIndex_;
  DisplayNameIndex motorbikeMakeIndex_;
  StatusWindow statusWindow_;
  bool loaded_ = false;
};

// The one instance of the program.
extern AutoscoutLookupManager theAutoscoutLookup;
