// The vehicle files are read a run of vehicles at a time where the text has
// the shape the program writes; any other shape or damage goes to the whole
// document. Both ways must give the same vehicles.
#include "actions/VehicleElementScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/CarContainerStorage.h"

namespace {

constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n";

std::string Hit(const std::string& name) { return "<Fahrzeug><autoName>" + name + "</autoName></Fahrzeug>"; }

struct ArchiveRead {
  bool whole = false;
  std::vector<std::string> names;
};

ArchiveRead ReadArchive(const std::string& text) {
  CarContainerArray out;
  ArchiveRead r;
  r.whole = CarContainerStorage().ReadHitsText(text, out);
  for (const CarContainerPtr& v : out) r.names.push_back(v->Autoname.str());
  return r;
}

std::vector<std::string> Elements(const std::string& text, bool* done) {
  VehicleElementScanner scan(text, "SavedHits", "Fahrzeug");
  std::vector<std::string> out;
  std::string_view e;
  while (scan.Next(e)) out.emplace_back(e);
  *done = scan.Done();
  return out;
}

TEST(VehicleElementScanner, WalksTheShapeTheProgramWrites) {
  bool done = false;
  const std::string text = std::string(kDecl) + "<SavedHits Version=\"1.0\" Erstellt='x>y'>\r\n" + Hit("A") +
                           "\r\n" + Hit("B") + "\r\n</SavedHits>\r\n";
  EXPECT_EQ(Elements(text, &done), (std::vector<std::string>{Hit("A"), Hit("B")}));
  EXPECT_TRUE(done);
}

TEST(VehicleElementScanner, OtherShapesEndTheWalk) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"comment before the root", "<!-- x --><SavedHits>" + Hit("A") + "</SavedHits>"},
      {"another root", "<SavedVehicles>" + Hit("A") + "</SavedVehicles>"},
      {"empty root tag", "<SavedHits/>"},
      {"attribute without quotes", "<SavedHits a=1>" + Hit("A") + "</SavedHits>"},
      {"comment between vehicles", "<SavedHits>" + Hit("A") + "<!-- x -->" + Hit("B") + "</SavedHits>"},
      {"other element", "<SavedHits><Other/>" + Hit("A") + "</SavedHits>"},
      {"cut off", "<SavedHits>" + Hit("A") + "<Fahrzeug><autoName>B"},
      {"text after the root", "<SavedHits>" + Hit("A") + "</SavedHits>x"},
  };
  for (const auto& c : cases) {
    bool done = true;
    Elements(c.text, &done);
    EXPECT_FALSE(done) << c.what;
  }
}

// Texts the walk cannot take or cuts wrongly read as the whole document does.
TEST(VehicleElementScanner, TheWholeDocumentTakesOverWithTheSameVehicles) {
  const struct {
    const char* what;
    std::string body;
    std::vector<std::string> names;
  } cases[] = {
      {"comment between vehicles", Hit("A") + "<!-- </Fahrzeug> -->" + Hit("B"), {"A", "B"}},
      {"end tag in a CDATA section", "<Fahrzeug><autoName><![CDATA[A</Fahrzeug>]]></autoName></Fahrzeug>" + Hit("B"),
       {"A</Fahrzeug>", "B"}},
      {"end tag in a comment inside", "<Fahrzeug><!-- </Fahrzeug> --><autoName>A</autoName></Fahrzeug>", {"A"}},
      {"nested vehicle", "<Fahrzeug><autoName>A</autoName>" + Hit("X") + "</Fahrzeug>" + Hit("B"), {"A", "B"}},
      {"other element between", Hit("A") + "<Notiz>n</Notiz>" + Hit("B"), {"A", "B"}},
      {"entities and line ends", Hit("A &amp; B&#13;&#10;&lt;C&gt; &#252;"), {"A & B\r\n<C> \xFC"}},
  };
  for (const auto& c : cases) {
    const ArchiveRead r = ReadArchive(std::string(kDecl) + "<SavedHits>" + c.body + "</SavedHits>");
    EXPECT_TRUE(r.whole) << c.what;
    EXPECT_EQ(r.names, c.names) << c.what;
  }
}

// Damage behind the first runs: the vehicles before it are read once each,
// in order, and the reading says the file is damaged.
TEST(VehicleElementScanner, DamageBehindManyRunsKeepsEveryVehicleBeforeItOnce) {
  std::string body;
  std::vector<std::string> names;
  for (int i = 0; i < 1000; ++i) {
    names.push_back("Fahrzeug Nummer " + std::to_string(i) + std::string(60, 'x'));
    body += Hit(names.back()) + "\r\n";
  }
  const ArchiveRead damaged =
      ReadArchive(std::string(kDecl) + "<SavedHits>" + body + "<Fahrzeug><autoName>Z</autoNam></Fahrzeug></SavedHits>");
  EXPECT_FALSE(damaged.whole);
  ASSERT_GE(damaged.names.size(), names.size());
  EXPECT_EQ(std::vector<std::string>(damaged.names.begin(), damaged.names.begin() + 1000), names);

  const ArchiveRead cut = ReadArchive(std::string(kDecl) + "<SavedHits>" + body + "<Fahrzeug><autoName>Z");
  EXPECT_FALSE(cut.whole);
  EXPECT_EQ(cut.names, names);

  const ArchiveRead whole = ReadArchive(std::string(kDecl) + "<SavedHits>" + body + "</SavedHits>");
  EXPECT_TRUE(whole.whole);
  EXPECT_EQ(whole.names, names);
}

}  // namespace
