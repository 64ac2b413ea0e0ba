#pragma once
// TruckscoutAgentDialog: the frame the TruckScout24 agent dialogs share on
// top of the agent dialog kit: the family's radius check before OK (radius,
// post code and country at the common ids) and the grey marking of the
// criteria the category's search does not read (UnreadCriteria.h). Each
// dialog hands it its tables: its AgentDialogSpec, the label of each criterion
// and the controls whose criteria the category's search leaves unread.
// OK derives the search URL through the host (the category's URL builder)
// and starts the TruckScout24 search thread. Modal, UI thread.
#include <span>
#include <string>
#include <vector>

#include "dialogs/common/AgentDialog.h"
#include "dialogs/common/UnreadCriteria.h"


struct TruckscoutDialogTables {
  const AgentDialogSpec& spec;
  std::span<const CriterionLabel> labels;  // the dialog's own; see LabelsOf
  std::span<const int> unread;
};

class TruckscoutAgentDialog : public AgentDialog {
  Q_OBJECT
 public:
  // Ids of the controls common to the family.
  static constexpr int kName = 1121, kMake = 1004, kModel = 1159, kPriceFrom = 1009, kPriceTo = 1010,
                       kRegFrom = 1012, kRegTo = 1013, kAdAge = 1030, kCountry = 1173, kPostCode = 1081,
                       kRadius = 1080, kRecipient = 1453, kBalloon = 1094, kSound = 1091, kSendMail = 1093,
                       kGross = 1156, kNet = 1157;

  TruckscoutAgentDialog(AgentDialogHost& host, const TruckscoutDialogTables& tables, QWidget* parent);

  // The label of each criterion control: the dialog's own rows first, then
  // those of the controls and labels the family shares (name, make, model,
  // price, registration, country, post code, ad age, recipient).
  static std::vector<CriterionLabel> LabelsOf(const TruckscoutDialogTables& tables);

 protected:
  std::string CheckForm() const override;
  // What the category's search address reads (TruckscoutURLCreator).
  std::vector<std::string> SearchedFields() const override;
};
