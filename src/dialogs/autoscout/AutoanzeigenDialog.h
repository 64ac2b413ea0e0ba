#pragma once
// AutoanzeigenDialog: the frame of the three Autoanzeigen agent dialogs -
// cars ("Autoanzeigen (PKW)"), motorbikes ("Autoanzeigen (Motorrad)") and
// motorhomes ("Autoanzeigen (Wohn)"). One binding table holds every row of
// the family, each marked with the categories that have it; a dialog shows
// the rows of its category. Every criterion is stored as its list shows it,
// the make list is the category's list of TheAutoanzeigenMakeLists() (the
// one the URL builders send the make code from), and an OK without a make
// is refused. The car and motorbike dialogs let "vom Händler" and "vom
// Privat" exclude each other on click; the motorhome dialog keeps both.
// No agent colour: an edited agent keeps its row colour. The name rule is
// the variant in which an emptied name of an edited agent stays empty.
// UI thread; built modally by the runners RegisterMarketAgentDialogs adds.
#include <span>

#include "dialogs/common/AgentDialog.h"
#include "search/AutoanzeigenSearchUrl.h"

inline constexpr const char* kNoMakeMessage = "Sie müssen eine Marke auswählen.";

class AutoanzeigenDialog : public AgentDialog {
  Q_OBJECT
 public:
  AutoanzeigenDialog(AgentDialogHost& host, AutoanzeigenKind kind, QWidget* parent);

  // The rows of a category's dialog, in table order.
  static std::span<const FieldBinding> Bindings(AutoanzeigenKind kind);

 protected:
  std::string CheckForm() const override;
};
