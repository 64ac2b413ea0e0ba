#pragma once
// dlg_autoanzeigen_pkw: the Autoanzeigen agent dialog for cars
// ("Autoanzeigen (PKW)"), the cars rows of the family table of
// AutoanzeigenDialog. Opened by the main window's command 40118 and by "Agent
// bearbeiten" (RegisterMarketAgentDialogs); modal, UI thread.
#include "dialogs/autoscout/AutoanzeigenDialog.h"

class dlg_autoanzeigen_pkw : public AutoanzeigenDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "Autoanzeigen (PKW)";

  dlg_autoanzeigen_pkw(AgentDialogHost& host, QWidget* parent)
      : AutoanzeigenDialog(host, AutoanzeigenKind::Pkw, parent) {}
};
