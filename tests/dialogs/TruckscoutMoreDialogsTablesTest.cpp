// The tables of the TruckScout24 trailer, tractor-unit, van and caravan
// dialogs: sound binding tables, captions, and the grey labels of exactly
// the criteria each category's search address leaves unread (checked
// against the address builder itself, criterion by criterion).
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "TruckscoutDialogFixture.h"
#include "dialogs/common/UnreadCriteria.h"
#include "dialogs/truckscout/dlg_truckscout_anhaenger.h"
#include "dialogs/truckscout/dlg_truckscout_szm.h"
#include "dialogs/truckscout/dlg_truckscout_wohn.h"

namespace {

// One dialog under test. The tables member is a reference, so what D::Tables() hands to Kind must
// outlive the struct; open builds a fresh dialog on each call.
struct MoreKind {
  const char* name;
  const char* caption;
  std::function<std::unique_ptr<TruckscoutAgentDialog>(AgentDialogHost&)> open;
  const TruckscoutDialogTables& tables;
};

template <class D>
MoreKind Kind(const char* name, const char* caption) {
  return {name, caption, [](AgentDialogHost& h) { return std::make_unique<D>(h, nullptr); }, D::Tables()};
}

std::vector<MoreKind> Kinds() {
  return {Kind<dlg_truckscout_anhaenger>("anhaenger", "Agent für Truckscout (Anhänger)"),
          Kind<dlg_truckscout_szm>("szm", "Agent für Truckscout (Sattelzugmaschinen)"),
          Kind<dlg_truckscout_transporter>("transporter", "Agent für Truckscout (Transporter)"),
          Kind<dlg_truckscout_wohn>("wohn", "Agent für Truckscout (Wohnwagen und Wohnmobile)")};
}

// Tells the rows that can shape a search from those for the agent's name and its notifications,
// which the address comparison below skips.
bool IsCriterion(const FieldBinding& row) {
  static const std::set<std::string> notCriteria = {"Agentname", "emailRecipient", "DoShowBallon", "DoPlaySound",
                                                    "DoSendEmail"};
  return !notCriteria.count(row.field);
}

using TruckscoutMoreDialogs = TruckscoutDialogTest;

TEST_F(TruckscoutMoreDialogs, TablesAreSoundAndCaptionsRight) {
  for (const MoreKind& k : Kinds()) {
    // Comparing with an empty vector makes a failure print the strings the check returned.
    EXPECT_EQ(CheckBindingTable(k.tables.spec.fields), std::vector<std::string>{}) << k.name;
    const auto d = k.open(host);
    EXPECT_EQ(FromQString(d->windowTitle()), k.caption);
  }
}

// For each row the test takes the agent an untouched dialog yields, changes that one criterion and
// compares the two addresses. No list of unread criteria is kept here, so a change in the address
// builder shows up as a label that no longer fits.
TEST_F(TruckscoutMoreDialogs, UnreadCriteriaAreTheOnesTheSearchAddressLeavesOut) {
  for (const MoreKind& k : Kinds()) {
    host = RecordingAgentDialogHost();
    const auto d = k.open(host);
    d->OnOK();
    ASSERT_EQ(host.agents.size(), 1u) << k.name;
    const suchparameter base(Last());
    // Takes the agent by value, because CreateSearchUrl writes searchUrl into its argument and the
    // variants must stay as they are.
    const auto urlOf = [](suchparameter a) {
      TheSearchUrlDispatcher().CreateSearchUrl(a);
      return a.searchUrl;
    };
    const std::string plain = urlOf(base);
    const std::vector<CriterionLabel> labels = TruckscoutAgentDialog::LabelsOf(k.tables);
    for (const FieldBinding& row : k.tables.spec.fields) {
      if (!IsCriterion(row) || row.id == TruckscoutAgentDialog::kGross) continue;  // the price pair's other half
      std::vector<suchparameter> variants;
      const AgentFieldRef f = FindAgentField(row.field);
      // One seller control stands for three flags, so each is tried by itself.
      if (row.rule == FieldRule::Seller) {
        variants.emplace_back(base).NurHaendler = 1;
        variants.emplace_back(base).NurPrivat = 1;
        variants.emplace_back(base).Firmenfahrzeuge = 1;
      } else if (f.flag) {
        variants.emplace_back(base).*f.flag = base.*f.flag ? 0 : 1;
      } else if (row.kind == ControlKind::Edit) {
        variants.emplace_back(base).*f.text = "80331";
      } else {
        // Tries each shown entry that differs from base, since one entry might leave the address
        // alike while another changes it. A radius is first brought into its saved form by
        // SaveRadiusText.
        for (const std::string& e : d->Form().Entries(row.id))
          if (e != base.*f.text) variants.emplace_back(base).*f.text = row.rule == FieldRule::Radius ? SaveRadiusText(e) : e;
      }
      // The post code and the radius count only together.
      for (auto& v : variants) {
        if (row.id == TruckscoutAgentDialog::kPostCode) v.PLZUmkreis = "50";
        if (row.id == TruckscoutAgentDialog::kRadius) v.PLZ = "80331";
      }
      bool read = false;
      // One differing address is enough. Without variants read stays false, and the label must be
      // grey.
      for (const suchparameter& v : variants) read = read || urlOf(v) != plain;
      const int label = LabelOfCriterion(row.id, labels);
      const QWidget* w = FindControl<QWidget>(d.get(), label);
      ASSERT_NE(w, nullptr) << k.name << " label " << label;
      // Fails both ways: for a grey label on a criterion the address uses, and for a normal one on
      // a criterion it ignores.
      EXPECT_EQ(IsMarkedUnread(w), !read) << k.name << " " << row.field << " (control " << row.id << ")";
    }
  }
}

}  // namespace
