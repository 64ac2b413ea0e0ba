// The dialog "Angebot erstellen" offscreen: which markets offer "Daten
// nachladen", the reload against a local stand-in for AutoScout24 and against
// the fake Mobile bridge (on a worker, applied to the controls), the picture
// box and the picture choice, "Erstellen" writing the page and handing its
// file URL to the browser, a screenshot, and the filled exposé printed to a
// PDF as a document.
#include "dialogs/actions/dlg_expose.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../mobile/BridgeFixture.h"
#include "../mobile/MobileDocumentFixtures.h"
#include "../ui/UiTestHelpers.h"
#include "actions/ExposeGenerator.h"
#include "config/BrowserManagment.h"
#include "config/PageOpener.h"
#include "core/CarContainer.h"
#include "platform/HttpRedirect.h"
#include "platform/Launcher.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/ODMessageBox.h"

namespace fs = std::filesystem;

namespace {

// The left side of the redirect entry and the start of the hits' detail addresses. Both must
// agree, or a reload would leave the test machine.
constexpr const char* kSite = "https://www.autoscout24.de";

std::string Fixture(const std::string& name) { return ReadFileBytes(std::string(TAMARO_TEST_DATA) + "/mobile/" + name); }

std::string Text(const QLineEdit* e) { return FromQString(e->text()); }

class DlgExposeTest : public BridgeFixture {
 protected:
  void SetUp() override {
    BridgeFixture::SetUp();
    LoadMobileLookupOnce();
    // One table carries the bridge's entries and the web site's, separated by a semicolon, because
    // some tests use both sources.
    SetHttpRedirects(bridge_.RedirectTable() + ";" + kSite + "=" + site_.Origin());
    theConfig.ShowExposePicture = true;
    theConfig.lastPathForExposePicture.clear();
  }
  void TearDown() override {
    theConfig.ShowExposePicture = true;
    theConfig.lastPathForExposePicture.clear();
    BridgeFixture::TearDown();
  }
  // A hit of the market with a name, a price and a gallery picture.
  CarContainer& Hit(const std::string& market) {
    // Fills and returns the one shared hit_, not a new object. A test may therefore change hit_
    // afterwards, and a second call overwrites these six fields but leaves the others as they
    // were.
    hit_.Boerse = market;
    hit_.Autoname = "Alter Name";
    hit_.Preis = "9999";
    hit_.Bild = "https://img.example/alt_23.JPG";
    hit_.URLID = "123456";
    hit_.detailurl = std::string(kSite) + "/angebote/golf";
    return hit_;
  }
  // Takes the same steps for each test: values copied from the hit, handed to the dialog, then
  // OnInitDialog, then show. Since the hit comes in by plain reference, a reload cannot write an
  // address back to it. The services are taken by value, so a test can pass the same set to
  // several dialogs.
  std::unique_ptr<dlg_expose> Dialog(const CarContainer& hit, ExposeDialogServices services = {}) {
    auto dlg = std::make_unique<dlg_expose>(std::move(services));
    ExposeValues values;
    values.FillFromCarContainer(hit);
    dlg->SetValues(values);
    dlg->OnInitDialog();
    dlg->show();
    return dlg;
  }
  // The click starts the worker and returns. qWaitFor then keeps the event loop running until
  // ReloadRunning() turns false, so the controls can be read afterwards.
  static void Reload(dlg_expose& dlg) {
    dlg.ReloadButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.ReloadRunning(); }, 20000));
  }

  // Built before SetUp, which needs its origin for the redirect table.
  TestHttpServer site_;
  CarContainer hit_;
};

// The market name must match exactly: different case, a trailing blank, another vehicle class and
// an empty name each leave the button hidden.
TEST_F(DlgExposeTest, ReloadButtonOnlyForMobileCarsAndAutoScout24) {
  const std::pair<std::string, bool> cases[] = {
      {"Mobile (PKW)", true},        {"AutoScout24", true},       {"Mobile (LKW bis 7,5t)", false},
      {"mobile (pkw)", false},       {"AutoScout24 ", false},     {"", false},
  };
  for (const auto& [market, shown] : cases) {
    auto dlg = Dialog(Hit(market));
    EXPECT_EQ(dlg->ReloadButton()->isVisible(), shown) << market;
  }
}

TEST_F(DlgExposeTest, ControlsShowTheHitAndThePictureState) {
  auto dlg = Dialog(Hit("AutoScout24"));
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Angebot erstellen"));
  EXPECT_EQ(Text(dlg->Edit(&ExposeValues::Fahrzeugname)), "Alter Name");
  // The raw "9999" of the hit is shown with thousands point and currency sign.
  EXPECT_EQ(Text(dlg->Edit(&ExposeValues::Preis)), "9.999 €");
  EXPECT_EQ(dlg->PictureLabel()->text(), QStringLiteral("Fahrzeugbild vorhanden"));
  EXPECT_TRUE(dlg->PictureCheck()->isChecked());
  EXPECT_EQ(dlg->OkButton()->text(), QStringLiteral("Erstellen"));

  // The two states are independent: the label follows the hit's picture address, while the tick
  // follows the stored setting.
  hit_.Bild = "";
  theConfig.ShowExposePicture = false;
  auto bare = Dialog(hit_);
  EXPECT_EQ(bare->PictureLabel()->text(), QStringLiteral("Fahrzeugbild nicht vorhanden"));
  EXPECT_FALSE(bare->PictureCheck()->isChecked());
}

TEST_F(DlgExposeTest, ReloadFromAutoScout24FillsTheControls) {
  site_.On("/angebote/golf", TestHttpResponse::Text(Fixture("autoscout-detail-normal.html"), "text/html"));
  auto dlg = Dialog(Hit("AutoScout24"));
  dlg->TextEdit()->setPlainText(QStringLiteral("vom H\u00e4ndler"));
  Reload(*dlg);
  EXPECT_TRUE(dlg->ReloadButton()->isVisible());
  EXPECT_EQ(Text(dlg->Edit(&ExposeValues::Fahrzeugname)), "Volkswagen Golf 1.6 TDI & Comfortline");
  EXPECT_EQ(Text(dlg->Edit(&ExposeValues::Preis)), "12.345 €");
  EXPECT_EQ(Text(dlg->Edit(&ExposeValues::Kilometerstand)), "85.000 km");
  EXPECT_EQ(Text(dlg->Edit(&ExposeValues::Leistung)), "81 kW");
  EXPECT_EQ(Text(dlg->Edit(&ExposeValues::Erstzulassung)), "05/12");
  EXPECT_EQ(Text(dlg->Edit(&ExposeValues::Gear)), "Schaltgetriebe");
  EXPECT_EQ(Text(dlg->Edit(&ExposeValues::Kategorie)), "Limousine");
  EXPECT_NE(FromQString(dlg->TextEdit()->toPlainText()).find("Scheckheftgepflegt, Nichtraucher & unfallfrei"), std::string::npos);
  // The address must keep its upper and lower case, since paths on a web server can depend on it.
  EXPECT_EQ(dlg->InputValues().Bild, "https://Prod.Pictures.example/Bilder/AbC123/Foto_01.JPG");
  EXPECT_EQ(dlg->PictureLabel()->text(), QStringLiteral("Fahrzeugbild vorhanden"));
  // One reload means one page request.
  ASSERT_EQ(site_.Requests().size(), 1u);
}

// The reload builds the page address from the hit (its stored address
// trimmed, else from the listing id) and the caller's shared hit keeps it; a
// hit handed over by reference only (the Parkdeck's) keeps its own.
TEST_F(DlgExposeTest, ReloadFromAutoScout24WritesTheBuiltAddressBackToTheSharedHit) {
  site_.On("/angebote/golf", TestHttpResponse::Text(Fixture("autoscout-detail-normal.html"), "text/html"));
  const std::string built = std::string(kSite) + "/angebote/golf";
  // An empty address and one of blanks alone both count as not stored, so the page address has to
  // be built from the listing id: the site plus "/angebote/golf".
  for (const char* stored : {"", "   "}) {
    auto hit = std::make_shared<CarContainer>();
    hit->Boerse = "AutoScout24";
    hit->Autoname = "Alter Name";
    hit->URLID = "/angebote/golf";
    hit->detailurl = std::string(stored);
    auto dlg = std::make_unique<dlg_expose>();
    ExposeValues values;
    // Unlike FillFromCarContainer with a plain reference, this passes the shared pointer, which is
    // what lets the reload store the built address in the caller's own hit.
    values.FillFromHit(hit);
    dlg->SetValues(values);
    dlg->OnInitDialog();
    dlg->show();
    Reload(*dlg);
    EXPECT_EQ(hit->detailurl.str(), built) << "'" << stored << "'";
    EXPECT_EQ(Text(dlg->Edit(&ExposeValues::Fahrzeugname)), "Volkswagen Golf 1.6 TDI & Comfortline");
  }
  // A stored address with blanks around it: loaded and kept trimmed.
  auto padded = std::make_shared<CarContainer>();
  padded->Boerse = "AutoScout24";
  // No listing id is set here, so the address can come from the stored text alone.
  padded->detailurl = " " + built + " ";
  auto withBlanks = std::make_unique<dlg_expose>();
  ExposeValues paddedValues;
  paddedValues.FillFromHit(padded);
  withBlanks->SetValues(paddedValues);
  withBlanks->OnInitDialog();
  // This dialog was never shown; OnInitDialog is enough for the reload to work.
  Reload(*withBlanks);
  EXPECT_EQ(padded->detailurl.str(), built);
  // Two rounds of the loop and the padded hit make three requests, all for the same path.
  ASSERT_EQ(site_.Requests().size(), 3u);
  for (const RecordedRequest& r : site_.Requests()) EXPECT_EQ(r.path, "/angebote/golf");

  // Same data as the first round of the loop, but handed over by reference. The fourth request
  // proves that the address was built and loaded, and the empty detailurl afterwards proves that
  // it was not written back.
  Hit("AutoScout24").detailurl = std::string();
  hit_.URLID = "/angebote/golf";
  auto byReference = Dialog(hit_);
  Reload(*byReference);
  EXPECT_EQ(site_.Requests().size(), 4u);
  EXPECT_EQ(hit_.detailurl.str(), "");
}

TEST_F(DlgExposeTest, AFailedReloadChangesNothing) {
  // The error status comes with a body, which must not be taken for a vehicle page.
  site_.On("/angebote/golf", TestHttpResponse::Status(500, "kaputt"));
  auto dlg = Dialog(Hit("AutoScout24"));
  Reload(*dlg);
  EXPECT_EQ(Text(dlg->Edit(&ExposeValues::Fahrzeugname)), "Alter Name");
  EXPECT_EQ(dlg->InputValues().Bild, "https://img.example/alt_23.JPG");

  // Three empty answers are queued, so up to three questions to the bridge during this one reload
  // each find nothing.
  for (int i = 0; i < 3; ++i) bridge_.QueueAd(FakeBridgeAnswer::Empty());
  auto mobile = Dialog(Hit("Mobile (PKW)"));
  Reload(*mobile);
  EXPECT_EQ(Text(mobile->Edit(&ExposeValues::Fahrzeugname)), "Alter Name");
}

// The dialog closed while the page's server keeps silent: the reload ends
// with it at once instead of at the request's time-out.
TEST_F(DlgExposeTest, AReloadEndsWithTheDialog) {
  using namespace std::chrono_literals;
  TestHttpResponse silent = TestHttpResponse::Stalled();
  // Much longer than the limit checked below, so the server cannot be what ends the request in
  // time.
  silent.stallLimit = 60s;
  site_.On("/angebote/golf", silent);
  auto dlg = Dialog(Hit("AutoScout24"));
  dlg->ReloadButton()->click();
  // Makes sure the request is really under way; closing the dialog earlier would not test breaking
  // off a running load.
  ASSERT_TRUE(site_.WaitForRequests(1, 20s));
  EXPECT_TRUE(dlg->ReloadRunning());
  const auto start = std::chrono::steady_clock::now();
  // The destructor is what is timed: it has to end the reload, and 3 seconds leaves room for a
  // slow machine while staying far below the 60 seconds of silence.
  dlg.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

TEST_F(DlgExposeTest, ReloadFromTheMobileBridgeFillsTheControls) {
  const std::string detailPage = "<ad:detail-page url=\"https://suchen.mobile.example/123456\"/>";
  bridge_.QueueAd(FakeBridgeAnswer::Ad(AdDocument("ad", "seller", DealerCarVehicle("ad"), DealerCarRest("ad") + detailPage)));
  auto dlg = Dialog(Hit("Mobile (PKW)"));
  Reload(*dlg);
  ASSERT_FALSE(bridge_.Calls().empty());
  // The ad is asked for by the hit's URLID.
  EXPECT_EQ(bridge_.Calls()[0].adId, "123456");
  EXPECT_EQ(Text(dlg->Edit(&ExposeValues::Preis)), "12.500 €");
  EXPECT_EQ(Text(dlg->Edit(&ExposeValues::Kilometerstand)), "125.000 km");
  EXPECT_EQ(Text(dlg->Edit(&ExposeValues::Leistung)), "135 kW");
  EXPECT_NE(Text(dlg->Edit(&ExposeValues::Fahrzeugname)).find("320d Touring"), std::string::npos);
  const std::string text = FromQString(dlg->TextEdit()->toPlainText());
  EXPECT_NE(text.find("ABS"), std::string::npos) << text;
  // The description follows a blank line, apart from the equipment list.
  EXPECT_NE(text.find("\n\nGepflegt scheckheft"), std::string::npos) << text;
  // rfind with start position 0 can match at the beginning alone, so this checks what the address
  // starts with.
  EXPECT_EQ(dlg->InputValues().Bild.rfind("http://img/", 0), 0u) << dlg->InputValues().Bild;
}

TEST_F(DlgExposeTest, PictureChoiceAndThePictureBox) {
  TempDir pictures;
  const std::string chosen = pictures.str() + "/auto.jpg";
  std::vector<std::string> startFolders;
  // Captured by reference, so assigning to it later changes what the chooser returns. An empty
  // answer stands for a cancelled choice.
  std::string answer = chosen;
  ExposeDialogServices services;
  services.choosePicture = [&](const std::string& folder) {
    startFolders.push_back(folder);
    return answer;
  };
  auto dlg = Dialog(Hit("Mobile (LKW bis 7,5t)"), services);
  dlg->ChoosePictureButton()->click();
  EXPECT_EQ(dlg->PictureLabel()->text(), ToQString(chosen));
  // The folder is remembered, not the file, and it is global, so it reaches the next dialog.
  EXPECT_EQ(theConfig.lastPathForExposePicture, pictures.str());
  dlg->OkButton()->click();
  EXPECT_EQ(dlg->result(), IDOK);
  EXPECT_EQ(dlg->Result().Bild, chosen);
  EXPECT_EQ(dlg->Result().Fahrzeugname, "Alter Name");
  EXPECT_EQ(dlg->Result().URLID, "123456");
  // The result carries the edited values and the listing id, but neither the market name nor a
  // pointer to the hit.
  EXPECT_EQ(dlg->Result().Boerse, "");
  EXPECT_EQ(dlg->Result().Car, nullptr);

  // The next choice opens where the last one was; cancelled, the hit's picture is back.
  auto again = Dialog(hit_, services);
  answer.clear();
  again->ChoosePictureButton()->click();
  again->OkButton()->click();
  ASSERT_EQ(startFolders.size(), 2u);
  EXPECT_EQ(startFolders[1], pictures.str());
  EXPECT_EQ(again->Result().Bild, "https://img.example/alt_23.JPG");

  // Without the tick no picture, even with a chosen file; the tick is remembered.
  answer = chosen;
  auto none = Dialog(hit_, services);
  none->ChoosePictureButton()->click();
  none->PictureCheck()->setChecked(false);
  none->OkButton()->click();
  EXPECT_EQ(none->Result().Bild, "");
  EXPECT_FALSE(theConfig.ShowExposePicture);
  // A fresh dialog reads the tick back from the setting the previous one saved when it was
  // accepted.
  EXPECT_FALSE(Dialog(hit_, services)->PictureCheck()->isChecked());
}

TEST_F(DlgExposeTest, CreateWritesThePageAndTheBrowserGetsItsFileUrl) {
  RecordingLauncher launcher;
  // Puts the recording launcher in place for this scope, so no browser is started. It is declared
  // after the launcher and so is destroyed before it.
  ScopedLauncher scoped(&launcher);
  theBrowserManagment.SetBrowser("standard");
  ExposeGenerator::Hooks hooks;
  hooks.runDialog = [](const ExposeValues& values) -> std::optional<ExposeValues> {
    dlg_expose dlg;
    dlg.SetValues(values);
    // Has to be set up before DoModal, which does not return until the dialog is closed; the
    // callback types the new name and presses the button from inside that modal loop.
    WhenShown<dlg_expose>([](dlg_expose* shown) {
      shown->Edit(&ExposeValues::Fahrzeugname)->setText(QStringLiteral("Golf vom Hof"));
      shown->OkButton()->click();
    });
    // Anything but IDOK becomes nullopt, the hook's way of saying that there are no values.
    if (dlg.DoModal() != IDOK) return std::nullopt;
    return dlg.Result();
  };
  ExposeGenerator generator(hooks);
  // Slash and point are dropped when the file name is made: "AS/24.7" gives "AS247_expose.html".
  Hit("AutoScout24").URLID = "AS/24.7";
  generator.CreateExpose(hit_);
  // The page is opened on a thread of its own, so the launcher's calls are complete only after
  // this wait.
  ASSERT_TRUE(WaitForPageThreads(std::chrono::seconds(10)));
  const fs::path page = fs::path(GetHtmlFolder()) / "AS247_expose.html";
  ASSERT_TRUE(fs::exists(page));
  EXPECT_NE(ReadFileBytes(page).find("Golf vom Hof"), std::string::npos);
  const auto calls = launcher.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", "file://" + page.string()}));
}

TEST_F(DlgExposeTest, Screenshot) {
  auto dlg = Dialog(Hit("AutoScout24"));
  dlg->TextEdit()->setPlainText(QStringLiteral("ABS, ESP, Klimaautomatik\n\nScheckheftgepflegt, Nichtraucher"));
  const QImage image = dlg->grab().toImage();
  ASSERT_FALSE(image.isNull());
  EXPECT_TRUE(image.save(ScreenshotPath(QStringLiteral("dlg_expose.png"))));
  // The dialog grey behind the controls.
  EXPECT_EQ(image.pixelColor(2, 2), QColor(0xEB, 0xEB, 0xEB));
}

// The filled exposé reads as a document: printed to a PDF in the build folder.
TEST_F(DlgExposeTest, FilledExposePrintsToAPdf) {
  CarContainer& hit = Hit("AutoScout24");
  hit.Autoname = "BMW 320d Touring";
  hit.KM = "125000 km";
  hit.Features = "ABS, ESP\nKlimaautomatik";
  ExposeValues values;
  values.FillFromCarContainer(hit);
  values.Bild.clear();  // no picture from the net while printing
  // Fills the template directly, without a dialog, so the test covers the text of the page alone.
  const std::string page = ExposeGenerator::FillTemplate(ExposeGenerator::LoadTemplate(), values);
  QTextDocument document;
  document.setHtml(ToQString(page));
  const QString plain = document.toPlainText();
  // The values are expected in display form: "125000 km" becomes "125.000 km" and "9999" gets its
  // point and the euro sign, written here as its UTF-8 bytes.
  for (const char* part : {"BMW 320d Touring", "Kilometerstand", "125.000 km", "9.999 \xE2\x82\xAC", "Klimaautomatik"})
    EXPECT_TRUE(plain.contains(QString::fromUtf8(part))) << part;

  const QString pdf = ScreenshotPath(QStringLiteral("expose.pdf"));
  // Removes the PDF of an earlier run, which could otherwise pass the checks below although
  // nothing was printed.
  QFile::remove(pdf);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  document.print(&printer);
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
  EXPECT_GT(file.size(), 1000);
  // The text check depends on an external tool. Where pdftotext is not installed, the header and
  // size checks stand alone.
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (!pdftotext.isEmpty()) {
    QProcess p;
    // The "-" makes pdftotext write to standard output, where the test reads it.
    p.start(pdftotext, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Kilometerstand"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("BMW 320d Touring"))) << text.toStdString();
  }
}

}  // namespace
