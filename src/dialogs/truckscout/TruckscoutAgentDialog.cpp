#include "dialogs/truckscout/TruckscoutAgentDialog.h"

#include "dialogs/truckscout/TruckscoutLists.h"

TruckscoutAgentDialog::TruckscoutAgentDialog(AgentDialogHost& host, const TruckscoutDialogTables& tables,
                                             QWidget* parent)
    : AgentDialog(host, tables.spec, parent) {
  MarkUnreadCriteria(this, tables.unread, tables.labels);
}

std::string TruckscoutAgentDialog::CheckForm() const {
  return truckscout::RadiusCheck(Form(), kRadius, kPostCode, kCountry);
}
