#pragma once
// The Mobile reference data: the vehicle classes of the Mobile marketplace
// with their makes (car makes with their models and model groups), the
// equipment features and categories of all classes, and the fuels and gears,
// each as the interface's key and German text next to the web site's key and
// text. Filled once at start-up on the UI thread from the bytes of the
// reference XML text (the built-in copy, or a copy the lookup server sent),
// before any agent or feed reader runs; afterwards only read, by the UI thread
// and the worker threads at the same time, so the const operations need no
// lock and none of them changes a table.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/LookupData.h"
#include "lookup/LookupItems.h"

class XmlDocument;

// The vehicle classes of the Mobile marketplace.
enum MobileClassId : int {
  kMobileNoClass = 0,
  kMobileCar = 1,
  kMobileVanUpTo7500 = 2,
  kMobileSemiTrailer = 3,
  kMobileTrailer = 4,
  kMobileBus = 5,
  kMobileMotorbike = 6,
  kMobileTruckOver7500 = 7,
  kMobileSemiTrailerTruck = 8,
  kMobileMotorhome = 9,
  kMobileConstructionMachine = 10,
  kMobileForkliftTruck = 11,
  kMobileAgriculturalVehicle = 12,
};

// The market key of the agent that searches several truck classes through
// its category ("Kategorie").
inline constexpr const char* kMobileAllTrucksMarket = "Mobile (Alle LKW)";

class MESALookUpManager {
 public:
  // Key -> coded value; keys compare byte for byte, case included.
  using Table = std::map<std::string, std::unique_ptr<LookupDataItem>, std::less<>>;
  // Receives "Lade Lookup " and a name (the main window's status text, redrawn at once).
  using StatusWindow = std::function<void(const std::string&)>;
  using MakeEntryList = std::vector<std::unique_ptr<MESALookUpMarkeItem>>;
  using ModelEntryList = std::vector<std::unique_ptr<MESALookUpModellItem>>;

  MESALookUpManager();
  ~MESALookUpManager();
  MESALookUpManager(const MESALookUpManager&) = delete;
  MESALookUpManager& operator=(const MESALookUpManager&) = delete;

  void SetStatusWindow(StatusWindow window) { statusWindow_ = std::move(window); }

  // ---- loading (UI thread, once) ------------------------------------------

  // Reads the reference data from the bytes of its XML text (Windows-1252,
  // whatever the declaration says): makes and models, fuels and gears, then
  // features and categories. The text is parsed once. True when the text was
  // read. An empty text loads nothing; a text that is not well-formed loads
  // nothing and shows one message; a text without any make is read but shows
  // one message. Once a text was read, further calls load nothing and write
  // one run-log line: the records agents point to stay as they are.
  bool LoadFromXml(const std::string& text);
  bool IsLoaded() const { return loaded_; }
  // Whether any class has makes; without makes the binders leave agents alone.
  bool HasMakes() const;

  // ---- vehicle classes ----------------------------------------------------

  // The class id of a class key, compared without regard to case ("car",
  // "Car" and "CAR" give 1); blanks count, any other text gives 0.
  static int GetClassId(std::string_view classKey);
  // The class key of the id, "Undefiniert" for any other number.
  static std::string GetClassName(int classId);
  // The agent market key of the id ("Mobile (PKW)" for any other number).
  static std::string GetMarketName(int classId);

  // "Lade Lookup " + name to the status window, when one is set.
  void ShowLoadStatus(const std::string& name) const;

  // ---- the make lists, in data order --------------------------------------

  const LookupTree& CarMakes() const { return carMakes_; }
  const LookupTree& VanUpTo7500Makes() const { return vanMakes_; }
  const LookupTree& SemiTrailerMakes() const { return semiTrailerMakes_; }
  const LookupTree& TrailerMakes() const { return trailerMakes_; }
  const LookupTree& BusMakes() const { return busMakes_; }
  const LookupTree& MotorbikeMakes() const { return motorbikeMakes_; }
  const LookupTree& TruckOver7500Makes() const { return truckMakes_; }
  const LookupTree& SemiTrailerTruckMakes() const { return tractorMakes_; }
  const LookupTree& MotorhomeMakes() const { return motorhomeMakes_; }
  const LookupTree& ConstructionMachineMakes() const { return constructionMakes_; }
  const LookupTree& ForkliftMakes() const { return forkliftMakes_; }
  const LookupTree& AgriculturalMakes() const { return agriculturalMakes_; }
  // The make list of a class id; null for 0 and unknown ids.
  const LookupTree* MakesOfClass(int classId) const;
  // The make list that a category of the all-trucks agent names ("alle Busse"
  // -> bus makes; compared exactly); null for any other text.
  const LookupTree* MakesOfCategory(const std::string& category) const;

  const LookupTree& Features() const { return features_; }
  const LookupTree& Categories() const { return categories_; }
  const Table& Fuels() const { return fuels_; }
  const Table& Gears() const { return gears_; }

  // ---- look-ups -------------------------------------------------------------
  // Names match when both texts, upper-cased (umlauts included) and trimmed,
  // are equal; the first record in load order wins; none gives null.

  const HierarchicalLookupData* FindCarMake(const std::string& name) const;
  const HierarchicalLookupData* FindVanUpTo7500Make(const std::string& name) const;
  const HierarchicalLookupData* FindSemiTrailerMake(const std::string& name) const;
  const HierarchicalLookupData* FindTrailerMake(const std::string& name) const;
  const HierarchicalLookupData* FindBusMake(const std::string& name) const;
  const HierarchicalLookupData* FindMotorbikeMake(const std::string& name) const;
  const HierarchicalLookupData* FindTruckOver7500Make(const std::string& name) const;
  const HierarchicalLookupData* FindSemiTrailerTruckMake(const std::string& name) const;
  const HierarchicalLookupData* FindMotorhomeMake(const std::string& name) const;
  const HierarchicalLookupData* FindConstructionMachineMake(const std::string& name) const;
  const HierarchicalLookupData* FindForkliftMake(const std::string& name) const;
  const HierarchicalLookupData* FindAgriculturalMake(const std::string& name) const;

  // The display name of the car make with this key; the key itself, unchanged,
  // when no car make has it.
  std::string GetCarMakeName(std::string_view makeKey) const;
  // A child of the car make (a model, or a model group when only a group has
  // the name); null without a make.
  const HierarchicalLookupData* FindModel(const HierarchicalLookupData* carMake,
                                          const std::string& name) const;

  // Categories and features; a class id of 0 takes every class.
  const HierarchicalLookupData* FindCategoryByName(const std::string& value) const;
  const HierarchicalLookupData* FindCategoryByKey(std::string_view key, int classId) const;
  const HierarchicalLookupData* FindFeatureByKey(std::string_view key, int classId) const;
  const HierarchicalLookupData* FindFeatureByName(const std::string& value, int classId) const;
  // Comma-separated feature keys -> their texts, joined by ", " (unknown keys
  // and features without text drop out); and the way back.
  std::string TranslateFeatureKeys(std::string_view keys, int classId) const;
  std::string TranslateFeatureNames(const std::string& values, int classId) const;

  // The text of a fuel (gear) key; the empty text for an unknown key.
  std::string GetFuel(std::string_view key) const;
  std::string GetGear(std::string_view key) const;
  // The key of the first entry (in key order) whose text equals the trimmed
  // argument exactly, case included; the empty text when none does.
  std::string FindFuelKey(const std::string& value) const;
  std::string FindGearKey(const std::string& value) const;
  // Appends every entry's web-site text, in key order.
  void GetFuelNames(std::vector<std::string>& names) const;
  void GetGearNames(std::vector<std::string>& names) const;

  // The entry lists (no data fills them): "(beliebig)" with code "all", then
  // the make entries of the list key.
  void FillMakeEntries(const std::string& listKey, MakeList& makes) const;
  void FillModelEntries(const std::string& listKey, ModelList& models) const;
  // The group text of a model key (compared without regard to case), or "no group".
  std::string GetModelGroupText(const std::string& modelKey) const;

  // ---- binding agents (UI thread) ------------------------------------------
  // Each binder sets the agent's make record (the car binder also its model
  // record). A make "(beliebig)" leaves the agent untouched. A make or model
  // text without a record becomes "(beliebig)", one run-log line says so, and
  // the agent is set aside for revision (name mark, switched off, run state
  // "überarbeiten"). Without makes of the class (no reference data, or a
  // failed load) nothing of the agent changes.

  void AssignCarMakeModel(AgentLookupFields agent) const;
  void AssignVanUpTo7500Make(AgentLookupFields agent) const;
  void AssignTruckOver7500Make(AgentLookupFields agent) const;
  void AssignSemiTrailerMake(AgentLookupFields agent) const;
  void AssignTrailerMake(AgentLookupFields agent) const;
  void AssignBusMake(AgentLookupFields agent) const;
  void AssignConstructionMachineMake(AgentLookupFields agent) const;
  void AssignSemiTrailerTruckMake(AgentLookupFields agent) const;
  void AssignMotorbikeMake(AgentLookupFields agent) const;
  void AssignMotorhomeMake(AgentLookupFields agent) const;
  void AssignForkliftMake(AgentLookupFields agent) const;
  void AssignAgriculturalMake(AgentLookupFields agent) const;
  // By the agent's category; a category outside the nine texts sets the agent
  // aside like an unknown make.
  void AssignAllTrucksMake(AgentLookupFields agent) const;
  // Runs the binder of a Mobile market key ("Mobile (PKW)", "Mobile (Busse)",
  // "Mobile (Alle LKW)", ...); false (agent untouched) for any other key.
  bool AssignByMarketKey(const std::string& marketKey, AgentLookupFields agent) const;
  // Prefixes the agent's name with "_Überarbeiten_ " once.
  void MarkAgentForRevision(AgentLookupFields agent) const;

 private:
  struct ClassInfo;
  static const ClassInfo* Classes(std::size_t& count);
  static const ClassInfo* ClassOfId(int classId);
  LookupTree& MakesRef(int classId);

  void LoadMakesAndModels(XmlDocument& doc);
  void LoadFeatures(XmlDocument& doc);
  void LoadCategories(XmlDocument& doc);
  void LoadClassItems(XmlDocument& doc, const char* set, const char* item, LookupTree& into);
  void LoadCodedSet(XmlDocument& doc, const char* set, const char* item, Table& into);

  void AssignClassMake(AgentLookupFields& agent, const LookupTree* makes, const char* logText) const;

  LookupTree carMakes_;
  LookupTree trailerMakes_;
  LookupTree semiTrailerMakes_;
  LookupTree truckMakes_;
  LookupTree vanMakes_;
  LookupTree constructionMakes_;
  LookupTree busMakes_;
  LookupTree tractorMakes_;
  LookupTree motorbikeMakes_;
  LookupTree motorhomeMakes_;
  LookupTree forkliftMakes_;
  LookupTree agriculturalMakes_;
  LookupTree features_;
  LookupTree categories_;
  // The features, categories and car makes by key for the key look-ups; built once
  // after loading, then only read.
  class KeyIndex;
  std::unique_ptr<const KeyIndex> featureKeys_;
  std::unique_ptr<const KeyIndex> categoryKeys_;
  std::unique_ptr<const KeyIndex> carMakeKeys_;
  Table gears_;
  Table fuels_;
  MakeEntryList makeEntries_;         // no data fills them
  ModelEntryList modelEntries_;
  ModelEntryList modelGroupEntries_;
  StatusWindow statusWindow_;
  bool loaded_ = false;
};

// The one instance of the program.
extern MESALookUpManager theMesaLookup;
