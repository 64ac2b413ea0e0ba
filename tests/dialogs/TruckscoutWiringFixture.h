#pragma once
// The TruckScout24 dialogs on the real main window: a TamaroDlg with a data
// folder of its own, the agent threads recorded instead of started, the
// TruckScout24 make lists filled as the start-up's lookup stage fills them,
// an agent file to save into, and the dealer's acts on the next dialog.
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ui/UiTestHelpers.h"
#include "MainWindowDialogFixture.h"
#include "TruckscoutDialogFixture.h"
#include "agents/AgentFileCommands.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/Product.h"
#include "core/UserMessage.h"
#include "lookup/TruckscoutMakes.h"
#include "support/TempDir.h"
#include "ui/ODMessageBox.h"

class TruckscoutWiringFixture : public MainWindowDialogTest {
 protected:
  const char* AgentFileName() const override { return "truckscout.suchparameter"; }
  void AfterWindow() override {
    // What the start-up's lookup stage fills.
    ArrayFueller_TR_LKW().FillMakes(&dlg_->m_TruckscoutLkwMarken);
    ArrayFueller_TR_ANH().FillMakes(&dlg_->m_TruckscoutAnhaengerMarken);
    ArrayFueller_TR_SZM().FillMakes(&dlg_->m_TruckscoutSzmMarken);
    ArrayFueller_TR_TRANS().FillMakes(&dlg_->m_TruckscoutTransporterMarken);
    ArrayFueller_TR_WOHN().FillMakes(&dlg_->m_TruckscoutWohnMarken);
  }
  // Fills the next dialog of type D with the texts and confirms it.
  template <class D>
  void ConfirmNext(std::vector<ControlText> typed) {
    WhenShown<D>([typed](D* d) {
      for (const ControlText& t : typed) TruckscoutDialogTest::PutText(d, t.id, t.text);
      QTest::mouseClick(FindControl<QWidget>(d, IDOK), Qt::LeftButton);
    });
  }

};
