/*
 * Runs the upload of error logs, agent files and settings to the support server against a test
 * server and compares what arrived, what the dealer was told and what the error log recorded. The
 * fixture supplies the server, the account in theConfig and the sink that collects messages.
 * Failures are produced by refusing a file name, changing the account or pointing the port at a
 * closed one. Several tests also look for passwords in what was sent or written.
 */
#include <gmock/gmock.h>

#include "core/UserMessage.h"
#include "SupportUploadFixture.h"
#include "config/FTPUploader.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace support_upload_test {
namespace {

// Holds two different passwords, so a check can tell which one got through, and a proxy server
// that has to survive their removal.
const std::string kSettingsText =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n"
    "<TamaroConfig Version=\"1.0\" Erstellt=\"Montag, März 04, 2024 09:00:00\">\r\n"
    "<Parameterlist>\r\n"
    "<mail_ServerHost>smtp.example</mail_ServerHost>\r\n"
    "<mail_Password>SmtpGeheim-1</mail_Password>\r\n"
    "<proxyserver>proxy.local</proxyserver>\r\n"
    "<proxypass>ProxyGeheim-2</proxypass>\r\n"
    "</Parameterlist>\r\n"
    "</TamaroConfig>\r\n";

class FTPUploaderTest : public SupportUploadFixture {
 protected:
  void WriteLogs(bool errorLog, bool webErrorLog) {
    if (errorLog) WriteFileBytes(ErrorLog(), "2024-03-01 10:00:00 -> Fehler\r\nA::B\r\nText \xE4\xF6\xFC\r\n\r\n");
    // The explicit length is needed because of the zero byte: 3 + 1 + 5 + 2 = 11. Without it the
    // string would end after "web" and the test would no longer cover binary content.
    if (webErrorLog) WriteFileBytes(WebErrorLog(), std::string("web\0error\r\n", 11));
  }
  std::string AgentFile(const std::string& name, const std::string& bytes) {
    const fs::path path = fs::path(GetSuchparameterFolder()) / name;
    WriteFileBytes(path, bytes);
    return path.string();
  }
  // These helpers build the expected remote names: customer id, kind, time and ending, with a
  // blank before the ending. Tests use them both to look up a file and to have the server refuse
  // it, so a changed name format must be followed here.
  std::string ErrorLogName() const { return std::string(kClientId) + " Errorlog " + kTime + " .txt"; }
  std::string WebErrorLogName() const { return std::string(kClientId) + " WebErrorlog " + kTime + " .txt"; }
  std::string AgentName() const { return std::string(kClientId) + " Suchparameter " + kTime + " .suchparameter"; }
  std::string SettingsName() const { return std::string(kClientId) + " TamaroConfig " + kTime + " .xml"; }
};

TEST_F(FTPUploaderTest, ErrorLogsArriveWithTheirBytesEachOverItsOwnConnection) {
  WriteLogs(true, true);
  const std::string errorBytes = ReadFileBytes(ErrorLog());
  const std::string webBytes = ReadFileBytes(WebErrorLog());

  EXPECT_TRUE(FTPUploader(Sink()).UploadErrorLogs());

  EXPECT_EQ(server_.FileBytes(Remote(ErrorLogName())), errorBytes);
  EXPECT_EQ(server_.FileBytes(Remote(WebErrorLogName())), webBytes);
  const auto files = server_.Files();
  ASSERT_EQ(files.size(), 2u);
  // The two logs use separate connections, unlike the agent file and settings, which share one.
  EXPECT_NE(files[0].connection, files[1].connection);
  for (const auto& f : files) {
    // The name contains a time, and Windows does not allow a colon in file names.
    EXPECT_EQ(f.name.find(':'), std::string::npos) << f.name;
    EXPECT_EQ(f.name.find(','), std::string::npos) << f.name;
  }
  // A Message holds the text first and the caption second.
  EXPECT_THAT(Messages(), ElementsAre(Message("Upload erfolgreich", "Fehlerprotokolle verschickt")));
  // The account of the settings was used.
  EXPECT_THAT(server_.Commands(), ::testing::Contains(std::string("1 PASS ") + kPassword));
}

TEST_F(FTPUploaderTest, OnlyTheWebErrorLogIsSentWhenItIsTheOnlyOne) {
  WriteLogs(false, true);
  EXPECT_TRUE(FTPUploader(Sink()).UploadErrorLogs());
  ASSERT_EQ(server_.Files().size(), 1u);
  EXPECT_EQ(server_.Files()[0].path, Remote(WebErrorLogName()));

  // The same upload refused: the result follows that one transfer.
  server_.RefuseStore(WebErrorLogName());
  EXPECT_FALSE(FTPUploader(Sink()).UploadErrorLogs());
}

// Missing logs are noticed before a connection is opened, hence the count of 0.
TEST_F(FTPUploaderTest, WithoutErrorLogsNothingIsSent) {
  EXPECT_FALSE(FTPUploader(Sink()).UploadErrorLogs());
  EXPECT_THAT(Messages(), ElementsAre(Message("Keine Fehlerprotokolle gefunden", "Fehler")));
  EXPECT_EQ(server_.ConnectionCount(), 0);
}

TEST_F(FTPUploaderTest, WithoutASinkMessagesGoToTheDealersMessageBox) {
  std::string text, caption;
  SetUserMessageHandler([&](const std::string& t, const std::string& c, int) {
    text = t;
    caption = c;
  });
  EXPECT_FALSE(FTPUploader().UploadErrorLogs());
  // The handler refers to the local variables text and caption, so it must be removed before they
  // go out of scope.
  SetUserMessageHandler({});
  EXPECT_EQ(text, "Keine Fehlerprotokolle gefunden");
  EXPECT_EQ(caption, "Fehler");
}

// The first log stays on the server although the upload as a whole fails. The dealer gets two
// messages: the server's reply, then the summary.
TEST_F(FTPUploaderTest, RefusedSecondLogFailsTheUploadWithItsErrorEntry) {
  WriteLogs(true, true);
  server_.RefuseStore(WebErrorLogName());

  EXPECT_FALSE(FTPUploader(Sink()).UploadErrorLogs());

  EXPECT_TRUE(server_.FileBytes(Remote(ErrorLogName())).has_value());
  EXPECT_FALSE(server_.FileBytes(Remote(WebErrorLogName())).has_value());
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_THAT(messages[0].first, HasSubstr("550 Permission denied."));
  EXPECT_EQ(messages[0].second, "Fehler");
  EXPECT_EQ(messages[1], Message("Upload nicht erfolgreich", "Fehlerprotokolle konnten nicht verschickt werden"));
  // The entry consists of time and kind, the method, the message text and an empty line. It lands
  // in the same error log that was just sent, which is why the earlier tests read the bytes before
  // uploading.
  EXPECT_THAT(ReadFileBytes(ErrorLog()),
              HasSubstr("2024-03-05 14:07:09 -> FTP Put File Error: \r\nFTPUploader::UploadFile\r\n" +
                        messages[0].first + "\r\n\r\n"));
}

// The error log goes first, so refusing it must leave a single store attempt; a count of 2 would
// mean that the web log was still tried.
TEST_F(FTPUploaderTest, AfterAFailedTransferTheRestIsNotTried) {
  WriteLogs(true, true);
  server_.RefuseStore(ErrorLogName());
  EXPECT_FALSE(FTPUploader(Sink()).UploadErrorLogs());
  EXPECT_EQ(StoreCount(), 1);
  EXPECT_THAT(server_.Files(), IsEmpty());
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[1].first, "Upload nicht erfolgreich");
}

TEST_F(FTPUploaderTest, UnreachableServerGivesTheConnectErrorEntry) {
  WriteLogs(true, true);
  theConfig.SupportFtpPort = ClosedPort();

  EXPECT_FALSE(FTPUploader(Sink()).UploadErrorLogs());

  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  // Leaves out the first letter so that "Connect" and "connect" both match.
  EXPECT_THAT(messages[0].first, HasSubstr("onnect"));
  EXPECT_LE(messages[0].first.size(), 255u);
  EXPECT_EQ(messages[0].second, "Fehler");
  EXPECT_EQ(messages[1], Message("Upload nicht erfolgreich", "Fehlerprotokolle konnten nicht verschickt werden"));
  EXPECT_THAT(ReadFileBytes(ErrorLog()),
              HasSubstr(" -> FTP Connect Error: \r\nFTPUploader::UploadFile\r\n" + messages[0].first + "\r\n\r\n"));
}

// The expected settings come from SettingsCopyWithoutPasswords itself, so the comparison alone
// would pass even if that function kept a password. The separate checks for both passwords and for
// the proxy server close that gap.
TEST_F(FTPUploaderTest, AgentFileAndSettingsWithoutPasswordsGoOverOneConnection) {
  const std::string agentBytes = "<?xml version=\"1.0\"?>\r\n<Suchparameter>\xE4</Suchparameter>\r\n";
  const std::string agent = AgentFile("meine.suchparameter", agentBytes);
  WriteFileBytes(SettingsFile(), kSettingsText);
  std::string expectedSettings, error;
  ASSERT_TRUE(SettingsCopyWithoutPasswords(SettingsFile().string(), expectedSettings, error));

  EXPECT_TRUE(FTPUploader(Sink()).UploadSuchparameter(agent));

  EXPECT_EQ(server_.FileBytes(Remote(AgentName())), agentBytes);
  const auto settings = server_.FileBytes(Remote(SettingsName()));
  ASSERT_TRUE(settings.has_value());
  EXPECT_EQ(*settings, expectedSettings);
  EXPECT_THAT(*settings, Not(HasSubstr("SmtpGeheim-1")));
  EXPECT_THAT(*settings, Not(HasSubstr("ProxyGeheim-2")));
  EXPECT_THAT(*settings, HasSubstr("<proxyserver>proxy.local</proxyserver>"));
  EXPECT_EQ(server_.ConnectionCount(), 1);
  EXPECT_THAT(Messages(), ElementsAre(Message("Upload erfolgreich", "Suchparameter und Konfiguration verschickt.")));
  // The file on disk is untouched.
  EXPECT_EQ(ReadFileBytes(SettingsFile()), kSettingsText);
}

// The local name and ending play no part in the remote name. With an empty id, the blank that
// normally follows it becomes the first character.
TEST_F(FTPUploaderTest, AnyFileGoesUnderTheAgentNameAndAnEmptyIdStartsWithABlank) {
  theConfig.SetText(&ApplicationConfig::ClientID, "");
  const std::string agent = AgentFile("notizen.txt", "irgendwas");
  WriteFileBytes(SettingsFile(), kSettingsText);

  EXPECT_TRUE(FTPUploader(Sink()).UploadSuchparameter(agent));

  EXPECT_EQ(server_.FileBytes(Remote(std::string(" Suchparameter ") + kTime + " .suchparameter")), "irgendwas");
  EXPECT_TRUE(server_.FileBytes(Remote(std::string(" TamaroConfig ") + kTime + " .xml")).has_value());
}

// No support account is built into the program: while the settings lack a
// part of it, no command connects, and both the dealer and the run log learn why.
TEST_F(FTPUploaderTest, WithoutTheAccountNothingIsSent) {
  EXPECT_EQ(ApplicationConfig().SupportFtpHost, "");
  EXPECT_EQ(ApplicationConfig().SupportFtpUser, "");
  EXPECT_EQ(ApplicationConfig().SupportFtpPassword, "");
  WriteLogs(true, true);
  WriteFileBytes(SettingsFile(), kSettingsText);
  const std::string agent = AgentFile("a.suchparameter", "agent");
  std::string ApplicationConfig::*const parts[] = {&ApplicationConfig::SupportFtpHost,
                                                  &ApplicationConfig::SupportFtpUser,
                                                  &ApplicationConfig::SupportFtpPassword};
  // Empties one part at a time while the other two stay filled, so each part is shown to be enough
  // to stop the three commands. The old value goes back before the next turn.
  for (auto part : parts) {
    const std::string kept = theConfig.GetText(part);
    theConfig.SetText(part, std::string());
    EXPECT_FALSE(FTPUploader(Sink()).UploadErrorLogs());
    EXPECT_FALSE(FTPUploader(Sink()).UploadSuchparameter(agent));
    EXPECT_FALSE(FTPUploader(Sink()).UploadFile(agent, "x.suchparameter"));
    theConfig.SetText(part, kept);
  }
  EXPECT_EQ(server_.ConnectionCount(), 0);
  const Message missing("Zugangsdaten für den Support-Server fehlen.", "Fehler");
  // Three parts times three commands gives nine equal messages.
  EXPECT_THAT(Messages(), ElementsAre(missing, missing, missing, missing, missing, missing, missing, missing, missing));
  EXPECT_THAT(RunLog(), HasSubstr("FTPUploader::UploadErrorLogs: Zugangsdaten für den Support-Server fehlen. "
                                  "Nichts gesendet."));
  EXPECT_THAT(RunLog(), HasSubstr("FTPUploader::UploadSuchparameter: Zugangsdaten"));
  // A missing account must not be recorded as a failed connection.
  EXPECT_FALSE(fs::exists(ErrorLog()) && ReadFileBytes(ErrorLog()).find("FTP Connect Error") != std::string::npos);
}

// An empty path counts as a cancelled choice and stays silent. The messages add up over both
// calls, so the single one at the end belongs to the missing file.
TEST_F(FTPUploaderTest, CancelledOrMissingAgentFileSendsNothing) {
  EXPECT_FALSE(FTPUploader(Sink()).UploadSuchparameter(""));
  EXPECT_THAT(Messages(), IsEmpty());
  EXPECT_FALSE(FTPUploader(Sink()).UploadSuchparameter(GetSuchparameterFolder() + "/fehlt.suchparameter"));
  EXPECT_THAT(Messages(), ElementsAre(Message("Ungültige Eingabe", "Datei nicht gefunden!")));
  EXPECT_EQ(server_.ConnectionCount(), 0);
}

// The agent file is sent before the settings; the single store attempt shows that the refusal
// ended the upload there.
TEST_F(FTPUploaderTest, RefusedAgentFileStopsBeforeTheSettings) {
  const std::string agent = AgentFile("a.suchparameter", "agent");
  WriteFileBytes(SettingsFile(), kSettingsText);
  server_.RefuseStore(AgentName());

  EXPECT_FALSE(FTPUploader(Sink()).UploadSuchparameter(agent));

  EXPECT_EQ(StoreCount(), 1);
  EXPECT_THAT(server_.Files(), IsEmpty());
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_THAT(messages[0].first, HasSubstr("550"));
  EXPECT_EQ(messages[0].second, "Fehler");
  EXPECT_EQ(messages[1], Message("Upload nicht erfolgreich", "Ein Fehler ist aufgetreten."));
  // The entry names UploadSuchparameter here, whereas a failed log transfer is entered under
  // UploadFile.
  EXPECT_THAT(ReadFileBytes(ErrorLog()), HasSubstr(" -> FTP Put File Error: \r\nFTPUploader::UploadSuchparameter\r\n" +
                                                   messages[0].first + "\r\n\r\n"));
}

// The agent file has already arrived when the settings are refused and stays on the server, yet
// the result is false.
TEST_F(FTPUploaderTest, RefusedSettingsFailTheUpload) {
  const std::string agent = AgentFile("a.suchparameter", "agent");
  WriteFileBytes(SettingsFile(), kSettingsText);
  server_.RefuseStore(SettingsName());
  EXPECT_FALSE(FTPUploader(Sink()).UploadSuchparameter(agent));
  EXPECT_TRUE(server_.FileBytes(Remote(AgentName())).has_value());
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[1], Message("Upload nicht erfolgreich", "Ein Fehler ist aufgetreten."));
}

TEST_F(FTPUploaderTest, UnreadableSettingsAreNotSent) {
  const std::string agent = AgentFile("a.suchparameter", "agent");
  // The empty text means that no settings file is written, so the first turn runs without one. It
  // has to come first, because the file of the second turn, cut off before its closing tags, stays
  // on disk.
  for (const char* content : {"", "<TamaroConfig><Parameterlist><proxypass>ProxyGeheim-2</proxypass>"}) {
    SCOPED_TRACE(content);
    // Cleared in each turn so that the count of two messages below applies to that turn alone.
    messages_.clear();
    if (*content) WriteFileBytes(SettingsFile(), content);
    EXPECT_FALSE(FTPUploader(Sink()).UploadSuchparameter(agent));
    EXPECT_FALSE(server_.FileBytes(Remote(SettingsName())).has_value());
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_THAT(messages[0].first, HasSubstr("TamaroConfig.xml"));
    EXPECT_EQ(messages[0].second, "Fehler");
    EXPECT_THAT(ReadFileBytes(ErrorLog()),
                HasSubstr(" -> FTP Put File Error: \r\nFTPUploader::UploadSuchparameter\r\n"));
  }
  // The error text for the broken settings must not quote their content.
  EXPECT_THAT(ReadFileBytes(ErrorLog()), Not(HasSubstr("ProxyGeheim-2")));
}

TEST_F(FTPUploaderTest, UnreachableServerForTheAgentFile) {
  const std::string agent = AgentFile("a.suchparameter", "agent");
  WriteFileBytes(SettingsFile(), kSettingsText);
  theConfig.SupportFtpPort = ClosedPort();

  EXPECT_FALSE(FTPUploader(Sink()).UploadSuchparameter(agent));

  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].second, "Fehler");
  EXPECT_EQ(messages[1], Message("Upload nicht erfolgreich", "Ein Fehler ist aufgetreten."));
  EXPECT_THAT(ReadFileBytes(ErrorLog()), HasSubstr(" -> FTP Connect Error: \r\nFTPUploader::UploadSuchparameter\r\n" +
                                                   messages[0].first + "\r\n\r\n"));
}

// The order of the steps matters: the successful upload needs the original account, and the closed
// port comes last because no later step could reach the server.
TEST_F(FTPUploaderTest, ThePasswordNeverReachesALogFileOrAMessage) {
  WriteLogs(true, true);
  const std::string agent = AgentFile("a.suchparameter", "agent");
  WriteFileBytes(SettingsFile(), kSettingsText);
  FTPUploader uploader(Sink());
  // Success, a refused store, a refused login and an unreachable server.
  EXPECT_TRUE(uploader.UploadErrorLogs());
  // A local path that happens to hold the password is masked in the error entry.
  EXPECT_FALSE(uploader.UploadFile(GetLogsFolder() + "/" + kPassword + ".txt", "x.txt"));
  server_.RefuseStore(AgentName());
  EXPECT_FALSE(uploader.UploadSuchparameter(agent));
  // The server now expects another password than the one in the settings, which leads to the 530
  // reply checked below.
  server_.SetAccount("tamaro", "anderes-Passwort");
  EXPECT_FALSE(uploader.UploadErrorLogs());
  EXPECT_FALSE(uploader.UploadSuchparameter(agent));
  theConfig.SupportFtpPort = ClosedPort();
  EXPECT_FALSE(uploader.UploadErrorLogs());
  // Writes the password straight to the logger, so the masking is tested there too and not just in
  // the uploader.
  TheLogger().Log(std::string("Server sagt: ") + kPassword);

  EXPECT_THAT(FilesWithPassword(), IsEmpty());
  for (const auto& m : Messages()) {
    EXPECT_THAT(m.first, Not(HasSubstr(kPassword)));
    EXPECT_THAT(m.second, Not(HasSubstr(kPassword)));
  }
  // Shows that the failing steps really left entries; without them, finding no password in the
  // logs would prove little.
  EXPECT_THAT(ReadFileBytes(ErrorLog()), HasSubstr(" -> FTP Connect Error: "));
  EXPECT_THAT(ReadFileBytes(ErrorLog()), HasSubstr("530"));
  for (const auto& f : server_.Files()) EXPECT_THAT(f.bytes, Not(HasSubstr(kPassword))) << f.path;
}

}  // namespace
}  // namespace support_upload_test
