#include "dialogs/truckscout/TruckscoutAgentDialog.h"

#include "dialogs/truckscout/TruckscoutLists.h"
#include "search/TruckscoutURLCreator.h"

namespace {

using D = TruckscoutAgentDialog;

constexpr CriterionLabel kCommonLabels[] = {
    {D::kName, 1082},    {D::kMake, 1006},    {D::kModel, 1007},   {D::kPriceFrom, 1008},
    {D::kPriceTo, 1008}, {D::kRegFrom, 1011}, {D::kRegTo, 1011},   {D::kCountry, 1036},
    {D::kPostCode, 1043}, {D::kAdAge, 1029},  {D::kRecipient, 1452},
};

}  // namespace

TruckscoutAgentDialog::TruckscoutAgentDialog(AgentDialogHost& host, const TruckscoutDialogTables& tables,
                                             QWidget* parent)
    : AgentDialog(host, tables.spec, parent) {
  MarkUnreadCriteria(this, tables.unread, LabelsOf(tables));
}

std::vector<CriterionLabel> TruckscoutAgentDialog::LabelsOf(const TruckscoutDialogTables& tables) {
  std::vector<CriterionLabel> labels(tables.labels.begin(), tables.labels.end());
  labels.insert(labels.end(), std::begin(kCommonLabels), std::end(kCommonLabels));
  return labels;
}

std::string TruckscoutAgentDialog::CheckForm() const {
  return truckscout::RadiusCheck(Form(), kRadius, kPostCode, kCountry);
}

std::vector<std::string> TruckscoutAgentDialog::SearchedFields() const {
  return TruckscoutURLCreator::SearchedFields(Spec().marketKey);
}
