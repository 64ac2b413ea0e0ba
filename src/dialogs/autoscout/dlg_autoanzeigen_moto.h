#pragma once
// dlg_autoanzeigen_moto: the Autoanzeigen agent dialog for motorbikes
// ("Autoanzeigen (Motorrad)"), the motorbikes rows of the family table of
// AutoanzeigenDialog. Opened by the main window's command 40120 and by "Agent
// bearbeiten" (RegisterMarketAgentDialogs); modal, UI thread.
#include "dialogs/autoscout/AutoanzeigenDialog.h"

class dlg_autoanzeigen_moto : public AutoanzeigenDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "Autoanzeigen (Motorrad)";

  dlg_autoanzeigen_moto(AgentDialogHost& host, QWidget* parent)
      : AutoanzeigenDialog(host, AutoanzeigenKind::Motorrad, parent) {}
};
