// The main window on the offscreen screen: placement at a fixed client size,
// the view toggles, the about box, closing, and screenshots for a look by eye.
#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QTableView>
#include <gtest/gtest.h>

#include <QLocale>

#include <cctype>
#include <clocale>

#include "core/DataVolumeCounter.h"
#include "core/DataFolders.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"

#include "MainLayoutTable.h"
#include "TextFit.h"
#include "TextContrast.h"
#include "UiTestHelpers.h"
#include "app/AboutDlg.h"
#include "app/MainArtwork.h"
#include "app/TamaroApp.h"
#include "app/HitListModel.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "platform/TextCodec.h"
#include "resultlist/CZRListCtrl.h"
#include "resultlist/CZRListModel.h"
#include "app/StatusLine.h"
#include "ui/DialogStyle.h"
#include "support/TempDir.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/ODMessageBox.h"

namespace {

LayoutRect RectOf(const QWidget* w) {
  const QRect g = w->geometry();
  return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

std::string Show(const LayoutRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    InitProductStrings();
    saved_ = theConfig.tableheight;
    savedFlags_ = {theConfig.ballon, theConfig.sound, theConfig.showVehicleDetailList, theConfig.filterBcaVehicles,
                   theConfig.fullScreen, theConfig.warnings, theConfig.Postleitzahlfilter,
                   theConfig.Ersatzteilfilter};
    savedTop_ = theConfig.listTop;
    theConfig.tableheight = "300";
    theConfig.listTop = 42;
    theConfig.fullScreen = false;
    theConfig.showVehicleDetailList = false;
    theConfig.ballon = true;
    theConfig.sound = false;
    theConfig.filterBcaVehicles = true;
    theConfig.warnings = false;
  }
  void TearDown() override {
    theConfig.tableheight = saved_;
    theConfig.ballon = savedFlags_[0];
    theConfig.sound = savedFlags_[1];
    theConfig.showVehicleDetailList = savedFlags_[2];
    theConfig.filterBcaVehicles = savedFlags_[3];
    theConfig.fullScreen = savedFlags_[4];
    theConfig.warnings = savedFlags_[5];
    theConfig.Postleitzahlfilter = savedFlags_[6];
    theConfig.Ersatzteilfilter = savedFlags_[7];
    theConfig.listTop = savedTop_;
    TerminateFlag().store(false);
  }

  // Three agents, three hits, a start-up text, the spare-part count and a
  // green lamp: the window as the dealer sees it at work.
  static void FillAsInUse(TamaroDlg& dlg) {
    auto agent = [&](const char* name, const char* make, const char* model, const char* key, int state) {
      auto a = std::make_shared<suchparameter>();
      a->ID = std::string("SHOT") + name;
      a->Agentname = name;
      a->Marke = make;
      a->Model = model;
      a->Boerse = key;
      a->state = state;
      dlg.m_Agents.push_back(a);
      return a;
    };
    auto golf = agent("Golf GTI", "Volkswagen", "Golf", "Mobile (PKW)", 1);
    golf->genauPreisvon = 8000;
    golf->genauPreisbis = 18500;
    golf->EZvon = "2015";
    golf->genaukwvon = 110;
    golf->kmbis = "120000";
    golf->PLZ = "20095";
    golf->zipCity = "Hamburg";
    golf->PLZUmkreis = "100";
    golf->newHits = 12;
    golf->stockHits = 340;
    auto bmw = agent("3er Touring", "BMW", "3er (alle)", "AutoScout24", 2);
    bmw->Preisbis = "22000";
    bmw->emailRecipient = "verkauf@autohaus-nord.de";
    bmw->DoSendEmail = 1;
    auto sprinter = agent("Sprinter Kasten", "Mercedes-Benz", "Sprinter", "Mobile (LKW bis 7,5t)", 4);
    sprinter->Agentaktiv = 0;
    sprinter->Agentenfarbe = 0xC8E6FA;
    dlg.RefreshAgentList();
    const char* hitCells[][9] = {
        {"VW Golf VII GTI Performance", "17.900", "03/2016", "169", "84.500", "Limousine", "Schwarz", "21073 Hamburg",
         "12 km"},
        {"BMW 320d Touring Sport Line", "19.450", "07/2017", "140", "96.000", "Kombi", "Blau", "24103 Kiel", "87 km"},
        {"VW Golf 2.0 TSI GTI DSG", "16.800", "11/2015", "162", "102.300", "Limousine", "Weiß", "22041 Hamburg",
         "9 km"}};
    // The newest row goes to the top: the last hit first.
    for (int i = 2; i >= 0; --i) {
      const auto& h = hitCells[i];
      auto hit = std::make_shared<CarContainer>();
      hit->Uhrzeit = "16.12.26 - 04:12:07";
      hit->Autoname = h[0];
      hit->Preis = h[1];
      hit->EZ = h[2];
      hit->KW = h[3];
      hit->KM = h[4];
      hit->Aufbau = h[5];
      hit->Farbe = h[6];
      hit->Ort = h[7];
      hit->Entfernung = h[8];
      dlg.HitModel()->InsertHit(hit);
    }
    dlg.SetStartupText("Suche wird gestartet");
    dlg.m_sparePartCount = 2;
    dlg.UpdateFilterStatusText();
    static_cast<CColorStatic*>(dlg.Control(IDC_LAMP_PUSHFEED))->SetBkColor(ColorGreen());
  }

  // Shows the window with a client area of exactly w x h.
  void ShowWithClient(TamaroDlg& dlg, int w, int h) {
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    for (int attempt = 0; attempt < 5; ++attempt) {
      const QSize extra = dlg.size() - dlg.ClientArea()->size();
      dlg.resize(w + extra.width(), h + extra.height());
      QTest::qWait(20);
      if (dlg.ClientArea()->size() == QSize(w, h)) break;
    }
    ASSERT_EQ(dlg.ClientArea()->size(), QSize(w, h));
  }

  void ExpectRect(TamaroDlg& dlg, int id, LayoutRect expected) {
    QWidget* w = dlg.Control(id);
    ASSERT_NE(w, nullptr) << id;
    EXPECT_EQ(RectOf(w), expected) << "control " << id << " at " << Show(RectOf(w));
  }

  // Every column the reset touches is at least its reset width and as wide
  // as its caption and its typical cells need.
  static QHeaderView* HeaderOf(QTreeView* v) { return v->header(); }
  static QHeaderView* HeaderOf(QTableView* v) { return v->horizontalHeader(); }
  template <class View>
  static void ExpectColumnsReadable(View* view, ResetList list) {
    const QFontMetrics fm(view->font());
    for (int c = 0; c < view->model()->columnCount(); ++c) {
      const int reset = ResetColumnWidth(list, c);
      if (reset < 0) continue;
      const QString caption = view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
      const int width = view->columnWidth(c);
      EXPECT_GE(width, reset) << caption.toStdString();
      EXPECT_GE(width, HeaderOf(view)->sectionSizeHint(c)) << caption.toStdString();
      EXPECT_GT(width, fm.horizontalAdvance(caption) + 8) << caption.toStdString();
      EXPECT_GT(width, fm.horizontalAdvance(ToQString(TypicalCellText(FromQString(caption)))) + 8)
          << caption.toStdString();
    }
  }

  ScopedDataDir data_;
  std::string saved_;
  std::array<bool, 8> savedFlags_{};
  int savedTop_ = 42;
};

TEST_F(MainWindow, ControlsStandWhereTheLayoutPutsThem) {
  TamaroDlg dlg;
  ShowWithClient(dlg, 1000, 700);
  for (const ExpectedControlRect& c : kClient1000By700Rects) ExpectRect(dlg, c.id, c.expected);
  EXPECT_FALSE(dlg.Control(IDC_UPDATELINE1)->isVisible());
  EXPECT_FALSE(dlg.Control(IDC_UPDATELINE2)->isVisible());

  // The update banner pushes the agent list down and shows its two lines.
  dlg.UpdateLayout(5);
  ExpectRect(dlg, IDC_AGENTLIST, {4, 87, 996, 299});
  EXPECT_TRUE(dlg.Control(IDC_UPDATELINE1)->isVisible());
  EXPECT_TRUE(dlg.UpdateLinesShown());
  dlg.UpdateLayout(3);  // neither hide nor show
  EXPECT_TRUE(dlg.UpdateLinesShown());

  // Full screen: lists from the top, banner at y 4.
  theConfig.listTop = 2;
  theConfig.fullScreen = true;
  dlg.LayoutControls();
  ExpectRect(dlg, IDC_AGENTLIST, {4, 47, 996, 299});
  ExpectRect(dlg, IDC_UPDATELINE1, {10, 4, 990, 24});
  ExpectRect(dlg, IDC_UPDATELINE2, {10, 27, 990, 47});
  dlg.UpdateLayout(0);
  ExpectRect(dlg, IDC_AGENTLIST, {4, 2, 996, 299});
  EXPECT_FALSE(dlg.Control(IDC_UPDATELINE1)->isVisible());

  // A resize lays out again.
  theConfig.listTop = 42;
  theConfig.fullScreen = false;
  ShowWithClient(dlg, 800, 600);
  ExpectRect(dlg, IDC_HITLIST, {4, 307, 796, 579});
  ExpectRect(dlg, IDC_QUICKFILTER, {622, 19, 772, 39});
}

TEST_F(MainWindow, DisplayToggleSwitchesTheHitList) {
  TamaroDlg dlg;
  ShowWithClient(dlg, 1000, 700);
  EXPECT_TRUE(dlg.Control(IDC_HITLIST)->isVisible());
  EXPECT_FALSE(dlg.Control(IDC_RESULTGRID)->isVisible());
  EXPECT_EQ(dlg.ButtonSkin(IDC_DISPLAYBUTTON), SKIN_SINGLELINE);
  EXPECT_EQ(dlg.Control(IDC_DISPLAYBUTTON)->toolTip(), QStringLiteral("Zur mehrzeiligen Fahrzeugdarstellung wechseln"));

  static_cast<QAbstractButton*>(dlg.Control(IDC_DISPLAYBUTTON))->click();
  EXPECT_TRUE(theConfig.showVehicleDetailList);
  EXPECT_FALSE(dlg.Control(IDC_HITLIST)->isVisible());
  EXPECT_TRUE(dlg.Control(IDC_RESULTGRID)->isVisible());
  EXPECT_EQ(dlg.ButtonSkin(IDC_DISPLAYBUTTON), SKIN_MULTILINE);
  EXPECT_EQ(dlg.Control(IDC_DISPLAYBUTTON)->toolTip(), QStringLiteral("Zur einzeiligen Fahrzeugdarstellung wechseln"));
  // The hidden list keeps its place.
  ExpectRect(dlg, IDC_HITLIST, {4, 307, 996, 679});

  dlg.OnCommand(IDC_DISPLAYBUTTON);
  EXPECT_FALSE(theConfig.showVehicleDetailList);
  EXPECT_TRUE(dlg.Control(IDC_HITLIST)->isVisible());
}

TEST_F(MainWindow, BalloonAndSoundTogglesFlipTheirSettings) {
  TamaroDlg dlg;
  struct Case {
    int id;
    bool* setting;
    int skinOn, skinOff;
    const char* tipOn;
    const char* tipOff;
  } cases[] = {
      {IDC_BALLOONBUTTON, &theConfig.ballon, SKIN_BALLOON_ON, SKIN_BALLOON_OFF,
       "Benachrichtigungsballon für neue Inserate ausschalten", "Benachrichtigungsballon für neue Inserate einschalten"},
      {IDC_SOUNDBUTTON, &theConfig.sound, SKIN_SOUND_ON, SKIN_SOUND_OFF,
       "Akustische Benachrichtigung für neue Inserate ausschalten",
       "Akustische Benachrichtigung für neue Inserate einschalten"},
  };
  for (const Case& c : cases) {
    const bool before = *c.setting;
    EXPECT_EQ(dlg.ButtonSkin(c.id), before ? c.skinOn : c.skinOff);
    static_cast<QAbstractButton*>(dlg.Control(c.id))->click();
    EXPECT_EQ(*c.setting, !before);
    EXPECT_EQ(dlg.ButtonSkin(c.id), !before ? c.skinOn : c.skinOff);
    EXPECT_EQ(dlg.Control(c.id)->toolTip(), ToQString(!before ? c.tipOn : c.tipOff));
  }
}

// The toggles paint the picture of their present skin, whether it changed
// before the window was shown or while it is.
TEST_F(MainWindow, TogglesPaintTheirPresentSkin) {
  auto shot = [](TamaroDlg& dlg, int id) { return dlg.Control(id)->grab().toImage(); };
  // References: windows made with the settings from the start.
  QImage balloonOn, balloonOff, soundOn, soundOff;
  for (bool on : {true, false}) {
    theConfig.ballon = on;
    theConfig.sound = on;
    TamaroDlg reference;
    ShowWithClient(reference, 1000, 700);
    (on ? balloonOn : balloonOff) = shot(reference, IDC_BALLOONBUTTON);
    (on ? soundOn : soundOff) = shot(reference, IDC_SOUNDBUTTON);
  }
  ASSERT_NE(balloonOn, balloonOff);
  ASSERT_NE(soundOn, soundOff);

  theConfig.ballon = true;
  theConfig.sound = false;
  TamaroDlg dlg;
  theConfig.ballon = false;
  theConfig.sound = true;
  dlg.UpdateToggleButtons();
  ShowWithClient(dlg, 1000, 700);
  EXPECT_EQ(shot(dlg, IDC_BALLOONBUTTON), balloonOff);
  EXPECT_EQ(shot(dlg, IDC_SOUNDBUTTON), soundOn);
  struct Case {
    int id;
    const QImage& after;
  } cases[] = {{IDC_BALLOONBUTTON, balloonOn}, {IDC_SOUNDBUTTON, soundOff},
               {IDC_BALLOONBUTTON, balloonOff}, {IDC_SOUNDBUTTON, soundOn}};
  for (const Case& c : cases) {
    static_cast<QAbstractButton*>(dlg.Control(c.id))->click();
    EXPECT_EQ(shot(dlg, c.id), c.after) << "control " << c.id;
  }
}

TEST_F(MainWindow, AuctionsButtonFollowsTheAuctionSource) {
  {
    TamaroDlg dlg;
    ShowWithClient(dlg, 1000, 700);
    EXPECT_EQ(dlg.ButtonSkin(IDC_AUCTIONSBUTTON), SKIN_AUCTIONS);
    EXPECT_TRUE(dlg.Control(IDC_AUCTIONSBUTTON)->isVisible());
    EXPECT_EQ(dlg.Control(IDC_AUCTIONSBUTTON)->toolTip(), QStringLiteral("BCA Autoauktionen"));
  }
  theConfig.filterBcaVehicles = false;
  TamaroDlg dlg;
  ShowWithClient(dlg, 1000, 700);
  EXPECT_FALSE(dlg.Control(IDC_AUCTIONSBUTTON)->isVisible());
}

TEST_F(MainWindow, FilterStatusShowsTheActiveFilters) {
  theConfig.Postleitzahlfilter = false;
  theConfig.Ersatzteilfilter = true;
  TamaroDlg dlg;
  dlg.m_sparePartCount = 3;
  dlg.UpdateFilterStatusText();
  auto* status = static_cast<CColorStatic*>(dlg.Control(IDC_FILTERSTATUS));
  EXPECT_EQ(FromQString(status->text()).substr(0, 20), "    Ersatzteilfilter");
  EXPECT_EQ(status->GetTextColor(), ColorRed());
}

TEST_F(MainWindow, ResetViewPutsTheSplitterHalfway) {
  TamaroDlg dlg;
  ShowWithClient(dlg, 1000, 700);
  dlg.OnCommand(IDM_RESETVIEW);
  EXPECT_EQ(theConfig.tableheight, "343");
  ExpectRect(dlg, IDC_HITLIST, {5, 347, 992, 675});
  ExpectRect(dlg, IDC_AGENTLIST, {5, 42, 992, 341});
  auto* agents = static_cast<QTableView*>(dlg.Control(IDC_AGENTLIST));
  // The agent name stays visible; columns whose caption and cells fit keep
  // the reset width, the others grow to fit.
  EXPECT_EQ(agents->columnWidth(0), 120);
  EXPECT_EQ(agents->columnWidth(2), 100);
  EXPECT_EQ(agents->columnWidth(16), 80);
  ExpectColumnsReadable(agents, ResetList::Agents);
  ExpectColumnsReadable(static_cast<QTreeView*>(dlg.Control(IDC_HITLIST)), ResetList::Hits);
  auto* grid = dlg.ResultGrid();
  for (int c = 0; c < 5; ++c) EXPECT_EQ(grid->columnWidth(c), ResetColumnWidth(ResetList::ResultGrid, c)) << c;
  // The next resize lays out with the new table height.
  dlg.LayoutControls();
  ExpectRect(dlg, IDC_HITLIST, {4, 350, 996, 679});
}

// "Ansicht zurücksetzen" with the single-line list: the usual hits (a long
// vehicle name, a tractor unit, a town with a long name) show whole, and the
// short numbers take no more room than they need.
TEST_F(MainWindow, ResetViewFitsTheUsualHitsOfTheSingleLineList) {
  TamaroDlg dlg;
  dlg.OnInitDialog();
  theConfig.showVehicleDetailList = false;
  dlg.ShowHitList();
  ShowWithClient(dlg, 1000, 700);
  const char* rows[][6] = {
      {"Mercedes-Benz Actros 1845 LS", "89.900 \x80", "03/2021", "375 kW", "312.000 km", "Sattelzugmaschine"},
      {"VW Golf 2.0 TSI GTI DSG", "16.800 \x80", "11/2015", "162 kW", "102.300 km", "Limousine"},
  };
  for (const auto& r : rows) {
    auto hit = std::make_shared<CarContainer>();
    hit->Autoname = r[0];
    hit->Preis = r[1];
    hit->EZ = r[2];
    hit->KW = r[3];
    hit->KM = r[4];
    hit->Aufbau = r[5];
    hit->Farbe = "Schwarz";
    hit->Getriebeart = "Automatik";
    hit->Kraftstoff = "Diesel";
    hit->Ort = "D-41061 M\xF6nchengladbach";
    hit->Entfernung = "27 km";
    hit->Uhrzeit = "18.12.26 - 03:34:12";
    hit->Boerse = "AutoScout24";
    dlg.InsertHitRow(hit);
  }
  auto* hits = static_cast<QTreeView*>(dlg.Control(IDC_HITLIST));
  dlg.OnCommand(IDM_RESETVIEW);
  QTest::qWait(20);
  ASSERT_TRUE(hits->isVisible());
  const std::vector<std::string> cut = textfit::CutCells(hits);
  std::string all;
  for (const std::string& c : cut) all += "\n  " + c;
  EXPECT_TRUE(cut.empty()) << all;
  for (int c = 0; c < hits->model()->columnCount(); ++c) {
    const std::string caption = FromQString(hits->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    if (caption == "Preis" || caption == "EZ" || caption == "kW" || caption == "km")
      EXPECT_LT(hits->columnWidth(c), 100) << caption;
  }
  ASSERT_TRUE(dlg.grab().toImage().save(ScreenshotPath(QStringLiteral("main_window_reset_single_line.png"))));
}

TEST_F(MainWindow, SplitterDragMovesTheTableHeight) {
  TamaroDlg dlg;
  dlg.OnInitDialog();
  theConfig.tableheight = "300";
  ShowWithClient(dlg, 1000, 700);
  QWidget* bar = dlg.Control(IDC_SPLITTER);
  ASSERT_NE(bar, nullptr);
  auto send = [&](QEvent::Type type, int clientY, Qt::MouseButtons buttons) {
    const QPoint local(100, clientY - bar->y());
    QMouseEvent e(type, QPointF(local), QPointF(bar->mapToGlobal(local)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(bar, &e);
  };
  send(QEvent::MouseButtonPress, 301, Qt::LeftButton);
  send(QEvent::MouseMove, 400, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, 400, Qt::NoButton);
  EXPECT_EQ(theConfig.tableheight, "399");
  ExpectRect(dlg, IDC_AGENTLIST, {4, 42, 996, 398});
  ExpectRect(dlg, IDC_HITLIST, {4, 406, 996, 679});
  // Not beyond about 100 pixels above the bottom: the centre line stops at 601.
  send(QEvent::MouseButtonPress, 400, Qt::LeftButton);
  send(QEvent::MouseMove, 690, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, 690, Qt::NoButton);
  EXPECT_EQ(theConfig.tableheight, "600");
  theConfig.warnings = false;
  dlg.LogOutAndTerminate();
}

TEST_F(MainWindow, BringToFrontRestoresTheWindow) {
  TamaroDlg dlg;
  dlg.showMinimized();
  QTest::qWait(20);
  dlg.BringToFront();
  EXPECT_FALSE(dlg.windowState() & Qt::WindowMinimized);
  dlg.OnHideWindow();
  EXPECT_FALSE(dlg.isVisible());
  dlg.BringToFront();
  EXPECT_TRUE(dlg.isVisible());
}

TEST_F(MainWindow, SelectAllHitsGivesTheRowCount) {
  TamaroDlg dlg;
  auto* hits = static_cast<QTreeView*>(dlg.Control(IDC_HITLIST));
  EXPECT_EQ(dlg.SelectAllHits(), 0);
  for (int i = 0; i < 3; ++i) dlg.HitModel()->InsertHit(std::make_shared<CarContainer>());
  EXPECT_EQ(dlg.SelectAllHits(), 3);
  EXPECT_EQ(hits->selectionModel()->selectedRows().size(), 3);
}

TEST_F(MainWindow, OtherWindowsWithTheProductTitleStayOpen) {
  TamaroDlg dlg;
  QWidget other;
  other.setWindowTitle(ToQString(MainWindowTitle()));
  other.show();
  dlg.CloseProductTitledWindow();
  EXPECT_TRUE(other.isVisible());
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Kolibra Tamaro Version 5.77.5 []"));
  dlg.UpdateTitle("Meine Agenten");
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Kolibra Tamaro Version 5.77.5 [Meine Agenten]"));
}

TEST_F(MainWindow, ClosingAsksWhenWarningsAreOn) {
  theConfig.warnings = true;
  TamaroDlg dlg;
  dlg.show();
  std::string caption, text, decline;
  WhenModalShown([&](QWidget* w) {
    auto* box = qobject_cast<ODQuestionBox*>(w);
    ASSERT_NE(box, nullptr);
    caption = box->caption;
    text = box->text;
    decline = FromQString(box->CancelButton()->text());
    box->CancelButton()->click();
  });
  dlg.close();
  EXPECT_EQ(caption, "Kolibra Tamaro beenden?");
  EXPECT_EQ(text, "Wollen Sie den Kolibra Tamaro beenden?");
  EXPECT_EQ(decline, "Nein");
  EXPECT_FALSE(dlg.IsTerminating());
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_FALSE(TerminateFlag().load());

  // Without the question the window ends at once.
  theConfig.warnings = false;
  dlg.OnCommand(ID_FILE_EXIT);
  EXPECT_TRUE(dlg.IsTerminating());
  EXPECT_TRUE(TerminateFlag().load());
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(MainWindow, SignalEndsWithoutAsking) {
  theConfig.warnings = true;
  TamaroDlg dlg;
  dlg.show();
  dlg.SetTimer(4711, 100000);
  dlg.OnTerminationSignal(15);
  EXPECT_TRUE(dlg.IsTerminating());
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_FALSE(dlg.HasTimer(4711));
}

TEST_F(MainWindow, TimersRunTheirHandlers) {
  TamaroDlg dlg;
  int ticks = 0;
  dlg.AttachTimer(108, [&] {
    ++ticks;
    dlg.KillTimer(108);
  });
  dlg.SetTimer(108, 5);
  EXPECT_TRUE(dlg.HasTimer(108));
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 2000));
  QTest::qWait(30);
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(dlg.HasTimer(108));
}

TEST(AboutBox, TextsAndCaption) {
  InitProductStrings();
  EXPECT_EQ(AboutVersionText(), "Kolibra Tamaro Version 5.77.5 Version 5.77.5");
  const std::string empty = AboutAddressText("");
  EXPECT_NE(empty.find("\nID: \n\n\nAlle verwendeten Markenzeichen sind Eigentum ihrer jeweiligen Inhaber."),
            std::string::npos);
  EXPECT_NE(AboutAddressText("K-1234").find("ID: K-1234\n"), std::string::npos);
  CAboutDlg about;
  EXPECT_EQ(about.windowTitle(), QStringLiteral("Info über Kolibra Tamaro Version 5.77.5"));
  EXPECT_EQ(about.VersionLine()->text(), QStringLiteral("Kolibra Tamaro Version 5.77.5 Version 5.77.5"));
  EXPECT_EQ(about.GetBackgroundColour(), ColorDialogGrey());
  EXPECT_EQ(about.VersionLine()->GetBkColor(), ColorDialogGrey());
  EXPECT_EQ(about.AddressBlock()->GetBkColor(), ColorDialogGrey());
  ASSERT_TRUE(about.OkButton()->Theme().has_value());
}

TEST_F(MainWindow, AboutCommandOpensTheBoxModally) {
  TamaroDlg dlg;
  dlg.show();
  QString title;
  WhenModalShown([&](QWidget* w) {
    title = w->windowTitle();
    static_cast<CAboutDlg*>(w)->OkButton()->click();
  });
  dlg.CommandAction(ID_ABOUT)->trigger();
  EXPECT_EQ(title, QStringLiteral("Info über Kolibra Tamaro Version 5.77.5"));
}

// Pictures for a look by eye: the main window with a few rows, and the about box.
TEST_F(MainWindow, Screenshots) {
  theConfig.Ersatzteilfilter = true;
  theConfig.Postleitzahlfilter = true;
  TamaroDlg dlg;
  dlg.UpdateTitle("Meine Agenten");
  ShowWithClient(dlg, 1280, 760);
  FillAsInUse(dlg);
  auto* hits = static_cast<QTreeView*>(dlg.Control(IDC_HITLIST));
  QTest::qWait(50);
  const QImage main = dlg.grab().toImage();
  ASSERT_TRUE(main.save(ScreenshotPath(QStringLiteral("main_window.png"))));

  dlg.UpdateLayout(5);
  static_cast<CColorStatic*>(dlg.Control(IDC_UPDATELINE1))
      ->setText(QStringLiteral("Ihr Kolibra Tamaro Version 5.77.5 ist nicht mehr aktuell."));
  static_cast<CColorStatic*>(dlg.Control(IDC_UPDATELINE2))
      ->setText(QStringLiteral("Bitte starten Sie das Programm neu um ein Softwareupdate zu installieren."));
  QTest::qWait(20);
  ASSERT_TRUE(dlg.grab().toImage().save(ScreenshotPath(QStringLiteral("main_window_update_banner.png"))));

  CAboutDlg about(&dlg);
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  QTest::qWait(20);
  ASSERT_TRUE(about.grab().toImage().save(ScreenshotPath(QStringLiteral("about_box.png"))));

  // "Ansicht zurücksetzen": every caption of the agent list and the hit list
  // readable, the rows as before.
  about.close();
  dlg.UpdateLayout(0);
  dlg.OnCommand(IDM_RESETVIEW);
  QTest::qWait(20);
  ASSERT_TRUE(dlg.grab().toImage().save(ScreenshotPath(QStringLiteral("main_window_reset_view.png"))));
  ExpectColumnsReadable(static_cast<QTableView*>(dlg.Control(IDC_AGENTLIST)), ResetList::Agents);
  ExpectColumnsReadable(hits, ResetList::Hits);

  // "Datei" opened over the lists: a frame around it, the commands not built
  // yet in a grey that keeps at least 3:1 contrast. The picture shows the menu
  // where it stands on the window.
  QMenu* file = dlg.menuBar()->actions().at(0)->menu();
  ASSERT_NE(file, nullptr);
  // Every entry of "Datei" has its command now; the import is taken away for
  // the picture so that one entry shows the grey.
  dlg.SetFilterImport(nullptr);
  QAction* disabled = nullptr;
  for (QAction* a : file->actions())
    if (!a->isEnabled() && !a->isSeparator() && !a->menu() && !disabled) disabled = a;
  ASSERT_NE(disabled, nullptr);
  file->popup(dlg.mapToGlobal(QPoint(300, 120)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
  QTest::qWait(30);
  const QImage menuImage = file->grab().toImage();
  const QColor frame = menuImage.pixelColor(0, menuImage.height() / 2);
  EXPECT_LT(frame.value(), 160);
  EXPECT_EQ(menuImage.pixelColor(menuImage.width() - 1, menuImage.height() / 2), frame);
  const QRect item = file->actionGeometry(disabled);
  const QColor ink = DarkestPixel(menuImage, item.adjusted(25, 0, 0, 0));
  const QColor menuBackground = menuImage.pixelColor(item.right() - 2, item.top() + 2);
  EXPECT_GE(ink.value(), 100) << ink.name().toStdString();
  EXPECT_GE(ContrastRatio(ink, menuBackground), 3.0) << ink.name().toStdString();
  QImage composed = dlg.grab().toImage();
  {
    QPainter p(&composed);
    p.drawImage(dlg.mapFromGlobal(file->pos()), menuImage);
  }
  ASSERT_TRUE(composed.save(ScreenshotPath(QStringLiteral("main_menu_open.png"))));
  file->close();

  // The main window's menu "Fahrzeugsuche" > "LKW + Nutzfahrzeuge" opened.
  QMenu* search = nullptr;
  for (QAction* a : dlg.menuBar()->actions())
    if (a->text() == QStringLiteral("Fahrzeugsuche")) search = a->menu();
  ASSERT_NE(search, nullptr);
  search->popup(dlg.mapToGlobal(QPoint(60, 20)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(search));
  QTest::qWait(30);
  EXPECT_GE(search->width(), 200);
  ASSERT_TRUE(search->grab().toImage().save(ScreenshotPath(QStringLiteral("main_menu_search.png"))));
  search->close();
}

}  // namespace

namespace {

// At the window's default size the status line shows its whole text, up to
// the number after "Suchagenten:", also with the data figure shown and a
// German locale in the C library and in Qt (the figure keeps its comma).
TEST_F(MainWindow, StatusLineShowsItsWholeTextAtTheDefaultSize) {
  const bool savedTraffic = theConfig.show_traffic;
  theConfig.show_traffic = true;
  const std::string savedLocale = std::setlocale(LC_ALL, nullptr);
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  const QLocale savedQtLocale;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  {
    TamaroDlg dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.size(), QSize(1024, 700)) << "the default size";
    TheDataVolumeCounter().Add(13107200);
    dlg.UpdateStatusLine();
    QTest::qWait(20);
    auto* line = static_cast<QLabel*>(dlg.Control(IDC_STARTUPTEXT));
    const std::string text = FromQString(line->text());
    EXPECT_TRUE(text.ends_with("Suchagenten: 0")) << text;
    const std::size_t data = text.find("Daten : ");
    ASSERT_NE(data, std::string::npos) << text;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[data + 8]))) << text;
    EXPECT_NE(text.find(',', data), std::string::npos) << text;
    EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(line->text()), line->contentsRect().width()) << text;
    EXPECT_FALSE(line->wordWrap());
    ASSERT_TRUE(line->grab().toImage().save(ScreenshotPath(QStringLiteral("status_line_default_size.png"))));
    ASSERT_TRUE(dlg.grab(QRect(0, dlg.height() - 40, dlg.width(), 40))
                    .toImage()
                    .save(ScreenshotPath(QStringLiteral("main_window_bottom_default_size.png"))));
  }
  QLocale::setDefault(savedQtLocale);
  std::setlocale(LC_ALL, savedLocale.c_str());
  theConfig.show_traffic = savedTraffic;
  if (!german) GTEST_SKIP() << "checked without the locale de_DE.UTF-8 (not installed)";
}

}  // namespace

namespace {

// "Ansicht zurücksetzen" with the multi-line list: the rows show whole again
// after a layout that cut them (the data column at 200), and at the window's
// default size the picture and every field of the vehicle are in sight.
TEST_F(MainWindow, ResetViewShowsTheMultiLineRowsWhole) {
  theConfig.showVehicleDetailList = true;
  TamaroDlg dlg;
  dlg.ShowHitList();
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  ASSERT_EQ(dlg.size(), QSize(1024, 700)) << "the default size";
  CZRListCtrl* grid = dlg.ResultGrid();
  ASSERT_TRUE(grid->isVisible());
  const char* cells[][9] = {
      {"VW Golf VII GTI Performance", "17.900 \x80", "03/2016", "84.500 km", "169 kW (230 PS)", "Limousine",
       "Halbautomatik", "Metallic-Schwarz", "27 km"},
      {"BMW 320d Touring Sport Line", "19.450 \x80", "07/2017", "96.000 km", "140 kW (190 PS)", "Kombi",
       "Automatik", "Blau", "1.234 km"},
  };
  for (const auto& c : cells) {
    auto hit = std::make_shared<CarContainer>();
    hit->Autoname = c[0];
    hit->Preis = c[1];
    hit->EZ = c[2];
    hit->KM = c[3];
    hit->KW = c[4];
    hit->Aufbau = c[5];
    hit->Getriebeart = c[6];
    hit->Farbe = c[7];
    hit->Entfernung = c[8];
    hit->Kraftstoff = "Elektro/Benzin";
    hit->EmissionClass = "Euro 6d-TEMP";
    hit->EmissionSticker = "4 (Gr\xFCn)";
    hit->standtage = "120";
    hit->huDate = "05/2026";
    hit->Ort = "21073 Hamburg";
    hit->Uhrzeit = "16.12.26 - 08:13:22";
    hit->Boerse = "AutoScout24";
    grid->ListModel()->BuildVehicleRow(hit, true, 0);
  }
  // The layout an earlier reset left: the data column at 200.
  grid->setColumnWidth(1, 200);
  dlg.OnCommand(IDM_RESETVIEW);
  QTest::qWait(30);
  for (int c = 0; c < 5; ++c) EXPECT_EQ(grid->columnWidth(c), CZRListModel::kColumnWidths[c]) << c;
  EXPECT_GE(grid->columnWidth(1), CZRListModel::DataColumnMinimum());
  // Picture and data column within the visible part of the list.
  EXPECT_LE(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width());
  ASSERT_TRUE(dlg.grab().toImage().save(ScreenshotPath(QStringLiteral("main_window_reset_multiline.png"))));

  // Each label and a wide value of each column of the data grid fit their
  // column in the rows' fonts (12 px; the values bold).
  QFont label(QString::fromLatin1(kProgramFontFamily));
  label.setPixelSize(12);
  QFont value(label);
  value.setWeight(QFont::ExtraBold);
  const struct {
    int column;
    const char* text;
    bool bold;
  } texts[] = {
      {1, "EZ", false},        {1, "Kilometer", false},         {1, "Leistung", false},
      {2, "169 kW (230 PS)", true}, {2, "150.000 km", true},     {3, "Aufbau", false},
      {3, "Getriebe", false},  {3, "Kraftstoff", false},        {4, "Halbautomatik", true},
      {4, "Sattelzugmaschine", true},
      {4, "Elektro/Benzin", true}, {5, "Farbe", false},          {5, "Schadstoffklasse", false},
      {5, "Umweltplakette", false}, {6, "Metallic-Schwarz", true}, {6, "Euro 6d-TEMP", true},
      {7, "Standtage", false}, {7, "Hauptuntersuchung", false}, {7, "Entfernung", false},
      {8, "1.234 km", true},   {8, "05/2026", true},
  };
  for (const auto& t : texts) {
    const int need = QFontMetrics(t.bold ? value : label).horizontalAdvance(ToQString(t.text));
    EXPECT_LT(need, CZRListModel::kDataGridColumns[t.column]) << t.text;
  }
}

// A stored data width at which the multi-line rows would be cut (as the old
// reset saved it) is passed over at the start; the other widths stand.
TEST_F(MainWindow, AStoredDataWidthThatCutsTheRowsIsPassedOver) {
  ASSERT_TRUE(CreateDataFolders());
  auto write = [](int data) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n"
        "<ViewConfig Version=\"1.0\" Erstellt=\"16.12.26 08:00:00\">\r\n<ZRListView>\r\n<Picture>150</Picture>\r\n"
        "<Data>" + std::to_string(data) + "</Data>\r\n<Phone>171</Phone>\r\n<Portal>131</Portal>\r\n"
        "<Einpreiser>132</Einpreiser>\r\n</ZRListView>\r\n</ViewConfig>\r\n";
    ASSERT_TRUE(AtomicWriteFile(GetConfigFolder() + "/viewconfig.xml", xml));
  };
  write(200);
  {
    TamaroDlg dlg;
    dlg.OnInitDialog();
    CZRListCtrl* grid = dlg.ResultGrid();
    EXPECT_EQ(grid->columnWidth(1), CZRListModel::kColumnWidths[1]);
    EXPECT_EQ(grid->columnWidth(0), 150);
    EXPECT_EQ(grid->columnWidth(2), 171);
    EXPECT_EQ(grid->columnWidth(4), 132);
  }
  // A dealer's wider data column is kept.
  write(950);
  {
    TamaroDlg dlg;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.ResultGrid()->columnWidth(1), 950);
  }
}

// Once per run, when an AutoScout24 agent has read its stock while the
// feeds lack the customer data, the status line says why no new hits come;
// after half a minute the usual line is back, and the hint never returns.
TEST_F(MainWindow, StockReadWithoutCustomerDataIsExplainedOnce) {
  FakeClock clock(1700000000);
  ScopedClock useClock(&clock);
  const std::string saved = theConfig.GetText(&ApplicationConfig::ClientID);
  theConfig.WriteShared([](ApplicationConfig& c) { c.ClientID.clear(); });
  TamaroDlg dlg;
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  auto* line = static_cast<QLabel*>(dlg.Control(IDC_STARTUPTEXT));
  auto agent = std::make_shared<suchparameter>();
  agent->ID = "STOCK1";
  agent->Agentname = "Golf";
  agent->Boerse = "AutoScout24";
  dlg.m_Agents.push_back(agent);
  dlg.UpdateStatusLine();
  EXPECT_EQ(FromQString(line->text()).find("Bestand gelesen"), std::string::npos);
  agent->firstRoundDone.store(1);
  dlg.UpdateStatusLine();
  EXPECT_EQ(FromQString(line->text()), kStockReadFeedHint);
  EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(line->text()), line->contentsRect().width());
  ASSERT_TRUE(line->grab().toImage().save(ScreenshotPath(QStringLiteral("status_line_stock_read_hint.png"))));
  clock.Advance(std::chrono::seconds(kStockReadHintSeconds + 1));
  dlg.UpdateStatusLine();
  EXPECT_NE(FromQString(line->text()), kStockReadFeedHint);
  EXPECT_NE(FromQString(line->text()).find("Suchagenten:"), std::string::npos);
  clock.Advance(std::chrono::seconds(5));
  dlg.UpdateStatusLine();
  EXPECT_NE(FromQString(line->text()), kStockReadFeedHint);
  theConfig.WriteShared([&saved](ApplicationConfig& c) { c.ClientID = saved; });
}

// With the customer data set, the stock read needs no word; the feeds send
// the customer id and the key, so either missing gives the hint.
TEST_F(MainWindow, StockReadWithCustomerDataShowsTheUsualLine) {
  FakeClock clock(1700000000);
  ScopedClock useClock(&clock);
  const std::string savedId = theConfig.GetText(&ApplicationConfig::ClientID);
  const std::string savedKey = theConfig.GetText(&ApplicationConfig::ClientKey);
  const struct {
    const char* id;
    const char* key;
    bool hint;
  } cases[] = {{"K-4711", "S-0815", false}, {"K-4711", "", true}, {"", "S-0815", true}, {"", "", true}};
  for (const auto& c : cases) {
    theConfig.WriteShared([&c](ApplicationConfig& config) {
      config.ClientID = c.id;
      config.ClientKey = c.key;
    });
    TamaroDlg dlg;
    auto agent = std::make_shared<suchparameter>();
    agent->Boerse = "AutoScout24";
    agent->firstRoundDone.store(1);
    dlg.m_Agents.push_back(agent);
    dlg.UpdateStatusLine();
    EXPECT_EQ(FromQString(static_cast<QLabel*>(dlg.Control(IDC_STARTUPTEXT))->text()) == kStockReadFeedHint, c.hint)
        << c.id << "|" << c.key;
  }
  theConfig.WriteShared([&savedId, &savedKey](ApplicationConfig& config) {
    config.ClientID = savedId;
    config.ClientKey = savedKey;
  });
}

// Only an agent whose new offers come from the feeds explains its stock read:
// an AutoScout24 car agent (its search ends with "Bestand gelesen") and a
// Mobile agent (its bridge search has done its round). A TruckScout24 agent
// ("AutoScout24 (LKW)") and the AutoScout24 motorbikes search again and again
// themselves.
TEST_F(MainWindow, OnlyAgentsFedByTheFeedsGiveTheStockReadHint) {
  FakeClock clock(1700000000);
  ScopedClock useClock(&clock);
  const std::string saved = theConfig.GetText(&ApplicationConfig::ClientID);
  theConfig.WriteShared([](ApplicationConfig& c) { c.ClientID.clear(); });
  const struct {
    const char* key;
    bool firstRoundDone;
    int rounds;
    bool hint;
  } cases[] = {
      {"AutoScout24", true, 0, true},
      {"AutoScout24", false, 0, false},  // the stock is not read yet
      {"AutoScout24 (LKW)", true, 1, false},
      {"AutoScout24 (Transporter)", true, 1, false},
      {"AutoScout24 (Moto)", true, 1, false},
      {"Mobile (PKW)", false, 1, true},
      {"Mobile (LKW über 7,5t)", false, 1, true},
      {"Mobile (PKW)", false, 0, false},
      {"Classic Driver", true, 1, false},
      {"Caraworld (Wohn- und Reisemobile)", true, 1, false},
  };
  for (const auto& c : cases) {
    TamaroDlg dlg;
    auto agent = std::make_shared<suchparameter>();
    agent->Boerse = c.key;
    agent->firstRoundDone.store(c.firstRoundDone ? 1 : 0);
    agent->roundCount.store(c.rounds);
    dlg.m_Agents.push_back(agent);
    dlg.UpdateStatusLine();
    EXPECT_EQ(FromQString(static_cast<QLabel*>(dlg.Control(IDC_STARTUPTEXT))->text()) == kStockReadFeedHint, c.hint)
        << c.key << " " << c.firstRoundDone << " " << c.rounds;
  }
  theConfig.WriteShared([&saved](ApplicationConfig& c) { c.ClientID = saved; });
}

// A message for the dealer stands while the line is refreshed every second;
// progress texts pass it by; when its time is up, the run time and the
// counters are back.
TEST_F(MainWindow, AStatusMessageOutlastsTheRefreshAndTheProgressTexts) {
  FakeClock clock(1700000000);
  ScopedClock useClock(&clock);
  TamaroDlg dlg;
  auto* line = static_cast<QLabel*>(dlg.Control(IDC_STARTUPTEXT));
  dlg.UpdateStatusLine();
  EXPECT_NE(FromQString(line->text()).find("Suchagenten:"), std::string::npos);
  dlg.ShowStatusMessage("Speichern fehlgeschlagen: Datenträger voll");
  for (int second = 1; second < kStatusMessageSeconds; ++second) {
    clock.Advance(std::chrono::seconds(1));
    dlg.UpdateStatusLine();
    EXPECT_EQ(FromQString(line->text()), "Speichern fehlgeschlagen: Datenträger voll") << second;
  }
  dlg.SetStartupText("Suchparameter laden");
  EXPECT_EQ(FromQString(line->text()), "Speichern fehlgeschlagen: Datenträger voll");
  clock.Advance(std::chrono::seconds(1));
  dlg.UpdateStatusLine();
  EXPECT_NE(FromQString(line->text()).find("Laufzeit: "), std::string::npos) << FromQString(line->text());
  EXPECT_NE(FromQString(line->text()).find("Suchagenten:"), std::string::npos);
  // Without a message, progress shows at once.
  dlg.SetStartupText("Suchparameter laden");
  EXPECT_EQ(FromQString(line->text()), "Suchparameter laden");
}

}  // namespace

TEST_F(MainWindow, TabLeavesTheAgentListForTheQuickFilterAndTheHits) {
  TamaroDlg dlg;
  ShowWithClient(dlg, 1000, 700);
  FillAsInUse(dlg);
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  auto* agents = static_cast<QTableView*>(dlg.Control(IDC_AGENTLIST));
  QWidget* filter = dlg.Control(IDC_QUICKFILTER);
  QWidget* hits = dlg.Control(IDC_HITLIST);
  ASSERT_TRUE(agents && filter && hits);
  agents->setFocus();
  agents->setCurrentIndex(agents->model()->index(0, 0));
  // The arrows move inside the list.
  QTest::keyClick(agents, Qt::Key_Down);
  EXPECT_EQ(agents->currentIndex().row(), 1);
  EXPECT_EQ(QApplication::focusWidget(), agents);
  // Tab and Shift+Tab move between the controls, not the cells.
  const struct {
    Qt::Key key;
    QWidget* from;
    QWidget* to;
  } steps[] = {{Qt::Key_Tab, agents, filter},   {Qt::Key_Tab, filter, hits},
               {Qt::Key_Backtab, hits, filter}, {Qt::Key_Backtab, filter, agents}};
  for (const auto& s : steps) {
    QTest::keyClick(QApplication::focusWidget(), s.key);
    EXPECT_EQ(QApplication::focusWidget(), s.to)
        << s.from->metaObject()->className() << " -> " << QApplication::focusWidget()->metaObject()->className();
  }
  EXPECT_EQ(agents->currentIndex().row(), 1);
}

// Under a dark desktop the main window reads as under a light one: the
// agent list with its headers, the hits, the quick filter, the status texts.
TEST_F(MainWindow, EveryTextReadsUnderADarkDesktop) {
  textcontrast::ExpectReadableUnderADarkDesktop(
      [this] {
        auto dlg = std::make_unique<TamaroDlg>();
        dlg->UpdateTitle("Meine Agenten");
        ShowWithClient(*dlg, 1280, 760);
        FillAsInUse(*dlg);
        auto* hits = static_cast<QTreeView*>(dlg->Control(IDC_HITLIST));
        hits->setCurrentIndex(hits->model()->index(1, 0));
        QTest::qWait(50);
        return dlg;
      },
      "main_window_dark.png",
      {QStringLiteral("Agentenname"), QStringLiteral("Volkswagen"), QStringLiteral("Fahrzeugname")});
}
