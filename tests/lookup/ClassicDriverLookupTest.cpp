/*
 * Checks loading and searching of the two-level make and model tree for Classic Driver. Tests on
 * the shipped data share one manager that is loaded once, while the loading tests build a fresh
 * manager over a short text served under resource id 556. Text goes in through LoadFromResource,
 * comes out as nodes with child nodes, and is searched with FindMake followed by FindModel. Names
 * may occur twice in this data, so several tests pin which of the twins a search returns.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LookupTestSupport.h"
#include "core/Convert.h"
#include "lookup/ClassicDriverLookupManager.h"

namespace {

// Built once at the first call and kept until the process ends, so node pointers from different
// tests stay valid. It has to be called first while no FixtureResources is in force, since
// LoadFromResource would read the fixture instead.
const ClassicDriverLookupManager& Shipped() {
  static ClassicDriverLookupManager* manager = [] {
    auto* m = new ClassicDriverLookupManager;
    CapturedReports reports;
    m->LoadFromResource();
    EXPECT_TRUE(reports.messages.empty());
    return m;
  }();
  return *manager;
}

// Reduces nodes to their names so that a failed comparison prints readable lists. It dereferences
// the entries without a check, so the tree must hold no null nodes.
std::vector<std::string> Names(const LookupTree& nodes) {
  std::vector<std::string> names;
  for (const auto& n : nodes) names.push_back(n->DisplayName());
  return names;
}

}  // namespace

TEST(ClassicDriverShipped, FirstMakeAndItsFirstModels) {
  const ClassicDriverLookupManager& m = Shipped();
  // These fatal checks come first because front() and the child indexes below are undefined on
  // empty lists.
  ASSERT_TRUE(m.IsLoaded());
  ASSERT_FALSE(m.Makes().empty());
  const auto& abarth = m.Makes().front();
  EXPECT_EQ(abarth->DisplayName(), "Abarth");
  // The id in the text fills both key and homepageKey, here "302" twice.
  EXPECT_EQ(abarth->key, "302");
  EXPECT_EQ(abarth->homepageKey, "302");
  EXPECT_EQ(abarth->value, "Abarth");
  ASSERT_GE(abarth->children.size(), 2u);
  EXPECT_EQ(abarth->children[0]->DisplayName(), "1000");
  EXPECT_EQ(abarth->children[1]->DisplayName(), "124 Spider");
}

TEST(ClassicDriverShipped, FindMakeTakesTheFirstOfTwinNames) {
  const ClassicDriverLookupManager& m = Shipped();
  // The id decides which twin was found. A null id skips that comparison and leaves the number of
  // models as the check.
  struct Case {
    const char* name;
    const char* id;
    std::size_t models;
  } cases[] = {
      {"DAF", "7485", 1},                                // "Daf" stands before "DAF"
      {"alpine", "16873", 5},                            // the first of two "Alpine"
      {" Crosley ", "285", 2},                           // the second "Crosley" has no models
      {"GRD", "860", 1},       {"Brasier", nullptr, 0},  // a make without models
  };
  for (const Case& c : cases) {
    const HierarchicalLookupData* make = m.FindMake(c.name);
    ASSERT_NE(make, nullptr) << c.name;
    if (c.id) {
      EXPECT_EQ(make->key, c.id) << c.name;
    }
    EXPECT_EQ(make->children.size(), c.models) << c.name;
  }
  // The models of the second "DAF" are never found by name.
  EXPECT_EQ(m.FindModel(m.FindMake("DAF"), "44"), nullptr);
  // An unknown make gives null, and FindModel accepts a null make, so the two calls can be chained
  // without a test in between.
  EXPECT_EQ(m.FindMake("Gibt es nicht"), nullptr);
  EXPECT_EQ(m.FindModel(nullptr, "1000"), nullptr);
}

TEST(ClassicDriverShipped, FindModelTakesTheFirstOfTwinModels) {
  const ClassicDriverLookupManager& m = Shipped();
  const HierarchicalLookupData* bentley = m.FindMake("Bentley");
  ASSERT_NE(bentley, nullptr);
  // The small letters show that models are matched without regard to case, as makes are.
  const HierarchicalLookupData* corniche = m.FindModel(bentley, "corniche");
  ASSERT_NE(corniche, nullptr);
  // Two models share this name, so the name alone would not tell them apart; the key does.
  EXPECT_EQ(corniche->key, "13715");
}

TEST(ClassicDriverShipped, Latin1NamesAreCleaned) {
  const ClassicDriverLookupManager& m = Shipped();
  // Umlauts stay, other accents become their plain letter.
  const HierarchicalLookupData* vw = m.FindMake("volkswagen");
  ASSERT_NE(vw, nullptr);
  // Case folding has to cover umlauts: the capital Ä in the question meets the small ä in the
  // record.
  const HierarchicalLookupData* kaefer = m.FindModel(vw, "KÄFER");
  ASSERT_NE(kaefer, nullptr);
  EXPECT_EQ(kaefer->DisplayName(), "Käfer");
  EXPECT_NE(m.FindMake("Citroen"), nullptr);
  EXPECT_NE(m.FindMake("Leon Bollee"), nullptr);
  const HierarchicalLookupData* mercedes = m.FindMake("Mercedes-Benz");
  ASSERT_NE(mercedes, nullptr);
  EXPECT_NE(m.FindModel(mercedes, "300 SL FLÜGELTÜRER"), nullptr);
}

TEST(ClassicDriverShipped, IdsAreNumbers) {
  std::set<std::string> makeIds;
  for (const auto& make : Shipped().Makes()) {
    // A missing or non-numeric id would convert to a value that is not positive.
    EXPECT_GT(TextToLong(make->key), 0) << make->DisplayName();
    // Make ids have to be unique although make names are not. Model ids are only tested for being
    // positive.
    EXPECT_TRUE(makeIds.insert(make->key).second) << make->key;
    for (const auto& model : make->children) EXPECT_GT(TextToLong(model->key), 0) << model->DisplayName();
  }
}

TEST(ClassicDriverLoad, ReadsMakesAndModelsInTextOrder) {
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- Kommentar -->\r\n<Makes>\r\n"
      "<Make Id=\"1\" Name=\"Fiat\"><Model Id=\"10\" Name=\"500\"/><Model Id=\"11\" Name=\"Dino\"/>"
      "<Model Id=\"12\" Name=\"500\"/></Make>\r\n"
      "<Make Id=\"2\" Name=\"Citro\xEBn &amp; Co\"/>\r\n"
      "<Make Name=\"Ohne Id\"><Model Name=\"M\"/></Make>\r\n"
      "<Make Id=\"3\" Name=\"" +
      std::string(300, 'x') + "\"/>\r\n</Makes>\r\n";
  // The text above holds the single byte \xEB under a UTF-8 declaration, which is no valid UTF-8,
  // and still has to load without a message.
  CapturedReports reports;
  FixtureResources resources({{556, text}});
  ClassicDriverLookupManager manager;
  std::vector<std::string> status;
  // The callback is set before loading because the status line is sent during the load.
  manager.SetStatusWindow([&](const std::string& t) { status.push_back(t); });
  manager.LoadFromResource();
  EXPECT_TRUE(reports.messages.empty());
  EXPECT_EQ(status, std::vector<std::string>{"Lade Lookup Classic Driver"});
  ASSERT_EQ(manager.Makes().size(), 4u);
  // Twin models are both kept in text order; duplicates are not merged.
  EXPECT_EQ(Names(manager.Makes()[0]->children), (std::vector<std::string>{"500", "Dino", "500"}));
  // With "500" under the keys 10 and 12 the search stops at the first, so 10 is returned.
  EXPECT_EQ(manager.FindModel(manager.FindMake("FIAT"), "500")->key, "10");
  EXPECT_EQ(manager.Makes()[1]->DisplayName(), "Citroen & Co");
  // A make without an id is kept with an empty key, and its models are read as usual.
  EXPECT_EQ(manager.Makes()[2]->key, "");
  EXPECT_EQ(manager.Makes()[2]->children[0]->DisplayName(), "M");
  EXPECT_EQ(manager.Makes()[3]->DisplayName(), std::string(255, 'x'));  // cut to 255
  EXPECT_FALSE(manager.Makes()[0]->isGroup);
}

TEST(ClassicDriverLoad, MissingOrBrokenTextShowsOneMessage) {
  {
    CapturedReports reports;
    FixtureResources resources({});
    ClassicDriverLookupManager manager;
    std::vector<std::string> status;
    manager.SetStatusWindow([&](const std::string& t) { status.push_back(t); });
    manager.LoadFromResource();
    EXPECT_FALSE(manager.IsLoaded());
    EXPECT_TRUE(manager.Makes().empty());
    // When the resource is missing, no status line appears.
    EXPECT_TRUE(status.empty());
    EXPECT_EQ(reports.messages,
              std::vector<std::string>{
                  "Ein Fehler ist aufgetreten.\n Rescource nicht gefunden.\nClassicDriverLookupManager"});
  }
  // The first text closes the root while a make is open; the second is well-formed but has another
  // root element. Both have to leave the manager unloaded and empty.
  for (const char* broken : {"<Makes><Make Id=\"1\" Name=\"A\"></Makes>", "<Marken/>"}) {
    CapturedReports reports;
    FixtureResources resources({{556, broken}});
    ClassicDriverLookupManager manager;
    manager.LoadFromResource();
    EXPECT_FALSE(manager.IsLoaded()) << broken;
    EXPECT_TRUE(manager.Makes().empty()) << broken;
    ASSERT_EQ(reports.messages.size(), 1u) << broken;
    // Only the closing line with the class name is compared, since the two failures need not share
    // their wording.
    EXPECT_NE(reports.messages[0].find("\nClassicDriverLookupManager"), std::string::npos);
  }
}
