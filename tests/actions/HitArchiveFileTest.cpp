// The hit archive (".archiv"): the written layout, a round trip that keeps
// the found times, children in any order or unknown, vehicles without a name,
// the empty archive, a missing file and a failed write.
#include "actions/HitArchiveFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/CarContainerStorage.h"
#include "core/UserMessage.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n";

CarContainerPtr Hit(const std::string& name, const std::string& urlId) {
  auto v = std::make_shared<CarContainer>();
  v->Uhrzeit = "18.06.26 - 09:15:00 ";
  v->Autoname = name;
  v->Aufbau = "Kombi";
  v->Preis = "12.500 EUR";
  v->EZ = "05/19";
  v->KM = "45.000 km";
  v->KW = "110 kW";
  v->Farbe = "grün";
  v->Ort = "D-89073 Ulm";
  v->Telefon = "0731 123";
  v->Boerse = "AutoScout24";
  v->URLID = urlId;
  v->Entfernung = "12 km";
  v->Getriebeart = "Automatik";
  v->Kraftstoff = "Benzin";
  v->detailurl = "https://www.autoscout24.de/angebote/" + urlId + "?a=1&b=2";
  return v;
}

struct Field {
  const char* name;
  std::function<std::string(const CarContainer&)> get;
};
const Field kFields[] = {
    {"containerCreationTime", [](const CarContainer& v) { return v.Uhrzeit.str(); }},
    {"autoName", [](const CarContainer& v) { return v.Autoname.str(); }},
    {"category", [](const CarContainer& v) { return v.Aufbau.str(); }},
    {"price", [](const CarContainer& v) { return v.Preis.str(); }},
    {"firstRegistration", [](const CarContainer& v) { return v.EZ.str(); }},
    {"mileage", [](const CarContainer& v) { return v.KM.str(); }},
    {"power", [](const CarContainer& v) { return v.KW.str(); }},
    {"colorExterior", [](const CarContainer& v) { return v.Farbe.str(); }},
    {"cityWithZip", [](const CarContainer& v) { return v.Ort.str(); }},
    {"phone1", [](const CarContainer& v) { return v.Telefon.str(); }},
    {"boerse", [](const CarContainer& v) { return v.Boerse.str(); }},
    {"urlId", [](const CarContainer& v) { return v.URLID.str(); }},
    {"distance", [](const CarContainer& v) { return v.Entfernung.str(); }},
    {"gear", [](const CarContainer& v) { return v.Getriebeart.str(); }},
    {"fuel", [](const CarContainer& v) { return v.Kraftstoff.str(); }},
    {"urlFullPath", [](const CarContainer& v) { return v.detailurl.str(); }},
};

class HitArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_.SetLocal(2026, 6, 20, 12, 0, 0);
    SetUserMessageHandler([this](const std::string& text, const std::string&, int) { messages_.push_back(text); });
  }
  void TearDown() override { SetUserMessageHandler({}); }
  std::string Path() const { return (data_.path() / "liste.archiv").string(); }
  CarContainerArray Read(const std::string& body) {
    CarContainerArray out;
    EXPECT_TRUE(CarContainerStorage().ReadHitsText(std::string(kDecl) + body, out));
    return out;
  }

  ScopedDataDir data_;
  FakeClock clock_;
  ScopedClock installed_{&clock_};
  std::vector<std::string> messages_;
};

TEST_F(HitArchive, WrittenInTheHouseLayout) {
  auto v = Hit("Golf <GTI> & mehr", "4711");
  v->Telefon = "";
  ASSERT_TRUE(HitArchiveFile().ExportHits(Path(), {v}));
  const std::string expected = std::string(kDecl) +
                               "<SavedHits Version=\"1.0\" Erstellt=\"Samstag, Juni 20, 2026 12:00:00\" "
                               "Fahrzeuge=\"1\">\r\n"
                               "<Fahrzeug>\r\n"
                               "<containerCreationTime>18.06.26 - 09:15:00 </containerCreationTime>\r\n"
                               "<autoName>Golf &lt;GTI&gt; &amp; mehr</autoName>\r\n"
                               "<category>Kombi</category>\r\n"
                               "<price>12.500 EUR</price>\r\n"
                               "<firstRegistration>05/19</firstRegistration>\r\n"
                               "<mileage>45.000 km</mileage>\r\n"
                               "<power>110 kW</power>\r\n"
                               "<colorExterior>grün</colorExterior>\r\n"
                               "<cityWithZip>D-89073 Ulm</cityWithZip>\r\n"
                               "<phone1/>\r\n"
                               "<boerse>AutoScout24</boerse>\r\n"
                               "<urlId>4711</urlId>\r\n"
                               "<distance>12 km</distance>\r\n"
                               "<gear>Automatik</gear>\r\n"
                               "<fuel>Benzin</fuel>\r\n"
                               "<urlFullPath>https://www.autoscout24.de/angebote/4711?a=1&amp;b=2</urlFullPath>\r\n"
                               "</Fahrzeug>\r\n"
                               "</SavedHits>\r\n";
  EXPECT_EQ(ReadFileBytes(Path()), expected);
}

TEST_F(HitArchive, RoundTripKeepsEveryFieldAndTheFoundTimes) {
  CarContainerArray written = {Hit("A", "1"), Hit("B <neu> & gut", "2"), Hit("C", "3")};
  written[1]->Uhrzeit = "01.01.25 - 00:00:01 ";
  written[2]->Ort = "Ulm\r\nDonau";
  ASSERT_TRUE(HitArchiveFile().ExportHits(Path(), written));
  clock_.SetLocal(2026, 7, 1, 8, 0, 0);  // a later run
  CarContainerArray archive = {Hit("alt", "0")};
  ASSERT_TRUE(HitArchiveFile().ImportHits(Path(), archive));
  ASSERT_EQ(archive.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i)
    for (const Field& f : kFields) EXPECT_EQ(f.get(*archive[i]), f.get(*written[i])) << i << " " << f.name;
  EXPECT_TRUE(messages_.empty());
}

TEST_F(HitArchive, ChildrenInAnyOrderAndUnknownOnesReadTheSame) {
  const CarContainerArray out = Read(
      "<SavedHits Fahrzeuge=\"7\"><Fahrzeug><neu>x</neu><urlId>9</urlId><price>1.000 EUR</price>"
      "<autoName>Polo</autoName><autoName>zweiter</autoName><containerCreationTime>17.06.26 - 08:00:00 "
      "</containerCreationTime></Fahrzeug><Fremd><autoName>nicht</autoName></Fremd></SavedHits>");
  ASSERT_EQ(out.size(), 1u);  // the wrong count is not checked
  EXPECT_EQ(out[0]->Autoname.str(), "Polo");
  EXPECT_EQ(out[0]->URLID.str(), "9");
  EXPECT_EQ(out[0]->Preis.str(), "1.000 EUR");
  EXPECT_EQ(out[0]->Uhrzeit.str(), "17.06.26 - 08:00:00 ");
  EXPECT_EQ(out[0]->Ort.str(), "");  // missing: empty
}

TEST_F(HitArchive, VehiclesWithoutANameAreDropped) {
  const CarContainerArray out = Read(
      "<SavedHits><Fahrzeug><urlId>1</urlId></Fahrzeug><Fahrzeug><autoName/><urlId>2</urlId></Fahrzeug>"
      "<Fahrzeug><autoName>Golf</autoName><urlId>3</urlId></Fahrzeug></SavedHits>");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]->URLID.str(), "3");
  WriteFileBytes(Path(), std::string(kDecl) + "<SavedHits><Fahrzeug><urlId>1</urlId></Fahrzeug></SavedHits>");
  CarContainerArray archive = {Hit("alt", "0")};
  EXPECT_TRUE(HitArchiveFile().ImportHits(Path(), archive));
  EXPECT_TRUE(archive.empty());
}

TEST_F(HitArchive, AnEmptyArchiveIsARootWithoutChildrenAndEmptiesTheList) {
  ASSERT_TRUE(HitArchiveFile().ExportHits(Path(), {}));
  EXPECT_EQ(ReadFileBytes(Path()), std::string(kDecl) +
                                       "<SavedHits Version=\"1.0\" Erstellt=\"Samstag, Juni 20, 2026 12:00:00\" "
                                       "Fahrzeuge=\"0\"/>\r\n");
  CarContainerArray archive = {Hit("alt", "0"), Hit("alt", "1")};
  EXPECT_TRUE(HitArchiveFile().ImportHits(Path(), archive));
  EXPECT_TRUE(archive.empty());
}

TEST_F(HitArchive, FilesThatCannotBeReadLeaveTheListAndSaySo) {
  struct Case {
    const char* what;
    const char* bytes;  // null: no file
    const char* message;
  };
  const Case cases[] = {
      {"missing", nullptr, "nicht gefunden"},
      {"no XML", "\x01\x02 Unsinn", "kein Trefferarchiv"},
      {"only a declaration", kDecl, "kein Trefferarchiv"},
      {"another file's root", "<Suchparameter>\r\n</Suchparameter>\r\n", "kein Trefferarchiv"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(Path());
    if (c.bytes) WriteFileBytes(Path(), c.bytes);
    messages_.clear();
    CarContainerArray archive = {Hit("alt", "0")};
    EXPECT_FALSE(HitArchiveFile().ImportHits(Path(), archive)) << c.what;
    ASSERT_EQ(archive.size(), 1u) << c.what;
    EXPECT_EQ(archive[0]->Autoname.str(), "alt");
    ASSERT_EQ(messages_.size(), 1u) << c.what;
    EXPECT_NE(messages_[0].find(c.message), std::string::npos) << messages_[0];
  }
  std::filesystem::remove(Path());
  CarContainerArray archive;
  HitArchiveFile().ImportHits(Path(), archive);
  EXPECT_EQ(messages_.back(), "Datei " + Path() + " nicht gefunden");
}

TEST_F(HitArchive, AFailedWriteLeavesTheOldFile) {
  ASSERT_TRUE(HitArchiveFile().ExportHits(Path(), {Hit("A", "1")}));
  const std::string before = ReadFileBytes(Path());
  {
    AtomicFileFault fault;
    fault.step = AtomicFileFault::Step::Write;
    fault.failAfterBytes = 20;
    ScopedAtomicFileFault injected(fault);
    EXPECT_FALSE(HitArchiveFile().ExportHits(Path(), {Hit("B", "2"), Hit("C", "3")}));
  }
  EXPECT_EQ(ReadFileBytes(Path()), before);
  EXPECT_EQ(messages_.size(), 1u);
}

}  // namespace
