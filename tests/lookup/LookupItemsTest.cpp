/*
 * Checks the small record types of the look-ups and the helpers that work on them: which
 * constructor argument lands in which field, who frees the records, how a display name is searched
 * and how a name is marked for revision. The plain search and the hashed index run on the same
 * tree and the same questions, so a difference between them fails the test. The tests share no
 * state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "lookup/LookupData.h"
#include "lookup/LookupItems.h"

TEST(LookupItems, DefaultConstructedItemsAreEmpty) {
  // An omitted field in the source text shows up as an empty string, so a new record has to start
  // that way.
  OD_Marken make;
  EXPECT_TRUE(make.code.empty() && make.displayName.empty());
  OD_Modelle model;
  EXPECT_TRUE(model.modelCode.empty() && model.modelName.empty() && model.makeCode.empty());
  mobile_transport_marken van;
  mobile_wohn_marken motorhome;
  EXPECT_TRUE(van.code.empty() && van.displayName.empty() && motorhome.code.empty() &&
              motorhome.displayName.empty());
  MESALookUpMarkeItem mesaMake;
  EXPECT_TRUE(mesaMake.listKey.empty() && mesaMake.makeName.empty() && mesaMake.makeCode.empty());
  MESALookUpModellItem mesaModel;
  EXPECT_TRUE(mesaModel.listKey.empty() && mesaModel.makeCode.empty() && mesaModel.modelName.empty() &&
              mesaModel.modelCode.empty() && mesaModel.extra.empty());
}

TEST(LookupItems, ConstructorsTakeTheirArgumentsInTheDocumentedOrder) {
  // Display name before code.
  OD_Marken make("Aak", "1142");
  EXPECT_EQ(make.code, "1142");
  EXPECT_EQ(make.displayName, "Aak");
  // Make code, model name, model code.
  OD_Modelle model("1900", "TT", "23");
  EXPECT_EQ(model.modelCode, "23");
  EXPECT_EQ(model.modelName, "TT");
  EXPECT_EQ(model.makeCode, "1900");
}

TEST(LookupItems, ListsOwnAndReleaseTheirItems) {
  // Long texts live on the heap; the sanitizer reports any that is not released.
  const std::string longText(200, 'x');
  MakeList makes;
  makes.push_back(std::make_unique<OD_Marken>(longText, longText));
  ModelList models;
  models.push_back(std::make_unique<OD_Modelle>(longText, longText, longText));
  // Held through the base type on purpose: releasing it has to run the derived destructor, or the
  // four texts and the child list would leak.
  std::unique_ptr<LookupDataItem> node =
      std::make_unique<HierarchicalLookupData>(longText, longText, longText, longText);
  // The base type does not give access to children, so the pointer is cast back to the type it was
  // created with two lines up.
  static_cast<HierarchicalLookupData*>(node.get())
      ->children.push_back(std::make_unique<HierarchicalLookupData>(longText, longText, longText, longText));
  makes.clear();
  models.clear();
  node.reset();
  // There is no value to compare; the test passes when the releases above run without a crash or a
  // sanitizer report.
  SUCCEED();
}

TEST(LookupItems, HierarchicalRecordStartsAsAPlainNode) {
  HierarchicalLookupData node("13", "BMW", "13", "BMW");
  EXPECT_FALSE(node.isGroup);
  // Class id 0 means that no class has been assigned.
  EXPECT_EQ(node.classId, 0);
  EXPECT_TRUE(node.children.empty());
  EXPECT_EQ(node.DisplayName(), "BMW");
}

TEST(LookupItems, FindByDisplayNameIgnoresCaseAndOuterBlanksAndTakesTheFirstMatch) {
  // The tree holds twins in different case, a name with outer blanks and, in the middle, a null
  // entry that both searches have to step over to reach the nodes behind it.
  LookupTree tree;
  tree.push_back(std::make_unique<HierarchicalLookupData>("1", "", "1", " Bürstner "));
  tree.push_back(std::make_unique<HierarchicalLookupData>("2", "", "2", "Daf"));
  tree.push_back(std::make_unique<HierarchicalLookupData>("3", "", "3", "DAF"));
  tree.push_back(std::make_unique<HierarchicalLookupData>("4", "", "4", "Golf"));
  tree.push_back(nullptr);
  tree.push_back(std::make_unique<HierarchicalLookupData>("5", "", "5", "Škoda"));
  tree.push_back(std::make_unique<HierarchicalLookupData>("6", "", "6", "golf"));
  struct Case {
    const char* name;
    const char* key;  // nullptr: no match
  } cases[] = {
      {"BÜRSTNER", "1"},  {"\tbürstner  ", "1"}, {"daf", "2"},       {"DAF", "2"},
      {"Gol f", nullptr}, {"", nullptr},         {"Golf2", nullptr}, {"šKODA", "5"},
      {" GOLF\r\n", "4"}, {"Bürstner ", "1"},    {"Skoda", nullptr},
  };
  // The hashed index of the same list answers alike.
  DisplayNameIndex index;
  // The index is a separate structure built from the tree, so it has to be rebuilt after the tree
  // is filled and before it is asked.
  index.Rebuild(tree);
  for (const Case& c : cases) {
    // Both ways of searching are held to the same answer. "DAF" gives key 2 because "Daf" stands
    // before it, "Gol f" gives nothing because inner blanks count, and "Skoda" does not match
    // "Škoda" because only case is folded.
    for (const HierarchicalLookupData* found : {FindByDisplayName(tree, c.name), index.Find(c.name)}) {
      if (c.key) {
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->key, c.key) << c.name;
      } else {
        EXPECT_EQ(found, nullptr) << c.name;
      }
    }
  }
}

TEST(LookupItems, RevisionPrefixIsAddedOnce) {
  std::string name = "Golf Diesel";
  MarkNameForRevision(name);
  EXPECT_EQ(name, "_Überarbeiten_ Golf Diesel");
  // Calling it again on its own result changes nothing, so repeated failures do not pile up
  // prefixes.
  MarkNameForRevision(name);
  EXPECT_EQ(name, "_Überarbeiten_ Golf Diesel");
  // The marker is recognised anywhere in the name, not just at the front; a name that already
  // carries it at the end is left as it is.
  std::string marked = "alt _Überarbeiten_";
  MarkNameForRevision(marked);
  EXPECT_EQ(marked, "alt _Überarbeiten_");
}
