// What a new dealer sees first: one font family in every part of the main
// window, buttons wide enough for their texts in every dialog, and the line
// the program prints when there is no display.
#include <QHeaderView>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>

#include "SettingsDialogFixture.h"
#include "app/AboutDlg.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/DialogStyle.h"
#include "ui/ODMessageBox.h"
#include "ui/dlg_additionalFilters.h"
#include "ui/dlg_options.h"
#include "ui/dlg_optionsExtended.h"
#include "ui/dlg_proxyConfig.h"

namespace {

const QString kFamily = QString::fromLatin1(kProgramFontFamily);

TEST(FirstLook, NoDisplayLineOnlyWithoutDisplayAndPlatform) {
  struct Case {
    const char* platform;
    const char* display;
    const char* wayland;
    bool says;
  } cases[] = {
      {nullptr, nullptr, nullptr, true}, {"", "", "", true},          {"offscreen", nullptr, nullptr, false},
      {nullptr, ":0", nullptr, false},   {nullptr, nullptr, "wayland-0", false}, {"xcb", ":1", nullptr, false},
  };
  for (const Case& c : cases) {
    const std::string text = NoDisplayText(c.platform, c.display, c.wayland);
    EXPECT_EQ(!text.empty(), c.says) << (c.platform ? c.platform : "-") << (c.display ? c.display : "-");
    if (text.empty()) continue;
    EXPECT_EQ(text.find('\n'), std::string::npos);
    for (const char* word : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=offscreen", "Kein Bildschirm", "No display"})
      EXPECT_NE(text.find(word), std::string::npos) << word;
  }
  EXPECT_EQ(kNoDisplayExitCode, 2);
}

class FirstLookWindow : public SettingsDialogTest {};

TEST_F(FirstLookWindow, OneFontFamilyInMenusHeadersLabelsAndButtons) {
  InitProductStrings();
  TamaroDlg dlg;
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(QApplication::font().family(), kFamily);
  EXPECT_EQ(dlg.menuBar()->font().family(), kFamily);
  for (QAction* a : dlg.menuBar()->actions()) {
    if (a->menu()) {
      EXPECT_EQ(a->menu()->font().family(), kFamily) << a->text().toStdString();
    }
  }
  // The multi-line result list has no header.
  EXPECT_EQ(dlg.Control(IDC_RESULTGRID)->font().family(), kFamily);
  for (int id : {IDC_AGENTLIST, IDC_HITLIST}) {
    auto* view = static_cast<QAbstractItemView*>(dlg.Control(id));
    EXPECT_EQ(view->font().family(), kFamily) << id;
    auto* tree = qobject_cast<QTreeView*>(view);
    QHeaderView* header = tree ? tree->header() : static_cast<QTableView*>(view)->horizontalHeader();
    EXPECT_EQ(header->font().family(), kFamily) << id;
  }
  for (int id : {IDC_FILTERLABEL, IDC_STARTUPTEXT, IDC_FILTERSTATUS, IDC_UPDATELINE1, IDC_QUICKFILTER})
    EXPECT_EQ(dlg.Control(id)->font().family(), kFamily) << id;

  CAboutDlg about(&dlg);
  about.show();
  for (QWidget* w : about.findChildren<QWidget*>()) EXPECT_EQ(w->font().family(), kFamily);
}

// Controls whose command is not built yet are greyed like the menu commands.
TEST_F(FirstLookWindow, ButtonsWithoutACommandAreDisabled) {
  theConfig.filterBcaVehicles = true;
  TamaroDlg dlg;
  // The auctions window is made with the main window: its button works;
  // without the window it is greyed.
  EXPECT_TRUE(dlg.Control(IDC_AUCTIONSBUTTON)->isEnabled());
  dlg.SetHitCommandServices({});
  EXPECT_FALSE(dlg.Control(IDC_AUCTIONSBUTTON)->isEnabled());
  for (int id : {IDC_SOUNDBUTTON, IDC_BALLOONBUTTON, IDC_DISPLAYBUTTON, IDC_FILTERBUTTON})
    EXPECT_TRUE(dlg.Control(id)->isEnabled()) << id;
  // Once a command is there, its button works.
  int clicks = 0;
  dlg.AttachCommand(IDC_AUCTIONSBUTTON, [&clicks] { ++clicks; });
  EXPECT_TRUE(dlg.Control(IDC_AUCTIONSBUTTON)->isEnabled());
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  QTest::mouseClick(dlg.Control(IDC_AUCTIONSBUTTON), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

// Every themed button of every dialog is at least as wide as its icon, text
// and the style's margins.
TEST_F(FirstLookWindow, EveryDialogButtonFitsItsText) {
  InitProductStrings();
  TamaroDlg main;
  std::vector<std::unique_ptr<QDialog>> dialogs;
  auto question = std::make_unique<ODQuestionBox>();
  question->SetButtonTexts("Übernehmen", "Abbrechen");
  dialogs.push_back(std::move(question));
  dialogs.push_back(std::make_unique<ODMessageBox>());
  dialogs.push_back(std::make_unique<dlg_proxyConfig>());
  dialogs.push_back(std::make_unique<dlg_optionsExtended>());
  dialogs.push_back(std::make_unique<dlg_additionalFilters>());
  dialogs.push_back(std::make_unique<dlg_ersatzteile_add>());
  dialogs.push_back(std::make_unique<dlg_options>(&main));
  dialogs.push_back(std::make_unique<CAboutDlg>());
  int checked = 0;
  for (const auto& d : dialogs) {
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    for (CButtonST* b : d->findChildren<CButtonST*>()) {
      if (!b->Theme() || b->text().isEmpty()) continue;
      const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
      const int needed = QFontMetrics(b->font()).horizontalAdvance(b->text()) + 2 * margin +
                         (b->icon().isNull() ? 0 : b->iconSize().width());
      EXPECT_GE(b->width(), needed) << d->metaObject()->className() << " " << b->text().toStdString();
      EXPECT_GE(b->width(), b->ContentWidth()) << b->text().toStdString();
      ++checked;
    }
    d->close();
  }
  EXPECT_GT(checked, 10);
}

}  // namespace
