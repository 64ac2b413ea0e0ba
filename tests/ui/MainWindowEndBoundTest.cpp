// The end of the real main window while its servers misbehave: a mail server
// that goes silent after the message, an easyautosale feed and the BCA
// auction server that send the first bytes of their answers and then
// nothing. The end saves every file before it waits on the network, and is
// over, the workers joined, well within its bound of 12 seconds.
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AuctionSources.h"
#include "app/HitReception.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "auctions/BCAAuctionsManager.h"
#include "core/CarContainerList.h"
#include "core/DataFolders.h"
#include "core/HitText.h"
#include "core/Logger.h"
#include "core/UserMessage.h"
#include "core/WebSupport.h"
#include "lookup/ServerLookup.h"
#include "platform/FsPath.h"
#include "platform/HttpRedirect.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "support/TestSmtpServer.h"
#include "SettingsDialogFixture.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string MailHitText(const std::string& agentId) {
  std::string text;
  AppendHitElement(text, "treffer", "neu");
  AppendHitElement(text, "autoname", "Opel Astra 1");
  AppendHitElement(text, "autopreis", "9999");
  AppendHitElement(text, "autoboerse", "AutoScout24");
  AppendHitElement(text, "autoid", "1");
  AppendHitElement(text, "autourlid", "1");
  AppendHitElement(text, "agentid", agentId);
  AppendHitElement(text, "eMailsenden", "Ja");
  return text;
}

// The first bytes of an answer, then silence for a minute.
TestHttpResponse Silent() {
  TestHttpResponse r = TestHttpResponse::Text("<?xml version=\"1.0\"?><rss><channel>", "text/xml");
  r.sendOnly = 30;
  r.stall = true;
  r.stallLimit = 60s;
  return r;
}

// The position of the first line holding `text` in the run log (npos: none).
std::size_t LogPosition(const std::string& log, const std::string& text) { return log.find(text); }

class MainWindowEndBound : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    InitProductStrings();
    theConfig.warnings = false;
    theConfig.ballon = false;
    theConfig.sound = false;
    theConfig.SaveParkdeck = true;
    TerminateFlag().store(false);
    SetUserMessageHandler([](const std::string&, const std::string&, int) {});
  }
  void TearDown() override {
    SetWebAccount(WebAccountKind::AuctionServer, DefaultWebAccount(WebAccountKind::AuctionServer));
    SetUserMessageHandler({});
    TerminateFlag().store(false);
    SettingsDialogTest::TearDown();
  }
  static std::string RunLog() { return ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName()); }

  ScopedDataDir data_;
  TestHttpServer feeds_;
  TestHttpServer bca_;
  ScopedHttpRedirects redirects_{"https://www.easyautosale.de=" + feeds_.Origin() + ";" + kBcaServerUrl + "=" +
                                 bca_.Origin()};
};

}  // namespace

TEST_F(MainWindowEndBound, SilentServersNeitherHoldTheEndNorCostTheFiles) {
  TestSmtpServer smtp;
  smtp.SetSilentAfterMessage();
  feeds_.OnRequest([](const RecordedRequest&) { return Silent(); });
  bca_.OnRequest([](const RecordedRequest&) { return Silent(); });
  fs::remove(ToFsPath(SettingsFilePath()));
  std::chrono::steady_clock::time_point start;
  {
    TamaroDlg dlg;
    dlg.OnInitDialog();
    theConfig.mail_UseMapi = false;
    theConfig.mail_ServerHost = "127.0.0.1";
    theConfig.mail_ServerPort = std::to_string(smtp.Port());
    auto agent = std::make_shared<suchparameter>();
    agent->ID = "MAILER";
    agent->Boerse = "AutoScout24";
    agent->emailRecipient = "kunde@firma.de";
    agent->DoSendEmail = 1;
    dlg.m_Agents.push_back(agent);
    dlg.InsertToList(MailHitText("MAILER"));
    ASSERT_TRUE(smtp.WaitForMails(1, 30s));  // the message is in, its reply never comes

    theEasyautosaleReaderRecord.ownerWindow = &dlg;
    dlg.InstallEasyautosale();
    ASSERT_NE(dlg.OwnEasyautosale(), nullptr);
    dlg.OwnEasyautosale()->StartLiveSearch();
    ASSERT_NE(dlg.BcaAuctions(), nullptr);
    // After the start-up, which hands the settings' accounts over.
    SetWebAccount(WebAccountKind::AuctionServer, {"auktion", "Auk710nPw"});
    dlg.BcaAuctions()->StartLiveSearch();
    ASSERT_TRUE(feeds_.WaitForRequests(1, 30s));
    ASSERT_TRUE(bca_.WaitForRequests(1, 30s));

    start = std::chrono::steady_clock::now();
    dlg.OnTerminationSignal(SIGTERM);
  }  // the window's destructor joins every worker
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, 12s) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";

  // Every file was written before the end waited for the mail server.
  const std::string log = RunLog();
  const std::size_t mailGivenUp = LogPosition(log, "E-Mail Versand beim Beenden abgebrochen");
  ASSERT_NE(mailGivenUp, std::string::npos) << log;
  for (const char* saved : {"ApplicationConfig gespeichert", "Suchparameter gespeichert",
                            "Temporäre Dateien löschen"}) {
    const std::size_t at = LogPosition(log, saved);
    ASSERT_NE(at, std::string::npos) << saved << "\n" << log;
    EXPECT_LT(at, mailGivenUp) << saved;
  }
  EXPECT_TRUE(fs::is_regular_file(ToFsPath(SettingsFilePath())));
  // Only the one feed was asked: the stop ended the run at its first request.
  EXPECT_EQ(feeds_.RequestCount(), 1u);
}
