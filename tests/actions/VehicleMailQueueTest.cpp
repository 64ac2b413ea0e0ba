// The hit mail against the in-process SMTP server: envelope, login, the exact
// texts, the transport security and port rules, the queue, failures; and the
// "MAPI" choice through the desktop's mail program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "MailFixtures.h"
#include "MailMessageReader.h"
#include "actions/SmtpMail.h"
#include "actions/VehicleMailQueue.h"
#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "platform/FsPath.h"
#include "platform/Launcher.h"
#include "platform/TlsTrust.h"
#include "support/LoopbackSocket.h"
#include "support/TempDir.h"
#include "support/TestSmtpServer.h"

using namespace std::chrono_literals;

namespace {

struct RecordingMailHost : HitMailHost {
  void ShowMessage(const std::string& text, const std::string& caption, int extraHeight) override {
    std::lock_guard<std::mutex> lock(mu);
    messages.push_back(text + "|" + caption + "|" + std::to_string(extraHeight));
  }
  void ShowWorkerMessage(const std::string& text) override {
    std::lock_guard<std::mutex> lock(mu);
    workerMessages.push_back(text);
  }
  void ShowStatus(const std::string& text) override {
    std::lock_guard<std::mutex> lock(mu);
    status.push_back(text);
  }
  std::mutex mu;
  std::vector<std::string> messages, workerMessages, status;
};

class VehicleMailQueueTest : public ::testing::Test {
 protected:
  void UseServer(const TestSmtpServer& server, bool ssl, bool tls) {
    config_.mail_UseMapi = false;
    config_.mail_ServerHost = "127.0.0.1";
    config_.mail_ServerPort = std::to_string(server.Port());
    config_.mail_Username = "user";
    config_.mail_Password = "pass";
    config_.mail_MailSender = "haendler@firma.de";
    config_.mail_UseSSL = ssl;
    config_.mail_UseTLS = tls;
  }
  std::string RunLog() const { return ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName()); }

  ScopedDataDir data_;
  ApplicationConfig config_;
  RecordingMailHost host_;
};

}  // namespace

TEST_F(VehicleMailQueueTest, PlainMailWithLoginAndExactTexts) {
  TestSmtpServer smtp;
  UseServer(smtp, false, false);
  VehicleMailQueue queue(host_, config_);
  queue.SetMailerName("Kolibra Tamaro Version 9.9");
  queue.SendVehicleMail(MailFixtureVehicle(), "kunde@firma.de", MailTrigger::NewHit);
  ASSERT_TRUE(queue.Drain(20s));
  const auto mails = smtp.Mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].from, "<haendler@firma.de>");
  EXPECT_EQ(mails[0].to, std::vector<std::string>{"<kunde@firma.de>"});
  EXPECT_EQ(mails[0].user, "user");
  EXPECT_FALSE(mails[0].tls);
  const ReadMail mail = ReadSmtpData(mails[0].data);
  EXPECT_EQ(mail.subject, "BMW 320d Touring 18.900 Euro");
  EXPECT_EQ(mail.body, kMailFixtureBody);
  EXPECT_EQ(mail.headers.at("X-Mailer"), "Kolibra Tamaro Version 9.9");
  EXPECT_EQ(mail.headers.at("Content-Type"), "text/plain; charset=UTF-8");
  const std::string log = RunLog();
  for (const char* line : {"E-Mail Versand wird vorbereitet: BMW 320d Touring", "E-Mail Content wird erstellt",
                           "E-Mail Subject erstellt", "E-Mail versendet (SMTP): BMW 320d Touring 18.900 Euro"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  EXPECT_EQ(log.find("pass"), std::string::npos);
  EXPECT_TRUE(host_.workerMessages.empty());  // without "SMTP Meldungen anzeigen"
}

TEST_F(VehicleMailQueueTest, TransportSecurity) {
  struct Case {
    const char* what;
    TestSmtpServer::Mode mode;
    bool ssl, tls;
    bool sent;
    bool overTls;
  } const cases[] = {
      {"plain", TestSmtpServer::Mode::Plain, false, false, true, false},
      {"STARTTLS", TestSmtpServer::Mode::StartTls, false, true, true, true},
      {"SMTPS", TestSmtpServer::Mode::Smtps, true, false, true, true},
      {"SSL wins over TLS", TestSmtpServer::Mode::Smtps, true, true, true, true},
      // TLS chosen, the server offers no STARTTLS: nothing goes out in plain text.
      {"STARTTLS required", TestSmtpServer::Mode::Plain, false, true, false, false},
  };
  for (const Case& c : cases) {
    TestSmtpServer smtp(c.mode);
    UseServer(smtp, c.ssl, c.tls);
    VehicleMailQueue queue(host_, config_);
    queue.SendVehicleMail(MailFixtureVehicle(), "kunde@firma.de", MailTrigger::Command);
    ASSERT_TRUE(queue.Drain(20s)) << c.what;
    const auto mails = smtp.Mails();
    ASSERT_EQ(mails.size(), c.sent ? 1u : 0u) << c.what;
    if (c.sent) {
      EXPECT_EQ(mails[0].tls, c.overTls) << c.what;
      EXPECT_EQ(mails[0].user, "user") << c.what;
      EXPECT_EQ(ReadSmtpData(mails[0].data).subject, "BMW 320d Touring 18.900 Euro") << c.what;
    } else {
      for (const std::string& command : smtp.Commands()) EXPECT_EQ(command.find("AUTH"), std::string::npos) << c.what;
    }
  }
  EXPECT_NE(RunLog().find("E-Mail Versand fehlgeschlagen (SMTP): "), std::string::npos);
}

TEST_F(VehicleMailQueueTest, UntrustedCertificateIsRefused) {
  TestSmtpServer smtp(TestSmtpServer::Mode::Smtps);
  SetTlsCaFile("");  // the system's store alone does not know the test CA
  UseServer(smtp, true, false);
  config_.mail_ShowSmtpMessage = true;
  VehicleMailQueue queue(host_, config_);
  queue.SendVehicleMail(MailFixtureVehicle(), "kunde@firma.de", MailTrigger::Command);
  ASSERT_TRUE(queue.Drain(20s));
  EXPECT_TRUE(smtp.Mails().empty());
  for (const std::string& command : smtp.Commands()) EXPECT_EQ(command.find("AUTH"), std::string::npos);
  // The box says it in German; libcurl's text stands in the run log.
  ASSERT_EQ(host_.workerMessages.size(), 1u);
  EXPECT_EQ(host_.workerMessages[0], "E-Mail an kunde@firma.de nicht gesendet: TLS-Verbindung fehlgeschlagen");
  EXPECT_NE(RunLog().find("E-Mail Versand fehlgeschlagen (SMTP): "), std::string::npos);
}

TEST_F(VehicleMailQueueTest, FiveQueuedMailsArriveWholeOneAfterAnother) {
  TestSmtpServer smtp;
  UseServer(smtp, false, false);
  VehicleMailQueue queue(host_, config_);
  for (int i = 1; i <= 5; ++i) {
    CarContainerPtr v = MailFixtureVehicle();
    v->Autoname = "Auto " + std::to_string(i);
    v->Features = std::string(20000, 'a' + i);  // long enough to take a while
    queue.SendVehicleMail(v, "r" + std::to_string(i) + "@firma.de", MailTrigger::NewHit);
    v->Autoname = "geändert";  // the list's record may change at once
  }
  ASSERT_TRUE(queue.Drain(60s));
  const auto mails = smtp.Mails();
  ASSERT_EQ(mails.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const ReadMail mail = ReadSmtpData(mails[i].data);
    EXPECT_EQ(mails[i].to, std::vector<std::string>{"<r" + std::to_string(i + 1) + "@firma.de>"});
    EXPECT_EQ(mail.subject, "Auto " + std::to_string(i + 1) + " 18.900 Euro");
    EXPECT_EQ(mail.body.substr(mail.body.size() - 20000), std::string(20000, 'a' + i + 1));
    // One connection per mail, each after the one before had ended.
    EXPECT_EQ(mails[i].connection, i + 1);
  }
}

TEST_F(VehicleMailQueueTest, EachRecipientGetsARcptAndARefusalIsLogged) {
  TestSmtpServer smtp;
  UseServer(smtp, false, false);
  {
    VehicleMailQueue queue(host_, config_);
    queue.SendVehicleMail(MailFixtureVehicle(), "a@x.de; b@x.de", MailTrigger::Command);
    ASSERT_TRUE(queue.Drain(20s));
  }
  ASSERT_EQ(smtp.Mails().size(), 1u);
  EXPECT_EQ(smtp.Mails()[0].to, (std::vector<std::string>{"<a@x.de>", "<b@x.de>"}));

  smtp.RefuseRecipient("b@x.de");
  config_.mail_ShowSmtpMessage = true;
  VehicleMailQueue queue(host_, config_);
  queue.SendVehicleMail(MailFixtureVehicle(), "a@x.de;b@x.de", MailTrigger::Command);
  ASSERT_TRUE(queue.Drain(20s));
  EXPECT_EQ(smtp.Mails().size(), 1u);
  const std::string log = RunLog();
  const std::size_t failed = log.find("E-Mail Versand fehlgeschlagen (SMTP): ");
  ASSERT_NE(failed, std::string::npos);
  EXPECT_NE(log.find("550", failed), std::string::npos);
  ASSERT_EQ(host_.workerMessages.size(), 1u);
  EXPECT_EQ(host_.workerMessages[0], "E-Mail an a@x.de, b@x.de nicht gesendet: Server lehnt die Mail ab");
}

TEST_F(VehicleMailQueueTest, AVehicleNameWithCrLfAddsNoHeader) {
  TestSmtpServer smtp;
  UseServer(smtp, false, false);
  config_.mail_ShowSmtpMessage = true;
  VehicleMailQueue queue(host_, config_);
  CarContainerPtr v = MailFixtureVehicle();
  v->Autoname = "Audi A4\r\nBcc: spion@example.org";
  queue.SendVehicleMail(v, "kunde@firma.de\r\nRCPT TO:<spion@example.org>", MailTrigger::Command);
  ASSERT_TRUE(queue.Drain(20s));
  const auto mails = smtp.Mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].to.size(), 1u);
  const ReadMail mail = ReadSmtpData(mails[0].data);
  EXPECT_EQ(mail.headers.count("Bcc"), 0u);
  EXPECT_EQ(mail.headerBlock.find("\r\nBcc"), std::string::npos);
  EXPECT_EQ(mail.subject, "Audi A4Bcc: spion@example.org 18.900 Euro");
  EXPECT_EQ(host_.workerMessages, std::vector<std::string>{"Mail was send successfully."});
}

TEST_F(VehicleMailQueueTest, NonAsciiSubjectIsEncoded) {
  TestSmtpServer smtp;
  UseServer(smtp, false, false);
  VehicleMailQueue queue(host_, config_);
  CarContainerPtr v = MailFixtureVehicle();
  v->Autoname = "Škoda Superb Kombi Grün";
  v->Preis = "9.999 €";
  queue.SendVehicleMail(v, "kunde@firma.de", MailTrigger::Command);
  ASSERT_TRUE(queue.Drain(20s));
  ASSERT_EQ(smtp.Mails().size(), 1u);
  const ReadMail mail = ReadSmtpData(smtp.Mails()[0].data);
  EXPECT_EQ(mail.headers.at("Subject").rfind("=?UTF-8?B?", 0), 0u);
  EXPECT_EQ(mail.subject, "Škoda Superb Kombi Grün 9.999 Euro");
  EXPECT_EQ(mail.body.substr(0, 24), "Škoda Superb Kombi Grün\n");
}

TEST(SmtpMail, PortAndSchemeRules) {
  struct Case {
    const char* port;
    bool ssl, tls;
    const char* url;
  } const cases[] = {
      {"", false, false, "smtp://mail.firma.de"},          // 0: libcurl's default
      {"", true, false, "smtps://mail.firma.de"},          // SSL: the converted empty text, 0
      {"", false, true, "smtp://mail.firma.de"},
      {"2525", false, false, "smtp://mail.firma.de:2525"},
      {"587", false, true, "smtp://mail.firma.de:587"},
      {"465", true, true, "smtps://mail.firma.de:465"},    // SSL wins
      {"abc", false, true, "smtp://mail.firma.de"},        // no number: 0
      {"1", false, false, "smtp://mail.firma.de:1"},
      {"65535", false, false, "smtp://mail.firma.de:65535"},
      // A number that names no port is refused, never wrapped to another port.
      {"70000", false, false, ""},
      {"98525", false, true, ""},
      {"65536", true, false, ""},
      {"-25", false, false, ""},
      {"-1", false, true, ""},
      // 0 lets libcurl choose, as the text that is no number does.
      {"0", false, false, "smtp://mail.firma.de"},
      {"0", true, false, "smtps://mail.firma.de"},
      {"0", false, true, "smtp://mail.firma.de"},
      {"00000", false, false, "smtp://mail.firma.de"},
  };
  for (const Case& c : cases) {
    SmtpRequest r;
    r.host = "mail.firma.de";
    r.portText = c.port;
    r.useSsl = c.ssl;
    r.useTls = c.tls;
    EXPECT_EQ(SmtpUrl(r), c.url) << c.port << c.ssl << c.tls;
  }
  SmtpRequest bad;
  bad.host = "mail.firma.de/x?y";
  EXPECT_EQ(SmtpUrl(bad), "");
  bad.host = "::1";
  EXPECT_EQ(SmtpUrl(bad), "smtp://[::1]");
}

TEST(SmtpMail, APortOutsideOneTo65535SendsNothingAndSaysSo) {
  TestSmtpServer smtp;
  // 98525 would wrap to 32989 as a 16-bit number; the server's own port
  // plus 65536 wraps to it.
  for (const std::string port : {std::string("98525"), std::to_string(smtp.Port() + 65536), std::string("-1")}) {
    SmtpRequest r;
    r.host = "127.0.0.1";
    r.portText = port;
    r.sender = "a@x.de";
    r.recipients = {"b@x.de"};
    r.message = "Subject: x\r\n\r\nx\r\n";
    const SmtpResult result = SendSmtpMail(r, nullptr);
    EXPECT_FALSE(result.ok) << port;
    EXPECT_EQ(result.error, "Ungültiger Port: " + port);
    EXPECT_EQ(result.reason, "Ungültiger Port: " + port);
  }
  EXPECT_TRUE(smtp.Commands().empty());
}

// The port of the mail settings: empty and 0 let the client take the default
// port (a text that is no number converts to 0, too); 1 to 65535 name a
// port; every other number is refused by the dialog and before sending.
TEST(SmtpMail, PortZeroMeansTheDefaultPort) {
  const struct {
    const char* text;
    bool dialogTakes;  // IsSmtpPortText
    long port;         // SmtpPort; -1: nothing is sent ("Ungültiger Port: ...")
  } cases[] = {
      {"", true, 0},          {"0", true, 0},          {"00000", true, 0},       {"1", true, 1},
      {"25", true, 25},       {"587", true, 587},      {"65535", true, 65535},   {"65536", false, -1},
      {"98525", false, -1},   {"-1", false, -1},       {"-25", false, -1},       {"000025", false, 25},
      {"abc", false, 0},      {"25a", false, 25},      {" 25", false, 25},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsSmtpPortText(c.text), c.dialogTakes) << c.text;
    SmtpRequest r;
    r.host = "mail.firma.de";
    r.portText = c.text;
    if (c.port < 0) {
      EXPECT_EQ(SmtpUrl(r), "") << c.text;
      r.recipients = {"b@x.de"};
      const SmtpResult result = SendSmtpMail(r, nullptr);
      EXPECT_EQ(result.error, "Ungültiger Port: " + std::string(c.text)) << c.text;
    } else {
      EXPECT_EQ(SmtpPort(r), static_cast<unsigned>(c.port)) << c.text;
      EXPECT_EQ(SmtpUrl(r), c.port ? "smtp://mail.firma.de:" + std::to_string(c.port) : "smtp://mail.firma.de")
          << c.text;
    }
  }
}

TEST_F(VehicleMailQueueTest, AFailedMailGivesOneGermanLineLibcurlsTextGoesToTheLog) {
  TestSmtpServer smtp;
  smtp.RefuseRecipient("weg@x.de");
  UseServer(smtp, false, false);
  config_.mail_ShowSmtpMessage = true;
  {
    VehicleMailQueue queue(host_, config_);
    queue.SendVehicleMail(MailFixtureVehicle(), "weg@x.de", MailTrigger::NewHit);
    ASSERT_TRUE(queue.Drain(30s));
  }
  ASSERT_EQ(host_.status.size(), 1u);
  EXPECT_EQ(host_.status[0], "E-Mail an weg@x.de nicht gesendet: Server lehnt die Mail ab");
  EXPECT_EQ(host_.workerMessages, std::vector<std::string>{host_.status[0]});
  const std::string log = RunLog();
  EXPECT_NE(log.find("E-Mail Versand fehlgeschlagen (SMTP): RCPT failed: 550"), std::string::npos) << log;
  EXPECT_NE(log.find("E-Mail an weg@x.de nicht gesendet: Server lehnt die Mail ab"), std::string::npos);

  // A server that answers nothing at all.
  int port = 0;
  const int silent = loopback::ListenLoopback(port);
  ASSERT_GE(silent, 0);
  config_.mail_ServerPort = std::to_string(port);
  host_.status.clear();
  {
    VehicleMailQueue queue(host_, config_);
    queue.SendVehicleMail(MailFixtureVehicle(), "a@x.de", MailTrigger::NewHit);
    EXPECT_FALSE(queue.Drain(300ms));
  }
  ASSERT_EQ(host_.status.size(), 1u);
  EXPECT_EQ(host_.status[0], "E-Mail an a@x.de nicht gesendet: Versand beim Beenden abgebrochen");
  close(silent);
}

TEST_F(VehicleMailQueueTest, AServerSilentAfterTheMessageHoldsTheDrainOnlyToItsBound) {
  TestSmtpServer smtp;
  smtp.SetSilentAfterMessage();
  UseServer(smtp, false, false);
  VehicleMailQueue queue(host_, config_);
  queue.SendVehicleMail(MailFixtureVehicle(), "a@x.de", MailTrigger::NewHit);
  ASSERT_TRUE(smtp.WaitForMails(1, 30s));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(queue.Drain(500ms));
  // The bound, then the transfer under way ends at the next progress call
  // (the final reply and the QUIT are never answered).
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
  EXPECT_NE(RunLog().find("E-Mail Versand beim Beenden abgebrochen, offene Mails: "), std::string::npos);
  EXPECT_TRUE(smtp.WaitForClosedConnections(1, 10s));
}

TEST_F(VehicleMailQueueTest, RefusalsBoxForCommandsLogForNewHits) {
  struct Case {
    const char* what;
    const char* recipient;
    const char* name;
    const char* url;
    const char* text;
  } const cases[] = {
      {"no recipient", " ; ", "Golf", "https://x", "Es wurde keine Email-Adresse für einen Empfänger hinterlegt."},
      {"no name", "a@x.de", "", "https://x", "Fahrzeugdaten konnten nicht vollständig ermittelt werden:\nFahrzeugname"},
      {"no URL", "a@x.de", "Golf", "", "Fahrzeugdaten konnten nicht vollständig ermittelt werden:\n URL"},
      {"neither", "a@x.de", "", "", "Fahrzeugdaten konnten nicht vollständig ermittelt werden:\nFahrzeugname URL"},
  };
  TestSmtpServer smtp;
  UseServer(smtp, false, false);
  VehicleMailQueue queue(host_, config_);
  for (const Case& c : cases) {
    CarContainerPtr v = MailFixtureVehicle();
    v->Autoname = c.name;
    v->detailurl = c.url;
    host_.messages.clear();
    host_.status.clear();
    queue.SendVehicleMail(v, c.recipient, MailTrigger::Command);
    EXPECT_EQ(host_.messages, std::vector<std::string>{std::string(c.text) + "|E-Mail Versand|30"}) << c.what;
    host_.messages.clear();
    queue.SendVehicleMail(v, c.recipient, MailTrigger::NewHit);
    EXPECT_TRUE(host_.messages.empty()) << c.what;
    ASSERT_EQ(host_.status.size(), 1u) << c.what;
    std::string line = "E-Mail Versand: " + std::string(c.text);
    for (char& ch : line)
      if (ch == '\n') ch = ' ';
    EXPECT_EQ(host_.status[0], line) << c.what;
    EXPECT_NE(RunLog().find(line), std::string::npos) << c.what;
  }
  ASSERT_TRUE(queue.Drain(10s));
  EXPECT_TRUE(smtp.Mails().empty());
}

TEST_F(VehicleMailQueueTest, MapiChoiceOpensTheDesktopMailProgram) {
  RecordingLauncher launcher;
  launcher.available = {"xdg-email"};
  ScopedLauncher scoped(&launcher);
  config_.mail_UseMapi = true;
  VehicleMailQueue queue(host_, config_);
  CarContainerPtr v = MailFixtureVehicle();
  v->Autoname = "Opel Astra\r\nGrün";
  v->Preis = "";
  queue.SendVehicleMail(v, "a@x.de; -x@y.de ;b@y.de", MailTrigger::Command);
  ASSERT_TRUE(queue.Drain(10s));
  const auto calls = launcher.Calls();
  ASSERT_EQ(calls.size(), 1u);
  std::string body = std::string(kMailFixtureBody);
  body.replace(0, body.find('\n'), "Opel Astra\r\nGrün");
  body.replace(body.find("Preis: 18.900 Euro"), 18, "Preis:  Euro");
  const std::vector<std::string> expected = {"xdg-email",
                                             "--utf8",
                                             "--subject",
                                             "Opel AstraGr\xC3\xBCn  Euro",
                                             "--body",
                                             cp1252::Cp1252ToUtf8(body),
                                             "a@x.de",
                                             "b@y.de"};
  EXPECT_EQ(calls[0], expected);
  EXPECT_NE(RunLog().find("E-Mail versendet (MAPI): Opel AstraGrün  Euro"), std::string::npos);

  // The program could not be started: the dealer is told.
  launcher.result = false;
  queue.SendVehicleMail(v, "a@x.de", MailTrigger::NewHit);
  ASSERT_TRUE(queue.Drain(10s));
  EXPECT_EQ(host_.workerMessages, std::vector<std::string>{"xdg-email konnte nicht gestartet werden"});

  // No mail program at all: refused before anything is queued.
  launcher.available.clear();
  queue.SendVehicleMail(v, "a@x.de", MailTrigger::Command);
  EXPECT_EQ(host_.messages, std::vector<std::string>{"Kein MAPI auf diesem System installiert||0"});
  EXPECT_EQ(launcher.Calls().size(), 2u);
}

// A server that takes the connection but never greets: the exit's bounded
// wait ends the send instead of waiting for libcurl's time-outs.
TEST_F(VehicleMailQueueTest, DrainAbortsAMailThatHangs) {
  int port = 0;
  const int silent = loopback::ListenLoopback(port);
  ASSERT_GE(silent, 0);
  config_.mail_UseMapi = false;
  config_.mail_ServerHost = "127.0.0.1";
  config_.mail_ServerPort = std::to_string(port);
  VehicleMailQueue queue(host_, config_);
  queue.SendVehicleMail(MailFixtureVehicle(), "a@x.de", MailTrigger::NewHit);
  queue.SendVehicleMail(MailFixtureVehicle(), "b@x.de", MailTrigger::NewHit);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(queue.Drain(200ms));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_NE(RunLog().find("E-Mail Versand beim Beenden abgebrochen, offene Mails: 2"), std::string::npos);
  // Mails after the exit are not taken.
  queue.SendVehicleMail(MailFixtureVehicle(), "c@x.de", MailTrigger::NewHit);
  EXPECT_NE(RunLog().find("E-Mail Versand nach dem Beenden verworfen"), std::string::npos);
  close(silent);
}
