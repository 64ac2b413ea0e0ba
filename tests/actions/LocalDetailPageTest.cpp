// The local detail page: the page of a fixture Mobile hit against a golden
// file, the rules of its texts (equipment order, state texts, seller kind,
// pictures, refresh), hostile texts, the file name, and the decision of the
// page opener by the hit's market and age (FakeClock), with the pages opened
// through a recording launcher.
#include "actions/LocalDetailPage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actions/PageTemplates.h"
#include "config/ApplicationConfig.h"
#include "config/BrowserManagment.h"
#include "config/PageOpener.h"
#include "core/CarContainer.h"
#include "core/DataFolders.h"
#include "core/UserMessage.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Launcher.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string Golden(const std::string& name) { return ReadFileBytes(std::string(TAMARO_TEST_DATA) + "/actions/" + name); }

constexpr const char* kDetailUrl = "https://suchen.mobile.example/fahrzeuge/details.html?id=4711&lang=de";

// A dealer's damaged, roadworthy Mobile car with fifteen pictures.
std::shared_ptr<CarContainer> FixtureHit() {
  auto hit = std::make_shared<CarContainer>();
  CarContainer& c = *hit;
  c.Autoname = "BMW 320d Touring";
  c.Aufbau = "Kombi";
  c.Preis = "12500 €";
  c.mwst = 1;
  c.KM = "125.000 km";
  c.KW = "135 kW";
  c.EZ = "03/2009";
  c.Kraftstoff = "Diesel";
  c.Getriebeart = "Schaltgetriebe";
  c.EmissionClass = "Euro5";
  c.EmissionSticker = "4 (Grün)";
  c.huDate = "05/2027";
  c.doors = "4/5";
  c.seats = "5";
  c.Features = "Radio,ABS,klima";
  c.freetext = "Top Zustand *Scheckheft* ----\\\\Garagenwagen & Nichtraucher Erstellt mit AutoTool www.autotool.example";
  c.clima = "Klimaautomatik";
  c.Farbe = "Schwarz metallic";
  c.dealername = "Autohaus Müller & Söhne";
  c.Ort = "10115 Berlin";
  c.Telefon = "+49 30 1234";
  c.phone2 = "+49 171 555";
  c.fax = "+49 30 1235";
  c.dealerstreet = "Hauptstraße 5";
  c.licensedWeight = "3500";
  c.interior = "LEATHER";
  c.privat = 0;
  c.damaged = 1;
  c.damagedByAccident = 0;
  c.roadworthy = 1;
  std::string pictures;
  for (int i = 1; i <= 15; ++i)
    pictures += "https://img.example/bilder/p" + std::to_string(i) + (i % 2 ? "_23.JPG" : "_7.JPG") + "|";
  c.Bild = pictures;
  c.detailurl = kDetailUrl;
  c.URLID = "4711";
  c.Boerse = "Mobile (PKW)";
  return hit;
}

DetailPageOptions Options(bool dealerPages = false) {
  DetailPageOptions o;
  o.useMobileDealerWebpages = dealerPages;
  o.creditSuffixes = {" Erstellt mit AutoTool www.autotool.example"};
  return o;
}

std::string Build(const CarContainer& c, const DetailPageOptions& o = Options()) {
  return BuildLocalDetailPage(LoadDetailTemplate(), c, o);
}

bool Has(const std::string& page, const std::string& part) { return page.find(part) != std::string::npos; }

TEST(LocalDetailPage, PageOfAFixtureHitEqualsTheGoldenFile) {
  EXPECT_EQ(Build(*FixtureHit()), Golden("detail-golden.html"));
}

TEST(LocalDetailPage, TemplateHasEveryPlaceholder) {
  const std::string t = LoadDetailTemplate();
  for (const char* p :
       {"<!-- Fahrzeugname -->", "<!-- Kategorie -->", "<!-- Preis -->", "<!-- Kilometerstand -->", "<!-- Leistung -->",
        "<!-- Kraftstoffart -->", "<!-- Gear -->", "<!-- Schadstoffklasse -->", "<!-- Umweltplakette -->",
        "<!-- Erstzulassung -->", "<!-- HU/AU -->", "<!-- Hubraum -->", "<!--DoorsCount-->", "<!-- Sitze -->",
        "<!-- Ausstattung -->", "<!-- Beschreibung -->", "<!-- Klimatisierung -->", "<!-- ExteriorColor -->",
        "<!-- Name -->", "<!-- Ort -->", "<!-- Telefon -->", "<!-- TelefonAlt -->", "<!-- Fax -->", "<!-- Strasse -->",
        "<!-- Weight -->", "<!-- InteriorType -->", "<!-- Anbieter -->", "<!-- Zustand -->", "<!-- Bild1 -->",
        "<!-- Bild12 -->", "<title>Detailansicht</title>", "FAHRZEUG", "AUSTATTUNG", "FAHRZEUGBESCHREIBUNG", "BILDER",
        "Anzahl T&uuml;ren", "Zul&auml;ssiges Gesamtgewicht", "Stra&szlig;e"})
    EXPECT_TRUE(Has(t, p)) << p;
  EXPECT_FALSE(Has(t, "<!-- Bild13 -->"));
}

struct StateCase {
  bool damaged, accident, roadworthy;
  std::string expected;
};

TEST(LocalDetailPage, StateTexts) {
  const StateCase cases[] = {
      {false, false, false, "Keine Besch&auml;digungen"},
      {false, false, true, "Keine Besch&auml;digungen"},
      {false, true, false, "Keine Besch&auml;digungen"},
      {true, false, false, "Besch&auml;digt"},
      {true, false, true, "Besch&auml;digt, Fahrtauglich"},
      {true, true, false, "Besch&auml;digt, Unfallfahrzeug"},
      {true, true, true, "Besch&auml;digt, Unfallfahrzeug, Fahrtauglich"},
  };
  for (const StateCase& c : cases) {
    CarContainer hit;
    hit.damaged = c.damaged;
    hit.damagedByAccident = c.accident;
    hit.roadworthy = c.roadworthy;
    const std::string page = BuildLocalDetailPage("[<!-- Zustand -->]", hit, Options());
    EXPECT_EQ(page, "[" + c.expected + "]") << c.damaged << c.accident << c.roadworthy;
  }
}

TEST(LocalDetailPage, SellerKindEquipmentWeightAndPrice) {
  CarContainer hit;
  const auto fill = [&](const std::string& t) { return BuildLocalDetailPage(t, hit, Options()); };
  EXPECT_EQ(fill("<!-- Anbieter -->"), "H&auml;ndler");
  hit.privat = 1;
  EXPECT_EQ(fill("<!-- Anbieter -->"), "Privatanbieter");

  const std::pair<std::string, std::string> equipment[] = {
      {"Radio,ABS,klima", "ABS, klima, Radio"}, {"Navi", "Navi"}, {"", ""}, {"b, A ,c", "A, b, c"}};
  for (const auto& [list, expected] : equipment) {
    hit.Features = list;
    EXPECT_EQ(fill("<!-- Ausstattung -->"), expected) << list;
  }
  const std::pair<std::string, std::string> weights[] = {{"", ""}, {"3500", "3.500 kg"}, {"12000", "12.000 kg"}};
  for (const auto& [weight, expected] : weights) {
    hit.licensedWeight = weight;
    EXPECT_EQ(fill("<!-- Weight -->"), expected) << weight;
  }
  const std::pair<std::string, std::string> prices[] = {{"12.500 €", "12.500 &euro;"}, {"1234567", "1.234.567 &euro;"}};
  for (const auto& [price, expected] : prices) {
    hit.Preis = price;
    EXPECT_EQ(fill("<!-- Preis -->"), expected) << price;
  }
  // No interior: its comment stays.
  EXPECT_EQ(fill("<!-- InteriorType -->"), "<!-- InteriorType -->");
  // No first phone: no second-phone link either.
  hit.phone2 = "0171 1";
  EXPECT_EQ(fill("<!-- TelefonAlt -->"), "&nbsp;");
}

TEST(LocalDetailPage, PicturesAndRefresh) {
  CarContainer hit;
  hit.detailurl = kDetailUrl;
  const std::string none = Build(hit);
  for (int i = 1; i <= 12; ++i) EXPECT_TRUE(Has(none, "<!-- Bild" + std::to_string(i) + " -->")) << i;
  EXPECT_TRUE(Has(none, "<meta http-equiv=\"refresh\" content=\"120; URL="));
  const std::string dealer = Build(hit, Options(true));
  EXPECT_TRUE(Has(dealer, "<meta http-equiv=\"refresh\" content=\"30; URL=https://suchen.mobile.example/"));

  // Only web addresses become pictures or the refresh.
  hit.Bild = "javascript:alert(1)|https://img.example/2.jpg";
  hit.detailurl = "javascript:alert(document.cookie)";
  const std::string hostile = Build(hit);
  EXPECT_FALSE(Has(hostile, "javascript"));
  EXPECT_TRUE(Has(hostile, "<!-- Bild1 -->"));
  EXPECT_TRUE(Has(hostile, "<img src=\"https://img.example/2.jpg\" >"));
  EXPECT_FALSE(Has(hostile, "refresh"));
}

TEST(LocalDetailPage, HostileTextsComeOutHarmless) {
  CarContainer hit;
  hit.Autoname = "<script>alert(1)</script>";
  hit.freetext = "<iframe src=\"https://evil.example\"></iframe>";
  hit.Telefon = "\"><script>x</script>";
  hit.KM = "<b onmouseover=alert(1)>1 km";
  hit.Features = "<svg onload=alert(1)>,ABS";
  hit.dealername = "<!-- Preis -->";
  const std::string page = Build(hit);
  for (const char* bad : {"<script", "<iframe", "<b onmouseover", "<svg"}) EXPECT_FALSE(Has(page, bad)) << bad;
  EXPECT_TRUE(Has(page, "callto://&quot;&gt;&lt;script&gt;"));
  EXPECT_TRUE(Has(page, "&lt;iframe src=&quot;https://evil.example&quot;&gt;"));
}

// Every text of the hit that reaches the page, one at a time: its markup
// stands escaped in the page (the texts cleaned first lose the angle
// brackets), never as markup; quotes and "&" always as entities.
TEST(LocalDetailPage, EveryFieldOfThePageIsEscaped) {
  using Setter = void (*)(CarContainer&, const std::string&);
#define FIELD(f) {#f, [](CarContainer& c, const std::string& t) { c.f = t; }}
  const std::pair<const char*, Setter> fields[] = {
      FIELD(Autoname),
      FIELD(Aufbau),
      FIELD(Preis),
      FIELD(KM),
      FIELD(KW),
      FIELD(Kraftstoff),
      FIELD(Getriebeart),
      FIELD(EmissionClass),
      FIELD(EmissionSticker),
      FIELD(EZ),
      FIELD(huDate),
      FIELD(doors),
      FIELD(seats),
      FIELD(Features),
      FIELD(freetext),
      FIELD(clima),
      FIELD(Farbe),
      FIELD(dealername),
      FIELD(Ort),
      FIELD(Telefon),
      FIELD(phone2),
      FIELD(fax),
      FIELD(dealerstreet),
      FIELD(licensedWeight),
      FIELD(interior),
  };
#undef FIELD
  for (const auto& [name, set] : fields) {
    CarContainer hit;
    hit.detailurl = kDetailUrl;
    hit.Telefon = "0171 1";  // the second phone shows only beside a first one
    set(hit, std::string("Wert-") + name + " <b onclick=\"a()\">fett</b> \"zitat\" & mehr");
    const std::string page = Build(hit);
    const std::size_t at = page.find(std::string("Wert-") + name);
    ASSERT_NE(at, std::string::npos) << name;
    const std::string shown = page.substr(at, 120);
    EXPECT_EQ(shown.find('<'), shown.find("</")) << name << ": " << shown;
    EXPECT_EQ(page.find("<b onclick"), std::string::npos) << name << ": " << shown;
    EXPECT_EQ(page.find("\"zitat\""), std::string::npos) << name << ": " << shown;
    EXPECT_EQ(page.find("& mehr"), std::string::npos) << name << ": " << shown;
  }
}

TEST(LocalDetailPage, FileNameIsCleanedAndBounded) {
  const std::pair<std::string, std::string> cases[] = {
      {"4711", "4711.html"},
      {"../../etc/passwd", "etcpasswd.html"},
      {"a\nb\tc", "abc.html"},
      {"", "Fahrzeug.html"},
      {"..", "Fahrzeug.html"},
      {std::string(300, '7'), std::string(100, '7') + ".html"},
  };
  for (const auto& [id, expected] : cases) EXPECT_EQ(LocalDetailPageFileName(id), expected) << id;
}

// ---- Opening a hit: the page opener's decision and the written page ----

class OpenedHit final : public OpenableHit {
 public:
  OpenedHit(std::shared_ptr<CarContainer> car, std::string found) : car_(std::move(car)), found_(std::move(found)) {}
  std::string MarketKey() const override { return car_->Boerse; }
  std::string FoundTime() const override { return found_; }
  std::string DetailUrl() const override { return car_->detailurl.str(); }
  std::shared_ptr<const CarContainer> Vehicle() const override { return car_; }

 private:
  std::shared_ptr<CarContainer> car_;
  std::string found_;
};

class LocalDetailPageOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLauncher(&launcher);
    theBrowserManagment.SetBrowser("standard");
    SetLocalDetailPageFunction(ShowLocalDetailPageFor);
    SetUserMessageHandler([this](const std::string& text, const std::string&, int) { messages.push_back(text); });
    clock.SetLocal(2026, 12, 17, 10, 0, 0);
  }
  void TearDown() override {
    EXPECT_TRUE(WaitForPageThreads(std::chrono::seconds(10)));
    SetLocalDetailPageFunction(nullptr);
    theConfig.SetText(&ApplicationConfig::detailPageCreditSuffixes, "");
    SetUserMessageHandler(nullptr);
    SetLauncher(nullptr);
  }
  // Opens the hit found at 10:00:00 when the clock says 10:00:<seconds>.
  std::vector<std::vector<std::string>> OpenAfter(const std::shared_ptr<CarContainer>& hit, int seconds) {
    clock.SetLocal(2026, 12, 17, 10, seconds / 60, seconds % 60);
    OpenVehicleThread(std::make_shared<OpenedHit>(hit, "17.12.26 - 10:00:00 "));
    EXPECT_TRUE(WaitForPageThreads(std::chrono::seconds(10)));
    return launcher.Calls();
  }
  std::string PagePath(const std::string& name) const { return GetHtmlFolder() + "/" + name; }

  ScopedDataDir data;
  RecordingLauncher launcher;
  FakeClock clock;
  ScopedClock installed{&clock};
  std::vector<std::string> messages;
};

using Argv = std::vector<std::string>;

TEST_F(LocalDetailPageOpening, AFreshMobileHitGetsTheLocalPage) {
  theConfig.SetText(&ApplicationConfig::detailPageCreditSuffixes, " Erstellt mit AutoTool www.autotool.example");
  const auto calls = OpenAfter(FixtureHit(), 59);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (Argv{"xdg-open", "file://" + PagePath("4711.html")}));
  EXPECT_EQ(ReadFileBytes(PagePath("4711.html")), Golden("detail-golden.html"));
}

TEST_F(LocalDetailPageOpening, AMobileHitFoundAMinuteAgoOpensItsAddress) {
  const auto calls = OpenAfter(FixtureHit(), 60);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (Argv{"xdg-open", kDetailUrl}));
  EXPECT_FALSE(fs::exists(PagePath("4711.html")));
}

TEST_F(LocalDetailPageOpening, AnAutoScout24HitNeverGetsTheLocalPage) {
  auto hit = FixtureHit();
  hit->Boerse = "AutoScout24";
  const auto calls = OpenAfter(hit, 0);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (Argv{"xdg-open", kDetailUrl}));
  EXPECT_FALSE(fs::exists(PagePath("4711.html")));
}

TEST_F(LocalDetailPageOpening, APageThatCannotBeWrittenOpensTheAddress) {
  AtomicFileFault fault;
  fault.step = AtomicFileFault::Step::Write;
  ScopedAtomicFileFault failing(fault);
  const auto calls = OpenAfter(FixtureHit(), 5);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (Argv{"xdg-open", kDetailUrl}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(LocalDetailPageOpening, AMissingTemplateIsToldAndNothingOpens) {
  ScopedPageTemplate missing(kDetailTemplateId, "");
  const auto calls = OpenAfter(FixtureHit(), 5);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(messages, std::vector<std::string>{"Ein Fehler ist aufgetreten.\n Webseitenvorlage nicht gefunden"});
  EXPECT_FALSE(fs::exists(PagePath("4711.html")));
}

TEST_F(LocalDetailPageOpening, CreditSuffixesComeFromTheSettings) {
  theConfig.SetText(&ApplicationConfig::detailPageCreditSuffixes, " via Werbetool.example|| Erstellt mit X");
  EXPECT_EQ(CurrentDetailPageOptions().creditSuffixes, (std::vector<std::string>{" via Werbetool.example", " Erstellt mit X"}));
  theConfig.SetText(&ApplicationConfig::detailPageCreditSuffixes, "");
  EXPECT_TRUE(CurrentDetailPageOptions().creditSuffixes.empty());
  auto hit = FixtureHit();
  EXPECT_TRUE(Has(BuildLocalDetailPage("<!-- Beschreibung -->", *hit, CurrentDetailPageOptions()), "AutoTool"));
}

}  // namespace
