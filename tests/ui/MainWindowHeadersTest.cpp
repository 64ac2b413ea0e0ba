// The main window's lists measure their captions once through the window's
// set-up, column widths and first show.
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include "app/MainLayout.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "ui/CaptionSizeHeader.h"

TEST(MainWindowHeaders, ListsMeasureEachCaptionOnce) {
  InitProductStrings();
  TamaroDlg dlg;
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  dlg.resize(1000, 700);
  QApplication::processEvents();
  auto* agents = qobject_cast<QTableView*>(dlg.Control(IDC_AGENTLIST));
  auto* hits = qobject_cast<QTreeView*>(dlg.Control(IDC_HITLIST));
  ASSERT_NE(agents, nullptr);
  ASSERT_NE(hits, nullptr);
  for (QHeaderView* header : {agents->horizontalHeader(), hits->header()}) {
    const auto* own = dynamic_cast<const CaptionSizeHeader*>(header);
    ASSERT_NE(own, nullptr);
    EXPECT_GT(header->count(), 0);
    EXPECT_EQ(own->Measurements(), header->count());
  }
}
