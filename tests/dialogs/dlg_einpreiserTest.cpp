// "Fahrzeug einpreisen" offscreen against a local fake of the pricing
// service: the request it sends, and for each kind of answer the dialog's
// texts, colours, buttons and what it hands back; a cancel before the answer
// leaves nothing to a late result.
#include "dialogs/actions/dlg_einpreiser.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "../ui/UiTestHelpers.h"
#include "actions/EinpreiserRequest.h"
#include "config/ApplicationConfig.h"
#include "core/CarContainer.h"
#include "core/MarketHosts.h"
#include "platform/HttpRedirect.h"
#include "platform/TextCodec.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/SettingsDialogKit.h"

using namespace std::chrono_literals;

namespace {

// Used both as the path the fake server answers on and as the path expected in the recorded
// request line, so a request sent elsewhere gets no scripted answer.
constexpr const char* kPath = "/kolibrapricingapi/route.php";

// The odd spellings are deliberate inputs: the features are unsorted and unevenly spaced, so the
// sorted and trimmed display can be checked, and the price carries cents, which the margin must
// leave out.
CarContainer Vehicle() {
  CarContainer v;
  v.Make = "Skoda";
  v.Model = "Octavia";
  v.EZ = "03/15";
  v.KM = "45.000 km";
  v.KW = "110 kW";
  v.Kraftstoff = "Diesel";
  v.Getriebeart = "Schaltgetriebe";
  v.EmissionClass = "Euro6";
  v.Features = "Navigationssystem, ABS,Klimaanlage";
  v.Preis = "12.500,50 €";
  return v;
}

// Each test runs the real dialog and its worker against a TestHttpServer of its own. The client ID
// and post code live in the global theConfig, so they are set before each test and emptied after
// it.
class PricingDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    theConfig.SetText(&ApplicationConfig::ClientID, "K-4711");
    theConfig.SetText(&ApplicationConfig::EigeneAdressePLZ, "61348");
    // With this off the request body must not mention features at all, which the proposal test
    // checks.
    theConfig.includeFeaturesForPricing = false;
  }
  void TearDown() override {
    // No worker outlives its test.
    EXPECT_TRUE(QTest::qWaitFor([] { return EinpreiserRequest::RunningWorkers() == 0; }, 30000));
    theConfig.SetText(&ApplicationConfig::ClientID, "");
    theConfig.SetText(&ApplicationConfig::EigeneAdressePLZ, "");
  }
  // Builds one redirect entry of the form "real origin=local origin", so the dialog keeps using
  // its normal service address while the traffic ends at the test server.
  static std::string Redirect(const std::string& origin) { return GetMarketHosts().pricingService + "=" + origin; }
  static std::string Text(const QWidget& dlg, int id) {
    auto* label = FindControl<CColorStatic>(&dlg, id);
    return label ? FromQString(label->text()) : "<none>";
  }
  // isVisible() is true just when the parents are visible too, so the dialog must have been shown
  // before this says anything about a button.
  static bool Shown(const QWidget& dlg, int id) {
    auto* w = FindControl<QWidget>(&dlg, id);
    return w && w->isVisible();
  }
  // Opens the dialog and waits for the result.
  static void RunUntilResult(dlg_einpreiser& dlg) {
    // The vehicle has to be set first, because showing the dialog is what sets the request going.
    // The function returns void because the ASSERT macros need that.
    dlg.SetCarContainer(Vehicle());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.Result().has_value(); }, 30000));
  }
  // As a fixture member it is built before SetUp and destroyed after TearDown, so the data folder
  // is still there while TearDown waits for the workers.
  ScopedDataDir data_;
};

TEST_F(PricingDialog, ShowsTheVehicleWhileItWaits) {
  TestHttpServer server;
  TestHttpResponse late = TestHttpResponse::Text("{\"optimal\":1}");
  // Holds the answer back so that the waiting state can be examined before a result replaces it.
  late.delay = 200ms;
  server.On(kPath, late);
  // Declared after the server and before the dialog: locals go in reverse order, so the dialog is
  // destroyed first, then the redirect, then the server.
  ScopedHttpRedirects redirect(Redirect(server.Origin()));
  dlg_einpreiser dlg;
  dlg.SetCarContainer(Vehicle());
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(FromQString(dlg.windowTitle()), "Fahrzeug einpreisen");
  // In the order of kValueIds; the index printed on failure names the label that differs.
  const char* values[8] = {"Skoda", "Octavia", "03/15", "45.000 km", "110 kW", "Diesel", "Schaltgetriebe", "Euro6"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Text(dlg, dlg_einpreiser::kValueIds[i]), values[i]) << i;
  // The features sorted, without regard to case, joined with ", ".
  auto* features = FindControl<QPlainTextEdit>(&dlg, dlg_einpreiser::kFeaturesId);
  ASSERT_NE(features, nullptr);
  EXPECT_EQ(FromQString(features->toPlainText()), "ABS, Klimaanlage, Navigationssystem");
  EXPECT_EQ(Text(dlg, dlg_einpreiser::kStatusId),
            "Ein Preisvorschlag wird ermittelt.\r\nBitte haben Sie einen Augenblick Gedult.");
  EXPECT_FALSE(Shown(dlg, dlg_einpreiser::kApplyId));
  EXPECT_TRUE(Shown(dlg, dlg_einpreiser::kCancelId));
  EXPECT_TRUE(Shown(dlg, dlg_einpreiser::kProgressId));
  auto* bar = FindControl<QProgressBar>(&dlg, dlg_einpreiser::kProgressId);
  // qWaitFor keeps the event loop turning, without which the bar could not move on.
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() > 0; }, 5000));
  ASSERT_TRUE(dlg.grab().save(ScreenshotPath(QStringLiteral("dlg_einpreiser_wartet.png"))));
  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.Result().has_value(); }, 30000));
  // The result can be visible in the dialog before the worker is done, so the test also waits for
  // the worker while the server still exists.
  ASSERT_TRUE(dlg.Request()->WaitUntilDone(30s));
}

TEST_F(PricingDialog, AProposalIsShownAndHandedBack) {
  TestHttpServer server;
  server.On(kPath, TestHttpResponse::Text("{\"pricingId\":\"W-12\",\"min\":11000,\"optimal\":13750,\"max\":15000}",
                                          "application/json"));
  ScopedHttpRedirects redirect(Redirect(server.Origin()));
  dlg_einpreiser dlg;
  RunUntilResult(dlg);

  ASSERT_EQ(server.RequestCount(), 1u);
  const RecordedRequest request = server.LastRequest();
  EXPECT_EQ(request.requestLine, std::string("POST ") + kPath + " HTTP/1.1");
  EXPECT_EQ(request.Header("Content-Type"), "application/json");
  EXPECT_EQ(request.Header("kolibra-license"), "K-4711");
  // A plain text search, so the blank after the colon is part of what is expected.
  EXPECT_NE(request.body.find("\"zipCode\": \"61348\""), std::string::npos) << request.body;
  EXPECT_EQ(request.body.find("features"), std::string::npos);

  // 13.750 minus 12.500 (the cents ignored).
  EXPECT_EQ(Text(dlg, dlg_einpreiser::kStatusId), "Preisvorschlag: 13.750 €\nMarge: 1.250 €");
  EXPECT_EQ(FindControl<CColorStatic>(&dlg, dlg_einpreiser::kStatusId)->GetTextColor(), 0x000000u);
  EXPECT_TRUE(Shown(dlg, dlg_einpreiser::kApplyId));
  EXPECT_FALSE(Shown(dlg, dlg_einpreiser::kProgressId));
  ASSERT_TRUE(dlg.grab().save(ScreenshotPath(QStringLiteral("dlg_einpreiser_vorschlag.png"))));

  FindControl<QPushButton>(&dlg, dlg_einpreiser::kApplyId)->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // Proposal and margin come back as display text with thousands point and currency sign: the
  // 13750 of the answer becomes "13.750 €". The pricing ID is passed on unchanged.
  EXPECT_EQ(dlg.Proposal(), "13.750 €");
  EXPECT_EQ(dlg.Margin(), "1.250 €");
  EXPECT_EQ(dlg.PricingId(), "W-12");
}

TEST_F(PricingDialog, FailuresShowTheRedErrorText) {
  // The code is the expected errorCode: an error object in the answer supplies its own number as
  // text, while a bad status and a refused connection both end as "-1".
  struct Case {
    const char* name;
    bool server;
    TestHttpResponse response;
    const char* code;
  } cases[] = {
      {"error object", true, TestHttpResponse::Text("{\"error\":{\"code\":401,\"apiDescription\":\"Lizenz\"}}"), "401"},
      {"status 500", true, TestHttpResponse::Status(500), "-1"},
      {"no server", false, {}, "-1"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TestHttpServer> server = std::make_unique<TestHttpServer>();
    server->On(kPath, c.response);
    const std::string origin = server->Origin();
    // The server was started just to obtain a real origin. Stopping it after the origin is copied
    // leaves an address where nobody listens.
    if (!c.server) server.reset();
    ScopedHttpRedirects redirect(Redirect(origin));
    dlg_einpreiser dlg;
    RunUntilResult(dlg);
    EXPECT_EQ(dlg.Result()->errorCode, c.code) << c.name;
    EXPECT_EQ(Text(dlg, dlg_einpreiser::kStatusId), "Es ist ein Fehler aufgetreten.\nEinpreisung nicht möglich")
        << c.name;
    // The colour value has red in its lowest byte, so 0x0000FF is red.
    EXPECT_EQ(FindControl<CColorStatic>(&dlg, dlg_einpreiser::kStatusId)->GetTextColor(), 0x0000FFu) << c.name;
    EXPECT_FALSE(Shown(dlg, dlg_einpreiser::kApplyId)) << c.name;
    EXPECT_FALSE(Shown(dlg, dlg_einpreiser::kProgressId)) << c.name;
    // Both cases with a server save under the same name, so the picture left behind is that of the
    // later one.
    if (c.server) ASSERT_TRUE(dlg.grab().save(ScreenshotPath(QStringLiteral("dlg_einpreiser_fehler.png"))));
    FindControl<QPushButton>(&dlg, dlg_einpreiser::kCancelId)->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected) << c.name;
    // After a failure and a cancel the caller must find neither a price nor an ID to take over.
    EXPECT_TRUE(dlg.Proposal().empty() && dlg.PricingId().empty()) << c.name;
  }
}

TEST_F(PricingDialog, ACancelBeforeTheAnswerDropsTheLateResult) {
  TestHttpServer server;
  TestHttpResponse late = TestHttpResponse::Text("{\"optimal\":13750}");
  late.delay = 300ms;
  server.On(kPath, late);
  ScopedHttpRedirects redirect(Redirect(server.Origin()));
  auto dlg = std::make_unique<dlg_einpreiser>();
  dlg->SetCarContainer(Vehicle());
  dlg->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
  // The request has to be at the server before the cancel; otherwise the test might cancel before
  // anything was sent, and there would be no late answer to drop.
  ASSERT_TRUE(server.WaitForRequests(1, 30s));
  FindControl<QPushButton>(dlg.get(), dlg_einpreiser::kCancelId)->click();
  EXPECT_EQ(dlg->result(), QDialog::Rejected);
  EXPECT_FALSE(dlg->isVisible());
  ASSERT_NE(dlg->Request(), nullptr);
  // The order matters: first the worker finishes, then the event loop runs once to deliver what it
  // posted. Checking without both steps would pass merely because the late result had not arrived
  // yet.
  ASSERT_TRUE(dlg->Request()->WaitUntilDone(30s));
  QCoreApplication::processEvents();  // anything the worker posted is handled now
  EXPECT_FALSE(dlg->Result().has_value());
  EXPECT_TRUE(dlg->Proposal().empty());

  // The dialog gone before the answer: the late result finds no dialog.
  auto gone = std::make_unique<dlg_einpreiser>();
  gone->SetCarContainer(Vehicle());
  // Called directly, without showing the dialog, this is enough to start the request.
  gone->OnInitDialog();
  // The server counts across both halves of the test, so the second dialog's request is number
  // two.
  ASSERT_TRUE(server.WaitForRequests(2, 30s));
  gone.reset();
  // The request can no longer be reached through the destroyed dialog, so the static worker count
  // tells when the late answer has been dealt with.
  ASSERT_TRUE(QTest::qWaitFor([] { return EinpreiserRequest::RunningWorkers() == 0; }, 30000));
  QCoreApplication::processEvents();
  EXPECT_EQ(server.RequestCount(), 2u);
}

TEST_F(PricingDialog, EscapeCancels) {
  TestHttpServer server;
  TestHttpResponse late = TestHttpResponse::Text("{\"optimal\":1}");
  late.delay = 100ms;
  server.On(kPath, late);
  ScopedHttpRedirects redirect(Redirect(server.Origin()));
  dlg_einpreiser dlg;
  dlg.SetCarContainer(Vehicle());
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  // Escape closes the dialog but leaves the request object in place, so its end can still be
  // awaited before checking that no result was taken.
  ASSERT_TRUE(dlg.Request()->WaitUntilDone(30s));
  QCoreApplication::processEvents();
  EXPECT_FALSE(dlg.Result().has_value());
}

}  // namespace
