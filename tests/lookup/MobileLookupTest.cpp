/*
 * Checks the manager for the vehicle classes of mobile: loading its XML reference text, searching
 * makes, models, features and categories, and binding agents to the records found. Most tests get
 * a fresh manager loaded from one compact text that holds the edge cases, while the last group
 * shares a manager loaded once from the built-in data. Binding runs from the agent's market key or
 * category to a make list and on to a record pointer; an unknown name switches the agent off and
 * marks it for revision. Loading has to come first, because without reference data the binders
 * leave agents alone.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "LookupTestSupport.h"
#include "core/Codec.h"
#include "core/Suchparameter.h"
#include "lookup/MESALookUpManager.h"
#include "platform/Cp1252.h"
#include "platform/XmlDocument.h"

namespace {

// A small reference text in the shape of the built-in one: Windows-1252 bytes
// under a UTF-8 declaration, fuels and gears first, classes last.
const std::string kFixture =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<Mesa2HomePage LastUpdate=\"2023-06-11T00:28:00.0550537+02:00\">\r\n"
    "<Fuels SourceMesa=\"x\">"
    "<Fuel MesaKey=\"DIESEL\" MesaValue=\"Dieselkraftstoff\" HomepageKey=\"D\" HomepageValue=\"alt\"/>"
    "<Fuel MesaKey=\"PETROL\" MesaValue=\"Benzin\" HomepageKey=\"B\" HomepageValue=\"Benzin\"/>"
    "<Fuel MesaKey=\"ELECTRICITY\" MesaValue=\"  Elektro   &amp;  mehr \" HomepageKey=\"E\" "
    "HomepageValue=\" Elektro \"/>"
    "<Fuel MesaKey=\"DIESEL\" MesaValue=\"Diesel\" HomepageKey=\"D\" HomepageValue=\"Diesel\"/>"
    "</Fuels>\r\n"
    "<Gears><Gear MesaKey=\"MANUAL_GEAR\" MesaValue=\"Schaltgetriebe\" HomepageValue=\"Schaltung\"/>"
    "<Gear MesaKey=\"AUTOMATIC_GEAR\" MesaValue=\"Automatik\" HomepageValue=\"Automatik\"/></Gears>\r\n"
    "<Usages><Usage MesaKey=\"USED\" MesaValue=\"Gebraucht\"/></Usages><ExteriorColors/>\r\n"
    "<Classes>\r\n"
    // ---- cars
    "<Class MesaKey=\"Car\" MesaValue=\"Pkw\" HomepageKey=\"C\" HomepageValue=\"Pkw\" MobileHomepageKey=\"c\">"
    "<UsedCarSeals><UsedCarSeal MesaKey=\"S\" MesaValue=\"Siegel\"/></UsedCarSeals>"
    "<Features>"
    "<Feature MesaKey=\"ABS\" MesaValue=\"ABS\" HomepageKey=\"1\" HomepageValue=\"ABS\"/>"
    "<Feature MesaKey=\"ESP\" MesaValue=\"ESP\" HomepageKey=\"2\" HomepageValue=\"ESP\"/>"
    "<Feature MesaKey=\"EMPTY\" MesaValue=\"&lt; &gt;\" HomepageKey=\"3\" HomepageValue=\"Leer\"/>"
    "<Feature MesaKey=\"NAVIGATION_SYSTEM\" MesaValue=\"Navigationssystem\"/>"
    "<Feature MesaKey=\"NOVALUE\" MesaValue=\"\"/>"
    "<Feature MesaValue=\"Ohne Schl\xFC" "ssel\"/>"
    "</Features>"
    "<Categories>"
    "<Category MesaKey=\"Cabrio\" MesaValue=\"Cabrio/Roadster\" HomepageKey=\"10\" HomepageValue=\"Cabrio\"/>"
    "<Category MesaKey=\"Limousine\" MesaValue=\"Limousine\"/>"
    "</Categories>"
    "<Makes>"
    "<Make MesaKey=\"AUDI\" MesaValue=\"Audi\" HomepageKey=\"1900\" HomepageValue=\"Audi\" "
    "MobileHomepageKey=\"x\"><Models>"
    "<Model MesaKey=\"TT\" MesaValue=\"TT\" HomepageKey=\"23\" HomepageValue=\"TT\"/>"
    "<Model MesaKey=\"A4\" MesaValue=\"A4\" HomepageKey=\"8\" HomepageValue=\"A4\"/>"
    "<Model MesaKey=\"TTRS\" MesaValue=\"TT RS\" HomepageKey=\"35\" HomepageValue=\"TT RS\"/>"
    "<Model MesaKey=\"HIDDEN\" MesaValue=\"Versteckt\" HomepageKey=\"99\"/>"
    "<Model MesaKey=\"BLANK\" MesaValue=\"Leer\" HomepageKey=\"98\" HomepageValue=\"&lt;&gt;\"/>"
    "<Model MesaKey=\"TTS\" MesaValue=\"TTS\" HomepageKey=\"4\" HomepageValue=\"TTS\"/>"
    "<Model MesaKey=\"Q\" MesaValue=\"Quattro\" HomepageKey=\"50\" HomepageValue=\"Quattro\"/>"
    "</Models><ModelGroups>"
    "<ModelGroup MesaKey=\"TTG\" MesaValue=\"TT (alle)\" HomepageKey=\"23,35,4\" HomepageValue=\"TT (alle)\">"
    "<Models><Model MesaKey=\"X\" HomepageKey=\"8\" HomepageValue=\"nicht gelesen\"/></Models></ModelGroup>"
    "<ModelGroup MesaKey=\"QG\" MesaValue=\"Quattro\" HomepageKey=\"50\" HomepageValue=\"Quattro\"/>"
    "<ModelGroup MesaKey=\"NONAME\" HomepageKey=\"8,,77,8\"/>"
    "<ModelGroup MesaKey=\"ONLYGROUP\" MesaValue=\"Nur Gruppe\" HomepageKey=\" 8\" HomepageValue=\"Nur Gruppe\"/>"
    "</ModelGroups></Make>"
    "<Make MesaKey=\"BMW\" MesaValue=\"BMW\" HomepageKey=\"3500\" HomepageValue=\"BMW\">"
    "<ModelGroups><ModelGroup MesaKey=\"G\" MesaValue=\"Ohne Modelle\" HomepageKey=\"1\" "
    "HomepageValue=\"Ohne Modelle\"/></ModelGroups>"
    "<Models><Model MesaKey=\"320\" HomepageKey=\"1\" HomepageValue=\"320\"/></Models></Make>"
    "<Make MesaKey=\"FIAT\" MesaValue=\"Fiat\" HomepageKey=\"8800\" HomepageValue=\"Fiat\" Sites=\"IT\">"
    "<Models><Model MesaKey=\"500\" HomepageKey=\"5\" HomepageValue=\"500\"/></Models></Make>"
    "<Make MesaKey=\"CITROEN\" MesaValue=\"Citro\xEBn\" HomepageKey=\"5900\" HomepageValue=\"Citro\xEBn\"/>"
    "<Make MesaKey=\"AB\" MesaValue=\"A &amp;amp; B\" HomepageKey=\"7\" HomepageValue=\"A &amp;amp; B\"/>"
    "<Make MesaKey=\"DACIA1\" HomepageKey=\"11\" HomepageValue=\"Dacia\"/>"
    "<Make MesaKey=\"DACIA2\" HomepageKey=\"12\" HomepageValue=\"DACIA\"/>"
    "<Make MesaKey=\"DE\" HomepageKey=\"13\" HomepageValue=\"Nur DE\" Sites=\"DE\"/>"
    "<Make MesaKey=\"SIMSON\" HomepageKey=\"14\" HomepageValue=\"Simson\" Sites=\"\"/>"
    "</Makes></Class>\r\n"
    // ---- an unknown class: no makes, features and categories with class id 0
    "<Class MesaKey=\"Boat\"><Features><Feature MesaKey=\"SAIL\" MesaValue=\"Segel\"/></Features>"
    "<Categories><Category MesaKey=\"YACHT\" MesaValue=\"Yacht\"/></Categories>"
    "<Makes><Make MesaKey=\"BAVARIA\" HomepageValue=\"Bavaria\"/></Makes></Class>\r\n"
    // ---- the class key in other letters: makes skipped, features of class 1
    "<Class MesaKey=\"car\"><Features><Feature MesaKey=\"LOWER\" MesaValue=\"Klein\"/></Features>"
    "<Makes><Make MesaKey=\"OPEL\" HomepageValue=\"Opel\"/></Makes></Class>\r\n"
    "<Class MesaKey=\"Motorbike\"><Features>"
    "<Feature MesaKey=\"ABS\" MesaValue=\"ABS-Bremse\"/></Features>"
    "<Makes>"
    "<Make MesaKey=\"HONDA\" HomepageKey=\"20\" HomepageValue=\"Honda\"/>"
    "<Make MesaKey=\"ZUENDAPP\" HomepageKey=\"21\" HomepageValue=\"Z\xFCndapp\"/>"
    "<Make MesaKey=\"DEONLY\" HomepageKey=\"22\" HomepageValue=\"Heimat\" Sites=\"DE\"/>"
    "</Makes></Class>\r\n"
    "<Class MesaKey=\"VanUpTo7500\"><Categories>"
    "<Category MesaKey=\"VAN_TIPPER\" MesaValue=\"Kipper\"/></Categories>"
    "<Makes><Make MesaKey=\"IVECO\" HomepageKey=\"30\" HomepageValue=\"Iveco\"/></Makes></Class>\r\n"
    "<Class MesaKey=\"TruckOver7500\"><Makes>"
    "<Make MesaKey=\"MAN\" HomepageKey=\"31\" HomepageValue=\"MAN\" Sites=\"NL\"/>"
    "<Make MesaKey=\"DAF\" HomepageKey=\"32\" HomepageValue=\"DAF\"/></Makes></Class>\r\n"
    "<Class MesaKey=\"SemiTrailerTruck\"><Makes>"
    "<Make MesaKey=\"SCANIA\" HomepageKey=\"33\" HomepageValue=\"Scania\"/></Makes></Class>\r\n"
    "<Class MesaKey=\"Trailer\"><Categories>"
    "<Category MesaKey=\"TIPPER\" MesaValue=\"Kipper\"/></Categories>"
    "<Makes><Make MesaKey=\"HUMBAUR\" HomepageKey=\"34\" HomepageValue=\"Humbaur\"/></Makes></Class>\r\n"
    "<Class MesaKey=\"SemiTrailer\"><Makes>"
    "<Make MesaKey=\"KRONE\" HomepageKey=\"35\" HomepageValue=\"Krone\"/></Makes></Class>\r\n"
    "<Class MesaKey=\"ConstructionMachine\"><Makes>"
    "<Make MesaKey=\"LIEBHERR\" HomepageKey=\"36\" HomepageValue=\"Liebherr\"/></Makes></Class>\r\n"
    "<Class MesaKey=\"Bus\"><Makes>"
    "<Make MesaKey=\"SETRA\" HomepageKey=\"37\" HomepageValue=\"Setra\"/></Makes></Class>\r\n"
    "<Class MesaKey=\"Motorhome\"><Makes>"
    "<Make MesaKey=\"HYMER\" HomepageKey=\"38\" HomepageValue=\"Hymer\"/></Makes></Class>\r\n"
    "<Class MesaKey=\"ForkliftTruck\"><Makes>"
    "<Make MesaKey=\"LINDE\" HomepageKey=\"39\" HomepageValue=\"Linde\"/></Makes></Class>\r\n"
    "<Class MesaKey=\"AgriculturalVehicle\"><Makes>"
    "<Make MesaKey=\"FENDT\" HomepageKey=\"40\" HomepageValue=\"Fendt\"/></Makes></Class>\r\n"
    "</Classes>\r\n"
    "</Mesa2HomePage>\r\n";

// Loads a fresh manager for each test, so a test may count log lines or keep record pointers
// without regard to the others. A fatal failure in SetUp stops the test before its body runs.
class MobileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the load, since the status lines are sent while the classes are read.
    manager.SetStatusWindow([this](const std::string& t) { status.push_back(t); });
    ASSERT_TRUE(manager.LoadFromXml(kFixture));
    ASSERT_TRUE(manager.IsLoaded());
    // A good text has to load silently, so later tests can take whatever they find in messages and
    // logLines as their own.
    ASSERT_TRUE(reports.messages.empty());
    ASSERT_TRUE(reports.logLines.empty());
  }

  // Dereferences each entry, so it is meant for lists without null nodes.
  std::vector<std::string> Names(const LookupTree& list) {
    std::vector<std::string> names;
    for (const auto& node : list) names.push_back(node->DisplayName());
    return names;
  }

  // Declared before the manager so that the sinks are in place first and are released last.
  CapturedReports reports;
  MESALookUpManager manager;
  std::vector<std::string> status;
};

using Strings = std::vector<std::string>;

}  // namespace

// ---- classes ----------------------------------------------------------------

TEST(MobileClasses, IdsNamesAndMarketKeys) {
  struct Case {
    const char* key;
    int id;
    const char* market;
  } cases[] = {
      {"Car", 1, "Mobile (PKW)"},
      {"VanUpTo7500", 2, "Mobile (LKW bis 7,5t)"},
      {"SemiTrailer", 3, "Mobile (Auflieger)"},
      {"Trailer", 4, "Mobile (Anhänger)"},
      {"Bus", 5, "Mobile (Busse)"},
      {"Motorbike", 6, "Mobile (Motorrad)"},
      {"TruckOver7500", 7, "Mobile (LKW über 7,5t)"},
      {"SemiTrailerTruck", 8, "Mobile (SZM)"},
      {"Motorhome", 9, "Mobile (Wohn)"},
      {"ConstructionMachine", 10, "Mobile (Baumaschinen)"},
      {"ForkliftTruck", 11, "Mobile (Stapler)"},
      {"AgriculturalVehicle", 12, "Mobile (Agrarfahrzeug)"},
  };
  for (const Case& c : cases) {
    // One table row checks the three mappings together: key to id, id back to the key, and id to
    // the market text.
    EXPECT_EQ(MESALookUpManager::GetClassId(c.key), c.id) << c.key;
    EXPECT_EQ(MESALookUpManager::GetClassName(c.id), c.key);
    EXPECT_EQ(MESALookUpManager::GetMarketName(c.id), c.market);
  }
  // Class keys ignore case, but the blank in " Car" two checks further on is not trimmed, so it
  // yields 0 as an unknown class does.
  EXPECT_EQ(MESALookUpManager::GetClassId("motorhome"), 9);
  EXPECT_EQ(MESALookUpManager::GetClassId("bus"), 5);
  EXPECT_EQ(MESALookUpManager::GetClassId("CAR"), 1);
  EXPECT_EQ(MESALookUpManager::GetClassId(" Car"), 0);
  EXPECT_EQ(MESALookUpManager::GetClassId("Boat"), 0);
  EXPECT_EQ(MESALookUpManager::GetClassId(""), 0);
  // Ids just below and just above the range 1 to 12, and a negative one. The class name turns to a
  // word for undefined, while the market name falls back to that of class 1.
  for (int id : {0, 13, -1}) {
    EXPECT_EQ(MESALookUpManager::GetClassName(id), "Undefiniert");
    EXPECT_EQ(MESALookUpManager::GetMarketName(id), "Mobile (PKW)");
  }
}

// ---- loading ----------------------------------------------------------------

TEST_F(MobileFixture, StatusShowsEachLoadedClassAndAllTrucksForForkliftsAndFarmVehicles) {
  // Twelve lines in text order for fourteen class elements: "Boat" is unknown and "car" differs in
  // case, and neither announces itself. Forklifts and farm vehicles report the market key of the
  // all-trucks agent, hence the same line twice.
  EXPECT_EQ(status, (Strings{"Lade Lookup Mobile (PKW)", "Lade Lookup Mobile (Motorrad)",
                             "Lade Lookup Mobile (LKW bis 7,5t)", "Lade Lookup Mobile (LKW über 7,5t)",
                             "Lade Lookup Mobile (SZM)", "Lade Lookup Mobile (Anhänger)",
                             "Lade Lookup Mobile (Auflieger)", "Lade Lookup Mobile (Baumaschinen)",
                             "Lade Lookup Mobile (Busse)", "Lade Lookup Mobile (Wohn)",
                             "Lade Lookup Mobile (Alle LKW)", "Lade Lookup Mobile (Alle LKW)"}));
}

TEST_F(MobileFixture, EachClassFillsItsOwnMakeList) {
  // Car and motorbike makes with a Sites value are left out ("DE" too, an
  // empty value is no value); a truck make with one is loaded.
  EXPECT_EQ(Names(manager.CarMakes()), (Strings{"Audi", "BMW", "Citroen", "A & B", "Dacia", "DACIA", "Simson"}));
  // The motorbike make with Sites="DE" is missing here, just as the car make with that value is
  // missing above.
  EXPECT_EQ(Names(manager.MotorbikeMakes()), (Strings{"Honda", "Zündapp"}));
  EXPECT_EQ(Names(manager.VanUpTo7500Makes()), Strings{"Iveco"});
  // The first make carries Sites="NL" and is present all the same, because that filter applies to
  // cars and motorbikes.
  EXPECT_EQ(Names(manager.TruckOver7500Makes()), (Strings{"MAN", "DAF"}));
  EXPECT_EQ(Names(manager.SemiTrailerTruckMakes()), Strings{"Scania"});
  EXPECT_EQ(Names(manager.TrailerMakes()), Strings{"Humbaur"});
  EXPECT_EQ(Names(manager.SemiTrailerMakes()), Strings{"Krone"});
  EXPECT_EQ(Names(manager.ConstructionMachineMakes()), Strings{"Liebherr"});
  EXPECT_EQ(Names(manager.BusMakes()), Strings{"Setra"});
  EXPECT_EQ(Names(manager.MotorhomeMakes()), Strings{"Hymer"});
  EXPECT_EQ(Names(manager.ForkliftMakes()), Strings{"Linde"});
  EXPECT_EQ(Names(manager.AgriculturalMakes()), Strings{"Fendt"});

  const HierarchicalLookupData* audi = manager.CarMakes()[0].get();
  EXPECT_EQ(audi->key, "AUDI");
  EXPECT_EQ(audi->value, "Audi");
  EXPECT_EQ(audi->homepageKey, "1900");
  // Makes carry class id 0; the list they stand in tells their class. Features and categories
  // share one list each and so need the id.
  EXPECT_EQ(audi->classId, 0);
  EXPECT_FALSE(audi->isGroup);
  // Only car makes have models.
  EXPECT_TRUE(manager.TruckOver7500Makes()[0]->children.empty());

  // Compares addresses: the id selects the manager's own list, not a copy, so record pointers from
  // both routes are the same.
  EXPECT_EQ(manager.MakesOfClass(kMobileBus), &manager.BusMakes());
  EXPECT_EQ(manager.MakesOfClass(kMobileAgriculturalVehicle), &manager.AgriculturalMakes());
  // Ids outside 1 to 12 give null, which a caller has to test before walking the list.
  EXPECT_EQ(manager.MakesOfClass(0), nullptr);
  EXPECT_EQ(manager.MakesOfClass(13), nullptr);
}

TEST_F(MobileFixture, CarModelsThenGroupsWithSharedMemberRecords) {
  // The text gives this make seven models and four groups. Two models lack a usable web-site text,
  // so 5 + 4 = 9 children remain, models first.
  const HierarchicalLookupData* audi = manager.FindCarMake("Audi");
  ASSERT_NE(audi, nullptr);
  // A model without (or with a blank) web-site text is left out; a group
  // without one is loaded.
  EXPECT_EQ(Names(audi->children), (Strings{"TT", "A4", "TT RS", "TTS", "Quattro", "TT (alle)", "Quattro", "",
                                            "Nur Gruppe"}));
  // These pointers are taken from the make's children to test identity below; a copied record with
  // equal texts would fail.
  const HierarchicalLookupData* tt = audi->children[0].get();
  const HierarchicalLookupData* a4 = audi->children[1].get();
  const HierarchicalLookupData* group = audi->children[5].get();
  EXPECT_TRUE(group->isGroup);
  EXPECT_EQ(group->key, "TTG");
  // The key list is kept as written, although it has also been resolved into members.
  EXPECT_EQ(group->homepageKey, "23,35,4");
  // The members are the make's own records, in the order of the key list.
  ASSERT_EQ(group->members.size(), 3u);
  // "23,35,4" is resolved piece by piece against the web-site keys of the make, giving the
  // children at 0, 2 and 3. The order follows the key list and not the model list.
  EXPECT_EQ(group->members[0], tt);
  EXPECT_EQ(group->members[1], audi->children[2].get());
  EXPECT_EQ(group->members[2], audi->children[3].get());
  // The Models element nested inside this group is not read, so the group has members but no
  // children of its own.
  EXPECT_TRUE(group->children.empty());
  for (std::size_t i = 0; i < 5; ++i) EXPECT_FALSE(audi->children[i]->isGroup);

  // Empty pieces are dropped, an unknown piece adds nothing, a piece twice adds twice.
  const HierarchicalLookupData* unnamed = audi->children[7].get();
  EXPECT_TRUE(unnamed->isGroup);
  // "8,,77,8" gives four pieces: 8 is found, the empty one is dropped, 77 matches nothing, and 8
  // is found again, which makes the same record twice.
  EXPECT_EQ(unnamed->members, (std::vector<const HierarchicalLookupData*>{a4, a4}));
  // Pieces are not trimmed: " 8" names no model, only the group itself, which
  // the search includes.
  const HierarchicalLookupData* onlyGroup = audi->children[8].get();
  // The group's own key " 8" equals the single piece " 8" byte for byte, so the group becomes its
  // own member. Code that follows members recursively would not end here.
  EXPECT_EQ(onlyGroup->members, std::vector<const HierarchicalLookupData*>{onlyGroup});

  // Groups before Models in the text: the groups are not looked for behind the models.
  const HierarchicalLookupData* bmw = manager.FindCarMake("BMW");
  ASSERT_NE(bmw, nullptr);
  // The group that precedes Models in this make is absent, so one child is left. The order of the
  // two elements in the text matters.
  EXPECT_EQ(Names(bmw->children), Strings{"320"});
}

TEST_F(MobileFixture, TextsAreCleanedWhereTheyShouldBe) {
  // Entities in the text are decoded twice over: by the XML reader and by the cleaner.
  EXPECT_NE(manager.FindCarMake("A & B"), nullptr);
  // An e with diaeresis becomes a plain e; umlauts stay.
  const HierarchicalLookupData* citroen = manager.FindCarMake("citroen");
  ASSERT_NE(citroen, nullptr);
  // Cleaning changes the stored texts themselves, so what is shown and what is searched agree.
  EXPECT_EQ(citroen->value, "Citroen");
  EXPECT_NE(manager.FindMotorbikeMake("ZÜNDAPP"), nullptr);
  // Fuel texts are cleaned, their web-site texts are not.
  const auto& fuels = manager.Fuels();
  // at() throws for a missing key, so the presence of the entry is asserted before it is read.
  ASSERT_EQ(fuels.count("ELECTRICITY"), 1u);
  // The XML reader turns &amp; into &, then the cleaner trims the ends and reduces runs of blanks
  // to one: "  Elektro   &  mehr " becomes "Elektro & mehr".
  EXPECT_EQ(fuels.at("ELECTRICITY")->value, "Elektro & mehr");
  // The web-site text of a fuel keeps its outer blanks. Code that compares it has to expect them.
  EXPECT_EQ(fuels.at("ELECTRICITY")->homepageValue, " Elektro ");
  EXPECT_EQ(fuels.at("ELECTRICITY")->homepageKey, "E");
}

TEST_F(MobileFixture, FeaturesAndCategoriesOfAllClassesWithTheirClassIds) {
  struct Row {
    std::string key;
    std::string value;
    int classId;
  };
  // Packs key, text and class id into one string per node, so a single comparison shows order,
  // content and class together.
  auto rows = [](const LookupTree& list) {
    std::vector<std::string> out;
    for (const auto& n : list) out.push_back(n->key + "|" + n->value + "|" + std::to_string(n->classId));
    return out;
  };
  // A feature whose text is empty after cleaning is left out, even with a web-site text.
  EXPECT_EQ(rows(manager.Features()),
            (Strings{"ABS|ABS|1", "ESP|ESP|1", "NAVIGATION_SYSTEM|Navigationssystem|1", "|Ohne Schlüssel|1",
                     "SAIL|Segel|0", "LOWER|Klein|1", "ABS|ABS-Bremse|6"}));
  // Categories of different classes stand in one list in text order. "Kipper" occurs for class 2
  // and class 4, so the text alone does not identify a category.
  EXPECT_EQ(rows(manager.Categories()),
            (Strings{"Cabrio|Cabrio/Roadster|1", "Limousine|Limousine|1", "YACHT|Yacht|0", "VAN_TIPPER|Kipper|2",
                     "TIPPER|Kipper|4"}));
  EXPECT_EQ(manager.Features()[0]->homepageKey, "1");
  EXPECT_FALSE(manager.Features()[0]->isGroup);
}

TEST_F(MobileFixture, FuelAndGearTables) {
  // The later of two fuels with the same key stays.
  EXPECT_EQ(manager.Fuels().size(), 3u);
  EXPECT_EQ(manager.GetFuel("DIESEL"), "Diesel");
  EXPECT_EQ(manager.Fuels().at("DIESEL")->homepageValue, "Diesel");
  // The tables are read with the exact key, unlike the searches over features and categories,
  // which ignore case.
  EXPECT_EQ(manager.GetFuel("diesel"), "");
  EXPECT_EQ(manager.GetGear("MANUAL_GEAR"), "Schaltgetriebe");
  EXPECT_EQ(manager.Gears().size(), 2u);

  // The reverse search trims the question but respects case: "Diesel " is found, while "diesel"
  // below is not.
  EXPECT_EQ(manager.FindFuelKey("Diesel "), "DIESEL");
  EXPECT_EQ(manager.FindFuelKey("\tBenzin"), "PETROL");
  EXPECT_EQ(manager.FindFuelKey("diesel"), "");
  // This was the text of the first DIESEL row, which the later row has replaced, so it no longer
  // leads to the key.
  EXPECT_EQ(manager.FindFuelKey("Dieselkraftstoff"), "");
  EXPECT_EQ(manager.FindGearKey("Automatik"), "AUTOMATIC_GEAR");
  EXPECT_EQ(manager.FindGearKey("Schaltung"), "");  // compares the text, not the web-site text

  // Names in key order, appended to what the list holds.
  Strings names{"vorher"};
  // The names come from the web-site texts in the order of the keys: DIESEL, ELECTRICITY, PETROL.
  // The blanks around "Elektro" are passed on, and the list is not cleared first.
  manager.GetFuelNames(names);
  EXPECT_EQ(names, (Strings{"vorher", "Diesel", " Elektro ", "Benzin"}));
  Strings gears;
  manager.GetGearNames(gears);
  // The text lists the manual gear first, but AUTOMATIC_GEAR sorts before MANUAL_GEAR.
  EXPECT_EQ(gears, (Strings{"Automatik", "Schaltung"}));
}

TEST_F(MobileFixture, LookupsNeverAddToTheTables) {
  // Reading a map with operator[] would insert an empty entry for an unknown key. The sizes below
  // prove that this does not happen, which also matters for reads from several threads.
  EXPECT_EQ(manager.GetFuel("NOPE"), "");
  EXPECT_EQ(manager.GetGear("NOPE"), "");
  EXPECT_EQ(manager.GetGear(""), "");
  EXPECT_EQ(manager.Fuels().size(), 3u);
  EXPECT_EQ(manager.Gears().size(), 2u);
  EXPECT_EQ(manager.Gears().count("NOPE"), 0u);
}

TEST_F(MobileFixture, SecondLoadIsRefusedAndRecordsStay) {
  const HierarchicalLookupData* audi = manager.FindCarMake("Audi");
  // Agents hold plain pointers to the records, so a repeated load is refused instead of replacing
  // lists that may be in use.
  EXPECT_FALSE(manager.LoadFromXml(kFixture));
  EXPECT_EQ(manager.CarMakes().size(), 7u);
  EXPECT_EQ(manager.Features().size(), 7u);
  // The same address as before, not merely an equal record: pointers bound earlier remain valid.
  EXPECT_EQ(manager.FindCarMake("Audi"), audi);
  // The refusal goes to the run log; no message is shown to the user.
  EXPECT_EQ(reports.logLines.size(), 1u);
  EXPECT_TRUE(reports.messages.empty());
}

TEST(MobileLoad, NamesAreCleanedExactlyAsTheTextCleanerDoes) {
  // Plain names skip the cleaner; every other name must come out as the
  // cleaner makes it.
  const std::string names[] = {
      "Plain Name",     "O'Neil",          "A%20B",        "Back\\slash", "Tab\there",
      "Two  blanks",    " lead",           "trail ",       "Ümlaut ß €",    "Citro\xEBn",
      "\xC3\xBC" "ber", "\xC2" "A",         "x\x7Fy",       "<b>Fett</b>", "A &amp; B",
      "&quot;Q&quot;",  std::string(300, 'x'), "Caf\xE9",   "\\u00fc",       "",
  };
  // The bus class is used because its makes are kept whatever their text is. Cars would drop some
  // of these names before they could be compared.
  std::string text = "<Mesa2HomePage><Classes><Class MesaKey=\"Bus\"><Makes>";
  for (const std::string& name : names) {
    // The names contain quotes, angle brackets and ampersands. Escaping makes the XML reader hand
    // back the original bytes, so the cleaner alone is under test.
    text += "<Make MesaKey=\"K\" MesaValue=\"" + XmlEscapeAttrib(name) + "\" HomepageValue=\"" +
            XmlEscapeAttrib(name) + "\"/>";
  }
  text += "</Makes></Class></Classes></Mesa2HomePage>";
  CapturedReports reports;
  MESALookUpManager manager;
  ASSERT_TRUE(manager.LoadFromXml(text));
  // Equal counts are needed because the loop pairs names by position. They also show that the
  // empty name still gives a record.
  ASSERT_EQ(manager.BusMakes().size(), std::size(names));
  for (std::size_t i = 0; i < std::size(names); ++i) {
    // The expected value comes from the cleaner itself. A name that wrongly takes the shortcut for
    // plain names would differ from it.
    const std::string expected = DecodeHtmlEntities(names[i], true);
    EXPECT_EQ(manager.BusMakes()[i]->value, expected) << names[i];
    EXPECT_EQ(manager.BusMakes()[i]->homepageValue, expected) << names[i];
  }
}

// ---- look-ups ---------------------------------------------------------------

TEST_F(MobileFixture, MakeFindersSearchOnlyTheirClass) {
  // A pointer to member function lets one table drive the twelve finders, so a finder wired to the
  // list of another class is noticed.
  struct Case {
    const HierarchicalLookupData* (MESALookUpManager::*finder)(const std::string&) const;
    const char* name;
    const char* key;  // empty: none
  } cases[] = {
      {&MESALookUpManager::FindCarMake, "  audi ", "AUDI"},
      {&MESALookUpManager::FindCarMake, "AUDI\t", "AUDI"},
      {&MESALookUpManager::FindCarMake, "Au di", ""},
      {&MESALookUpManager::FindCarMake, "Audi A4", ""},
      {&MESALookUpManager::FindCarMake, "(beliebig)", ""},
      {&MESALookUpManager::FindCarMake, "", ""},
      {&MESALookUpManager::FindCarMake, "Fiat", ""},    // foreign sites only
      {&MESALookUpManager::FindCarMake, "dacia", "DACIA1"},  // the first of two
      {&MESALookUpManager::FindCarMake, "Opel", ""},   // class key "car" loads no makes
      {&MESALookUpManager::FindCarMake, "MAN", ""},
      {&MESALookUpManager::FindMotorbikeMake, "zündapp", "ZUENDAPP"},
      {&MESALookUpManager::FindMotorbikeMake, "Heimat", ""},
      {&MESALookUpManager::FindVanUpTo7500Make, "iveco", "IVECO"},
      {&MESALookUpManager::FindTruckOver7500Make, "man", "MAN"},
      {&MESALookUpManager::FindTruckOver7500Make, "Audi", ""},
      {&MESALookUpManager::FindSemiTrailerTruckMake, "SCANIA", "SCANIA"},
      {&MESALookUpManager::FindTrailerMake, "Humbaur", "HUMBAUR"},
      {&MESALookUpManager::FindSemiTrailerMake, "Krone", "KRONE"},
      {&MESALookUpManager::FindConstructionMachineMake, "Liebherr", "LIEBHERR"},
      {&MESALookUpManager::FindBusMake, "Setra", "SETRA"},
      {&MESALookUpManager::FindMotorhomeMake, "Hymer", "HYMER"},
      {&MESALookUpManager::FindForkliftMake, "Linde", "LINDE"},
      {&MESALookUpManager::FindForkliftMake, "Fendt", ""},
      {&MESALookUpManager::FindAgriculturalMake, "Fendt", "FENDT"},
  };
  for (const Case& c : cases) {
    // The parentheses are required, as .* binds more weakly than the call.
    const HierarchicalLookupData* found = (manager.*c.finder)(c.name);
    // An empty key string means that nothing may be found. A null result is compared directly
    // because there is no key to read.
    if (*c.key) {
      ASSERT_NE(found, nullptr) << c.name;
      EXPECT_EQ(found->key, c.key) << c.name;
    } else {
      EXPECT_EQ(found, nullptr) << c.name;
    }
  }
}

TEST_F(MobileFixture, CarMakeNameByKey) {
  EXPECT_EQ(manager.GetCarMakeName("AUDI"), "Audi");
  // Matching trims the key and ignores case, but the answer is the make's display name from the
  // list.
  EXPECT_EQ(manager.GetCarMakeName(" audi "), "Audi");
  EXPECT_EQ(manager.GetCarMakeName("CITROEN"), "Citroen");
  // Unknown keys come back exactly as given.
  EXPECT_EQ(manager.GetCarMakeName(" Trabant  "), " Trabant  ");
  // This key belongs to a van make. The search covers cars alone, so the key comes back like an
  // unknown one.
  EXPECT_EQ(manager.GetCarMakeName("IVECO"), "IVECO");
  EXPECT_EQ(manager.GetCarMakeName(""), "");
}

TEST_F(MobileFixture, FindModelPrefersModelsOverGroups) {
  const HierarchicalLookupData* audi = manager.FindCarMake("Audi");
  ASSERT_NE(audi, nullptr);
  // The name is both a model and a group of this make. Models stand before groups in the children,
  // so the model is returned.
  const HierarchicalLookupData* quattro = manager.FindModel(audi, "quattro");
  ASSERT_NE(quattro, nullptr);
  EXPECT_FALSE(quattro->isGroup);
  const HierarchicalLookupData* group = manager.FindModel(audi, " tt (ALLE) ");
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->isGroup);
  // The model was dropped on loading because it has no web-site text, and its other text does not
  // make it findable.
  EXPECT_EQ(manager.FindModel(audi, "Versteckt"), nullptr);
  EXPECT_EQ(manager.FindModel(audi, "TT RS Plus"), nullptr);
  // A null make is accepted, so the result of a failed make search can be passed straight on.
  EXPECT_EQ(manager.FindModel(nullptr, "TT"), nullptr);
  EXPECT_EQ(manager.FindModel(manager.FindCarMake("BMW"), "TT"), nullptr);
}

TEST_F(MobileFixture, CategoryAndFeatureFinders) {
  // By name over all classes: the first in load order.
  const HierarchicalLookupData* kipper = manager.FindCategoryByName(" kipper");
  ASSERT_NE(kipper, nullptr);
  EXPECT_EQ(kipper->key, "VAN_TIPPER");
  EXPECT_EQ(manager.FindCategoryByName("Cabrio"), nullptr);  // the text, not the web-site text

  // Class 0 as argument means no restriction; a positive id has to equal the class of the record.
  ASSERT_NE(manager.FindCategoryByKey("tipper", 0), nullptr);
  EXPECT_EQ(manager.FindCategoryByKey("TIPPER", 4)->value, "Kipper");
  // The key exists, but for class 4, so asking for class 2 gives null and does not fall back to
  // the other class.
  EXPECT_EQ(manager.FindCategoryByKey("TIPPER", 2), nullptr);
  EXPECT_EQ(manager.FindCategoryByKey("Cabrio", 1)->value, "Cabrio/Roadster");

  EXPECT_EQ(manager.FindFeatureByKey("ABS", 0)->value, "ABS");
  // The first "ABS" record belongs to class 1. The search has to go on past it to the record with
  // the same key in class 6.
  EXPECT_EQ(manager.FindFeatureByKey("abs", 6)->value, "ABS-Bremse");
  EXPECT_EQ(manager.FindFeatureByKey(" Abs\t", 6)->value, "ABS-Bremse");  // trimmed, any case
  EXPECT_EQ(manager.FindCategoryByKey(" tipper ", 4)->value, "Kipper");
  // Longer keys are folded eight bytes at a time: every spelling that folds
  // to the key finds it, a letter off or a byte above ASCII does not.
  for (const char* key : {"NAVIGATION_SYSTEM", "navigation_system", "Navigation_System", "navigation_SYSTEM",
                          " navigation_system\r\n"})
    EXPECT_EQ(manager.FindFeatureByKey(key, 1)->value, "Navigationssystem") << key;
  for (const char* key : {"NAVIGATION_SYSTEMS", "NAVIGATION-SYSTEM", "NAVIGATIO_SYSTEM", "NAVIGATION_SYST\xC9M",
                          "NAVIGATION_\xFFYSTEM", "navigation_system_"})
    EXPECT_EQ(manager.FindFeatureByKey(key, 1), nullptr) << key;
  EXPECT_EQ(manager.FindFeatureByKey("ABS", 9), nullptr);
  // Records of the unknown class carry id 0. They can be reached with argument 0, which at the
  // same time means every class.
  EXPECT_EQ(manager.FindFeatureByKey("SAIL", 0)->classId, 0);
  // The feature was left out on loading since its text cleaned to nothing, although it had a
  // web-site text.
  EXPECT_EQ(manager.FindFeatureByKey("EMPTY", 0), nullptr);
  EXPECT_EQ(manager.FindFeatureByName("abs-bremse", 0)->classId, 6);
  EXPECT_EQ(manager.FindFeatureByName("ABS-Bremse", 1), nullptr);
  // The class element was written "car". Its features still get class id 1, because that mapping
  // ignores case, while its makes were skipped.
  EXPECT_EQ(manager.FindFeatureByName("Klein", 1)->key, "LOWER");
}

TEST_F(MobileFixture, FeatureTranslations) {
  // Unknown and empty pieces vanish without leaving a separator, repeated keys are repeated in the
  // result, and pieces are trimmed here, unlike in the key lists of model groups.
  struct Case {
    const char* keys;
    int classId;
    const char* texts;
  } cases[] = {
      {"ABS,ESP", 1, "ABS, ESP"},
      {"ABS,UNKNOWN", 0, "ABS"},
      {" esp , abs ", 1, "ESP, ABS"},
      {"ABS", 6, "ABS-Bremse"},
      {"ESP", 6, ""},
      {"", 0, ""},
      {",,,", 0, ""},
      {"NAVIGATION_SYSTEM,,ABS,ABS", 1, "Navigationssystem, ABS, ABS"},
      {",ABS,", 1, "ABS"},
      {"UNKNOWN,ABS,UNKNOWN,ESP", 1, "ABS, ESP"},
  };
  for (const Case& c : cases) EXPECT_EQ(manager.TranslateFeatureKeys(c.keys, c.classId), c.texts) << c.keys;

  // The opposite direction: texts go in, keys come out, with the same separator and the same
  // tolerance for case and blanks.
  EXPECT_EQ(manager.TranslateFeatureNames("Navigationssystem, abs", 1), "NAVIGATION_SYSTEM, ABS");
  // A feature without key contributes nothing.
  EXPECT_EQ(manager.TranslateFeatureNames("Ohne Schlüssel,ESP", 0), "ESP");
  // Empty input gives an empty string and not a separator.
  EXPECT_EQ(manager.TranslateFeatureNames("", 0), "");
}

TEST_F(MobileFixture, EntryListsGiveOnlyTheirFixedParts) {
  MakeList makes;
  makes.push_back(std::make_unique<OD_Marken>("Vorher", "1"));
  // Appends just the "(beliebig)" entry behind what the list holds, even though seven car makes
  // are loaded.
  manager.FillMakeEntries("Car", makes);
  ASSERT_EQ(makes.size(), 2u);
  EXPECT_EQ(makes[1]->displayName, "(beliebig)");
  EXPECT_EQ(makes[1]->code, "all");
  ModelList models;
  // Adds no models, not even an any-model entry, although the code belongs to a loaded make.
  manager.FillModelEntries("1900", models);
  EXPECT_TRUE(models.empty());
  // The fixed text comes back even for a name that occurs in a group.
  EXPECT_EQ(manager.GetModelGroupText("tt"), "no group");
}

// ---- binding ----------------------------------------------------------------

namespace {

using Binder = void (MESALookUpManager::*)(AgentLookupFields) const;

// One row for each class-specific binder, so the same checks can run over them. The car binder and
// the all-trucks binder are tested separately, because they also read the model or the category.
struct ClassBinder {
  Binder binder;
  const char* market;    // empty: no market key calls it
  const char* make;      // a make of the class, written the dealer's way
  const char* makeKey;   // its key
  // Start of the log line; the make is appended directly. Some texts end with a blank and some do
  // not, and the comparison is exact.
  const char* logText;
};

// Several makes are written in other case or with outer blanks, so a binder that compared exactly
// would fail here. The last two rows have no market key, which the market test uses to skip them.
const ClassBinder kClassBinders[] = {
    {&MESALookUpManager::AssignVanUpTo7500Make, "Mobile (LKW bis 7,5t)", " iveco", "IVECO",
     "Fehlende Marke bei mobile LKW bis 7,5t "},
    {&MESALookUpManager::AssignTruckOver7500Make, "Mobile (LKW über 7,5t)", "man ", "MAN",
     "Fehlende Marke bei mobile LKW über 7,5t "},
    {&MESALookUpManager::AssignSemiTrailerMake, "Mobile (Auflieger)", "KRONE", "KRONE",
     "Fehlende Marke bei mobile Auflieger"},
    {&MESALookUpManager::AssignTrailerMake, "Mobile (Anhänger)", "humbaur", "HUMBAUR",
     "Fehlende Marke bei mobile Anhänger"},
    {&MESALookUpManager::AssignBusMake, "Mobile (Busse)", "Setra", "SETRA", "Fehlende Marke bei mobile Bus"},
    {&MESALookUpManager::AssignConstructionMachineMake, "Mobile (Baumaschinen)", "Liebherr", "LIEBHERR",
     "Fehlende Marke bei mobile Baumaschinen"},
    {&MESALookUpManager::AssignSemiTrailerTruckMake, "Mobile (SZM)", "Scania", "SCANIA",
     "Fehlende Marke bei mobile Sattelzugmaschinen"},
    {&MESALookUpManager::AssignMotorbikeMake, "Mobile (Motorrad)", "Honda", "HONDA",
     "Fehlende Marke bei mobile Motorrad"},
    {&MESALookUpManager::AssignMotorhomeMake, "Mobile (Wohn)", "Hymer", "HYMER",
     "Fehlende Marke bei mobile Wohnmobil"},
    {&MESALookUpManager::AssignForkliftMake, "", "Linde", "LINDE", "Fehlende Marke bei mobile Gabelstapler"},
    {&MESALookUpManager::AssignAgriculturalMake, "", "Fendt", "FENDT",
     "Fehlende Marke bei mobile Agrafahrzeuge"},
};

// Expects the name, switch and run state that a new FakeAgent starts with. The make is passed in
// because it differs per test; records and model are left for the caller to check.
void ExpectUntouched(const FakeAgent& agent, const std::string& make, const std::string& what) {
  EXPECT_EQ(agent.make, make) << what;
  EXPECT_EQ(agent.name, "Mein Agent") << what;
  EXPECT_TRUE(agent.active) << what;
  EXPECT_EQ(agent.runState.load(), 0) << what;
}

// Setting aside is three changes together: the name gets the marker, the agent is switched off,
// and the run state asks for revision. Texts and records are not looked at here.
void ExpectSetAside(const FakeAgent& agent, const std::string& what) {
  EXPECT_EQ(agent.name, "_Überarbeiten_ Mein Agent") << what;
  EXPECT_FALSE(agent.active) << what;
  EXPECT_EQ(agent.runState.load(), kAgentStateRevise) << what;
}

}  // namespace

TEST_F(MobileFixture, ClassBindersBindKnownMakesAndSetAsideUnknownOnes) {
  for (const ClassBinder& b : kClassBinders) {
    // Only the make is given; the remaining members keep their default values, so the agent starts
    // active.
    FakeAgent good{b.make};
    (manager.*b.binder)(good.Fields());
    // A null record has to stop the test here, since the next line reads through it.
    ASSERT_NE(good.makeRecord, nullptr) << b.logText;
    EXPECT_EQ(good.makeRecord->key, b.makeKey);
    ExpectUntouched(good, b.make, b.logText);  // the dealer's text stays as written

    // A make of the car class only is unknown here; so is an empty make.
    for (const char* unknown : {"Audi", ""}) {
      // Cleared for each attempt, so the count of one below belongs to this call alone.
      reports.logLines.clear();
      FakeAgent bad{unknown};
      (manager.*b.binder)(bad.Fields());
      EXPECT_EQ(bad.make, unknown);  // the dealer's text stays for the correction
      EXPECT_EQ(bad.makeRecord, nullptr);
      ExpectSetAside(bad, b.logText);
      ASSERT_EQ(reports.logLines.size(), 1u);
      EXPECT_EQ(reports.logLines[0],
                std::string(b.logText) + unknown + " nicht gefunden, Agent zum Überarbeiten abgeschaltet");
    }

    // The any-make text is a valid choice and not an unknown name, so the agent stays active, yet
    // there is no record to bind.
    FakeAgent any{"(beliebig)"};
    (manager.*b.binder)(any.Fields());
    ExpectUntouched(any, "(beliebig)", b.logText);
    EXPECT_EQ(any.makeRecord, nullptr);
  }
  // This log text has no blank at its end, so the class word and the make run together in the
  // expected line.
  FakeAgent bike{"Vespa"};
  manager.AssignMotorbikeMake(bike.Fields());
  EXPECT_EQ(reports.logLines.back(),
            "Fehlende Marke bei mobile MotorradVespa nicht gefunden, Agent zum Überarbeiten abgeschaltet");
}

TEST_F(MobileFixture, MarketKeysSelectTheirBinder) {
  for (const ClassBinder& b : kClassBinders) {
    // Without a market key there is nothing to dispatch on; these two classes are reached through
    // the all-trucks agent further down.
    if (!*b.market) continue;
    FakeAgent agent{b.make};
    // True says that the market key was recognised. Whether the make was found shows in the record
    // pointer.
    EXPECT_TRUE(manager.AssignByMarketKey(b.market, agent.Fields()));
    ASSERT_NE(agent.makeRecord, nullptr) << b.market;
    EXPECT_EQ(agent.makeRecord->key, b.makeKey);
  }
  // The car key is the one that leads to model binding as well, which the bound model record
  // proves.
  FakeAgent car{"Audi", "TT"};
  EXPECT_TRUE(manager.AssignByMarketKey("Mobile (PKW)", car.Fields()));
  ASSERT_NE(car.modelRecord, nullptr);
  EXPECT_EQ(car.modelRecord->homepageKey, "23");
  // The category is needed in addition to the market key, because it picks the make list for the
  // all-trucks agent.
  FakeAgent all{"Linde", "", "alle Stapler"};
  EXPECT_TRUE(manager.AssignByMarketKey("Mobile (Alle LKW)", all.Fields()));
  ASSERT_NE(all.makeRecord, nullptr);
  // Forklift and farm vehicle agents are searched through the all-trucks agent only.
  for (const char* key : {"Mobile (Stapler)", "Mobile (Agrarfahrzeug)", "AutoScout24", "mobile (pkw)"}) {
    FakeAgent other{"Gibt es nicht"};
    // An unrecognised key returns false before the agent is looked at, so even an impossible make
    // does not set it aside. The last key differs only in case, which is enough to be unknown.
    EXPECT_FALSE(manager.AssignByMarketKey(key, other.Fields())) << key;
    ExpectUntouched(other, "Gibt es nicht", key);
  }
  // Covers the whole test: neither the successful calls nor the refused keys may write to the run
  // log.
  EXPECT_TRUE(reports.logLines.empty());
}

TEST_F(MobileFixture, AllTrucksBinderTakesTheListItsCategoryNames) {
  struct Case {
    const char* category;
    const char* make;
    const char* key;
  } cases[] = {
      {"alle LKW bis 7,5t u. Transporter", "Iveco", "IVECO"},
      {"alle LKW über 7,5t", "DAF", "DAF"},
      {"alle Sattelzugmaschinen", "Scania", "SCANIA"},
      {"alle Anhänger", "Humbaur", "HUMBAUR"},
      {"alle Auflieger", "Krone", "KRONE"},
      {"alle Baumaschinen", "Liebherr", "LIEBHERR"},
      {"alle Busse", "Setra", "SETRA"},
      {"alle Stapler", "  linde", "LINDE"},
      {"alle Agrarfahrzeuge", "Fendt", "FENDT"},
  };
  for (const Case& c : cases) {
    // The make list is chosen by the category text, and the make is then searched in that list.
    // The middle member is the model, which this binder does not use.
    FakeAgent agent{c.make, "", c.category};
    manager.AssignAllTrucksMake(agent.Fields());
    ASSERT_NE(agent.makeRecord, nullptr) << c.category;
    EXPECT_EQ(agent.makeRecord->key, c.key);
    ExpectUntouched(agent, c.make, c.category);
    // The category resolves on its own too, which separates a wrong category text from a failed
    // make search.
    EXPECT_NE(manager.MakesOfCategory(c.category), nullptr);

    // A make of another truck class fails.
    FakeAgent wrong{"Hymer", "", c.category};
    manager.AssignAllTrucksMake(wrong.Fields());
    ExpectSetAside(wrong, c.category);
    // The line names the all-trucks agent and not the class chosen by the category, so the wording
    // is the same for the nine rows.
    EXPECT_EQ(reports.logLines.back(),
              "Fehlende Marke bei mobile Alle LKW Hymer nicht gefunden, Agent zum Überarbeiten abgeschaltet");
    EXPECT_EQ(wrong.make, "Hymer");
  }
}

TEST_F(MobileFixture, AllTrucksAgentWithAnUnknownCategoryIsSetAside) {
  // An unknown category, a known one with a capital letter and an empty one. Category texts have
  // to match exactly.
  for (const char* category : {"alle Boote", "Alle Busse", ""}) {
    reports.logLines.clear();
    // The make exists in the bus list, so the failure comes from the category alone.
    FakeAgent agent{"Setra", "", category};
    manager.AssignAllTrucksMake(agent.Fields());
    EXPECT_EQ(agent.make, "Setra");
    EXPECT_EQ(agent.makeRecord, nullptr);
    ExpectSetAside(agent, category);
    ASSERT_EQ(reports.logLines.size(), 1u);
    EXPECT_EQ(reports.logLines[0],
              "Fehlende Marke bei mobile Alle LKW Setra nicht gefunden, Agent zum Überarbeiten abgeschaltet");
    // Null here is what leaves the binder without a list to search.
    EXPECT_EQ(manager.MakesOfCategory(category), nullptr);
  }
  // With any make wanted no list is needed, so an unknown category does no harm and the agent
  // keeps running.
  FakeAgent any{"(beliebig)", "", "alle Boote"};
  manager.AssignAllTrucksMake(any.Fields());
  ExpectUntouched(any, "(beliebig)", "any make");
}

TEST_F(MobileFixture, CarBinderBindsMakeAndModelOrGroup) {
  // Both texts carry blanks and other case, and the model names a group, so one call covers
  // trimming, folding and the step from models to groups.
  FakeAgent agent{" audi", "tt (alle) "};
  manager.AssignCarMakeModel(agent.Fields());
  ASSERT_NE(agent.makeRecord, nullptr);
  EXPECT_EQ(agent.makeRecord->homepageKey, "1900");
  ASSERT_NE(agent.modelRecord, nullptr);
  EXPECT_TRUE(agent.modelRecord->isGroup);
  // The record gives access to the resolved members, so a search for the group can use the three
  // single models.
  EXPECT_EQ(agent.modelRecord->members.size(), 3u);
  ExpectUntouched(agent, " audi", "group");
  // Binding sets the record pointers and leaves the texts as the dealer wrote them, blanks
  // included.
  EXPECT_EQ(agent.model, "tt (alle) ");

  // A concrete make with any model: the make is bound, the model pointer stays null, and that null
  // is not an error.
  FakeAgent anyModel{"BMW", "(beliebig)"};
  manager.AssignCarMakeModel(anyModel.Fields());
  EXPECT_EQ(anyModel.makeRecord, manager.FindCarMake("BMW"));
  EXPECT_EQ(anyModel.modelRecord, nullptr);
  ExpectUntouched(anyModel, "BMW", "any model");
  EXPECT_TRUE(reports.logLines.empty());
}

TEST_F(MobileFixture, CarBinderUnknownModelKeepsMakeAndModelTexts) {
  // The make is known and the model is not, so the binding succeeds halfway.
  FakeAgent agent{"Audi", "A8"};
  manager.AssignCarMakeModel(agent.Fields());
  EXPECT_EQ(agent.make, "Audi");
  // The make stays bound even though the agent is set aside. A non-null make record alone does not
  // mean that the agent is usable.
  EXPECT_EQ(agent.makeRecord, manager.FindCarMake("Audi"));
  EXPECT_EQ(agent.model, "A8");
  EXPECT_EQ(agent.modelRecord, nullptr);
  ExpectSetAside(agent, "model");
  // The line about a model names the make as well, since a model text alone would not say where to
  // look.
  EXPECT_EQ(reports.logLines,
            Strings{"Fehlendes Modell bei mobile Audi A8 nicht gefunden, Agent zum Überarbeiten abgeschaltet"});
}

TEST_F(MobileFixture, CarBinderUnknownMakeKeepsTheModelText) {
  // With no make there is no list in which the model could be searched, so the model text is
  // neither checked nor changed.
  FakeAgent agent{"Trabant", "601"};
  manager.AssignCarMakeModel(agent.Fields());
  EXPECT_EQ(agent.make, "Trabant");
  EXPECT_EQ(agent.model, "601");
  EXPECT_EQ(agent.makeRecord, nullptr);
  ExpectSetAside(agent, "make");
  // One line only: the failed make is reported and the model is not reported on top of it.
  EXPECT_EQ(reports.logLines,
            Strings{"Fehlende Marke bei mobile Trabant nicht gefunden, Agent zum Überarbeiten abgeschaltet"});

  // A second failure does not mark the name twice.
  agent.make = "Wartburg";
  // Switched on again so that the final check can show that the second call switched it off.
  agent.active = 1;
  manager.AssignCarMakeModel(agent.Fields());
  EXPECT_EQ(agent.name, "_Überarbeiten_ Mein Agent");
  EXPECT_FALSE(agent.active);

  // The make is tested first, and any make ends the work. The impossible model beside it is
  // therefore not reported and stays in place.
  FakeAgent any{"(beliebig)", "Gibt es nicht"};
  manager.AssignCarMakeModel(any.Fields());
  ExpectUntouched(any, "(beliebig)", "any make");
  EXPECT_EQ(any.model, "Gibt es nicht");
}

TEST_F(MobileFixture, BindsTheAgentRecordItself) {
  // Uses the real agent type instead of the fake one, to check that LookupFieldsOf maps its
  // members to the fields the binders expect.
  suchparameter bus;
  bus.Boerse = "Mobile (Busse)";
  bus.Marke = "setra";
  bus.Agentname = "Busse Nord";
  // The fields have to refer to the agent's own members; changes made to copies would be lost when
  // the call returns.
  ASSERT_TRUE(manager.AssignByMarketKey(bus.Boerse, LookupFieldsOf(bus)));
  // The same address as the finder returns: the agent points at the manager's record, so the
  // manager has to outlive it.
  EXPECT_EQ(bus.makeEntry, manager.FindBusMake("Setra"));
  EXPECT_EQ(bus.Agentaktiv.load(), 1);

  suchparameter trucks;
  trucks.Boerse = "Mobile (Alle LKW)";
  trucks.Kategorie = "alle Stapler";
  // A farm vehicle make with the forklift category: loaded, but in the wrong list for this agent.
  trucks.Marke = "Fendt";
  trucks.Agentname = "Stapler";
  trucks.Model = "bleibt";
  // The return value is true here as well, since the market key is known. It is not a sign of
  // success, so the test reads the agent instead.
  manager.AssignByMarketKey(trucks.Boerse, LookupFieldsOf(trucks));
  EXPECT_EQ(trucks.Marke, "Fendt");
  // The all-trucks binder has no use for a model and must not clear it.
  EXPECT_EQ(trucks.Model, "bleibt");
  EXPECT_EQ(trucks.Agentname, "_Überarbeiten_ Stapler");
  EXPECT_EQ(trucks.Agentaktiv.load(), 0);
  EXPECT_EQ(trucks.state.load(), kAgentStateRevise);
  // The state number has a readable text, which has to follow from the state the binder stored.
  EXPECT_EQ(trucks.GetStateText(), "überarbeiten");
  EXPECT_EQ(trucks.makeEntry, nullptr);
}

// ---- empty or broken reference data ----------------------------------------

namespace {

// Every binder on a set of agents; true when none of them changed.
void ExpectBindersLeaveAgentsAlone(const MESALookUpManager& manager, const CapturedReports& reports,
                                   const std::string& what) {
  // The make is unknown to any list, so with reference data each call would set the agent aside.
  // Untouched agents show that the missing data was noticed first.
  for (const ClassBinder& b : kClassBinders) {
    FakeAgent agent{"Gibt es nicht"};
    (manager.*b.binder)(agent.Fields());
    ExpectUntouched(agent, "Gibt es nicht", what + " / " + b.logText);
    EXPECT_EQ(agent.makeRecord, nullptr);
  }
  // One valid and one invalid category: without data neither may switch the agent off, not even
  // the one that would fail anyway.
  for (const char* category : {"alle Busse", "alle Boote"}) {
    FakeAgent agent{"Gibt es nicht", "", category};
    manager.AssignAllTrucksMake(agent.Fields());
    ExpectUntouched(agent, "Gibt es nicht", what + " / " + category);
  }
  FakeAgent car{"Gibt es nicht", "Auch nicht"};
  manager.AssignCarMakeModel(car.Fields());
  ExpectUntouched(car, "Gibt es nicht", what + " / car");
  EXPECT_EQ(car.model, "Auch nicht");
  // Nothing may be logged, so callers have to pass a collector whose log is still empty.
  EXPECT_TRUE(reports.logLines.empty()) << what;
}

}  // namespace

TEST(MobileEmptyData, BindersLeaveAgentsAloneWithoutReferenceData) {
  CapturedReports reports;
  // A manager that was constructed and not loaded has to be usable for searches and binding.
  MESALookUpManager never;
  ExpectBindersLeaveAgentsAlone(never, reports, "never loaded");

  MESALookUpManager empty;
  // Empty text is refused without a message, while the cut-off text further down reports one.
  EXPECT_FALSE(empty.LoadFromXml(""));
  EXPECT_FALSE(empty.IsLoaded());
  EXPECT_TRUE(reports.messages.empty());
  ExpectBindersLeaveAgentsAlone(empty, reports, "empty text");
  // The class mapping is static and does not depend on loaded data.
  EXPECT_EQ(MESALookUpManager::GetClassId("Car"), 1);
  EXPECT_EQ(empty.GetFuel("DIESEL"), "");
  // The key comes back as given, so a caller has something to show even without a make list.
  EXPECT_EQ(empty.GetCarMakeName("AUDI"), "AUDI");

  // A text cut off in the middle loads nothing rather than part of the makes.
  MESALookUpManager broken;
  EXPECT_FALSE(broken.LoadFromXml(kFixture.substr(0, kFixture.size() / 2)));
  EXPECT_FALSE(broken.IsLoaded());
  EXPECT_TRUE(broken.CarMakes().empty());
  // The count of one also covers the empty text above, which added nothing to this collector.
  ASSERT_EQ(reports.messages.size(), 1u);
  // Only the beginning is compared, because the rest depends on the parse error.
  EXPECT_EQ(reports.messages[0].rfind("Ein Fehler ist aufgetreten.\n ", 0), 0u);
  ExpectBindersLeaveAgentsAlone(broken, reports, "broken text");
  // After a failed text a good one still loads.
  EXPECT_TRUE(broken.LoadFromXml(kFixture));
  EXPECT_EQ(broken.CarMakes().size(), 7u);

  // A text without makes is read, reported once, and binds nothing.
  reports.messages.clear();
  MESALookUpManager noMakes;
  // The result is true because the text was readable, although not a single make came out of it.
  // The fuel below is usable.
  EXPECT_TRUE(noMakes.LoadFromXml(
      "<Mesa2HomePage><Fuels><Fuel MesaKey=\"DIESEL\" MesaValue=\"Diesel\"/></Fuels>"
      "<Classes><Class MesaKey=\"Car\"><Features><Feature MesaKey=\"ABS\" MesaValue=\"ABS\"/></Features>"
      "</Class></Classes></Mesa2HomePage>"));
  EXPECT_EQ(noMakes.GetFuel("DIESEL"), "Diesel");
  EXPECT_EQ(reports.messages, Strings{"Ein Fehler ist aufgetreten.\n Keine Marken gefunden.\nMESALookUpManager"});
  // One loaded fuel and one feature do not make the binders active; what counts for them is makes.
  ExpectBindersLeaveAgentsAlone(noMakes, reports, "no makes");
}

TEST(MobileEmptyData, ClassWithoutMakesLeavesItsAgentsAlone) {
  CapturedReports reports;
  MESALookUpManager manager;
  // Only buses get a make. It lacks its key and is loaded nevertheless, which is enough to fill
  // the list.
  ASSERT_TRUE(manager.LoadFromXml(
      "<Mesa2HomePage><Classes><Class MesaKey=\"Bus\"><Makes><Make HomepageValue=\"Setra\"/></Makes></Class>"
      "</Classes></Mesa2HomePage>"));
  // Whether data is missing is decided per class: the heavy truck list is empty, so a name not
  // found there proves nothing about the agent.
  FakeAgent truck{"DAF"};
  manager.AssignTruckOver7500Make(truck.Fields());
  ExpectUntouched(truck, "DAF", "heavy truck");
  // The bus list holds one make, so here an unknown name is taken as a real error and the agent is
  // set aside.
  FakeAgent bus{"Neoplan"};
  manager.AssignBusMake(bus.Fields());
  ExpectSetAside(bus, "bus");
}

// ---- the built-in reference data --------------------------------------------

namespace {

// Loaded at the first call and kept for the rest of the process, so the expensive load happens
// once. It is handed out as const, because the tests share it and must not change it.
const MESALookUpManager& Shipped() {
  static MESALookUpManager* manager = [] {
    auto* m = new MESALookUpManager;
    CapturedReports reports;
    std::string bytes;
    // Reads the raw bytes and loads them in two steps, so a missing resource and an unreadable
    // text fail at different places.
    EXPECT_TRUE(LoadXmlResource(kMobileLookupResource, bytes));
    EXPECT_TRUE(m->LoadFromXml(bytes));
    EXPECT_TRUE(reports.messages.empty());
    return m;
  }();
  return *manager;
}

}  // namespace

// Every car make key of the shipped data, as the feed sends it and in other
// case with blanks around it, names the first make of the list with that key
// (upper-cased and trimmed); a key the list lacks comes back as given.
TEST(MobileShipped, EveryCarMakeKeyGivesTheFirstMakeOfThatKey) {
  const MESALookUpManager& m = Shipped();
  // An independent version of how the manager is expected to compare keys: white space off both
  // ends first, then upper case in Windows-1252.
  const auto keyOf = [](std::string_view text) {
    while (!text.empty() && cp1252::IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && cp1252::IsSpace(text.back())) text.remove_suffix(1);
    return cp1252::Upper(text);
  };
  // A plain walk over the list, so the answer of the manager is compared with something that uses
  // no index.
  const auto firstOfKey = [&](const std::string& key) -> const HierarchicalLookupData* {
    for (const auto& make : m.CarMakes())
      if (keyOf(make->key) == keyOf(key)) return make.get();
    return nullptr;
  };
  // Guards against a loop that passes because the list is empty or nearly so.
  ASSERT_GT(m.CarMakes().size(), 50u);
  for (const auto& make : m.CarMakes()) {
    // Three spellings per key: as stored, in small letters, and with a blank before and a tab
    // behind.
    for (const std::string& asked : {make->key, cp1252::Lower(make->key), " " + make->key + "\t"}) {
      // Searched anew and not taken from the loop, because an earlier make may have the same key
      // and would then be the right answer.
      const HierarchicalLookupData* first = firstOfKey(asked);
      ASSERT_NE(first, nullptr) << asked;
      EXPECT_EQ(m.GetCarMakeName(asked), first->DisplayName()) << "[" << asked << "]";
    }
  }
  // One invented key, one that is a beginning of a known key and one that is a letter longer, so
  // partial matches would show.
  for (const std::string& unknown : {std::string("NO_SUCH_MAKE"), std::string("AUD"), std::string("AUDI_")})
    EXPECT_EQ(m.GetCarMakeName(unknown), unknown);
}

TEST(MobileShipped, DocumentedRowsAreThere) {
  const MESALookUpManager& m = Shipped();
  const HierarchicalLookupData* audi = m.FindCarMake("Audi");
  ASSERT_NE(audi, nullptr);
  EXPECT_EQ(audi->key, "AUDI");
  EXPECT_EQ(audi->homepageKey, "1900");
  EXPECT_EQ(m.GetCarMakeName("AUDI"), "Audi");
  EXPECT_EQ(m.FindCarMake("BMW")->homepageKey, "3500");
  EXPECT_EQ(m.FindModel(audi, "TT")->homepageKey, "23");
  const HierarchicalLookupData* group = m.FindModel(audi, "TT (alle)");
  ASSERT_NE(group, nullptr);
  // The size is asserted before the loop, which reads three members by index.
  ASSERT_EQ(group->members.size(), 3u);
  // The order of the key list, in which 4 comes last; sorted as numbers it would come first.
  const char* keys[] = {"23", "35", "4"};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(group->members[i]->homepageKey, keys[i]);
  // Groups are appended behind the models, and this is the last group of the make.
  EXPECT_EQ(audi->children.back().get(), group);

  EXPECT_EQ(m.GetFuel("DIESEL"), "Diesel");
  EXPECT_EQ(m.FindFuelKey("Diesel "), "DIESEL");
  EXPECT_EQ(m.Gears().size(), 3u);
  EXPECT_EQ(m.TranslateFeatureKeys("ABS,NOPE", 0), "ABS");
  // The car categories carry the bridge's body-type keys.
  for (const char* key : {"Cabrio", "OffRoad", "SmallCar", "EstateCar", "Limousine", "SportsCar", "Van", "OtherCar"})
    EXPECT_NE(m.FindCategoryByKey(key, kMobileCar), nullptr) << key;
  EXPECT_EQ(m.FindCategoryByKey("SportsCar", kMobileCar)->value, "Sportwagen/Coupe");
  EXPECT_NE(m.FindCarMake("Citroen"), nullptr);
  EXPECT_EQ(m.FindCarMake("DR Automobiles"), nullptr);  // foreign site only
}

TEST(MobileShipped, EveryClassHasMakesFeaturesAndCategories) {
  const MESALookUpManager& m = Shipped();
  // Runs over the twelve class ids with the same demands, so a class lost from the data is named
  // by its number.
  for (int id = 1; id <= 12; ++id) {
    const LookupTree* makes = m.MakesOfClass(id);
    ASSERT_NE(makes, nullptr);
    EXPECT_GE(makes->size(), 5u) << id;
    std::set<std::string> names;
    for (const auto& make : *makes) {
      EXPECT_FALSE(make->DisplayName().empty()) << id;
      // Compared in upper case, as the name search does. Without twins, taking the first match is
      // unambiguous for the shipped makes.
      EXPECT_TRUE(names.insert(cp1252::Upper(make->DisplayName())).second) << make->DisplayName();
      if (id != kMobileCar) {
        EXPECT_TRUE(make->children.empty());
      }
    }
    // The flags gather over the whole list with |=, so one record of the class anywhere is enough.
    bool feature = false, category = false;
    for (const auto& f : m.Features()) feature |= f->classId == id;
    for (const auto& c : m.Categories()) category |= c->classId == id;
    EXPECT_TRUE(feature && category) << id;
  }
  // Models come first, then the groups, whose members are models of the make.
  for (const auto& make : m.CarMakes()) {
    // Turns true at the first group of a make. A plain model after that breaks the order the
    // children are expected to have.
    bool groups = false;
    for (const auto& child : make->children) {
      if (child->isGroup) {
        groups = true;
        // A group without members would bind an agent to a search for no model at all.
        EXPECT_FALSE(child->members.empty()) << child->DisplayName();
        for (const HierarchicalLookupData* member : child->members) EXPECT_FALSE(member->isGroup);
      } else {
        EXPECT_FALSE(groups) << make->DisplayName();
      }
    }
  }
}

TEST(MobileShipped, ReadsFromManyThreadsAtOnce) {
  // Fetched before the threads start, so they share a manager that is already loaded and do
  // nothing but read it.
  const MESALookUpManager& m = Shipped();
  std::vector<std::thread> threads;
  // Each thread counts in its own element, so the counters need no lock.
  std::vector<int> found(4, 0);
  for (int t = 0; t < 4; ++t) {
    // The number t is captured by value, because the loop variable changes while the thread is
    // already running. The manager and the counters are captured by reference and outlive the
    // threads.
    threads.emplace_back([&m, &found, t] {
      for (int i = 0; i < 200; ++i) {
        // Adds 1 when the search succeeds. Four such checks in 200 rounds make the 800 expected
        // below.
        found[t] += m.FindCarMake("Volkswagen") != nullptr;
        // Unknown keys are asked on purpose: a look-up that inserted them would change the map
        // while other threads read it.
        found[t] += m.GetFuel("NO_SUCH_FUEL").empty();
        found[t] += m.GetGear("NO_SUCH_GEAR").empty();
        found[t] += !m.TranslateFeatureKeys("ABS,ESP", 1).empty();
      }
    });
  }
  // The counters may be read only after the threads are joined, and a thread object still joinable
  // at its destruction would end the program.
  for (std::thread& t : threads) t.join();
  for (int n : found) EXPECT_EQ(n, 800);
  EXPECT_EQ(m.Fuels().count("NO_SUCH_FUEL"), 0u);
}

// The key index against a walk over the lists of the shipped data: every key
// (of any length, short ones read as whole words) is found in every spelling
// that folds to it, as the first record of its key; a key with one byte
// changed finds only a record of exactly that key.
TEST(MobileShipped, KeyIndexAgreesWithTheLists) {
  const MESALookUpManager& m = Shipped();
  // The same folding as the index is expected to apply, written out simply so that it can serve as
  // reference.
  const auto upperKey = [](std::string_view key) {
    while (!key.empty() && cp1252::IsSpace(key.front())) key.remove_prefix(1);
    while (!key.empty() && cp1252::IsSpace(key.back())) key.remove_suffix(1);
    return cp1252::Upper(std::string(key));
  };
  // Expects a key that is already folded and returns the first record in list order, without
  // regard to class.
  const auto firstOf = [&](const LookupTree& list, const std::string& upper) -> const HierarchicalLookupData* {
    for (const auto& node : list)
      if (upperKey(node->key) == upper) return node.get();
    return nullptr;
  };
  const auto lower = [](std::string text) {
    for (char& c : text) c = cp1252::ToLower(c);
    return text;
  };
  // Pairs a list with the finder for it, so features and categories go through the same checks.
  struct List {
    const LookupTree* nodes;
    const HierarchicalLookupData* (MESALookUpManager::*find)(std::string_view, int) const;
  };
  // An ordered set, so its first and last elements are the shortest and longest key length seen.
  std::set<std::size_t> sizes;
  for (const List& list : {List{&m.Features(), &MESALookUpManager::FindFeatureByKey},
                           List{&m.Categories(), &MESALookUpManager::FindCategoryByKey}}) {
    ASSERT_FALSE(list.nodes->empty());
    for (const auto& node : *list.nodes) {
      const std::string upper = upperKey(node->key);
      // Records without a key are skipped, since there is no byte to change and no key to ask for.
      if (upper.empty()) continue;
      sizes.insert(upper.size());
      // The record itself need not be the answer, because several classes may use the same key;
      // the first of them is.
      const HierarchicalLookupData* first = firstOf(*list.nodes, upper);
      for (const std::string& spelling : {upper, lower(upper), " " + upper + "\t"})
        EXPECT_EQ((m.*list.find)(spelling, 0), first) << spelling;
      // Changes one position at a time, so a comparison that overlooked a byte anywhere in the key
      // would return the unchanged record.
      for (std::size_t at = 0; at < upper.size(); ++at) {
        std::string changed = upper;
        // Q is replaced by X and anything else by Q, so the changed key surely differs from the
        // original.
        changed[at] = changed[at] == 'Q' ? 'X' : 'Q';
        const HierarchicalLookupData* found = (m.*list.find)(changed, 0);
        // Null is not expected outright: the changed key may happen to be the key of another
        // record, and the walk decides that.
        EXPECT_EQ(found, firstOf(*list.nodes, changed)) << changed;
      }
      // One byte more and, below, the first byte less: keys of another length must not match
      // through their common part.
      EXPECT_EQ((m.*list.find)(upper + "Q", 0), firstOf(*list.nodes, upper + "Q")) << upper;
      EXPECT_EQ((m.*list.find)(upper.substr(1), 0), firstOf(*list.nodes, upper.substr(1))) << upper;
    }
  }
  // Short and long keys both occur.
  EXPECT_LE(*sizes.begin(), 4u);
  // Seventeen bytes need more than two steps of eight, so the loop over long keys is exercised as
  // well as the short case.
  EXPECT_GE(*sizes.rbegin(), 17u);
}

// Every feature and category key of the shipped data, as stored, in small
// letters, with white space around it, one byte longer, one byte shorter and
// with its last letter changed, and keys of every length up to 40 that no
// record has: each look-up finds what a walk over the list finds (the first
// record of the class whose upper-cased, trimmed key is equal).
TEST(MobileShipped, KeyLookUpsFindWhatAWalkFinds) {
  const MESALookUpManager& m = Shipped();
  // White space as the look-ups take it: blank, tab, line ends, vertical tab
  // and form feed.
  const auto trimmed = [](std::string_view s) {
    // The range from tab to carriage return covers tab, line feed, vertical tab, form feed and
    // carriage return; the blank is tested separately.
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
  };
  // The slow reference search: same folding on both sides, class 0 accepts any class, and the
  // first match in list order wins.
  const auto walk = [&](const LookupTree& list, std::string_view key, int classId) -> const HierarchicalLookupData* {
    const std::string wanted = cp1252::Upper(trimmed(key));
    for (const auto& node : list)
      if (cp1252::Upper(trimmed(node->key)) == wanted && (classId == 0 || node->classId == classId))
        return node.get();
    return nullptr;
  };
  // Holds references to the manager's lists, so nothing is copied and the pointers compared below
  // belong to the same records.
  const struct {
    const LookupTree& list;
    const HierarchicalLookupData* (MESALookUpManager::*find)(std::string_view, int) const;
  } lists[] = {{m.Features(), &MESALookUpManager::FindFeatureByKey},
               {m.Categories(), &MESALookUpManager::FindCategoryByKey}};
  std::vector<std::string> others;
  // Two made-up keys per length from 1 to 40 cover the lengths around multiples of eight, where a
  // key is split differently.
  for (std::size_t n = 1; n <= 40; ++n) {
    others.push_back(std::string(n, 'Q'));
    // Ends in a byte above ASCII with the total length still n. At n = 1 the key is that byte
    // alone.
    others.push_back(std::string(n - 1, 'a') + "\xE4");
  }
  for (const auto& l : lists) {
    std::vector<std::string> keys = others;
    for (const auto& node : l.list) {
      const std::string key = node->key;
      // An empty key has no last letter, so back() would be undefined and size() - 1 would wrap
      // around.
      if (key.empty()) continue;
      keys.push_back(key);
      keys.push_back(cp1252::Lower(key));
      keys.push_back(" " + key + "\t");
      // From here on the keys are near misses: one letter longer, one shorter, and one with the
      // last letter replaced. The walk tells whether such a key exists after all.
      keys.push_back(key + "X");
      keys.push_back(key.substr(0, key.size() - 1));
      // Z is replaced by Y and any other letter by Z, so the key does change.
      keys.push_back(key.substr(0, key.size() - 1) + (key.back() == 'Z' ? "Y" : "Z"));
    }
    // Every class, none (0) and one past the last.
    for (const std::string& key : keys)
      for (int classId = kMobileNoClass; classId <= kMobileAgriculturalVehicle + 1; ++classId)
        ASSERT_EQ((m.*l.find)(key, classId), walk(l.list, key, classId)) << "[" << key << "] " << classId;
  }
}
