// The stored vehicles (".fahrzeuge"): the written file against a golden file,
// every field read back ("&", "<" and line breaks included), the age rule,
// the rules that drop a vehicle on loading and the four counters, the status
// colours, the type names, a cut-off file, and files in the old layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/CarContainerStorage.h"
#include "config/ApplicationConfig.h"
#include "config/RecordSettings.h"
#include "core/DataFolders.h"
#include "core/DateText.h"
#include "core/Logger.h"
#include "core/Suchparameter.h"
#include "core/TextHelpers.h"
#include "platform/Clock.h"
#include "platform/FsPath.h"
#include "support/TempDir.h"

namespace {

// The declaration put before the document bodies that tests write by hand. Taken alone it is also
// one of the damaged files below, as it has no root element.
constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n";

// A vehicle with a value in nearly every stored field, used for the golden file, the round trip
// and the large file. The name holds "<", ">" and "&" and the features a CR LF, so the escaping is
// exercised wherever this vehicle is written.
CarContainerPtr FullVehicle() {
  auto v = std::make_shared<CarContainer>();
  // The time found, as day, month and two-digit year, then the time and a closing blank. The age
  // rule reads this text.
  v->Uhrzeit = "19.06.26 - 10:00:00 ";
  v->Autoname = "VW Golf <GTI> & mehr";
  v->Make = "VW";
  v->Model = "Golf";
  v->Aufbau = "Limousine";
  v->Preis = "12.500 €";
  v->EZ = "03/19";
  v->KM = "45.000 km";
  v->KW = "110 kW";
  v->Farbe = "Schwarz";
  v->Ort = "D-61348 Bad Homburg";
  v->Boerse = "AutoScout24";
  v->Source = "Agent";
  v->ID = "as-4711";
  v->URLID = "4711";
  v->AgentID = "A1";
  // Colours are COLORREF values with red in the lowest byte: 0x0000FF is red, and 0xFF8000 is blue
  // 255, green 128, red 0.
  v->Status = 0x0000FF;
  v->StatusBackground = 0xFFFFFF;
  v->AgentBackground = 0xFF8000;
  v->Telefon = "06172 123";
  v->Entfernung = "12 km";
  v->ModificationTime = "2026-06-19T09:00:00";
  v->Getriebeart = "Schaltgetriebe";
  v->Kraftstoff = "Diesel";
  v->huDate = "05/27";
  v->auDate = "05/27";
  v->Bild = "https://bilder.example/1.jpg?a=1&b=2";
  v->ErstelltAm = "2026-06-01T08:00:00";
  v->SuppressionType = CarContainerSuppressionZipFilter;
  // Differs on purpose from what a loaded vehicle carries: after reading back the type is
  // CarContainerFoundLoaded, whatever was set here.
  v->FoundType = CarContainerFoundNew;
  v->PricingID = "P1";
  v->PricingPrice = "11.900";
  v->EmissionClass = "Euro 6";
  v->EmissionSticker = "4 (Grün)";
  v->Features = "Klima\r\nNavi";
  return v;
}

// Sets the three things the rules look at: the agent decides whether the vehicle is loaded at all,
// the URL id is its key within that agent, and the time found gives its age. Most other fields
// stay empty.
CarContainerPtr SmallVehicle(const std::string& agent, const std::string& urlId, const std::string& foundTime) {
  auto v = std::make_shared<CarContainer>();
  v->Uhrzeit = foundTime;
  v->Autoname = "Opel Corsa";
  v->Boerse = "Mobile (PKW)";
  v->URLID = urlId;
  v->AgentID = agent;
  v->Status = 0;
  v->FoundType = CarContainerFoundStock;
  return v;
}

// Counts occurrences that do not overlap, as the search goes on behind each match. The text
// searched for must not be empty, or the position would not move on.
std::size_t CountOf(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Replaces the first occurrence and returns the text unchanged when there is none. The text is
// taken by value, so the caller's string stays as it was.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
  const std::size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// Gives each test a data folder of its own, a fixed clock and the two agents A1 and B2. Loading
// goes through matching_, which finds the agents and points to the set of known hashes. Agents and
// hashes remember what was loaded, so tests that load several times renew them between loads.
class StoredVehicles : public ::testing::Test {
 protected:
  void SetUp() override {
    // All ages in these tests are counted from this moment, 20 June 2026 at noon.
    clock_.SetLocal(2026, 6, 20, 12, 0, 0);
    // theConfig is global, so the values the tests rely on are set anew before each one.
    theConfig.tage_fahrzeuge_speichern = 7;
    theConfig.supress = SupressConfig();
    a1_->ID = "A1";
    b2_->ID = "B2";
    // The agent is looked up in the members at each call, so a test can put a new object into a1_
    // or b2_ without setting this function again. The pointer returned is owned by the fixture;
    // null stands for an unknown agent, whose vehicles are dropped.
    matching_.findAgent = [this](const std::string& id) -> suchparameter* {
      if (id == "A1") return a1_.get();
      if (id == "B2") return b2_.get();
      return nullptr;
    };
    matching_.duplicateHashes = &hashes_;
  }
  std::string Path() const { return (data_.path() / "liste.fahrzeuge").string(); }
  // Reads a document body (after the declaration) with the fixture's agents.
  CarContainerArray Read(const std::string& body, VehicleLoadCounts* counts = nullptr, bool* whole = nullptr) {
    CarContainerArray out;
    // Counted into a local object first, because callers may leave out the counts and the whole
    // flag.
    VehicleLoadCounts c;
    const bool ok = CarContainerStorage().ReadVehiclesText(std::string(kDecl) + body, out, matching_, c);
    if (counts) *counts = c;
    if (whole) *whole = ok;
    return out;
  }
  // The document of the vehicles, read back (every day kept).
  CarContainerArray RoundTrip(const CarContainerArray& vehicles) {
    // The -1 switches the age rule off, so a vehicle cannot go missing from the comparison because
    // of its date.
    const std::string text = CarContainerStorage().VehiclesDocument(vehicles, -1, NowTime(), {});
    CarContainerArray out;
    VehicleLoadCounts counts;
    EXPECT_TRUE(CarContainerStorage().ReadVehiclesText(text, out, matching_, counts));
    return out;
  }

  ScopedDataDir data_;
  FakeClock clock_;
  // Declared after clock_, since it installs that clock, and therefore taken down before the clock
  // is destroyed.
  ScopedClock installed_{&clock_};
  std::shared_ptr<suchparameter> a1_ = std::make_shared<suchparameter>();
  std::shared_ptr<suchparameter> b2_ = std::make_shared<suchparameter>();
  IdMap hashes_;
  // Holds a plain pointer to hashes_ and a function that uses the agents, so it is declared after
  // them and destroyed before them.
  StoredVehicleMatching matching_;
};

TEST_F(StoredVehicles, WrittenFileEqualsTheGoldenFile) {
  // At noon on 20 June the second vehicle is 6 whole days old and stays within the 7 days of the
  // setting, so the golden file holds two vehicles of the three.
  CarContainerArray list = {FullVehicle(), SmallVehicle("B2", "99", "14.06.26 - 12:00:00 "),
                            SmallVehicle("B2", "98", "12.06.26 - 11:00:00 ")};  // 8 days: left out
  // The text is first decoded to "M&1" and then escaped to "M&amp;1". Escaping alone would have
  // given "M&amp;amp;1".
  list[1]->ID = "M&amp;1";  // written decoded, then escaped
  ASSERT_TRUE(CarContainerStorage().SaveVehicles(list, Path()));
  const DuplicateKeySwitches switches = DuplicateKeySwitchesFrom(theConfig.supress);
  std::string golden = ReadFileBytes(std::string(TAMARO_TEST_DATA) + "/actions/fahrzeuge-golden.fahrzeuge");
  // The hashes depend on the duplicate settings, so the golden file has marks in their place,
  // which are filled with the values computed under the same settings that saving used.
  golden = Replace(golden, "@HASH1@", list[0]->GetHash(switches));
  golden = Replace(golden, "@HASH2@", list[1]->GetHash(switches));
  EXPECT_EQ(ReadFileBytes(Path()), golden);
}

TEST_F(StoredVehicles, AnEmptyPathWritesNothing) {
  EXPECT_FALSE(CarContainerStorage().SaveVehicles({FullVehicle()}, ""));
  EXPECT_TRUE(std::filesystem::is_empty(data_.path()) ||
              !std::filesystem::exists(data_.path() / "liste.fahrzeuge"));
}

TEST_F(StoredVehicles, ReadBackKeepsEveryField) {
  const CarContainerPtr written = FullVehicle();
  // Both kinds of line break are tested, CR LF here and a bare LF in the place. An XML reader
  // normally turns a literal CR LF into LF, so the exact bytes come back only if they are
  // specially kept.
  written->Autoname = "Golf <GTI> & \"mehr\"\r\nzweite Zeile";
  written->Ort = "Bad Homburg\nv. d. Höhe";
  const CarContainerArray read = RoundTrip({written});
  ASSERT_EQ(read.size(), 1u);
  const CarContainer& r = *read[0];
  struct Field {
    const char* name;
    std::function<std::string(const CarContainer&)> get;
  };
  // Each row pairs a field's name with a function that reads it as text, so numbers and strings
  // share one loop and a failure names its field. A newly stored field needs a row here. FoundType
  // and guid are left out because loading is meant to change them; they are checked below.
  const Field fields[] = {
      {"Uhrzeit", [](const CarContainer& v) { return v.Uhrzeit.str(); }},
      {"Autoname", [](const CarContainer& v) { return v.Autoname.str(); }},
      {"Make", [](const CarContainer& v) { return v.Make.str(); }},
      {"Model", [](const CarContainer& v) { return v.Model.str(); }},
      {"Aufbau", [](const CarContainer& v) { return v.Aufbau.str(); }},
      {"Preis", [](const CarContainer& v) { return v.Preis.str(); }},
      {"EZ", [](const CarContainer& v) { return v.EZ.str(); }},
      {"KM", [](const CarContainer& v) { return v.KM.str(); }},
      {"KW", [](const CarContainer& v) { return v.KW.str(); }},
      {"Farbe", [](const CarContainer& v) { return v.Farbe.str(); }},
      {"Ort", [](const CarContainer& v) { return v.Ort.str(); }},
      {"Boerse", [](const CarContainer& v) { return v.Boerse.str(); }},
      {"Source", [](const CarContainer& v) { return v.Source.str(); }},
      {"ID", [](const CarContainer& v) { return v.ID.str(); }},
      {"URLID", [](const CarContainer& v) { return v.URLID.str(); }},
      {"AgentID", [](const CarContainer& v) { return v.AgentID.str(); }},
      {"Status", [](const CarContainer& v) { return std::to_string(v.Status); }},
      {"StatusBackground", [](const CarContainer& v) { return std::to_string(v.StatusBackground); }},
      {"AgentBackground", [](const CarContainer& v) { return std::to_string(v.AgentBackground); }},
      {"Telefon", [](const CarContainer& v) { return v.Telefon.str(); }},
      {"Entfernung", [](const CarContainer& v) { return v.Entfernung.str(); }},
      {"ModificationTime", [](const CarContainer& v) { return v.ModificationTime.str(); }},
      {"Getriebeart", [](const CarContainer& v) { return v.Getriebeart.str(); }},
      {"Kraftstoff", [](const CarContainer& v) { return v.Kraftstoff.str(); }},
      {"huDate", [](const CarContainer& v) { return v.huDate.str(); }},
      {"auDate", [](const CarContainer& v) { return v.auDate.str(); }},
      {"Bild", [](const CarContainer& v) { return v.Bild.str(); }},
      {"ErstelltAm", [](const CarContainer& v) { return v.ErstelltAm.str(); }},
      {"SuppressionType", [](const CarContainer& v) { return std::to_string(v.SuppressionType); }},
      {"PricingID", [](const CarContainer& v) { return v.PricingID.str(); }},
      {"PricingPrice", [](const CarContainer& v) { return v.PricingPrice.str(); }},
      {"EmissionClass", [](const CarContainer& v) { return v.EmissionClass.str(); }},
      {"EmissionSticker", [](const CarContainer& v) { return v.EmissionSticker.str(); }},
      {"Features", [](const CarContainer& v) { return v.Features.str(); }},
  };
  for (const Field& f : fields) EXPECT_EQ(f.get(r), f.get(*written)) << f.name;
  // Every loaded vehicle is "loaded"; its age is counted from ErstelltAm.
  EXPECT_EQ(r.FoundType, CarContainerFoundLoaded);
  // From 1 June 08:00 to 20 June 12:00 are 19 days and 4 hours, and just the whole days count.
  EXPECT_EQ(r.standtage.str(), "19");
  // The guid is not taken from the file; the loaded vehicle is a new object with its own.
  EXPECT_FALSE(r.guid == written->guid);
}

// The age is counted in whole days of 24 hours, and a vehicle is written while that number is not
// above keepDays. The row with 30 days lies right on the limit: from 21 May noon to 20 June noon
// are exactly 30 days, so it is still written.
TEST_F(StoredVehicles, AgeRuleDecidesWhichVehiclesAreWritten) {
  struct Case {
    int keepDays;
    const char* foundTime;
    bool written;
  };
  // Now is 20.06.26 12:00:00.
  const Case cases[] = {
      {0, "19.06.26 - 12:00:01 ", true},   // less than 24 hours
      {0, "19.06.26 - 12:00:00 ", false},  // exactly 24 hours: one whole day
      {7, "12.06.26 - 12:00:01 ", true},   // 7 days 23:59:59
      {7, "12.06.26 - 12:00:00 ", false},  // 8 days
      {30, "21.05.26 - 12:00:00 ", true},
      {-1, "01.01.01 - 00:00:00 ", true},  // every vehicle
      {7, "kein Datum", true},             // unreadable: kept
  };
  for (const Case& c : cases) {
    const std::string text =
        CarContainerStorage().VehiclesDocument({SmallVehicle("A1", "1", c.foundTime)}, c.keepDays, NowTime(), {});
    // The document has one vehicle at most, so finding the start tag at all tells whether the rule
    // kept it.
    EXPECT_EQ(text.find("<Fahrzeug>") != std::string::npos, c.written) << c.keepDays << " " << c.foundTime;
  }
}

TEST_F(StoredVehicles, FahrzeugeCountsEveryVehicleHandedIn) {
  CarContainerArray list;
  for (int i = 0; i < 7; ++i) list.push_back(SmallVehicle("A1", std::to_string(i), "18.06.26 - 12:00:00 "));
  for (int i = 7; i < 10; ++i) list.push_back(SmallVehicle("A1", std::to_string(i), "01.06.26 - 12:00:00 "));
  const std::string text = CarContainerStorage().VehiclesDocument(list, 7, NowTime(), {});
  // The attribute gives the 10 vehicles handed in, not the 7 written: the three from 1 June are 19
  // days old and fall to the age rule. The number of elements in a file can thus be lower than its
  // attribute says.
  EXPECT_NE(text.find("Fahrzeuge=\"10\""), std::string::npos);
  std::size_t n = 0;
  for (std::size_t at = text.find("<Fahrzeug>"); at != std::string::npos; at = text.find("<Fahrzeug>", at + 1)) ++n;
  EXPECT_EQ(n, 7u);
}

// Every case writes its vehicles, reads the document back and compares the ids left with the four
// counters. A dropped vehicle adds to none of them; a kept one adds to loaded and, by its
// suppression type, to at most one of the others.
TEST_F(StoredVehicles, LoadingDropsWhatItsRulesKeepOutAndCounts) {
  struct Case {
    const char* what;
    bool isActive, includeLoaded;
    std::vector<CarContainerPtr> vehicles;
    std::vector<std::string> loadedUrlIds;
    // In the order loaded, duplicate, zip, spare part. In the third case types 3 and 1 are both
    // kept, which gives {2, 1, 0, 1}.
    VehicleLoadCounts counts;
  };
  // Changes the vehicle handed in and returns the same pointer, so calls can stand inside the
  // table. An empty make or time leaves the field as it is.
  const auto with = [](CarContainerPtr v, int suppression, const std::string& make = "",
                       const std::string& modified = "") {
    v->SuppressionType = suppression;
    if (!make.empty()) v->Make = make;
    if (!modified.empty()) v->ModificationTime = modified;
    return v;
  };
  const std::string t = "19.06.26 - 10:00:00 ";
  // In the second case both Audis have the same hash, so the first is kept and the second dropped.
  // In the case of the known key, A1 already has id 7 with the same modification time, so its
  // second vehicle goes, while B2 keeps its own vehicle 7: a key holds within one agent.
  const Case cases[] = {
      {"unknown agent", false, false,
       {with(SmallVehicle("ZZ", "1", t), 0), with(SmallVehicle("A1", "2", t), 2)},
       {"2"}, {1, 0, 1, 0}},
      {"duplicate hash under the settings", true, true,
       {with(SmallVehicle("A1", "1", t), 3, "Audi"), with(SmallVehicle("A1", "2", t), 1, "Audi")},
       {"1"}, {1, 1, 0, 0}},
      {"same hash, loaded vehicles left out of the suppression", true, false,
       {with(SmallVehicle("A1", "1", t), 3, "Audi"), with(SmallVehicle("A1", "2", t), 1, "Audi")},
       {"1", "2"}, {2, 1, 0, 1}},
      {"same hash, suppression off", false, true,
       {with(SmallVehicle("A1", "1", t), 0, "Audi"), with(SmallVehicle("A1", "2", t), 0, "Audi")},
       {"1", "2"}, {2, 0, 0, 0}},
      {"known key of the agent", false, false,
       {with(SmallVehicle("A1", "7", t), 2, "", "2026-06-19T09:00:00"),
        with(SmallVehicle("A1", "7", t), 1, "", "2026-06-19T09:00:00"),
        with(SmallVehicle("B2", "7", t), 1, "", "2026-06-19T09:00:00")},
       {"7", "7"}, {2, 0, 1, 1}},
      {"no URL id: nothing tells them apart, every one is kept", false, false,
       {with(SmallVehicle("A1", "", t), 0, "Audi"), with(SmallVehicle("A1", "", t), 1, "BMW"),
        with(SmallVehicle("A1", "", t), 0, "Opel")},
       {"", "", ""}, {3, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    // The agents hold the known keys and their own counters, so each case starts with new ones;
    // otherwise an id of an earlier case would count as known.
    a1_ = std::make_shared<suchparameter>();
    a1_->ID = "A1";
    b2_ = std::make_shared<suchparameter>();
    b2_->ID = "B2";
    hashes_.clear();
    // Duplicates are dropped on loading when both settings are on; with one of them off, vehicles
    // with the same hash are all loaded.
    matching_.suppressDuplicates = c.isActive && c.includeLoaded;
    const std::string text = CarContainerStorage().VehiclesDocument(c.vehicles, -1, NowTime(), {});
    CarContainerArray out;
    VehicleLoadCounts counts;
    EXPECT_TRUE(CarContainerStorage().ReadVehiclesText(text, out, matching_, counts)) << c.what;
    std::vector<std::string> ids;
    for (const auto& v : out) ids.push_back(v->URLID.str());
    // The order is compared too: vehicles are loaded as they stand in the file.
    EXPECT_EQ(ids, c.loadedUrlIds) << c.what;
    EXPECT_EQ(counts.loaded, c.counts.loaded) << c.what;
    EXPECT_EQ(counts.duplicate, c.counts.duplicate) << c.what;
    EXPECT_EQ(counts.zip, c.counts.zip) << c.what;
    EXPECT_EQ(counts.sparePart, c.counts.sparePart) << c.what;
    // The agents count their own loaded vehicles of each kind.
    EXPECT_EQ(a1_->loadedHits + b2_->loadedHits, c.counts.loaded) << c.what;
    EXPECT_EQ(a1_->loadedSuppressedDuplicates + b2_->loadedSuppressedDuplicates, c.counts.duplicate) << c.what;
    EXPECT_EQ(a1_->loadedSuppressedZip + b2_->loadedSuppressedZip, c.counts.zip) << c.what;
    EXPECT_EQ(a1_->loadedSuppressedSpareParts + b2_->loadedSuppressedSpareParts, c.counts.sparePart) << c.what;
  }
}

TEST_F(StoredVehicles, StatusColoursAsStored) {
  struct Case {
    const char* status;
    COLORREF colour;
  };
  // The stored text has red, green, blue, while the value has red in its lowest byte, so "COLOR
  // 255,0,0" becomes 0x0000FF. Black, by name or by numbers, is read as the grey 0x6E6E6E, and the
  // two colour names give the same values as their number forms.
  const Case cases[] = {
      {"schwarz", 0x6E6E6E},       {"COLOR 0,0,0", 0x6E6E6E}, {"COLOR 255,0,0", 0x0000FF},
      {"COLOR 0,0,255", 0xFF0000}, {"blau", 0xFF0000},        {"rot", 0x0000FF},
  };
  for (const Case& c : cases) {
    const CarContainerArray out =
        Read(std::string("<SavedVehicles><Fahrzeug><AgentID>A1</AgentID><Status>") + c.status +
             "</Status><StatusBackground/></Fahrzeug></SavedVehicles>");
    ASSERT_EQ(out.size(), 1u) << c.status;
    EXPECT_EQ(out[0]->Status, c.colour) << c.status;
    EXPECT_EQ(out[0]->StatusBackground, 0xFFFFFFu) << c.status;  // empty: the default stays
    a1_ = std::make_shared<suchparameter>();
    a1_->ID = "A1";
  }
}

TEST_F(StoredVehicles, TypeNames) {
  struct Case {
    int value;
    const char* found;
    const char* suppression;
  };
  const Case cases[] = {
      {0, "CarContainerFoundNone", "CarContainerSuppressionNone"},
      {1, "CarContainerFoundNew", "CarContainerSuppressionSparePart"},
      {2, "CarContainerFoundStock", "CarContainerSuppressionZipFilter"},
      {3, "CarContainerFoundLoaded", "CarContainerSuppressionDuplicate"},
      {4, "CarContainerFoundNone", "CarContainerSuppressionNone"},
      {-1, "CarContainerFoundNone", "CarContainerSuppressionNone"},
  };
  // Values outside 0 to 3 get the names for none, so a document does not receive an empty or
  // made-up type name.
  for (const Case& c : cases) {
    EXPECT_EQ(CarContainerStorage::FoundTypeToText(c.value), c.found) << c.value;
    EXPECT_EQ(CarContainerStorage::SuppressionTypeToText(c.value), c.suppression) << c.value;
    // Just 0 to 3 can be turned back: 4 and -1 are both written as none and would be read as 0.
    if (c.value >= 0 && c.value <= 3) EXPECT_EQ(CarContainerStorage::SuppressionTypeFromText(c.suppression), c.value);
  }
  // The name must match exactly. Another case, an empty text or a blank at the end gives 0, which
  // is no suppression.
  for (const char* other : {"carcontainersuppressionduplicate", "", "CarContainerSuppressionDuplicate "})
    EXPECT_EQ(CarContainerStorage::SuppressionTypeFromText(other), 0) << other;
}

TEST_F(StoredVehicles, ACutOffFileLosesItsLastVehicleOnly) {
  CarContainerArray list;
  for (int i = 1; i <= 3; ++i) list.push_back(SmallVehicle("A1", std::to_string(i), "19.06.26 - 10:00:00 "));
  const std::string text = CarContainerStorage().VehiclesDocument(list, -1, NowTime(), {});
  // Found from the end, so this is the third vehicle of the three.
  const std::size_t third = text.rfind("<Fahrzeug>");
  const std::size_t end = text.rfind("</Fahrzeug>");
  struct Case {
    const char* what;
    std::size_t length;
    std::vector<std::string> loaded;
  };
  // The second cut is 8 characters behind the start of "<URLID>3", right after the value and
  // before its end tag. The third adds 13 for "</Fahrzeug>" and its CR LF, so all three vehicles
  // are whole and just the root's end is missing.
  const Case cases[] = {
      {"inside the third vehicle", third + 60, {"1", "2"}},
      {"inside a value of the third", text.find("<URLID>3") + 8, {"1", "2"}},
      {"after the third vehicle's end tag", end + 13, {"1", "2", "3"}},
  };
  for (const Case& c : cases) {
    // Each case loads the same URL ids, which the agent would know from the case before and drop.
    a1_ = std::make_shared<suchparameter>();
    a1_->ID = "A1";
    WriteFileBytes(Path(), text.substr(0, c.length));
    CarContainerArray out;
    const VehicleFileResult result = CarContainerStorage().LoadVehicles(out, matching_, Path());
    // Even with all three vehicles loaded the result is partly, because the root element is not
    // closed.
    EXPECT_EQ(result.state, VehicleFileResult::State::kPartly) << c.what;
    std::vector<std::string> ids;
    for (const auto& v : out) ids.push_back(v->URLID.str());
    EXPECT_EQ(ids, c.loaded) << c.what;
    EXPECT_EQ(result.counts.loaded, static_cast<int>(c.loaded.size())) << c.what;
  }
}

TEST_F(StoredVehicles, MissingAndUnreadableFiles) {
  CarContainerArray out;
  // The file has not been written yet, and this is told apart from a file that exists but cannot
  // be read.
  VehicleFileResult result = CarContainerStorage().LoadVehicles(out, matching_, Path());
  EXPECT_EQ(result.state, VehicleFileResult::State::kMissing);
  EXPECT_EQ(result.counts.loaded, 0);
  // An empty file, bytes that are no XML, a declaration without a root, and a well-formed document
  // with another root. All four are reported as failed and leave the list empty.
  for (const std::string& bytes : {std::string(""), std::string("\x01\x02 kein XML"), std::string(kDecl),
                                   std::string("<ParkedVehicles>\r\n</ParkedVehicles>\r\n")}) {
    WriteFileBytes(Path(), bytes);
    result = CarContainerStorage().LoadVehicles(out, matching_, Path());
    EXPECT_EQ(result.state, VehicleFileResult::State::kFailed) << bytes;
    EXPECT_TRUE(out.empty());
  }
}

TEST_F(StoredVehicles, AFileInUtf8IsConvertedOrRefusedNeverGarbled) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string utf8Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  // The last three bytes are the euro sign in UTF-8. The end tags are kept apart so that a case
  // can add a further character to the name.
  const std::string vehicle =
      "<SavedVehicles><Fahrzeug><AgentID>A1</AgentID><URLID>7</URLID><Autoname>Golf 12000 \xE2\x82\xAC";
  const std::string end = "</Autoname></Fahrzeug></SavedVehicles>\r\n";
  struct Case {
    const char* what;
    std::string file;
    bool loaded;
  } const cases[] = {
      {"mark and declaration", bom + utf8Decl + vehicle + end, true},
      {"mark alone", bom + vehicle + end, true},
      {"declaration alone", utf8Decl + vehicle + end, true},
      {"a character Windows-1252 lacks", bom + vehicle + " \xE2\x82\xBD" + end, false},
  };
  for (const Case& c : cases) {
    WriteFileBytes(Path(), c.file);
    hashes_.clear();
    a1_ = std::make_shared<suchparameter>();  // knows no vehicle yet
    a1_->ID = "A1";
    CarContainerArray out;
    const VehicleFileResult result = CarContainerStorage().LoadVehicles(out, matching_, Path());
    if (c.loaded) {
      EXPECT_EQ(result.state, VehicleFileResult::State::kLoaded) << c.what;
      ASSERT_EQ(out.size(), 1u) << c.what;
      // The three bytes of the euro sign have become the one byte 0x80, its code in Windows-1252.
      EXPECT_EQ(out[0]->Autoname, "Golf 12000 \x80") << c.what;
    } else {
      EXPECT_EQ(result.state, VehicleFileResult::State::kFailed) << c.what;
      // The error names the character that could not be converted, so that the user can find it in
      // the file.
      EXPECT_NE(result.error.find("U+20BD"), std::string::npos) << result.error;
      EXPECT_TRUE(out.empty()) << c.what;
    }
    EXPECT_EQ(ReadFileBytes(Path()), c.file) << c.what;  // reading never writes
  }
}

// The bound is that of the largest file the program writes: a file over
// 64 MiB is read (these bytes are no vehicle file: damaged), one over the
// bound is refused for its size alone, unread and unchanged.
TEST_F(StoredVehicles, AFileOverTheBoundIsReportedTooLargeNotMissing) {
  struct Case {
    std::uintmax_t size;
    VehicleFileResult::State state;
  } const cases[] = {
      {(std::uintmax_t{64} << 20) + 1, VehicleFileResult::State::kFailed},
      {std::uintmax_t{CarContainerStorage::kVehicleFileReadCap} + 1, VehicleFileResult::State::kTooLarge},
  };
  for (const Case& c : cases) {
    // The file begins like a vehicle file, and the enlarged rest reads as zero bytes. The first
    // size is therefore refused for its content, the second before its content matters.
    WriteFileBytes(Path(), "<SavedVehicles>");
    std::filesystem::resize_file(Path(), c.size);  // sparse: the bytes are not written
    // Both cases write to the same run log, so its length is noted here and just the part added by
    // this load is searched.
    const std::size_t logFrom = ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName()).size();
    CarContainerArray out;
    const VehicleFileResult result = CarContainerStorage().LoadVehicles(out, matching_, Path());
    EXPECT_EQ(result.state, c.state) << c.size;
    EXPECT_TRUE(out.empty());
    const std::string log = ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName()).substr(logFrom);
    EXPECT_NE(log.find("Fahrzeuge nicht geladen"), std::string::npos) << c.size;
    EXPECT_EQ(log.find("Fahrzeuge geladen"), std::string::npos) << c.size;
    // A file that is there but refused must not be logged as not found, nor as loaded.
    EXPECT_EQ(log.find("nicht gefunden"), std::string::npos) << c.size;
    const bool tooLarge = c.state == VehicleFileResult::State::kTooLarge;
    // Each of the two errors has its own wording, and the texts must not be mixed: too large
    // without damaged, and the other way round.
    EXPECT_EQ(result.error.find("größer als") != std::string::npos, tooLarge) << result.error;
    EXPECT_EQ(result.error.find("beschädigt") != std::string::npos, !tooLarge) << result.error;
    // The size is unchanged, so refusing the file has not cut it short or written it anew.
    EXPECT_EQ(std::filesystem::file_size(Path()), c.size);
  }
}

// A file of several pieces: every vehicle is loaded once and in the file's
// order, also where the text leaves the program's shape after the first
// piece (the rest is then read from the whole file); a file cut off in a
// later piece keeps the vehicles before the cut.
TEST_F(StoredVehicles, AFileOfManyPiecesLoadsEachVehicleOnce) {
  constexpr int kCount = 9000;  // about 11 MB: three pieces
  CarContainerArray list;
  for (int i = 0; i < kCount; ++i) {
    CarContainerPtr v = FullVehicle();
    // The id is the vehicle's position, so a vehicle that is lost, doubled or out of order shows
    // up in the comparison below.
    v->URLID = std::to_string(i);
    list.push_back(std::move(v));
  }
  const std::string written = CarContainerStorage().VehiclesDocument(list, -1, NowTime(), {});
  // Guards the test itself: if the vehicles became shorter, the document might fit into fewer
  // pieces and the cases would pass without testing the joins.
  ASSERT_GT(written.size(), std::size_t{10} << 20);
  const std::string at8000 = "<Fahrzeug>\r\n<Hash>";
  // The loop runs 8001 times, from 0 to 8000, and so ends at the start tag of vehicle 8000. In a
  // document of more than 10 MiB with 9000 vehicles of about equal length this lies beyond 8 MiB,
  // in the third piece.
  const std::size_t vehicle8000 = [&] {
    std::size_t at = 0;
    for (int i = 0; i <= 8000; ++i) at = written.find(at8000, at + 1);
    return at;
  }();
  // Copies the text up to each match, then the replacement, and after the loop the rest behind the
  // last match. The original stays unchanged for the other cases.
  auto replaceAll = [](const std::string& text, const std::string& what, const std::string& with) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; from = at + what.size(), at = text.find(what, from))
      out.append(text, from, at - from).append(with);
    return out.append(text, from);
  };
  // A CDATA section whose lines run across the end of the first piece
  // (4 MiB): its line ends are the value's and must stay.
  std::string lines;
  // The 400 lines make 4292 bytes, while a vehicle takes roughly 1.2 KB.
  for (int i = 1; i <= 400; ++i) lines += "Zeile " + std::to_string(i) + "\r\n";
  // The last features element that starts at least 200 bytes before 4 MiB. It begins less than
  // about 1.5 KB before the boundary, so the 4292 bytes put in its place are sure to run across
  // it.
  const std::size_t features = written.rfind("<Features>", (std::size_t{4} << 20) - 200);
  // The 11 is the length of the end tag, so the whole old element is cut out.
  const std::size_t featuresEnd = written.find("</Features>", features) + 11;
  const std::string withCdata = written.substr(0, features) + "<Features><![CDATA[" + lines + "]]></Features>" +
                                written.substr(featuresEnd);
  // Counting the start tags up to this element includes its own vehicle, so one is taken off to
  // get the index from zero.
  const int cdataVehicle = static_cast<int>(CountOf(written.substr(0, features), "<Fahrzeug>")) - 1;
  struct Case {
    const char* what;
    std::string file;
    VehicleFileResult::State state;
    int loaded;
    // By default the first vehicle is checked, with the features FullVehicle gave it; just the
    // CDATA case names another vehicle and text.
    int checked = 0;                      // a vehicle whose features are checked
    std::string features = "Klima\r\nNavi";  // what they are
  } const cases[] = {
      {"as written", written, VehicleFileResult::State::kLoaded, kCount},
      {"lines ending in LF", replaceAll(written, "\r\n", "\n"), VehicleFileResult::State::kLoaded, kCount},
      {"a comment in the last piece",
       std::string(written).insert(vehicle8000, "<!-- Pause -->\r\n"), VehicleFileResult::State::kLoaded, kCount},
      {"text between two vehicles in the last piece",
       std::string(written).insert(vehicle8000, "x\r\n"), VehicleFileResult::State::kLoaded, kCount},
      {"cut off in the last piece", written.substr(0, written.find("<URLID>8500</URLID>")),
       VehicleFileResult::State::kPartly, 8500},
      {"a CDATA section across the first piece's end", withCdata, VehicleFileResult::State::kLoaded, kCount,
       cdataVehicle, lines},
  };
  for (const Case& c : cases) {
    WriteFileBytes(Path(), c.file);
    a1_ = std::make_shared<suchparameter>();  // knows no vehicle yet
    a1_->ID = "A1";
    CarContainerArray out;
    const VehicleFileResult result = CarContainerStorage().LoadVehicles(out, matching_, Path());
    EXPECT_EQ(result.state, c.state) << c.what << " " << result.error;
    EXPECT_EQ(result.counts.loaded, c.loaded) << c.what;
    // Asserted, because the loop and the checks after it use positions up to this size.
    ASSERT_EQ(out.size(), static_cast<std::size_t>(c.loaded)) << c.what;
    for (int i = 0; i < c.loaded; ++i)
      if (out[static_cast<std::size_t>(i)]->URLID != std::to_string(i)) {
        ADD_FAILURE() << c.what << ": vehicle " << i << " is " << out[static_cast<std::size_t>(i)]->URLID.str();
        // One lost vehicle would shift all those behind it, so the first difference is reported
        // and the rest is skipped.
        break;
      }
    // The last vehicle comes from the end of the text that was read, so escaping and line breaks
    // are checked there too. The case with LF line ends also expects CR LF inside the features.
    EXPECT_EQ(out.back()->Autoname, "VW Golf <GTI> & mehr") << c.what;
    EXPECT_EQ(out.back()->Features, "Klima\r\nNavi") << c.what;
    EXPECT_EQ(out[static_cast<std::size_t>(c.checked)]->Features, c.features) << c.what;
  }
}

TEST_F(StoredVehicles, OldFilesAndAnyOrderOfChildrenLoad) {
  // One element per line, ends in CR CR LF, children shuffled, unknown
  // children, "amp;" inside a value and a "FoundType" that is not read.
  const std::string body =
      "<SavedVehicles Version=\"1.1\" Erstellt=\"Freitag, Juni 19, 2026 10:00:00\" Fahrzeuge=\"99\">\r\r\n"
      "<Fahrzeug>\r\r\n"
      "<Unbekannt>x</Unbekannt>\r\r\n"
      "<URLID>55</URLID>\r\r\n"
      "<Autoname>Fiat Punto &amp; Co &lt;neu&gt;</Autoname>\r\r\n"
      "<AgentID>B2</AgentID>\r\r\n"
      "<FoundType>CarContainerFoundNew</FoundType>\r\r\n"
      "<Make/>\r\r\n"
      "<SuppressionType>CarContainerSuppressionSparePart</SuppressionType>\r\r\n"
      "<Autoname>zweiter Name</Autoname>\r\r\n"
      "</Fahrzeug>\r\r\n"
      "</SavedVehicles>\r\r\n";
  VehicleLoadCounts counts;
  const CarContainerArray out = Read(body, &counts);
  ASSERT_EQ(out.size(), 1u);
  // The first of the two names counts, and its entities are decoded once. Unknown children are
  // passed over, and the 99 of the root's attribute has no effect on what is loaded.
  EXPECT_EQ(out[0]->Autoname.str(), "Fiat Punto & Co <neu>");
  EXPECT_EQ(out[0]->URLID.str(), "55");
  // The file says CarContainerFoundNew, but a vehicle read from a file is marked as loaded.
  EXPECT_EQ(out[0]->FoundType, CarContainerFoundLoaded);
  EXPECT_EQ(out[0]->SuppressionType, CarContainerSuppressionSparePart);
  EXPECT_EQ(counts.sparePart, 1);
}

}  // namespace
