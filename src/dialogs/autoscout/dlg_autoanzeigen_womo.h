#pragma once
// dlg_autoanzeigen_womo: the Autoanzeigen agent dialog for motorhomes
// ("Autoanzeigen (Wohn)"), the motorhomes rows of the family table of
// AutoanzeigenDialog. Opened by the main window's command 40121 and by "Agent
// bearbeiten" (RegisterMarketAgentDialogs); modal, UI thread.
#include "dialogs/autoscout/AutoanzeigenDialog.h"

class dlg_autoanzeigen_womo : public AutoanzeigenDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "Autoanzeigen (Wohn)";

  dlg_autoanzeigen_womo(AgentDialogHost& host, QWidget* parent)
      : AutoanzeigenDialog(host, AutoanzeigenKind::Wohn, parent) {}
};
