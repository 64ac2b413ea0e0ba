// Every dialog and window of the running program shows its texts whole: the
// real main window opens each agent dialog its factory registered and each
// window of its menus; every shown label, check box, radio button, push
// button and combo entry must fit its control (Liberation Sans, the
// program's font), on every tab page.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTreeView>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "MainWindowDialogFixture.h"
#include "../ui/TextFit.h"
#include "../ui/UiTestHelpers.h"
#include "agents/AgentDialogFactory.h"
#include "app/HitListModel.h"
#include "app/MainMenuModel.h"
#include "app/TamaroDlg.h"
#include "actions/ParkdeckCarContainer.h"
#include "actions/ParkdeckList.h"
#include "config/ApplicationConfig.h"
#include "core/CarContainer.h"
#include "core/DataFolders.h"
#include "platform/AtomicFile.h"
#include "dialogs/actions/dlg_archivliste.h"
#include "dialogs/actions/dlg_parkplatz.h"
#include "ui/TextRoom.h"

namespace {

// The cut texts of a window, on each page of each of its tab widgets.
std::vector<std::string> CutTextsOnEveryPage(QWidget* window) {
  std::vector<std::string> cut = textfit::CutTexts(window);
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    const int was = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      QApplication::processEvents();
      for (std::string& c : textfit::CutTexts(tabs->widget(i))) cut.push_back(std::move(c));
    }
    tabs->setCurrentIndex(was);
  }
  return cut;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += "\n  " + l;
  return all;
}

class TextsFit : public MainWindowDialogTest {
 protected:
  // Runs `open`, which shows a modal dialog; walks it once it shows and
  // closes it. The cut texts found.
  std::vector<std::string> WalkModal(const std::function<void()>& open) {
    std::vector<std::string> cut;
    bool walked = false;
    WhenModalShown([&](QWidget* w) {
      QTest::qWait(30);
      cut = CutTextsOnEveryPage(w);
      walked = true;
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
      else w->close();
    });
    open();
    EXPECT_TRUE(walked);
    return cut;
  }
};

TEST_F(TextsFit, EveryRegisteredAgentDialog) {
  std::size_t count = 0;
  const NewAgentCommand* commands = NewAgentCommands(&count);
  int dialogs = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!commands[i].marketKey || !dlg_->AgentDialogs().HasDialog(commands[i].marketKey)) continue;
    const std::string key = commands[i].marketKey;
    ++dialogs;
    const std::vector<std::string> cut = WalkModal([&] { dlg_->AgentDialogs().Run(key, nullptr); });
    EXPECT_TRUE(cut.empty()) << key << ":" << Joined(cut);
  }
  EXPECT_GT(dialogs, 20);
}

TEST_F(TextsFit, TheMenusDialogs) {
  ASSERT_TRUE(dlg_->CommandAction(ID_OPTIONS)->isEnabled());
  for (int command : {ID_OPTIONS, ID_ADDITIONAL_FILTERS, ID_MAIL_CONFIG, ID_PROXY_CONFIG, ID_CONTRACT_CONFIG, ID_ABOUT}) {
    if (!dlg_->CommandAction(command)->isEnabled()) continue;  // its service is not set up in this window
    const std::vector<std::string> cut = WalkModal([&] { dlg_->OnCommand(command); });
    EXPECT_TRUE(cut.empty()) << "command " << command << ":" << Joined(cut);
  }
}

}  // namespace

namespace {

CarContainerPtr ListedVehicle(const std::string& id, const std::string& price) {
  auto v = std::make_shared<CarContainer>();
  v->URLID = id;
  v->Autoname = "Opel Astra 1.6 CDTI " + id;
  v->Preis = price;
  v->EZ = "03/2019";
  v->KM = "123.456 km";
  v->KW = "143 kW (194 PS)";
  v->Farbe = "Schwarz";
  v->Ort = "21073 Hamburg";
  v->Entfernung = "27 km";
  v->Telefon = "+49 (0)40 1234567";
  v->Boerse = "AutoScout24";
  v->Uhrzeit = "16.12.26 - 08:13:22";
  v->detailurl = "https://www.autoscout24.de/angebote/" + id;
  return v;
}

class WindowTextsFit : public MainWindowDialogTest {
 protected:
  // A Parkdeck with a vehicle in each state, loaded at the start.
  void BeforeWindow() override {
    theConfig.warnings = false;
    theConfig.SaveParkdeck = false;
    std::string xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n<ParkedVehicles>\r\n";
    const char* states[] = {ParkdeckCarContainer::kPresent, ParkdeckCarContainer::kOnline, ParkdeckCarContainer::kGone,
                            ParkdeckCarContainer::kUnknown};
    int n = 0;
    for (const char* state : states) {
      const std::string id = std::to_string(47 + n++);
      xml += "<Fahrzeug>\r\n<Uhrzeit>16.12.26 - 08:13:22</Uhrzeit>\r\n<UhrzeitGefunden>16.12.26 - 08:13:22</UhrzeitGefunden>"
             "\r\n<Autoname>Opel Astra 1.6 CDTI " + id + "</Autoname>\r\n<PreisAktuell>125.990 \x80</PreisAktuell>"
             "\r\n<PreisAlt>129.990 \x80</PreisAlt>\r\n<KMAktuell>123.456 km</KMAktuell>\r\n<KWAktuell>143 kW</KWAktuell>"
             "\r\n<Boerse>AutoScout24</Boerse>\r\n<URLID>" + id + "</URLID>\r\n<Status>" + state +
             "</Status>\r\n<fullPath>https://www.autoscout24.de/angebote/" + id + "</fullPath>\r\n</Fahrzeug>\r\n";
    }
    xml += "</ParkedVehicles>\r\n";
    ASSERT_TRUE(AtomicWriteFile(ParkdeckList::DefaultPath(), xml));
  }
  // The cut texts of a window and of its lists.
  static std::vector<std::string> CutTextsAndCells(QWidget* window) {
    std::vector<std::string> cut = textfit::CutTexts(window);
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
      if (view->isVisibleTo(window))
        for (std::string& c : textfit::CutCells(view)) cut.push_back(std::move(c));
    return cut;
  }
};

// The Parkdeck window with parked vehicles of each state and the archive
// window with a few hits: captions, cells and buttons whole.
TEST_F(WindowTextsFit, ParkdeckAndArchiveWindows) {
  dlg_->OnInitDialog();
  dlg_->AfterInitDialog();
  ASSERT_NE(dlg_->Parkdeck(), nullptr);
  ASSERT_EQ(dlg_->Parkdeck()->GetCount(), 4);
  for (int i = 0; i < 3; ++i) dlg_->InsertHitRow(ListedVehicle("40" + std::to_string(i), "125.990 \x80"));
  dlg_->OnCommand(ID_SHOW_PARKDECK);
  dlg_parkplatz* parkdeck = dlg_->ParkdeckDialog();
  ASSERT_NE(parkdeck, nullptr);
  parkdeck->FillList();
  QTest::qWait(30);
  std::vector<std::string> cut = CutTextsAndCells(parkdeck);
  EXPECT_TRUE(cut.empty()) << "Parkdeck:" << Joined(cut);
  ASSERT_TRUE(parkdeck->grab().save(ScreenshotPath(QStringLiteral("parkdeck_window.png"))));
  parkdeck->close();

  CarContainerArray archived;
  for (int i = 0; i < 3; ++i) archived.push_back(ListedVehicle("40" + std::to_string(i), "125.990 \x80"));
  auto window = std::make_unique<dlg_archivliste>(archived, dlg_.get());
  window->FillList(archived);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  ASSERT_EQ(window->RowCount(), 3);
  QTest::qWait(30);
  cut = CutTextsAndCells(window.get());
  EXPECT_TRUE(cut.empty()) << "Archiv:" << Joined(cut);
  ASSERT_TRUE(window->grab().save(ScreenshotPath(QStringLiteral("archive_window.png"))));
  window.reset();
}

}  // namespace

namespace {

// The dialogs' widening pass: a control too narrow for its text grows to the
// right as far as the room beside it goes, never over its neighbour.
TEST(TextRoom, WidensIntoFreeRoomOnly) {
  QWidget page;
  page.resize(400, 100);
  auto* roomy = new QComboBox(&page);
  roomy->addItems({QStringLiteral("(beliebig)"), QStringLiteral("Vereinigte Arabische Emirate")});
  roomy->setGeometry(10, 10, 60, 22);
  auto* tight = new QCheckBox(QStringLiteral("Zentralverriegelung (Keyless)"), &page);
  tight->setGeometry(10, 50, 80, 20);
  auto* neighbour = new QLabel(QStringLiteral("daneben"), &page);
  neighbour->setGeometry(120, 50, 60, 20);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  EXPECT_EQ(WidenControlsToTheirTexts(&page), 2);
  EXPECT_TRUE(textfit::CutTexts(roomy).empty());
  EXPECT_EQ(tight->geometry().right(), 120 - 2);  // up to its neighbour, not over it
  EXPECT_EQ(neighbour->geometry(), QRect(120, 50, 60, 20));
  EXPECT_FALSE(textfit::CutTexts(tight).empty());  // still too narrow: it had no more room
}

}  // namespace
