// The hit mail, the mail settings and the exports through the real main
// window: what start-up installs, a new hit mailed to the SMTP server, the
// automatic CSV files, the export commands' files, and the address limit
// after an agent dialog.
#include <QAction>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "actions/ExportFixtures.h"
#include "actions/MailMessageReader.h"
#include "agents/AgentDialogFactory.h"
#include "app/HitCommands.h"
#include "app/HitReception.h"
#include "app/MainMenuModel.h"
#include "app/TamaroApp.h"
#include "app/StatusLine.h"
#include "app/TamaroDlg.h"
#include "core/DataFolders.h"
#include "core/HitText.h"
#include "core/Logger.h"
#include "core/UserMessage.h"
#include "dialogs/actions/dlg_MailConfig.h"
#include "platform/Clock.h"
#include "platform/FsPath.h"
#include "resultlist/CZRListCtrl.h"
#include "resultlist/CZRListModel.h"
#include "support/TestSmtpServer.h"
#include "SettingsDialogFixture.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Builds a hit in the text form InsertToList takes. The id also ends the vehicle's name, so hits
// with different ids are different vehicles: id "3" gives "Opel Astra 3". mailFlag is "Ja" or
// "Nein"; isNew false marks the hit as stock ("bestand").
std::string NewHitText(const std::string& agentId, const std::string& id, const std::string& mailFlag,
                       bool isNew = true) {
  std::string text;
  AppendHitElement(text, "treffer", isNew ? "neu" : "bestand");
  AppendHitElement(text, "autoname", "Opel Astra " + id);
  AppendHitElement(text, "autopreis", "9999");
  AppendHitElement(text, "autoboerse", "AutoScout24");
  AppendHitElement(text, "autoid", id);
  AppendHitElement(text, "autourlid", id);
  AppendHitElement(text, "agentid", agentId);
  AppendHitElement(text, "eMailsenden", mailFlag);
  return text;
}

// Stands in for the archive file: an import ignores the path, replaces the whole target array with
// the fixed fixture vehicles and reports success. An export always reports failure.
struct ArchiveWithFixtures : HitArchiveStorage {
  bool ExportHits(const std::string&, const CarContainerArray&) override { return false; }
  bool ImportHits(const std::string&, CarContainerArray& into) override {
    into = ExportFixtureVehicles();
    return true;
  }
};

// Collects the program's message boxes as text, so a test can check what the user would have been
// told, or that nothing was said. Settings live in the global theConfig, so the tests change them
// there, not on the window.
class MainWindowMail : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    InitProductStrings();
    theConfig.warnings = false;
    TerminateFlag().store(false);
    // Each entry is "caption|text"; a message without a caption therefore starts with "|". The
    // lock lets a message arrive on another thread than the one calling Messages().
    SetUserMessageHandler([this](const std::string& text, const std::string& caption, int) {
      std::lock_guard<std::mutex> lock(mu_);
      messages_.push_back(caption + "|" + text);
    });
  }
  void TearDown() override {
    // The handler captures this fixture, so it has to be gone before the fixture is destroyed.
    SetUserMessageHandler({});
    TerminateFlag().store(false);
    SettingsDialogTest::TearDown();
  }
  // An id without an action also counts as not enabled, so a false result does not tell a missing
  // command from a disabled one.
  static bool Enabled(TamaroDlg& dlg, int id) {
    QAction* a = dlg.CommandAction(id);
    return a && a->isEnabled();
  }
  // "Trefferarchiv laden" of "archiv.archiv" from `archive`.
  static void LoadArchive(TamaroDlg& dlg, ArchiveWithFixtures& archive) {
    HitCommandServices services;
    // The storage is handed over as a plain pointer, so the archive has to be alive whenever the
    // window loads from it.
    services.archiveStorage = &archive;
    dlg.SetHitCommandServices(services);
    // The second chooser supplies the name for loading. ArchiveWithFixtures ignores that name and
    // delivers its own vehicles.
    dlg.SetArchiveFileChoosers([](const std::string&) { return std::string(); },
                               [](const std::string&) { return std::string("archiv.archiv"); });
    // A failed ASSERT leaves only this helper; the calling test goes on after it.
    ASSERT_TRUE(dlg.LoadHitArchive());
  }
  // Mail goes through `smtp` as "autos@firma.de", without TLS.
  static void UsePlainSmtp(const TestSmtpServer& smtp) {
    // The tests call this after OnInitDialog, because the main window reads the settings file at
    // its start and values set earlier without saving could be replaced.
    theConfig.mail_UseMapi = false;
    theConfig.mail_ServerHost = "127.0.0.1";
    // The setting is text, and the port is whichever one the test server listens on, so it is
    // asked for each time.
    theConfig.mail_ServerPort = std::to_string(smtp.Port());
    theConfig.mail_MailSender = "autos@firma.de";
    theConfig.mail_UseTLS = false;
    theConfig.mail_UseSSL = false;
  }
  // Puts the agent straight into the window's list, past any dialog and its checks. The agent's
  // own mail switch starts on; the returned pointer shares the listed object, so a test can still
  // change it there.
  static std::shared_ptr<suchparameter> AddAgent(TamaroDlg& dlg, const std::string& id, const std::string& to) {
    auto agent = std::make_shared<suchparameter>();
    agent->ID = id;
    agent->Boerse = "AutoScout24";
    agent->emailRecipient = to;
    agent->DoSendEmail = 1;
    dlg.m_Agents.push_back(agent);
    return agent;
  }
  // Returns a copy made under the lock, so the caller can look through it while further messages
  // come in.
  std::vector<std::string> Messages() {
    std::lock_guard<std::mutex> lock(mu_);
    return messages_;
  }
  std::mutex mu_;
  std::vector<std::string> messages_;
};

}  // namespace

TEST_F(MainWindowMail, StartUpInstallsMailSettingsAndExports) {
  TamaroDlg dlg;
  // The same three commands are checked on both sides of OnInitDialog, which shows that this call
  // is what makes them available.
  for (int id : {ID_MAIL_CONFIG, ID_EXPORT_CSV, ID_EXPORT_HTML}) EXPECT_FALSE(Enabled(dlg, id)) << id;
  dlg.OnInitDialog();
  for (int id : {ID_MAIL_CONFIG, ID_EXPORT_CSV, ID_EXPORT_HTML}) EXPECT_TRUE(Enabled(dlg, id)) << id;
  EXPECT_NE(dlg.Reception().Mailer(), nullptr);

  bool shown = false;
  // Has to be set up before the command is triggered: the callback notes the title and closes the
  // dialog with reject(), and the flag is read right after trigger() returns.
  WhenShown<dlg_MailConfig>([&shown](dlg_MailConfig* d) {
    shown = d->windowTitle() == QStringLiteral("E-Mail Versand konfigurieren");
    d->reject();
  });
  dlg.CommandAction(ID_MAIL_CONFIG)->trigger();
  EXPECT_TRUE(shown);
}

TEST_F(MainWindowMail, ANewHitOfAMailingAgentReachesTheSmtpServer) {
  // This test sets the mail settings itself instead of calling UsePlainSmtp, since it needs
  // STARTTLS and a login on top of host and port.
  TestSmtpServer smtp(TestSmtpServer::Mode::StartTls);
  smtp.SetAccount("haendler", "Post-Geheim");
  TamaroDlg dlg;
  dlg.OnInitDialog();
  theConfig.mail_UseMapi = false;
  theConfig.mail_ServerHost = "127.0.0.1";
  theConfig.mail_ServerPort = std::to_string(smtp.Port());
  theConfig.mail_Username = "haendler";
  theConfig.mail_Password = "Post-Geheim";
  theConfig.mail_MailSender = "autos@firma.de";
  theConfig.mail_UseTLS = true;
  // With the general switch off, only the hit's own "Ja" can be the reason for the mail.
  theConfig.email_senden = false;
  AddAgent(dlg, "MAILER", "kunde@firma.de");
  dlg.InsertToList(NewHitText("MAILER", "1", "Ja"));
  // The mail travels in the background, so the test waits for its arrival; 30 s is only the upper
  // limit.
  ASSERT_TRUE(smtp.WaitForMails(1, 30s));
  // A hit whose agent does not ask for mails, and a known one, send nothing.
  dlg.InsertToList(NewHitText("MAILER", "2", "Nein"));
  dlg.InsertToList(NewHitText("MAILER", "3", "Ja", false));
  // Lets outstanding mail finish before counting. Without it, a mail wrongly sent for hit 2 or 3
  // could arrive after the check and go unnoticed.
  dlg.FinishMail();
  const auto mails = smtp.Mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_TRUE(mails[0].tls);
  EXPECT_EQ(mails[0].user, "haendler");
  EXPECT_EQ(mails[0].from, "<autos@firma.de>");
  EXPECT_EQ(mails[0].to, std::vector<std::string>{"<kunde@firma.de>"});
  const ReadMail mail = ReadSmtpData(mails[0].data);
  // rfind with position 0 looks only at the start, so this means "begins with"; the same form is
  // used for the body.
  EXPECT_EQ(mail.subject.rfind("Opel Astra 1 ", 0), 0u) << mail.subject;
  EXPECT_EQ(mail.subject.substr(mail.subject.size() - 5), " Euro");
  EXPECT_EQ(mail.body.rfind("Opel Astra 1\n\nPreis: ", 0), 0u) << mail.body;
  EXPECT_EQ(mail.headers.at("X-Mailer"), MainWindowTitle());
}

// "Als eMail versenden" of the multi-line list first gives the vehicle its
// detail URL, so the mail of an AutoScout24 hit without a stored address links
// its offer; the message carries a Message-ID of the sender's domain.
TEST_F(MainWindowMail, TheMultiLineListsMailCarriesTheDetailUrl) {
  TestSmtpServer smtp;
  TamaroDlg dlg;
  dlg.OnInitDialog();
  UsePlainSmtp(smtp);
  const std::string savedAddress = theConfig.emailadresse;
  theConfig.emailadresse = "chef@firma.de";
  auto hit = std::make_shared<CarContainer>();
  hit->Autoname = "Opel Astra Kombi";
  hit->Preis = "9.999 €";
  hit->Boerse = "AutoScout24";
  hit->URLID = "/angebote/opel-astra-kombi-4711";
  // The row goes directly into the list model and not through InsertToList, so the one mail
  // counted below comes from the command and not from the reception of a new hit.
  dlg.ResultModel()->BuildVehicleRow(hit, true, 0);
  dlg.ResultGrid()->selectionModel()->select(dlg.ResultModel()->index(0, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  // Compares pointers: the selected vehicle is the very object held here, which is why its
  // detailurl can be read from hit after the command.
  ASSERT_EQ(dlg.ResultModel()->GetSelectedVehicle(), hit);
  dlg.OnCommand(ID_ZRLIST_SENDMAIL);
  ASSERT_TRUE(smtp.WaitForMails(1, 30s));
  dlg.FinishMail();
  theConfig.emailadresse = savedAddress;
  // The URLID here is a path, and the expected address is the site's host followed by it.
  const std::string url = "https://www.autoscout24.de/angebote/opel-astra-kombi-4711";
  EXPECT_EQ(hit->detailurl.str(), url);
  const auto mails = smtp.Mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].to, std::vector<std::string>{"<chef@firma.de>"});
  const ReadMail mail = ReadSmtpData(mails[0].data);
  // The address must be the very end of the body; the next check adds that it stands directly
  // below its "Zum Inserat:" line.
  EXPECT_EQ(mail.body.substr(mail.body.size() - url.size()), url) << mail.body;
  EXPECT_NE(mail.body.find("Zum Inserat:\n" + url), std::string::npos) << mail.body;
  EXPECT_EQ(mail_reader::MessageIdDomain(mail.headers.at("Message-ID")), "firma.de") << mail.headers.at("Message-ID");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MainWindowMail, AMailingAgentWithoutRecipientGetsNoBox) {
  TestSmtpServer smtp;
  TamaroDlg dlg;
  dlg.OnInitDialog();
  theConfig.mail_UseMapi = false;
  theConfig.mail_ServerHost = "127.0.0.1";
  theConfig.mail_ServerPort = std::to_string(smtp.Port());
  AddAgent(dlg, "STUMM", "");
  // Three hits that all ask for a mail: a box per hit would show up as three messages.
  for (int i = 0; i < 3; ++i) dlg.InsertToList(NewHitText("STUMM", "s" + std::to_string(i), "Ja"));
  dlg.FinishMail();
  EXPECT_TRUE(Messages().empty());
  // find() == 0 means the line begins with this text. qWaitFor keeps the event loop running, so a
  // line set a little later is still seen.
  EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.StartupText().find("E-Mail Versand: Es wurde keine") == 0; }));
  EXPECT_TRUE(smtp.Mails().empty());
}

// With "E-Mail Versand aktivieren" and "E-Mails von allen Agenten senden" on,
// every new hit is mailed: to its agent's own address when the agent has
// one, else to the dealer's address ("an"). The agent's own switch mails
// the same way.
TEST_F(MainWindowMail, AnAgentWithoutItsOwnAddressMailsToTheDealersAddress) {
  TestSmtpServer smtp;
  TamaroDlg dlg;
  dlg.OnInitDialog();
  UsePlainSmtp(smtp);
  const std::string savedAddress = theConfig.emailadresse;
  theConfig.emailadresse = "chef@firma.de";
  // Both general switches are needed for the cases flagged "Nein"; they are what gets those hits
  // mailed.
  theConfig.email_senden = true;
  theConfig.email_senden_alle = true;
  // The cases pair the agent's recipient and switch with the expected address. In "LEER" the
  // recipient is two blanks, which counts as no address.
  const struct {
    const char* agent;
    const char* recipient;
    const char* flag;  // the agent's own switch
    const char* to;
  } cases[] = {
      {"OHNE", "", "Nein", "<chef@firma.de>"},
      {"LEER", "  ", "Nein", "<chef@firma.de>"},
      {"EIGEN", "kunde@firma.de", "Nein", "<kunde@firma.de>"},
      {"SELBST", "", "Ja", "<chef@firma.de>"},
      {"SELBSTEIGEN", "kunde@firma.de", "Ja", "<kunde@firma.de>"},
  };
  std::size_t sent = 0;
  for (const auto& c : cases) {
    // AddAgent switches the agent's mails on, so the switch is set again to agree with the flag
    // carried in the hit text.
    AddAgent(dlg, c.agent, c.recipient)->DoSendEmail = std::string(c.flag) == "Ja" ? 1 : 0;
    dlg.InsertToList(NewHitText(c.agent, std::string("A-") + c.agent, c.flag));
    // Waiting for one mail more per case makes back() the mail of this case: "EIGEN" is the third,
    // so it waits until three have arrived.
    ASSERT_TRUE(smtp.WaitForMails(++sent, 30s)) << c.agent;
    EXPECT_EQ(smtp.Mails().back().to, std::vector<std::string>{c.to}) << c.agent;
  }
  dlg.FinishMail();
  theConfig.emailadresse = savedAddress;
  theConfig.email_senden = false;
  theConfig.email_senden_alle = false;
  // Checked after FinishMail, so a case that sent a second mail would show in the total.
  EXPECT_EQ(smtp.Mails().size(), std::size(cases));
  EXPECT_TRUE(Messages().empty());
}

// A mail that did not go out says so in the status line, and the refresh of
// every second leaves the line there for at least ten seconds; then the run
// time and the counters are back.
TEST_F(MainWindowMail, AFailedMailStaysInTheStatusLine) {
  // Time for the program moves only through Advance(). The clock is declared before the window and
  // so is destroyed after it.
  FakeClock clock(1700000000);
  ScopedClock useClock(&clock);
  TestSmtpServer smtp;
  smtp.RefuseRecipient("weg@firma.de");
  TamaroDlg dlg;
  dlg.OnInitDialog();
  UsePlainSmtp(smtp);
  theConfig.mail_ShowSmtpMessage = false;
  dlg.UpdateStatusLine();
  AddAgent(dlg, "WEG", "weg@firma.de");
  dlg.InsertToList(NewHitText("WEG", "w1", "Ja"));
  const std::string line = "E-Mail an weg@firma.de nicht gesendet: Server lehnt die Mail ab";
  // This waits in real time while the fake clock stands still, so the line has not aged when the
  // loop below starts counting seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.StartupText() == line; }, 30000)) << dlg.StartupText();
  for (int second = 1; second <= 10; ++second) {
    clock.Advance(1s);
    dlg.UpdateStatusLine();
    EXPECT_EQ(dlg.StartupText(), line) << second;
  }
  // Ten seconds have already passed, so the line is now ten seconds older than
  // kStatusMessageSeconds, whatever that constant is.
  clock.Advance(std::chrono::seconds(kStatusMessageSeconds));
  dlg.UpdateStatusLine();
  EXPECT_NE(dlg.StartupText().find("Laufzeit: "), std::string::npos) << dlg.StartupText();
  EXPECT_NE(dlg.StartupText().find("Suchagenten:"), std::string::npos) << dlg.StartupText();
  dlg.FinishMail();
}

// A server that takes the connection and never greets: once no byte has moved
// for the transfer's time-out (counted on the program's clock), the mail ends
// and its line stands in the status line.
TEST_F(MainWindowMail, AServerSilentFromItsGreetingGivesTheLineAfterTheTimeOut) {
  FakeClock clock(1700000000);
  ScopedClock useClock(&clock);
  TestSmtpServer smtp;
  smtp.SetSilentFromGreeting();
  TamaroDlg dlg;
  dlg.OnInitDialog();
  UsePlainSmtp(smtp);
  theConfig.mail_ShowSmtpMessage = false;
  AddAgent(dlg, "STILL", "still@firma.de");
  dlg.InsertToList(NewHitText("STILL", "s1", "Ja"));
  // The clock must not move before the transfer has begun, or the step would not count towards its
  // time-out.
  ASSERT_TRUE(QTest::qWaitFor([&] { return smtp.Connections() >= 1; }, 10000));
  const std::string line = "E-Mail an still@firma.de nicht gesendet: Server antwortet nicht";
  // The time-out counts from the transfer's first look at the clock; move the
  // clock past it until the transfer has seen it.
  // (Well before the server's own idle limit closes the connection.)
  bool shown = false;
  // Each step is just over the 60 s time-out. If the transfer first reads the clock after step
  // one, at 61 s, step two at 122 s makes 61 s of silence. Twenty steps of 300 ms bound the real
  // wait to about 6 s, and the loop stops moving the clock once the line is seen.
  for (int i = 0; i < 20 && !shown; ++i) {
    clock.Advance(61s);
    shown = QTest::qWaitFor([&] { return dlg.StartupText() == line; }, 300);
  }
  ASSERT_TRUE(shown) << dlg.StartupText();
  EXPECT_TRUE(smtp.Mails().empty());
  const std::string log = ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName());
  EXPECT_NE(log.find("E-Mail Versand fehlgeschlagen (SMTP): Keine Antwort des Mailservers in 60 s"),
            std::string::npos);
  for (int second = 1; second <= 10; ++second) {
    clock.Advance(1s);
    dlg.UpdateStatusLine();
    EXPECT_EQ(dlg.StartupText(), line) << second;
  }
  dlg.FinishMail();
}

TEST_F(MainWindowMail, NewHitsGoToTheAutomaticCsvFiles) {
  TamaroDlg dlg;
  dlg.OnInitDialog();
  const fs::path csv = ToFsPath(GetCsvFolder());
  AddAgent(dlg, "CSV", "");
  theConfig.WriteCSVFile = false;
  dlg.InsertToList(NewHitText("CSV", "1", "Nein"));
  theConfig.WriteCSVFile = true;
  dlg.InsertToList(NewHitText("CSV", "2", "Nein", false));  // not new
  // Pending files are written by the time this returns; only then does an empty folder prove that
  // neither hit was exported.
  dlg.FinishExports();
  EXPECT_TRUE(fs::is_empty(csv));
  dlg.InsertToList(NewHitText("CSV", "3", "Nein"));
  dlg.FinishExports();
  // The file is named from the hit's id and its vehicle name, with a blank before the extension:
  // "3", "Opel Astra 3".
  const std::string bytes = ReadFileBytes(csv / "3 Opel Astra 3 .csv");
  // The match has to start at the line's first comma, which makes the name the second value. In a
  // file without commas both sides would be npos and equal; the next check rules that out.
  EXPECT_EQ(bytes.find(",Opel Astra 3,"), bytes.find(','));  // the second value
  EXPECT_NE(bytes.find(",Händler,AutoScout24\r\n"), std::string::npos);
  // A hit named only by its make and model: the line's name is the file's.
  std::string makeAndModel;
  // Put together by hand because NewHitText always adds an "autoname". Here the name has to come
  // from make and model: "VW" and "Golf" give "VW Golf".
  for (const auto& [tag, value] : std::vector<std::pair<std::string, std::string>>{
           {"treffer", "neu"}, {"make", "VW"}, {"model", "Golf"}, {"autopreis", "9999"}, {"autoboerse", "AutoScout24"},
           {"autoid", "42"}, {"autourlid", "42"}, {"agentid", "CSV"}, {"eMailsenden", "Nein"}})
    AppendHitElement(makeAndModel, tag, value);
  dlg.InsertToList(makeAndModel);
  dlg.FinishExports();
  const std::string named = ReadFileBytes(csv / "42 VW Golf .csv");
  // An empty result would make both searches below return npos and pass, so it is excluded first.
  ASSERT_FALSE(named.empty());
  EXPECT_EQ(named.find(",VW Golf,"), named.find(',')) << named;
  theConfig.WriteCSVFile = false;
}

TEST_F(MainWindowMail, ExportCommandsWriteTheirFiles) {
  ArchiveWithFixtures archive;
  TamaroDlg dlg;
  LoadArchive(dlg, archive);
  dlg.OnInitDialog();
  std::vector<std::string> proposed;
  const fs::path folder = data.path() / "Export";
  fs::create_directories(folder);
  // Records the name the program proposes and answers with that name inside the test's own folder.
  dlg.SetExportFileChooser([&](const std::string& name) {
    proposed.push_back(name);
    return (folder / name).string();
  });
  dlg.CommandAction(ID_EXPORT_CSV)->trigger();
  dlg.CommandAction(ID_EXPORT_HTML)->trigger();
  // The CSV command proposes a ".txt" name, and the order shows that each command asked once.
  EXPECT_EQ(proposed, (std::vector<std::string>{"export.txt", "export.html"}));
  const fs::path golden = fs::path(TAMARO_TEST_DATA) / "actions";
  // Compared byte for byte, so a change to the fixture vehicles or to the output format also needs
  // new reference files.
  EXPECT_EQ(ReadFileBytes(folder / "export.txt"), ReadFileBytes(golden / "export.txt"));
  EXPECT_EQ(ReadFileBytes(folder / "export.html"), ReadFileBytes(golden / "export.html"));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Kolibra Tamaro|Export erfolgreich", "Kolibra Tamaro|Export erfolgreich"}));
}

// Without a hit archive loaded the export commands ask for no file, write
// none and say there is nothing to export; once an archive is loaded they
// write it.
TEST_F(MainWindowMail, ExportWithoutAHitArchiveSaysSoAndWritesNothing) {
  TamaroDlg dlg;
  dlg.OnInitDialog();
  ASSERT_TRUE(dlg.ArchiveRows().empty());
  int asked = 0;
  const fs::path folder = data.path() / "Export";
  fs::create_directories(folder);
  dlg.SetExportFileChooser([&](const std::string& name) {
    ++asked;
    return (folder / name).string();
  });
  dlg.CommandAction(ID_EXPORT_CSV)->trigger();
  dlg.CommandAction(ID_EXPORT_HTML)->trigger();
  // The chooser was never called: the commands stop before asking for a file name.
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(fs::is_empty(folder));
  const std::string told = "Kolibra Tamaro|Es gibt keine Suchergebnisse zum Exportieren:\nEs ist kein Trefferarchiv "
                           "geladen (\"Trefferarchiv laden\").";
  EXPECT_EQ(Messages(), (std::vector<std::string>{told, told}));

  ArchiveWithFixtures archive;
  LoadArchive(dlg, archive);
  dlg.CommandAction(ID_EXPORT_CSV)->trigger();
  // The count is still from zero, so this single question belongs to the export after loading.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ReadFileBytes(folder / "export.txt"),
            ReadFileBytes(fs::path(TAMARO_TEST_DATA) / "actions" / "export.txt"));
  EXPECT_EQ(Messages().back(), "Kolibra Tamaro|Export erfolgreich");
}

TEST_F(MainWindowMail, AnAgentPastTheAddressLimitLosesItsRecipient) {
  TamaroDlg dlg;
  dlg.OnInitDialog();
  // Fills the limit exactly: ten agents with ten different addresses, h0 to h9.
  for (int i = 0; i < 10; ++i) AddAgent(dlg, "A" + std::to_string(i), "h" + std::to_string(i) + "@firma.de");
  std::string recipient = "elf@firma.de";
  // Takes the place of the agent dialog: for a new agent it adds "NEU" and reports OK, for an
  // existing one it reports OK unchanged. recipient is captured by reference, so the value
  // assigned further down is used by the second call.
  dlg.AgentDialogs().Register("AutoScout24", [&](suchparameter* edited) {
    if (edited) return AgentDialogResult{true, edited->ID};
    auto a = AddAgent(dlg, "NEU", recipient);
    return AgentDialogResult{true, a->ID};
  });
  dlg.CreateNewAgent("AutoScout24");
  // A plain pointer to an agent the window's list owns. It is not used again once that agent has
  // been removed, and the second agent is looked up afresh.
  suchparameter* made = dlg.m_AgentenManager.FindAgent("NEU");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->emailRecipient, "");
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "|Sie haben die maximale Anzahl von 10 unterschiedlichen E-Mail Adressen überschritten."});
  // An address already in use passes.
  dlg.m_Agents.pop_back();
  recipient = " H3@Firma.de ";
  dlg.CreateNewAgent("AutoScout24");
  ASSERT_NE(dlg.m_AgentenManager.FindAgent("NEU"), nullptr);
  EXPECT_EQ(dlg.m_AgentenManager.FindAgent("NEU")->emailRecipient, " H3@Firma.de ");
  // Still only the message from the first attempt; the second one added none.
  EXPECT_EQ(Messages().size(), 1u);
}
