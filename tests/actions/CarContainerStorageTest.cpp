// The Parkdeck file: the written document against a golden file, the
// keep-days rule, reading in any order and with unknown roots, the colour
// texts, a note with line breaks, the daily backup, and a failed write that
// leaves the old file.
#include "actions/CarContainerStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actions/ParkdeckList.h"
#include "config/ApplicationConfig.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

namespace {

// The tests that feed whole files put this declaration in front of their own body. It names
// ISO-8859-1 and ends in CR LF, so the document behind it starts on its own line as in a saved
// file.
constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n";

// Every call builds a new object, so a test can change the Note or park the entry without touching
// another test. The name holds angle brackets and an ampersand, the URL an ampersand and the Note
// a CR LF, so one entry exercises the escaping in both directions.
ParkdeckCarContainerPtr FullEntry() {
  auto e = std::make_shared<ParkdeckCarContainer>();
  e->Uhrzeit = "17.06.26 - 10:00:00";
  e->UhrzeitGefunden = "16.06.26 - 09:30:00";
  e->Autoname = "VW Golf 1.6 TDI <Comfortline> & mehr";
  e->vehicle.Aufbau = "Limousine";
  e->PreisAktuell = "12.500 €";
  e->PreisAlt = "13.000 €";
  e->EZAktuell = "03/09";
  e->EZAlt = "03/09";
  e->KMAktuell = "45.000 km";
  e->KWAktuell = "77 kW";
  e->vehicle.Farbe = "silber";
  e->vehicle.Ort = "D-61348 Bad Homburg";
  e->vehicle.Boerse = "AutoScout24";
  e->Source = "Agent";
  e->vehicle.URLID = "4711";
  e->AUTOID = "A-4711";
  e->vehicle.AgentID = "007";
  e->Status = "Bestand";
  e->Telefon = "06172 123";
  e->vehicle.Getriebeart = "Schaltgetriebe";
  e->vehicle.Kraftstoff = "Diesel";
  e->Note = "Zeile 1\r\nZeile 2";
  e->entfernung = "12 km";
  // A COLORREF keeps red in the lowest byte: 0x0000FF is pure red, and 0xB4B4FF is red FF with
  // green and blue B4, a light red.
  e->fontColor = 0x0000FF;
  e->backColor = 0xB4B4FF;
  e->vehicle.detailurl = "https://www.autoscout24.de/angebote/4711?a=1&b=2";
  return e;
}

// The two parameters are what the list rules work on: the Uhrzeit decides how long the entry is
// kept, and the URL is the key by which Remove finds it.
ParkdeckCarContainerPtr SmallEntry(const std::string& uhrzeit, const std::string& url) {
  auto e = std::make_shared<ParkdeckCarContainer>();
  e->Uhrzeit = uhrzeit;
  e->Autoname = "Opel Corsa";
  e->vehicle.Boerse = "Mobile (PKW)";
  e->vehicle.detailurl = url;
  e->fontColor = 0;
  e->backColor = 0xFFFFFF;
  return e;
}

// Each test gets its own data root and a clock standing at 20.06.2026 12:00:00. The ages in the
// tests, the backup's day and the time in the name of a file set aside are all worked out from
// that moment, so moving the clock means reworking those values.
class ParkdeckFile : public ::testing::Test {
 protected:
  void SetUp() override { clock_.SetLocal(2026, 6, 20, 12, 0, 0); }
  std::string Path() const { return (data_.path() / "Suchparameter" / "parkplatz.xml").string(); }
  // The folder has to be made first, because a new data root has no Suchparameter folder. The
  // bytes go out unchanged, so a test can write damaged or wrongly encoded files.
  void WriteFile(const std::string& bytes) {
    std::filesystem::create_directories(data_.path() / "Suchparameter");
    WriteFileBytes(Path(), bytes);
  }
  // ASSERT macros return without a value and so cannot stand in a function that returns one. A
  // failed read is therefore only reported here and the test runs on, which is why callers assert
  // the size before they index the result.
  std::vector<ParkdeckCarContainerPtr> Read(const std::string& body) {
    std::vector<ParkdeckCarContainerPtr> out;
    EXPECT_TRUE(CarContainerStorage().ReadParkdeckText(std::string(kDecl) + body, out));
    return out;
  }

  ScopedDataDir data_;
  FakeClock clock_;
  // This takes the address of clock_, so it must be declared after it. Members are destroyed in
  // reverse order, which takes the clock out of use before the object itself goes.
  ScopedClock installed_{&clock_};
};

// Four entries go in, but one is removed again and one is past its keep-days. The comparison is
// byte for byte, so element order, escaping and line ends count as much as the values.
TEST_F(ParkdeckFile, WrittenFileEqualsTheGoldenFile) {
  // theConfig is global and not part of the fixture. Every test here that saves through a list
  // sets the keep-days itself first, so it does not depend on which test ran before.
  theConfig.tage_parkplatz_speichern = 7;
  ParkdeckList list;  // the data root's Suchparameter/parkplatz.xml
  list.Add(FullEntry());
  auto removed = SmallEntry("19.06.26 - 10:00:00", "https://removed");
  list.Add(removed);
  list.Remove("https://removed");
  list.Add(SmallEntry("12.06.26 - 11:59:59", "https://too-old"));  // 8 days and a second
  // Just inside the limit: 7 days and 23 hours before the clock's noon, which still counts as 7
  // days.
  list.Add(SmallEntry("12.06.26 - 13:00:00", "https://suchen.mobile.de/fahrzeuge/details.html?id=99"));
  std::filesystem::create_directories(data_.path() / "Suchparameter");
  ASSERT_TRUE(list.Save());
  EXPECT_EQ(ReadFileBytes(Path()), ReadFileBytes(std::string(TAMARO_TEST_DATA) + "/actions/parkplatz-golden.xml"));
}

// An entry is written while its age in full days is not above keepDays. The age counts elapsed
// 24-hour spans and not calendar dates: 12.06. 13:00 to 20.06. 12:00 crosses eight midnights but
// is 7 full days, so it stays with a limit of 7. From 21.05. to 20.06. at noon is exactly 30 days
// and stays, while 20.05. 11:00 gives 31 and goes. A limit of -1 switches the rule off, and 0
// keeps what is less than a day old.
TEST_F(ParkdeckFile, KeepDaysDecideWhichEntriesAreWritten) {
  struct Case {
    int keepDays;
    const char* uhrzeit;
    bool written;
  };
  // Now is 20.06.26 12:00:00.
  const Case cases[] = {
      {7, "12.06.26 - 13:00:00", true},   // 7 days 23 hours
      {7, "12.06.26 - 12:00:00", false},  // 8 days
      {7, "20.06.26 - 12:00:00", true},
      {30, "21.05.26 - 12:00:00", true},  // 30 days
      {30, "20.05.26 - 11:00:00", false},
      {-1, "01.01.01 - 00:00:00", true},  // never deleted
      {0, "20.06.26 - 00:00:01", true},
      {0, "19.06.26 - 11:00:00", false},
      {7, "kein Datum", true},  // unreadable: kept
  };
  for (const Case& c : cases) {
    // The document is built in memory from one entry, with the current time passed in, so no file
    // is involved. With a single entry, the presence of one Fahrzeug element says whether it was
    // kept.
    const std::string text =
        CarContainerStorage().ParkdeckDocument({SmallEntry(c.uhrzeit, "u")}, c.keepDays, NowTime());
    EXPECT_EQ(text.find("<Fahrzeug>") != std::string::npos, c.written) << c.keepDays << " " << c.uhrzeit;
  }
}

// Children are found by name, so fullPath may come first and Uhrzeit late. The Anderes element
// between the entries is skipped without ending the read, so the entry behind it still arrives as
// the second one.
TEST_F(ParkdeckFile, ReadsShuffledChildrenAndUnknownSiblings) {
  const auto out = Read(
      "<ParkedVehicles>\r\n<Fahrzeug>\r\n<fullPath>https://x/1</fullPath>\r\n<Status>gelöscht</Status>\r\n"
      "<AgentID>007</AgentID>\r\n<tag>t</tag>\r\n<PreisAktuell>9.999 €</PreisAktuell>\r\n"
      "<Uhrzeit>17.06.26 - 10:00:00</Uhrzeit>\r\n<Boerse>AutoScout24</Boerse>\r\n</Fahrzeug>\r\n"
      "<Anderes/>\r\n<Fahrzeug>\r\n<Autoname>Zwei</Autoname>\r\n</Fahrzeug>\r\n</ParkedVehicles>\r\n");
  ASSERT_EQ(out.size(), 2u);
  const ParkdeckCarContainer& e = *out[0];
  // The key comes from fullPath, the same URL that a list uses to remove an entry.
  EXPECT_EQ(e.Key(), "https://x/1");
  EXPECT_EQ(e.Status, "gelöscht");
  EXPECT_EQ(e.PreisAktuell, "9.999 €");
  EXPECT_EQ(e.Uhrzeit, "17.06.26 - 10:00:00");
  EXPECT_EQ(e.UhrzeitGefunden, "17.06.26 - 10:00:00");  // empty: the Uhrzeit
  // The time is held twice, on the entry and on its inner vehicle, and reading has to fill both.
  EXPECT_EQ(e.vehicle.Uhrzeit.str(), "17.06.26 - 10:00:00");
  EXPECT_EQ(e.vehicle.AgentID.str(), "");  // not taken over
  EXPECT_EQ(e.tag, "");                    // not taken over
  EXPECT_EQ(e.active, 1);
  EXPECT_EQ(out[1]->Autoname, "Zwei");
}

TEST_F(ParkdeckFile, ColourTexts) {
  struct Case {
    const char* text;
    COLORREF colour;
  };
  // The numbers come in the order red, green, blue and are packed with red lowest: 10,20,30 is
  // 0A,14,1E in hex and gives 0x1E140A. Empty pieces are dropped before counting, so "10,,30" has
  // two. Any count other than three gives red. Blanks around a number are ignored, and a piece
  // that is no number counts as 0, so "x,2,3" becomes 0x030200. Colour names must match in case,
  // and an unknown or empty text is red as well.
  const Case cases[] = {
      {"COLOR 10,20,30", 0x1E140A},
      {"COLOR 10,,30", 0x0000FF},  // two pieces
      {"COLOR 255,0,0", 0x0000FF},
      {"COLOR  1 , 2 , 3 ", 0x030201},
      {"COLOR 1,2", 0x0000FF},
      {"COLOR 1,2,3,4", 0x0000FF},
      {"COLOR x,2,3", 0x030200},
      {"blau", 0xFF0000},
      {"schwarz", 0x000000},
      {"rot", 0x0000FF},
      {"hellrot", 0xB4B4FF},
      {"gelb", 0x24DAD7},
      {"gruen", 0x00FF00},
      {"weiss", 0xFFFFFF},
      {"Blau", 0x0000FF},
      {"", 0x0000FF},
      {"lila", 0x0000FF},
  };
  for (const Case& c : cases) EXPECT_EQ(CarContainerStorage::ColorFromName(c.text), c.colour) << c.text;
  // Writing uses the numeric form, which the first row above reads back to the same value.
  EXPECT_EQ(CarContainerStorage::ColorToName(0x1E140A), "COLOR 10,20,30");
}

// An absent element ends in the same fallback as an empty colour text. It applies to the text and
// the background alike, so such an entry has both in red.
TEST_F(ParkdeckFile, MissingColoursReadAsRed) {
  const auto out = Read("<ParkedVehicles><Fahrzeug><Autoname>A</Autoname></Fahrzeug></ParkedVehicles>");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]->fontColor, 0x0000FFu);
  EXPECT_EQ(out[0]->backColor, 0x0000FFu);
}

// A loaded entry's inner record carries the values its row shows, so the
// commands on it get the vehicle the dealer sees.
TEST_F(ParkdeckFile, TheVehicleOfALoadedEntryCarriesTheCurrentValues) {
  const auto out = Read(
      "<ParkedVehicles><Fahrzeug><Autoname>Audi A4</Autoname><PreisAktuell>12.345 &#8364;</PreisAktuell>"
      "<PreisAlt>13.000</PreisAlt><EZAktuell>03/19</EZAktuell><KMAktuell>45.000 km</KMAktuell>"
      "<KWAktuell>110 kW</KWAktuell><AUTOID>A-9</AUTOID><Telefon>030 555</Telefon>"
      "<fullPath>https://www.autoscout24.de/angebote/9</fullPath></Fahrzeug></ParkedVehicles>");
  ASSERT_EQ(out.size(), 1u);
  const CarContainer& v = out[0]->vehicle;
  EXPECT_EQ(v.Autoname, "Audi A4");
  // The price is compared with the row's own value and not with a literal, so the check holds
  // however the euro character reference is stored. PreisAlt differs from it in the input, so
  // taking over the old price would show up here.
  EXPECT_EQ(v.Preis.str(), out[0]->PreisAktuell);
  EXPECT_EQ(v.EZ, "03/19");
  EXPECT_EQ(v.KM, "45.000 km");
  EXPECT_EQ(v.KW, "110 kW");
  EXPECT_EQ(v.ID, "A-9");
  EXPECT_EQ(v.Telefon, "030 555");
  EXPECT_EQ(v.detailurl.str(), "https://www.autoscout24.de/angebote/9");
}

// The caller passes a function that builds a URL from the vehicle, and it is used when an entry
// brings no fullPath. By the time it is called, Boerse and URLID must already be read, since both
// go into the result. The built URL then becomes the entry's key.
TEST_F(ParkdeckFile, EmptyFullPathGetsTheBuiltDetailUrl) {
  std::vector<ParkdeckCarContainerPtr> out;
  ASSERT_TRUE(CarContainerStorage().ReadParkdeckText(
      std::string(kDecl) + "<ParkedVehicles><Fahrzeug><Boerse>AutoScout24</Boerse><URLID>42</URLID></Fahrzeug></ParkedVehicles>", out,
      [](const CarContainer& v) { return "built/" + v.Boerse.str() + "/" + v.URLID.str(); }));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]->Key(), "built/AutoScout24/42");
}

// An XML parser turns a literal CR LF in element text into a single LF, so a Note written as it
// stands would lose its CRs. This Note mixes CR LF and a lone LF, and both kinds have to come back
// exactly as they were.
TEST_F(ParkdeckFile, NoteWithLineBreaksSurvivesSaveAndLoad) {
  theConfig.tage_parkplatz_speichern = -1;
  ParkdeckList list;
  auto e = FullEntry();
  e->Note = "erste Zeile\r\nzweite Zeile\ndritte";
  list.Add(e);
  std::filesystem::create_directories(data_.path() / "Suchparameter");
  ASSERT_TRUE(list.Save());
  // A second list reads the file from disk, so nothing checked below can come from the memory of
  // the first.
  ParkdeckList again;
  const ParkdeckLoadResult r = again.Load();
  EXPECT_EQ(r.state, ParkdeckLoadResult::State::kLoaded);
  ASSERT_EQ(again.GetCount(), 1);
  EXPECT_EQ(again.GetAt(0)->Note, "erste Zeile\r\nzweite Zeile\ndritte");
  EXPECT_EQ(again.GetAt(0)->Autoname, "VW Golf 1.6 TDI <Comfortline> & mehr");
  EXPECT_EQ(again.GetAt(0)->fontColor, 0x0000FFu);
  // This is the check that proves colours survive the file. The font colour above is red, which a
  // missing or unreadable text would give too.
  EXPECT_EQ(again.GetAt(0)->backColor, 0xB4B4FFu);
}

// Loading makes the backup, named after the clock's day, before the list changes anything. If that
// day's backup exists, it is left alone.
TEST_F(ParkdeckFile, BackupIsTheFirstOfTheDayAndNoneWithoutAFile) {
  const std::string backup = (data_.path() / "Suchparameter" / "Backup Parkplatz 2026.06.20.xml").string();
  ParkdeckList none;
  // This must run before the first WriteFile, which creates the folder. A load without a file has
  // to leave the data root untouched, with neither folder nor backup made.
  EXPECT_EQ(none.Load().state, ParkdeckLoadResult::State::kMissing);
  EXPECT_FALSE(std::filesystem::exists(backup));
  EXPECT_FALSE(std::filesystem::exists(data_.path() / "Suchparameter"));

  const std::string first = std::string(kDecl) + "<ParkedVehicles><Fahrzeug><Autoname>Eins</Autoname></Fahrzeug></ParkedVehicles>\r\n";
  WriteFile(first);
  ParkdeckList a;
  EXPECT_EQ(a.Load().count, 1);
  EXPECT_EQ(ReadFileBytes(backup), first);
  // A second start the same day: the backup keeps the file as it was before the day's changes.
  WriteFile(std::string(kDecl) + "<ParkedVehicles/>\r\n");
  ParkdeckList b;
  EXPECT_EQ(b.Load().state, ParkdeckLoadResult::State::kLoaded);
  EXPECT_EQ(ReadFileBytes(backup), first);
  // The next day makes its own.
  clock_.SetLocal(2026, 6, 21, 8, 0, 0);
  // The new day's backup takes the file as it is now, the empty list, and not the content of the
  // day before.
  ParkdeckList c;
  c.Load();
  EXPECT_EQ(ReadFileBytes(data_.path() / "Suchparameter" / "Backup Parkplatz 2026.06.21.xml"),
            std::string(kDecl) + "<ParkedVehicles/>\r\n");
}

// A save can break while the new text is written or when the finished file is renamed into place.
// In both cases Save reports false and the file under the real name keeps its old bytes.
TEST_F(ParkdeckFile, FailedWriteLeavesTheOldFile) {
  theConfig.tage_parkplatz_speichern = -1;
  const std::string old = std::string(kDecl) + "<ParkedVehicles><Fahrzeug><Autoname>Alt</Autoname></Fahrzeug></ParkedVehicles>\r\n";
  WriteFile(old);
  ParkdeckList list;
  ASSERT_EQ(list.Load().count, 1);
  list.Add(FullEntry());
  for (AtomicFileFault::Step step : {AtomicFileFault::Step::Write, AtomicFileFault::Step::Rename}) {
    // The fault lasts for one pass of the loop. After the last pass none is set, so the Save
    // behind the loop succeeds with the entry that is still in the list.
    ScopedAtomicFileFault fault({step, 10});
    EXPECT_FALSE(list.Save());
    EXPECT_EQ(ReadFileBytes(Path()), old);
  }
  EXPECT_TRUE(list.Save());
  EXPECT_NE(ReadFileBytes(Path()), old);
}

// The entry is readable up to the missing end tags, but no part of it is taken over: the list
// stays empty. Since the damaged bytes already lie under another name, the list may be saved
// again, and that save must not touch them.
TEST_F(ParkdeckFile, ADamagedFileIsKeptAsideAndNeverWrittenOver) {
  theConfig.tage_parkplatz_speichern = -1;
  const std::string damaged = std::string(kDecl) + "<ParkedVehicles><Fahrzeug><Autoname>Kaputt</Autoname>";
  WriteFile(damaged);
  ParkdeckList list;
  EXPECT_EQ(list.Load().state, ParkdeckLoadResult::State::kFailed);
  EXPECT_EQ(list.GetCount(), 0);
  ASSERT_FALSE(list.KeptAsidePath().empty());
  EXPECT_EQ(ReadFileBytes(list.KeptAsidePath()), damaged);
  list.Add(FullEntry());
  EXPECT_TRUE(list.Save());
  EXPECT_EQ(ReadFileBytes(list.KeptAsidePath()), damaged);
}

// A damaged file that cannot be moved aside either (a folder already holds
// the name it would get) stays as it is: the list starts empty, and no save
// of this run writes over the file, whatever is parked meanwhile.
TEST_F(ParkdeckFile, ADamagedFileThatCannotBeSetAsideIsNeverWrittenOver) {
  theConfig.tage_parkplatz_speichern = -1;
  const std::string damaged = std::string(kDecl) + "<P><Fahrzeug><Autoname>Kaputt</Autoname>";
  WriteFile(damaged);
  // This is the exact name the load would choose, built from the clock's fixed time. The folder
  // holds another folder and so is not empty, which keeps a plain rename or remove from clearing
  // it away.
  const std::filesystem::path blocker = Path() + ".defekt 2026.06.20 12-00-00";
  std::filesystem::create_directories(blocker / "belegt");
  ParkdeckList list;
  EXPECT_EQ(list.Load().state, ParkdeckLoadResult::State::kFailed);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_TRUE(list.KeptAsidePath().empty());
  EXPECT_FALSE(list.MayWrite());
  list.Add(FullEntry());
  EXPECT_FALSE(list.Save());
  // The entry is a new object with the same URL, which is enough because Remove goes by key. Save
  // must still refuse afterwards: what blocks it is the failed load, not what the list holds.
  list.Remove(FullEntry()->vehicle.detailurl.str());
  EXPECT_FALSE(list.Save());
  EXPECT_EQ(ReadFileBytes(Path()), damaged);
  EXPECT_TRUE(std::filesystem::is_directory(blocker / "belegt"));
}

// Besides text that is not well formed, this covers sound XML with the wrong root. Fahrzeug
// elements alone do not make a Parkdeck, and the root name must match in case, so "parkedvehicles"
// is refused. The output vector stays empty on every failure.
TEST_F(ParkdeckFile, TextsThatAreNoParkdeckAreFailures) {
  for (const char* text : {"", "   ", "kein xml", "<?xml version=\"1.0\"?>", "<a><b></a>",
                           "<SavedVehicles><Fahrzeug><Autoname>A</Autoname></Fahrzeug></SavedVehicles>",
                           "<SavedHits><Fahrzeug/></SavedHits>", "<parkedvehicles><Fahrzeug/></parkedvehicles>"}) {
    std::vector<ParkdeckCarContainerPtr> out;
    EXPECT_FALSE(CarContainerStorage().ReadParkdeckText(text, out)) << text;
    EXPECT_TRUE(out.empty());
  }
}

// A file of `count` entries under `root`, as another of our files would be.
std::string ManyEntries(const char* root, int count) {
  // Names count from 0, so "Wagen 199" is the 200th entry. There is no Uhrzeit, and elements such
  // as autopreis stand beside the name.
  std::string text = std::string(kDecl) + "<" + root + " Version=\"1.0\">\r\n";
  for (int i = 0; i < count; ++i)
    text += "<Fahrzeug><Autoname>Wagen " + std::to_string(i) + "</Autoname><autopreis>12000</autopreis>"
            "<AgentID>A1</AgentID><FullPath>https://x/" + std::to_string(i) + "</FullPath></Fahrzeug>\r\n";
  return text + "</" + root + ">\r\n";
}

// Either the byte-order mark or the declaration is enough to have the file taken as UTF-8. In
// memory the text is Windows-1252: the bytes E2 82 AC are U+20AC, the euro sign, and become the
// single byte 80. E2 82 BD is U+20BD, which that code page lacks, so the whole file is refused and
// not loaded with a character replaced.
TEST_F(ParkdeckFile, AFileInUtf8IsConvertedOrKeptAsideNeverGarbled) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string utf8Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  // The element is left open here so that the last case can add its character before the end tags.
  const std::string entry = "<ParkedVehicles><Fahrzeug><Autoname>Golf 12000 \xE2\x82\xAC";
  const std::string end = "</Autoname></Fahrzeug></ParkedVehicles>\r\n";
  struct Case {
    const char* what;
    std::string file;
    bool loaded;
  } const cases[] = {
      {"mark and declaration", bom + utf8Decl + entry + end, true},
      {"mark alone", bom + entry + end, true},
      {"declaration alone", utf8Decl + entry + end, true},
      {"a character Windows-1252 lacks", utf8Decl + entry + " \xE2\x82\xBD" + end, false},
  };
  for (const Case& c : cases) {
    // The clock stands still, so each case would meet the backup and the set-aside name of the one
    // before. Emptying the folder keeps the cases apart.
    std::filesystem::remove_all(data_.path() / "Suchparameter");
    WriteFile(c.file);
    ParkdeckList list;
    const ParkdeckLoadResult r = list.Load();
    if (c.loaded) {
      EXPECT_EQ(r.state, ParkdeckLoadResult::State::kLoaded) << c.what;
      ASSERT_EQ(list.GetCount(), 1) << c.what;
      EXPECT_EQ(list.GetAt(0)->Autoname, "Golf 12000 \x80") << c.what;
      continue;
    }
    EXPECT_EQ(r.state, ParkdeckLoadResult::State::kFailed) << c.what;
    EXPECT_NE(r.error.find("U+20BD"), std::string::npos) << r.error;
    ASSERT_FALSE(list.KeptAsidePath().empty()) << c.what;
    EXPECT_EQ(ReadFileBytes(list.KeptAsidePath()), c.file) << c.what;
  }
}

// Two kinds of loss are guarded against. A foreign root is refused, and the file is moved to the
// set-aside name, so nothing is left under the real one. A Parkdeck with more than 200 entries
// loads its first 200 in file order; the file stays, and a full copy is made, because the next
// save writes only what was loaded. The limit itself is covered from both sides: 200 entries need
// no copy, 201 do.
TEST_F(ParkdeckFile, AForeignRootOrMoreThan200EntriesNeverCostTheFile) {
  theConfig.tage_parkplatz_speichern = -1;
  struct Case {
    const char* root;
    int entries;
    bool loaded;   // read as a Parkdeck (the first 200 at most)
    bool copied;   // the whole file kept aside before the next save
  } const cases[] = {
      {"SavedVehicles", 3000, false, false},  // the stored vehicles saved as parkplatz.xml
      {"SavedHits", 5, false, false},
      {"ParkedVehicles", 200, true, false},
      {"ParkedVehicles", 201, true, true},
      {"ParkedVehicles", 3000, true, true},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.root) + " " + std::to_string(c.entries);
    std::filesystem::remove_all(data_.path() / "Suchparameter");
    const std::string original = ManyEntries(c.root, c.entries);
    WriteFile(original);
    ParkdeckList list;
    const ParkdeckLoadResult r = list.Load();
    if (!c.loaded) {
      EXPECT_EQ(r.state, ParkdeckLoadResult::State::kFailed) << what;
      EXPECT_EQ(list.GetCount(), 0) << what;
      ASSERT_FALSE(list.KeptAsidePath().empty()) << what;
      EXPECT_NE(list.KeptAsidePath().find("parkplatz.xml.defekt "), std::string::npos) << what;
      EXPECT_EQ(ReadFileBytes(list.KeptAsidePath()), original) << what;
      // Moved and not copied: with the real name free, a later save cannot hit the foreign file.
      EXPECT_FALSE(std::filesystem::exists(Path())) << what;
      continue;
    }
    EXPECT_EQ(r.state, ParkdeckLoadResult::State::kLoaded) << what;
    EXPECT_EQ(r.count, std::min(c.entries, 200)) << what;
    ASSERT_EQ(list.GetCount(), std::min(c.entries, 200)) << what;
    EXPECT_EQ(list.GetAt(0)->Autoname, "Wagen 0") << what;
    EXPECT_EQ(list.GetAt(199)->Autoname, "Wagen 199") << what;
    // The file itself is untouched by the load.
    EXPECT_EQ(ReadFileBytes(Path()), original) << what;
    if (c.copied) {
      ASSERT_FALSE(list.KeptAsidePath().empty()) << what;
      EXPECT_NE(list.KeptAsidePath().find("parkplatz.xml.defekt "), std::string::npos) << what;
      EXPECT_EQ(ReadFileBytes(list.KeptAsidePath()), original) << what;
    } else {
      EXPECT_TRUE(list.KeptAsidePath().empty()) << what;
    }
    // This save shortens a file of 3000 entries to 200. The copy checked next is then the one
    // place where the other 2800 remain.
    ASSERT_TRUE(list.Save()) << what;
    if (c.copied) EXPECT_EQ(ReadFileBytes(list.KeptAsidePath()), original) << what;
    ParkdeckList again;
    EXPECT_EQ(again.Load().count, std::min(c.entries, 200)) << what;
  }
}

}  // namespace
