/*
 * Checks how the caravan and motorhome XML lists become owned make and model records. One group of
 * tests reads the shipped resources once through a shared static holder and examines their
 * content; the other feeds short texts under the resource ids 376 to 379 and compares the
 * resulting records and messages. The fixture and the report collector are scope objects, so they
 * have to be constructed before the load calls and stay alive until those calls are done.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LookupTestSupport.h"
#include "lookup/CaraworldLookUp.h"

namespace {

// Keeps the four lists together so that one initialisation fills them and the checks between makes
// and models look at the same records.
struct ShippedLists {
  MakeList wohnwagenMarken, wohnmobilMarken;
  ModelList wohnwagenModelle, wohnmobilModelle;
};

// The lambda runs at the first call, and later calls return the same object. It is left on the
// heap, so record pointers taken from it stay valid until the process ends. The first call has to
// come while no FixtureResources is alive, or the fixture's texts would be kept as the shipped
// ones.
const ShippedLists& Shipped() {
  static ShippedLists* lists = [] {
    auto* l = new ShippedLists;
    CapturedReports reports;
    CaraworldLookUp loader;
    loader.LoadWohnwagenMarken(l->wohnwagenMarken);
    loader.LoadWohnwagenModelle(l->wohnwagenModelle);
    loader.LoadWohnmobilMarken(l->wohnmobilMarken);
    loader.LoadWohnmobilModelle(l->wohnmobilModelle);
    // EXPECT is used because the fatal ASSERT macros need a function that returns void, and this
    // lambda returns a pointer. The check runs once and counts for the test that calls first.
    EXPECT_TRUE(reports.messages.empty());
    return l;
  }();
  return *lists;
}

// Compares bytes exactly in load order, so case and blanks count. The result points into the list,
// which keeps ownership, and is null when no name matches.
const OD_Marken* FindMake(const MakeList& list, const std::string& name) {
  for (const auto& m : list)
    if (m->displayName == name) return m.get();
  return nullptr;
}

const OD_Modelle* FindModel(const ModelList& list, const std::string& name) {
  for (const auto& m : list)
    if (m->modelName == name) return m.get();
  return nullptr;
}

// Puts the three bytes of the UTF-8 byte order mark and a declaration before the body, so the
// loader has to get past both.
std::string Bom(const std::string& body) {
  return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n" + body;
}

}  // namespace

TEST(CaraworldShipped, MakeListsBeginWithAnyMake) {
  for (const MakeList* list : {&Shipped().wohnwagenMarken, &Shipped().wohnmobilMarken}) {
    // The size check is fatal because front() on an empty list is undefined.
    ASSERT_GT(list->size(), 10u);
    EXPECT_EQ(list->front()->displayName, "(beliebig)");
    EXPECT_EQ(list->front()->code, "all");
    const OD_Marken* adria = FindMake(*list, "Adria");
    ASSERT_NE(adria, nullptr);
    EXPECT_EQ(adria->code, "3549");
    // Umlauts come out as Windows-1252 letters.
    EXPECT_NE(FindMake(*list, "Bürstner"), nullptr);
    // The loader turns the name "Other" into "Andere", as the fixture test below shows, so this
    // says that the shipped lists hold no such make.
    EXPECT_EQ(FindMake(*list, "Andere"), nullptr);
  }
  const OD_Modelle* action = FindModel(Shipped().wohnwagenModelle, "Action");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->modelCode, "3704");
  EXPECT_EQ(action->makeCode, "3549");
  EXPECT_NE(FindModel(Shipped().wohnwagenModelle, "Südwind"), nullptr);
  EXPECT_NE(FindMake(Shipped().wohnmobilMarken, "Pössl"), nullptr);
}

TEST(CaraworldShipped, EveryModelBelongsToAListedMake) {
  struct Pair {
    const MakeList* makes;
    const ModelList* models;
  } pairs[] = {{&Shipped().wohnwagenMarken, &Shipped().wohnwagenModelle},
               {&Shipped().wohnmobilMarken, &Shipped().wohnmobilModelle}};
  for (const Pair& p : pairs) {
    // Starts empty for each pair, because a code has to be unique within one list but may recur in
    // the other: "3549" stands in both.
    std::set<std::string> codes;
    for (const auto& make : *p.makes) {
      EXPECT_FALSE(make->code.empty()) << make->displayName;
      // insert() returns false in second when the code is already in the set, which is how a
      // duplicate shows up.
      EXPECT_TRUE(codes.insert(make->code).second) << "code twice: " << make->code;
    }
    ASSERT_GT(p.models->size(), 50u);
    std::set<std::string> modelCodes;
    for (const auto& model : *p.models) {
      // The set also holds "all" from the first entry, so the test is for membership in the list,
      // not for a real make.
      EXPECT_TRUE(codes.count(model->makeCode)) << model->modelName;
      EXPECT_FALSE(model->modelName.empty());
      EXPECT_TRUE(modelCodes.insert(model->modelCode).second) << model->modelCode;
      EXPECT_NE(model->modelName, "(beliebig)");
    }
  }
}

TEST(CaraworldLoad, ReadsChildElementsInAnyOrder) {
  // Covers one case per row: the exact word "Other", the same word in small letters, code before
  // name with an unknown child, a make without code, and a foreign element. Four of the five rows
  // give a record.
  const std::string makes =
      Bom("<MarkeDataList>\r\n"
          "<MarkeData><MarkeName>Other</MarkeName><MarkeCode>1</MarkeCode></MarkeData>\r\n"
          "<MarkeData><MarkeName>other</MarkeName><MarkeCode>2</MarkeCode></MarkeData>\r\n"
          "<MarkeData><MarkeCode>3</MarkeCode><MarkeName>B\xC3\xBCrstner</MarkeName><ClassCode>9</"
          "ClassCode></MarkeData>\r\n"
          "<MarkeData><MarkeName>Ohne Code</MarkeName></MarkeData>\r\n"
          "<Fremd><MarkeName>x</MarkeName></Fremd>\r\n"
          "</MarkeDataList>\r\n");
  // The literal is split after \xBC because a hex escape takes in further hex digits, and the "d"
  // of "dwind" is one. The "r" in the make name above is not, so that literal needs no split.
  const std::string models =
      Bom("<ModellDataList>\r\n"
          "<ModellData><ModellCode>30</ModellCode><ModellName>S\xC3\xBC"
          "dwind &amp; Co</ModellName><MarkeCode>3</MarkeCode></ModellData>\r\n"
          "<ModellData><MarkeCode>3</MarkeCode><ModellName>Action</ModellName></ModellData>\r\n"
          "</ModellDataList>\r\n");
  CapturedReports reports;
  // The make text is served for 378 and 376 and the model text for 379 and 377, so both vehicle
  // kinds have to give the same result.
  FixtureResources resources({{378, makes}, {379, models}, {376, makes}, {377, models}});
  CaraworldLookUp loader;
  for (int round = 0; round < 2; ++round) {
    MakeList makeList;
    ModelList modelList;
    if (round == 0) {
      loader.LoadWohnwagenMarken(makeList);
      loader.LoadWohnwagenModelle(modelList);
    } else {
      loader.LoadWohnmobilMarken(makeList);
      loader.LoadWohnmobilModelle(modelList);
    }
    // Five is the "(beliebig)" entry put in front plus the four accepted rows.
    ASSERT_EQ(makeList.size(), 5u);
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& m : makeList) got.emplace_back(m->displayName, m->code);
    // The renaming is case-sensitive: "Other" becomes "Andere" while "other" stays. A missing code
    // leaves an empty string and does not drop the make.
    EXPECT_EQ(
        got,
        (std::vector<std::pair<std::string, std::string>>{
            {"(beliebig)", "all"}, {"Andere", "1"}, {"other", "2"}, {"Bürstner", "3"}, {"Ohne Code", ""}}));
    ASSERT_EQ(modelList.size(), 2u);
    EXPECT_EQ(modelList[0]->modelName, "Südwind & Co");
    EXPECT_EQ(modelList[0]->modelCode, "30");
    EXPECT_EQ(modelList[0]->makeCode, "3");
    // A model without its own code is kept too, with the code empty.
    EXPECT_EQ(modelList[1]->modelCode, "");
  }
  // Unknown elements and missing children are passed over without a report.
  EXPECT_TRUE(reports.messages.empty());
}

TEST(CaraworldLoad, LoadingTwiceAppendsAgain) {
  const std::string makes =
      Bom("<MarkeDataList><MarkeData><MarkeName>Adria</MarkeName><MarkeCode>3549</MarkeCode>"
          "</MarkeData></MarkeDataList>");
  CapturedReports reports;
  FixtureResources resources({{378, makes}});
  MakeList list;
  CaraworldLookUp loader;
  loader.LoadWohnwagenMarken(list);
  loader.LoadWohnwagenMarken(list);
  // Loading does not clear the list: two loads of one make give 2 + 2 records, and the second
  // "(beliebig)" lands at index 2. A caller who wants fresh content has to pass an empty list.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[2]->displayName, "(beliebig)");
  EXPECT_EQ(list[3]->displayName, "Adria");
}

TEST(CaraworldLoad, MissingResourceLeavesTheListAsItWas) {
  struct Case {
    int list;  // 0 caravan makes, 1 caravan models, 2 motorhome makes, 3 motorhome models
    const char* message;
  } cases[] = {
      {0, "Ein Fehler ist aufgetreten.\n Recource 'WohnwagenMarke' nicht gefunden.\nCaraworldLookUp"},
      {1, "Ein Fehler ist aufgetreten.\n Recource 'WohnwagenModelle' nicht gefunden.\nCaraworldLookUp"},
      {2, "Ein Fehler ist aufgetreten.\n Recource 'WohnmobilMarke' nicht gefunden.\nCaraworldLookUp"},
      {3, "Ein Fehler ist aufgetreten.\n Recource 'WohnmobileModelle' nicht gefunden.\nCaraworldLookUp"},
  };
  for (const Case& c : cases) {
    CapturedReports reports;
    // With an empty map the fixture answers false for any id.
    FixtureResources resources({});
    CaraworldLookUp loader;
    MakeList makes;
    // A record already in the list shows that a missing resource neither clears the list nor adds
    // the "(beliebig)" entry.
    makes.push_back(std::make_unique<OD_Marken>("Vorher", "1"));
    ModelList models;
    switch (c.list) {
      case 0:
        loader.LoadWohnwagenMarken(makes);
        break;
      case 1:
        loader.LoadWohnwagenModelle(models);
        break;
      case 2:
        loader.LoadWohnmobilMarken(makes);
        break;
      default:
        loader.LoadWohnmobilModelle(models);
        break;
    }
    EXPECT_EQ(makes.size(), 1u) << c.list;
    EXPECT_TRUE(models.empty()) << c.list;
    // Comparing the whole vector demands exactly one message and pins its full wording, including
    // the resource name that differs from case to case.
    EXPECT_EQ(reports.messages, std::vector<std::string>{c.message});
  }
}

TEST(CaraworldLoad, BrokenTextShowsOneMessage) {
  CapturedReports reports;
  // The first text ends before its elements are closed, the second closes the list while a record
  // is still open. Both are found but cannot be parsed, which is a different failure from a
  // missing resource.
  FixtureResources resources({{378, Bom("<MarkeDataList><MarkeData><MarkeName>A</MarkeName>")},
                              {377, "<ModellDataList><ModellData></ModellDataList>"}});
  CaraworldLookUp loader;
  MakeList makes;
  loader.LoadWohnwagenMarken(makes);
  ModelList models;
  loader.LoadWohnmobilModelle(models);
  // The any-make entry is added even though parsing fails, and the make "A", whose name was
  // complete, is not. A missing resource adds nothing at all.
  ASSERT_EQ(makes.size(), 1u);  // "(beliebig)" only
  EXPECT_EQ(makes[0]->code, "all");
  EXPECT_TRUE(models.empty());
  ASSERT_EQ(reports.messages.size(), 2u);
  // rfind with start 0 yields 0 just when the text begins with the prefix. What follows is left
  // open, because it describes the parse error.
  EXPECT_EQ(
      reports.messages[0].rfind("Ein Fehler ist aufgetreten.\n Recource 'WohnwagenMarke' fehlerhaft: ", 0),
      0u);
  EXPECT_NE(reports.messages[1].find("'WohnmobileModelle' fehlerhaft"), std::string::npos);
}
