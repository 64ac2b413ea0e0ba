// The exposé generator without its dialog: the page for a fixture hit against
// a golden file, the picture rules, hostile texts and addresses, the missing
// template, the file name, and a write that fails.
#include "actions/ExposeGenerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "actions/PageTemplates.h"
#include "core/CarContainer.h"
#include "core/DataFolders.h"
#include "platform/AtomicFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string Golden(const std::string& name) { return ReadFileBytes(std::string(TAMARO_TEST_DATA) + "/actions/" + name); }

// The fixture hit: a Mobile car with two gallery pictures and two lines of equipment.
void FillFixtureHit(CarContainer& hit) {
  hit.Autoname = "BMW 320d Touring";
  hit.Preis = "12500";
  hit.KM = "125000 km";
  hit.KW = "135kW";
  hit.EZ = "03/09";
  hit.Kraftstoff = "Diesel";
  hit.Getriebeart = "Schaltgetriebe";
  hit.Farbe = "Grün metallic";
  hit.Aufbau = "Kombi";
  hit.Bild = "https://img.example/bilder/4711_23.JPG|https://img.example/bilder/4712_23.JPG";
  hit.Features = "ABS, ESP\nKlimaautomatik & Sitzheizung";
  hit.URLID = "4711";
  hit.Boerse = "Mobile (PKW)";
}

// What "Erstellen" hands back when the dealer changed nothing.
ExposeValues AsCreated(const ExposeValues& in) {
  ExposeValues out = in;
  out.Boerse.clear();
  out.Car = nullptr;
  return out;
}

class ExposeGeneratorTest : public ::testing::Test {
 protected:
  ExposeGenerator Generator(std::function<std::optional<ExposeValues>(const ExposeValues&)> dialog = nullptr) {
    ExposeGenerator::Hooks hooks;
    hooks.runDialog = dialog ? std::move(dialog) : [this](const ExposeValues& v) -> std::optional<ExposeValues> {
      shown.push_back(v);
      return AsCreated(v);
    };
    hooks.showMessage = [this](const std::string& text) { messages.push_back(text); };
    hooks.openUrl = [this](const std::string& url) { opened.push_back(url); };
    return ExposeGenerator(std::move(hooks));
  }
  std::string Page(const std::string& name) const { return ReadFileBytes(fs::path(GetHtmlFolder()) / name); }

  ScopedDataDir data;
  std::vector<ExposeValues> shown;
  std::vector<std::string> messages, opened;
};

TEST_F(ExposeGeneratorTest, PageOfAFixtureHitEqualsTheGoldenFileAndOpens) {
  CarContainer hit;
  FillFixtureHit(hit);
  Generator().CreateExpose(hit);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Car, &hit);
  EXPECT_EQ(Page("4711_expose.html"), Golden("expose-golden.html"));
  const std::string path = GetHtmlFolder() + "/4711_expose.html";
  EXPECT_EQ(opened, std::vector<std::string>{"file://" + path});
  EXPECT_TRUE(messages.empty());
}

// A hit handed over shared reaches the dialog as the values' record too; one
// handed over by reference does not.
TEST_F(ExposeGeneratorTest, ASharedHitReachesTheDialogAsItsRecord) {
  auto hit = std::make_shared<CarContainer>();
  FillFixtureHit(*hit);
  Generator().CreateExposeOf(hit);
  Generator().CreateExpose(*hit);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].Car, hit.get());
  EXPECT_EQ(shown[0].Record.lock(), hit);
  EXPECT_EQ(shown[1].Car, hit.get());
  EXPECT_EQ(shown[1].Record.lock(), nullptr);
  EXPECT_EQ(Page("4711_expose.html"), Golden("expose-golden.html"));
}

TEST_F(ExposeGeneratorTest, TemplateHasEveryPlaceholderAndStopsBeforeItsEnd) {
  const std::string t = ExposeGenerator::LoadTemplate();
  for (const char* p : {"<!-- Bild -->", "<!-- Fahrzeugname -->", "<!-- Preis -->", "<!-- Erstzulassung -->",
                        "<!-- Kilometerstand -->", "<!-- Leistung -->", "<!-- Kategorie -->", "<!-- ExteriorColor -->",
                        "<!-- Gear -->", "<!-- Kraftstoffart -->", "<!-- Text -->", "<title>Auswertung</title>",
                        "550px"})
    EXPECT_NE(t.find(p), std::string::npos) << p;
  EXPECT_EQ(t.find("</html>"), std::string::npos);
}

struct PictureCase {
  std::string bild;
  std::string expected;  // the picture cell's content
};

TEST_F(ExposeGeneratorTest, PictureRules) {
  const std::string tmpl = "[<!-- Bild -->]";
  const PictureCase cases[] = {
      {"https://img.example/a_23.JPG|https://img.example/b_23.JPG", "<img width=\"500\" src=\"https://img.example/a_27.JPG\">"},
      {"http://img.example/a.jpg", "<img width=\"500\" src=\"http://img.example/a.jpg\">"},
      {"", "<!-- Bild -->"},
      {"|https://img.example/b.jpg", "<!-- Bild -->"},  // the first of the list is empty
      {"javascript:alert(1)", "<!-- Bild -->"},
      {"JavaScript:alert(1)|https://img.example/b.jpg", "<!-- Bild -->"},
      {"data:text/html,<script>x</script>", "<!-- Bild -->"},
      {"https://img.example/a.jpg\" onerror=\"alert(1)",
       "<img width=\"500\" src=\"https://img.example/a.jpg&quot; onerror=&quot;alert(1)\">"},
      {"/home/h\xC3\xA4ndler/Bilder/auto 1.jpg", "<img width=\"500\" src=\"file:///home/h%C3%A4ndler/Bilder/auto%201.jpg\">"},
  };
  for (const PictureCase& c : cases) {
    ExposeValues v;
    v.Bild = c.bild;
    EXPECT_EQ(ExposeGenerator::FillTemplate(tmpl, v), "[" + c.expected + "]") << c.bild;
  }
}

TEST_F(ExposeGeneratorTest, HostileTextsComeOutHarmless) {
  ExposeValues v;
  v.Fahrzeugname = "<script>alert('x')</script>";
  v.Text = "Zeile 1\n<img src=x onerror=alert(1)>\r\nZeile 3";
  v.Preis = "\"><b>1 €";
  const std::string page = ExposeGenerator::FillTemplate(ExposeGenerator::LoadTemplate(), v);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("Zeile 1</br>&lt;img src=x onerror=alert(1)&gt;</br>Zeile 3"), std::string::npos);
  EXPECT_NE(page.find("&quot;&gt;&lt;b&gt;1 &euro;"), std::string::npos);
}

TEST_F(ExposeGeneratorTest, TwoLinesOfTextAreSeparatedByABreak) {
  ExposeValues v;
  v.Text = "ABS\nESP";
  EXPECT_EQ(ExposeGenerator::FillTemplate("<!-- Text -->|<!-- Text -->", v), "ABS</br>ESP|ABS</br>ESP");
}

TEST_F(ExposeGeneratorTest, MissingTemplateIsToldAndNothingIsWritten) {
  for (const char* replacement : {"", "<html><body><!-- Text --></body>"}) {
    ScopedPageTemplate missing(kExposeTemplateId, replacement);
    messages.clear();
    CarContainer hit;
    FillFixtureHit(hit);
    Generator().CreateExpose(hit);
    EXPECT_EQ(messages, std::vector<std::string>{"Ein Fehler ist aufgetreten.\n Webseitenvorlage nicht gefunden"});
    EXPECT_FALSE(fs::exists(fs::path(GetHtmlFolder()) / "4711_expose.html"));
    EXPECT_TRUE(opened.empty());
  }
}

TEST_F(ExposeGeneratorTest, CancelledDialogMakesNothing) {
  CarContainer hit;
  FillFixtureHit(hit);
  Generator([](const ExposeValues&) { return std::nullopt; }).CreateExpose(hit);
  EXPECT_FALSE(fs::exists(fs::path(GetHtmlFolder()) / "4711_expose.html"));
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(messages.empty());
}

TEST_F(ExposeGeneratorTest, FileNamesAndASecondExposeOverwritesTheFirst) {
  CarContainer hit;
  FillFixtureHit(hit);
  hit.URLID = "12 3/4.5";
  Generator().CreateExpose(hit);
  EXPECT_TRUE(fs::exists(fs::path(GetHtmlFolder()) / "12345_expose.html"));
  hit.URLID = "";
  Generator().CreateExpose(hit);
  EXPECT_TRUE(fs::exists(fs::path(GetHtmlFolder()) / "_expose.html"));

  hit.URLID = "4711";
  Generator().CreateExpose(hit);
  Generator([](const ExposeValues& v) -> std::optional<ExposeValues> {
    ExposeValues edited = AsCreated(v);
    edited.Fahrzeugname = "Zweite Fassung";
    return edited;
  }).CreateExpose(hit);
  const std::string page = Page("4711_expose.html");
  EXPECT_NE(page.find("Zweite Fassung"), std::string::npos);
  EXPECT_EQ(page.find("BMW 320d Touring"), std::string::npos);
}

TEST_F(ExposeGeneratorTest, AFailedWriteIsToldAndNothingOpens) {
  CarContainer hit;
  FillFixtureHit(hit);
  AtomicFileFault fault;
  fault.step = AtomicFileFault::Step::Rename;
  ScopedAtomicFileFault failing(fault);
  Generator().CreateExpose(hit);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Das Angebot konnte nicht gespeichert werden"), std::string::npos);
  EXPECT_NE(messages[0].find("4711_expose.html"), std::string::npos);
  EXPECT_TRUE(opened.empty());
}

}  // namespace
