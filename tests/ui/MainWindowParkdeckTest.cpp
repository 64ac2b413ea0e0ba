// The Parkdeck on the real main window: start-up loads "parkplatz.xml",
// "Fahrzeug parken" from the hit list's context menu adds the hit and writes
// the file, "Parkplatz anzeigen" shows it in the Parkdeck window, its
// commands get the parked vehicle, and the end sequence joins a running update
// run before it saves the file.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QItemSelectionModel>
#include <QTreeView>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "actions/ExposeValues.h"
#include "actions/MailMessageReader.h"
#include "actions/ParkdeckList.h"
#include "actions/ParkdeckUpdateRun.h"
#include "actions/VehicleActions.h"
#include "app/HitListModel.h"
#include "app/MainMenuModel.h"
#include "app/StatusLine.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/PageOpener.h"
#include "core/DataFolders.h"
#include "core/HitText.h"
#include "core/UserMessage.h"
#include "dialogs/actions/dlg_expose.h"
#include "dialogs/actions/dlg_parkplatz.h"
#include "platform/Clock.h"
#include "platform/Launcher.h"
#include "platform/TextCodec.h"
#include "support/TestSmtpServer.h"
#include "ui/QtColour.h"
#include "support/TempDir.h"
#include "SettingsDialogFixture.h"
#include "UiTestHelpers.h"
#include "actions/VehicleActionFakes.h"

namespace {

// Holds every read until the run is told to stop, then answers nothing known.
class HoldingReader : public ParkdeckOfferReader {
 public:
  ParkdeckVerdict ReadAutoScout24(const std::string&, const std::atomic<bool>* stop) override { return Hold(stop); }
  ParkdeckVerdict ReadMobile(const std::string&, const std::atomic<bool>* stop) override { return Hold(stop); }
  std::atomic<int> calls{0};

 private:
  ParkdeckVerdict Hold(const std::atomic<bool>* stop) {
    ++calls;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(stop && *stop) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return {};
  }
};

std::string ParkedHitText();

class MainWindowParkdeck : public QuietWindowTest {
 protected:
  void SetUp() override {
    QuietWindowTest::SetUp();
    theConfig.SaveParkdeck = true;
    theConfig.loadvehiclesonstartup = false;
    theConfig.tage_parkplatz_speichern = -1;
    theConfig.showVehicleDetailList = false;
    theConfig.fillBothVehicleLists2 = true;
    // The main window reads the settings file at its start.
    ASSERT_TRUE(theConfig.Save());
    SetUserMessageHandler([this](const std::string& text, const std::string& caption, int) {
      messages.push_back(caption + ": " + text);
    });
  }
  void TearDown() override {
    QuietWindowTest::TearDown();
  }
  std::string File() const { return ParkdeckList::DefaultPath(); }
  // The hit of ParkedHitText, its agent "PARKER" known, shown and selected.
  static void ShowSelectedHit(TamaroDlg& dlg) {
    auto agent = std::make_shared<suchparameter>();
    agent->ID = "PARKER";
    agent->Boerse = "AutoScout24";
    dlg.m_Agents.push_back(agent);
    dlg.InsertToList(ParkedHitText());
    dlg.FlushHitDisplay();
    ASSERT_EQ(dlg.HitModel()->rowCount(), 1);
    dlg.HitList()->selectionModel()->select(dlg.HitModel()->index(0, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  ScopedDataDir data_;
  std::vector<std::string> messages;
};

TEST_F(MainWindowParkdeck, ParkShowAndTheEndSavesAfterJoiningTheRun) {
  WriteFileBytes(File(),
                 "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n<ParkedVehicles>\r\n"
                 "<Fahrzeug>\r\n<Autoname>Schon da</Autoname>\r\n<Boerse>Classic Driver</Boerse>\r\n"
                 "<fullPath>https://classic.example/1</fullPath>\r\n</Fahrzeug>\r\n</ParkedVehicles>\r\n");
  TamaroDlg dlg;
  std::vector<std::string> urls;
  dlg.SetUrlOpener([&](std::string url) { urls.push_back(std::move(url)); });
  auto reader = std::make_shared<HoldingReader>();
  dlg.SetParkdeckOfferReader(reader);
  dlg.OnInitDialog();
  dlg.AfterInitDialog();
  ASSERT_NE(dlg.Parkdeck(), nullptr);
  EXPECT_EQ(dlg.Parkdeck()->GetCount(), 1);  // start-up loaded the file

  const CarContainerPtr hit = TestVehicle("4711");
  dlg.InsertHitRow(hit);
  dlg.HitList()->selectionModel()->select(dlg.HitModel()->index(0, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  ASSERT_TRUE(dlg.CommandAction(ID_HITLIST_PARK)->isEnabled());
  dlg.OnCommand(ID_HITLIST_PARK);
  EXPECT_EQ(dlg.Parkdeck()->GetActiveCount(), 2);
  EXPECT_NE(ReadFileBytes(File()).find("<Autoname>Opel Astra 4711</Autoname>"), std::string::npos);

  ASSERT_TRUE(dlg.CommandAction(ID_SHOW_PARKDECK)->isEnabled());
  dlg.OnCommand(ID_SHOW_PARKDECK);
  dlg_parkplatz* window = dlg.ParkdeckDialog();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(window->RowCount(), 2);
  EXPECT_EQ(window->CellText(0, 3), "Opel Astra 4711");

  dlg.OnCommand(ID_UPDATE_PARKDECK);
  ASSERT_TRUE(dlg.ParkdeckRun()->IsRunning());
  for (int i = 0; i < 500 && reader->calls == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(reader->calls.load(), 1);  // the Classic Driver entry needs no request

  dlg.LogOutAndTerminate();
  EXPECT_FALSE(dlg.ParkdeckRun()->IsRunning());
  const std::string saved = ReadFileBytes(File());
  // Both results reached the entries before the file was written.
  EXPECT_NE(saved.find("<Status>unbekannt</Status>"), std::string::npos);
  EXPECT_EQ(saved.find("<Status>vorhanden</Status>"), std::string::npos);
  EXPECT_NE(saved.find("<Autoname>Schon da</Autoname>"), std::string::npos);
}

// The options' large letters reach the Parkdeck list at start-up and at
// every later change, whether the window was shown yet or not.
TEST_F(MainWindowParkdeck, TheListTakesTheLargeLettersChoice) {
  theConfig.BigLetters = true;
  ASSERT_TRUE(theConfig.Save());
  TamaroDlg dlg;
  dlg.OnInitDialog();
  dlg.AfterInitDialog();
  dlg.OnCommand(ID_SHOW_PARKDECK);
  dlg_parkplatz* window = dlg.ParkdeckDialog();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->List()->font().pointSize(), 14);
  theConfig.BigLetters = false;
  dlg.ApplyListStyles();
  EXPECT_LT(window->List()->font().pointSize(), 14);
  theConfig.BigLetters = true;
  dlg.ApplyListStyles();
  EXPECT_EQ(window->List()->font().pointSize(), 14);
  theConfig.BigLetters = false;
  dlg.LogOutAndTerminate();
}

TEST_F(MainWindowParkdeck, ADamagedFileIsKeptAsideAndTheDealerIsTold) {
  const std::string damaged = "<?xml version=\"1.0\"?>\r\n<ParkedVehicles><Fahrzeug><Autoname>Halb";
  WriteFileBytes(File(), damaged);
  TamaroDlg dlg;
  dlg.OnInitDialog();
  dlg.AfterInitDialog();
  EXPECT_EQ(dlg.Parkdeck()->GetCount(), 0);
  const std::string aside = dlg.Parkdeck()->KeptAsidePath();
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(ReadFileBytes(aside), damaged);
  bool told = false;
  for (const std::string& m : messages) told = told || m.rfind("Parkplatz laden: ", 0) == 0;
  EXPECT_TRUE(told);
  dlg.ParkVehicle(TestVehicle("1").get());
  dlg.LogOutAndTerminate();
  EXPECT_NE(ReadFileBytes(File()).find("<Autoname>Opel Astra 1</Autoname>"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(aside), damaged);
}

// A file of more entries than the Parkdeck holds: the first 200 are read,
// the dealer is told once, naming the copy of the whole file kept aside; the
// end saves the 200, and the next start has nothing to tell.
TEST_F(MainWindowParkdeck, AFileCutTo200TellsTheDealerOnceWhereTheWholeFileLies) {
  std::string file = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n<ParkedVehicles>\r\n";
  for (int i = 1; i <= 230; ++i)
    file += "<Fahrzeug>\r\n<Autoname>Wagen " + std::to_string(i) +
            "</Autoname>\r\n<Boerse>Classic Driver</Boerse>\r\n<fullPath>https://classic.example/" +
            std::to_string(i) + "</fullPath>\r\n</Fahrzeug>\r\n";
  file += "</ParkedVehicles>\r\n";
  WriteFileBytes(File(), file);
  const auto toldOfTheCut = [this] {
    std::vector<std::string> told;
    for (const std::string& m : messages)
      if (m.rfind("Parkplatz laden: ", 0) == 0) told.push_back(m);
    return told;
  };
  {
    TamaroDlg dlg;
    dlg.OnInitDialog();
    dlg.AfterInitDialog();
    ASSERT_NE(dlg.Parkdeck(), nullptr);
    EXPECT_EQ(dlg.Parkdeck()->GetCount(), 200);
    const std::string aside = dlg.Parkdeck()->KeptAsidePath();
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(aside.find("parkplatz.xml.defekt "), std::string::npos) << aside;
    EXPECT_EQ(ReadFileBytes(aside), file);
    const std::vector<std::string> told = toldOfTheCut();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(aside), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("230"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("200"), std::string::npos) << told[0];
    dlg.LogOutAndTerminate();
    TerminateFlag().store(false);
  }
  const std::string saved = ReadFileBytes(File());
  EXPECT_NE(saved.find("<Autoname>Wagen 200</Autoname>"), std::string::npos);
  EXPECT_EQ(saved.find("<Autoname>Wagen 201</Autoname>"), std::string::npos);

  messages.clear();
  TamaroDlg again;
  again.OnInitDialog();
  again.AfterInitDialog();
  EXPECT_EQ(again.Parkdeck()->GetCount(), 200);
  EXPECT_TRUE(toldOfTheCut().empty()) << toldOfTheCut()[0];
  again.LogOutAndTerminate();
}

// A hit as a search delivers it, with the values a dealer looks at.
std::string ParkedHitText() {
  std::string text;
  AppendHitElement(text, "treffer", "neu");
  AppendHitElement(text, "autoname", "Audi A4 Avant");
  AppendHitElement(text, "autopreis", "12.345");
  AppendHitElement(text, "autoez", "03/2019");
  AppendHitElement(text, "autokilometer", "45.000 km");
  AppendHitElement(text, "autoleistung", "110 kW");
  AppendHitElement(text, "autoboerse", "AutoScout24");
  AppendHitElement(text, "telefon", "030 5551234");
  AppendHitElement(text, "autoid", "PD-77");
  AppendHitElement(text, "autourlid", "PD-77");
  AppendHitElement(text, "agentid", "PARKER");
  return text;
}

// "Fahrzeug geparkt" stands in the status line while the line is refreshed
// every second, for at least ten seconds; a newer message takes its place at
// once; when its time is up, the run time and the counters are back.
TEST_F(MainWindowParkdeck, TheParkedLineOutlastsTheRefreshOfTheStatusLine) {
  FakeClock clock(1700000000);
  ScopedClock useClock(&clock);
  TamaroDlg dlg;
  dlg.OnInitDialog();
  dlg.AfterInitDialog();
  ShowSelectedHit(dlg);
  dlg.UpdateStatusLine();
  EXPECT_NE(dlg.StartupText().find("Suchagenten:"), std::string::npos) << dlg.StartupText();
  dlg.OnCommand(ID_HITLIST_PARK);
  ASSERT_EQ(dlg.Parkdeck()->GetActiveCount(), 1);
  EXPECT_EQ(dlg.StartupText(), "Fahrzeug geparkt");
  for (int second = 1; second <= 10; ++second) {
    clock.Advance(std::chrono::seconds(1));
    dlg.UpdateStatusLine();
    EXPECT_EQ(dlg.StartupText(), "Fahrzeug geparkt") << second;
  }
  dlg.OnCommand(ID_HITLIST_PARK);  // once more: the newer line replaces it
  EXPECT_EQ(dlg.StartupText(), "Fahrzeug bereits geparkt");
  for (int second = 1; second <= 10; ++second) {
    clock.Advance(std::chrono::seconds(1));
    dlg.UpdateStatusLine();
    EXPECT_EQ(dlg.StartupText(), "Fahrzeug bereits geparkt") << second;
  }
  clock.Advance(std::chrono::seconds(kStatusMessageSeconds));
  dlg.UpdateStatusLine();
  EXPECT_NE(dlg.StartupText().find("Laufzeit: "), std::string::npos) << dlg.StartupText();
  EXPECT_NE(dlg.StartupText().find("Bestand: "), std::string::npos) << dlg.StartupText();
  EXPECT_NE(dlg.StartupText().find("Suchagenten:"), std::string::npos) << dlg.StartupText();
}

QAction* ParkdeckCommand(QMenu& menu, int command) {
  for (QAction* a : menu.actions())
    if (a->data().toInt() == command) return a;
  return nullptr;
}

// The commands of the Parkdeck get the vehicle the dealer parked, with the
// values its row shows: the exposé, the call and the mail.
TEST_F(MainWindowParkdeck, TheParkdecksCommandsWorkOnTheParkedVehicle) {
  TestSmtpServer smtp;
  RecordingLauncher launcher;
  ScopedLauncher scoped{&launcher};
  TamaroDlg dlg;
  std::vector<std::string> urls;
  dlg.SetUrlOpener([&](std::string url) { urls.push_back(std::move(url)); });
  dlg.OnInitDialog();
  dlg.AfterInitDialog();
  theConfig.mail_UseMapi = false;
  theConfig.mail_ServerHost = "127.0.0.1";
  theConfig.mail_ServerPort = std::to_string(smtp.Port());
  theConfig.mail_MailSender = "autos@firma.de";
  theConfig.emailadresse = "haendler@firma.de";
  ShowSelectedHit(dlg);
  dlg.OnCommand(ID_HITLIST_PARK);
  ASSERT_EQ(dlg.Parkdeck()->GetActiveCount(), 1);
  EXPECT_EQ(dlg.StartupText(), "Fahrzeug geparkt");
  dlg.OnCommand(ID_HITLIST_PARK);  // once more: it is there already
  EXPECT_EQ(dlg.StartupText(), "Fahrzeug bereits geparkt");
  EXPECT_EQ(dlg.Parkdeck()->GetActiveCount(), 1);

  dlg.OnCommand(ID_SHOW_PARKDECK);
  dlg_parkplatz* window = dlg.ParkdeckDialog();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->RowCount(), 1);
  window->MarkRows({0});
  const std::unique_ptr<QMenu> menu = window->BuildContextMenu();
  for (int command : {dlg_parkplatz::ID_CREATE_OFFER, dlg_parkplatz::ID_CALL_SELLER, dlg_parkplatz::ID_SEND_MAIL}) {
    QAction* action = ParkdeckCommand(*menu, command);
    ASSERT_NE(action, nullptr) << command;
    EXPECT_TRUE(action->isEnabled()) << command;
  }

  // "Angebot erstellen": the exposé dialog opens with the parked values.
  std::map<std::string, std::string> shown;
  WhenShown<dlg_expose>([&](dlg_expose* d) {
    shown["name"] = FromQString(d->Edit(&ExposeValues::Fahrzeugname)->text());
    shown["price"] = FromQString(d->Edit(&ExposeValues::Preis)->text());
    shown["registration"] = FromQString(d->Edit(&ExposeValues::Erstzulassung)->text());
    shown["mileage"] = FromQString(d->Edit(&ExposeValues::Kilometerstand)->text());
    shown["power"] = FromQString(d->Edit(&ExposeValues::Leistung)->text());
    d->reject();
  });
  window->OnCreateOffer();
  EXPECT_EQ(shown["name"], "Audi A4 Avant");
  EXPECT_NE(shown["price"].find("12.345"), std::string::npos) << shown["price"];
  EXPECT_EQ(shown["registration"], "03/2019");
  EXPECT_NE(shown["mileage"].find("45.000"), std::string::npos) << shown["mileage"];
  EXPECT_NE(shown["power"].find("110"), std::string::npos) << shown["power"];

  // "Anbieter anrufen": the number the row shows is dialled at once.
  window->MarkRows({0});
  window->OnCallSeller();
  bool dialled = false;
  for (const auto& call : launcher.Calls()) dialled = dialled || call == std::vector<std::string>{"xdg-open", "tel:0305551234"};
  EXPECT_TRUE(dialled) << launcher.Calls().size();

  // "Als eMail versenden": the parked vehicle reaches the mail server.
  window->MarkRows({0});
  window->OnSendMail();
  ASSERT_TRUE(smtp.WaitForMails(1, std::chrono::seconds(30)));
  const ReadMail mail = ReadSmtpData(smtp.Mails()[0].data);
  EXPECT_EQ(mail.subject.rfind("Audi A4 Avant", 0), 0u) << mail.subject;
  EXPECT_NE(mail.body.find("12.345"), std::string::npos) << mail.body;
  EXPECT_NE(mail.body.find("45.000 km"), std::string::npos) << mail.body;
  EXPECT_EQ(smtp.Mails()[0].to, std::vector<std::string>{"<haendler@firma.de>"});

  // The row is readable unselected: dark text on its light background.
  window->MarkRows({});
  window->List()->clearSelection();
  QApplication::processEvents();
  EXPECT_EQ(window->CellColour(0, 3), 0x000000u);
  EXPECT_EQ(window->CellBackground(0, 3), 0xFFFFFFu);
  const QImage shot = window->grab().toImage();
  ASSERT_TRUE(shot.save(ScreenshotPath(QStringLiteral("dlg_parkplatz_geparkt.png"))));
  const QRect row = window->List()->visualItemRect(window->List()->topLevelItem(0));
  const QRect nameCell(window->List()->header()->sectionViewportPosition(3), row.top(),
                       window->List()->columnWidth(3), row.height());
  const QRect inWindow(window->List()->viewport()->mapTo(window, nameCell.topLeft()), nameCell.size());
  const QColor background = ToQColor(window->CellBackground(0, 3));
  EXPECT_GE(ContrastRatio(DarkestPixel(shot, inWindow), background), 4.5);

  dlg.FinishMail();
  EXPECT_TRUE(WaitForPageThreads(std::chrono::seconds(10)));
  dlg.LogOutAndTerminate();
}

}  // namespace
