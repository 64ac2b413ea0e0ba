// An agent keeps what the dealer chose when it passes from one dialog to
// another: the car master's two agents, opened in the AutoScout24 and the
// Mobile car dialog and confirmed unchanged, ask the marketplaces for the
// same as before (prices without dots, a 5 km radius, the series models);
// the post-code label of the AutoScout24 car dialog and the car master
// survives an emptied box; the run-log lines of OK; the CaraWorld captions.
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "AgentDialogTestKit.h"
#include "DispatchingDialogTest.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "dialogs/autoscout/dlg_autoscout.h"
#include "dialogs/autoscout/dlg_caraworld_reisemobile.h"
#include "dialogs/autoscout/dlg_caraworld_wohnwagen.h"
#include "dialogs/mobile/dlg_PKWmaster.h"
#include "dialogs/mobile/dlg_mobile.h"
#include "mobile/MobileService.h"
#include "mobile/ServiceParameter.h"
#include "platform/Clock.h"
#include "platform/FsPath.h"
#include "support/TempDir.h"
#include "ui/CColorStatic.h"

using namespace agent_dialog_test;

namespace {

// What an agent asks its marketplace for: both addresses and, for a Mobile
// agent, the bridge's search envelope.
std::string RequestOf(const suchparameter& a) {
  std::string request = a.searchUrl + "\n" + a.secondUrl;
  if (const auto bridge = a.serviceParameter.load())
    request += "\n" + MobileService::CreateGetSearchEnvelope(*bridge, "20", "", "", 1);
  return request;
}

class AgentAcrossDialogs : public DispatchingDialogTest<dlg_PKWmaster> {
 protected:
  void SetUp() override {
    DispatchingDialogTest<dlg_PKWmaster>::SetUp();
    ASSERT_TRUE(CreateDataFolders());
  }
  // The car master's two agents from a form (AutoScout24 first).
  std::vector<std::shared_ptr<suchparameter>> MasterAgents(std::span<const ShownField> form) {
    ResetHost();
    dlg_PKWmaster d(host, nullptr);
    d.SetAutomaticColours(false);
    for (const ShownField& f : form) Put(&d, f.id, f.shown);
    d.OnOK();
    EXPECT_TRUE(host.messages.empty()) << host.messages.front();
    return host.agents;
  }
  // The agent opened in the dialog and confirmed without a change: the
  // record OK filed in its place.
  template <class Dialog>
  std::shared_ptr<suchparameter> ConfirmedUnchanged(const suchparameter& agent) {
    ResetHost();
    Store(agent);
    Dialog d(host, nullptr);
    d.SetAgent(agent);
    d.OnOK();
    EXPECT_TRUE(host.messages.empty()) << host.messages.front();
    EXPECT_EQ(host.agents.size(), 2u);
    return host.agents.front();
  }
  // The agent in the host's list, as the dialog's edit finds it.
  void Store(const suchparameter& agent) {
    host.agents.push_back(std::make_shared<suchparameter>(agent));
    host.agents.back()->ID = agent.ID;  // a copy takes no id
  }
  // A new agent (edited null) or the edited one under that name, OK.
  template <class Dialog>
  void NameAndOk(const suchparameter* edited, const char* name) {
    if (edited) Store(*edited);
    Dialog d(host, nullptr);
    if (edited) d.SetAgent(*edited);
    Put(&d, 1121, name);
    d.OnOK();
  }
  std::string RunLog() const { return ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName()); }
  ScopedDataDir data_;
  // The Mobile request names its ad-age window by the clock.
  FakeClock clock_{1700000000};
  ScopedClock scopedClock_{&clock_};
};

}  // namespace

TEST_F(AgentAcrossDialogs, TheMastersAgentsAskTheSameAfterAnUnchangedOkInTheMarketsDialogs) {
  struct Case {
    const char* what;
    std::vector<ShownField> form;
    const char* mobilePart;  // in the Mobile agent's address, before and after
    const char* autoscoutPart;
  };
  const Case cases[] = {
      {"prices", {{1004, "BMW"}, {1009, "12.500"}, {1010, "25.000"}}, "minPrice=12500",
       "pricefrom=12500&priceto=25000"},
      {"radius 5 km", {{1004, "BMW"}, {1081, "80331"}, {1080, "5 km"}}, "zipcode=80331&zipcodeRadius=5", "zip=80331"},
      {"radius 10 km", {{1004, "BMW"}, {1081, "80331"}, {1080, "10 km"}}, "zipcodeRadius=10", "zipr=10"},
      {"power and mileage", {{1004, "Audi"}, {1015, "81 (110 PS)"}, {1032, "125.000"}}, "maxMileage=125000",
       "kmto=125000"},
      {"CL", {{1004, "Mercedes-Benz"}, {1005, "CL"}}, "modelDescription=CL", ""},
      {"CLC", {{1004, "Mercedes-Benz"}, {1005, "CLC"}}, "modelDescription=CLC", ""},
      {"CLS", {{1004, "Mercedes-Benz"}, {1005, "CLS"}}, "modelDescription=CLS", ""},
      {"CLK", {{1004, "Mercedes-Benz"}, {1005, "CLK"}}, "modelDescription=CLK", ""},
      {"G", {{1004, "Mercedes-Benz"}, {1005, "G"}}, "modelDescription=G", ""},
      {"SLK", {{1004, "Mercedes-Benz"}, {1005, "SLK"}}, "modelDescription=SLK", ""},
      {"V", {{1004, "Mercedes-Benz"}, {1005, "V"}}, "modelDescription=V", ""},
      {"SLK with a version", {{1004, "Mercedes-Benz"}, {1005, "SLK"}, {1122, "AMG"}}, "modelDescription=SLK%20AMG", ""},
      {"T2", {{1004, "VOLKSWAGEN"}, {1005, "T2"}}, "makeModelVariant1.modelId=", ""},
      {"T3", {{1004, "VOLKSWAGEN"}, {1005, "T3"}}, "modelDescription=T3", ""},
      {"T4", {{1004, "VOLKSWAGEN"}, {1005, "T4"}}, "modelDescription=T4", ""},
      {"T5", {{1004, "VOLKSWAGEN"}, {1005, "T5"}}, "modelDescription=T5", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto agents = MasterAgents(c.form);
    ASSERT_EQ(agents.size(), 2u);
    const suchparameter& as = *agents[0];
    const suchparameter& mobile = *agents[1];
    // Both agents search: none is set aside for revision.
    EXPECT_EQ(as.state.load(), 0);
    EXPECT_EQ(mobile.state.load(), 0) << mobile.Agentname;
    EXPECT_EQ(mobile.Agentname.find("_Überarbeiten_"), std::string::npos) << mobile.Agentname;
    ASSERT_NE(mobile.serviceParameter.load(), nullptr);
    EXPECT_NE(mobile.secondUrl.find(c.mobilePart), std::string::npos) << mobile.secondUrl;
    EXPECT_NE(as.searchUrl.find(c.autoscoutPart), std::string::npos) << as.searchUrl;

    const auto asAgain = ConfirmedUnchanged<dlg_autoscout>(as);
    EXPECT_EQ(RequestOf(*asAgain), RequestOf(as));
    const auto mobileAgain = ConfirmedUnchanged<dlg_mobile>(mobile);
    EXPECT_EQ(RequestOf(*mobileAgain), RequestOf(mobile));
    if (!mobile.PLZ.empty()) {
      EXPECT_EQ(mobileAgain->PLZUmkreis, mobile.PLZUmkreis);
    }
    EXPECT_EQ(mobileAgain->state.load(), 0);
  }
}

// A series the Mobile data lacks is the make with the series as model text;
// one Mobile has as a model of that name is that model.
TEST_F(AgentAcrossDialogs, ASeriesModelGivesTheMobileAgentItsModelOrTheSeriesAsText) {
  const struct {
    const char* make;
    const char* model;
    const char* version;
    const char* mobileModel;
    const char* mobileVersion;
  } rows[] = {
      {"Mercedes-Benz", "CLS", "", "(beliebig)", "CLS"},
      {"Mercedes-Benz", "G", "", "(beliebig)", "G"},
      {"Mercedes-Benz", "SLK", "AMG", "(beliebig)", "SLK AMG"},
      {"VOLKSWAGEN", "T2", "", "T2", ""},
      {"VOLKSWAGEN", "T5", "", "(beliebig)", "T5"},
      {"Mercedes-Benz", "SL 500", "", "SL 500", ""},
  };
  for (const auto& r : rows) {
    const ShownField form[] = {{1004, r.make}, {1005, r.model}, {1122, r.version}};
    const auto agents = MasterAgents(form);
    ASSERT_EQ(agents.size(), 2u);
    EXPECT_EQ(agents[0]->Model, r.model);
    EXPECT_EQ(agents[1]->Model, r.mobileModel) << r.model;
    EXPECT_EQ(agents[1]->Variante, r.mobileVersion) << r.model;
    EXPECT_EQ(agents[1]->state.load(), 0) << r.model;
  }
}

// A radius the Mobile car list lacks is shown as its own entry, never "alle".
TEST_F(AgentAcrossDialogs, TheMobileCarDialogShowsAStoredRadiusItsListLacks) {
  const ShownField form[] = {{1004, "BMW"}, {1081, "80331"}, {1080, "5 km"}};
  const auto agents = MasterAgents(form);
  ASSERT_EQ(agents.size(), 2u);
  ResetHost();
  dlg_mobile d(host, nullptr);
  d.SetAgent(*agents[1]);
  auto* radius = Ctl<QComboBox>(&d, 1080);
  EXPECT_EQ(Shown(&d, 1080), "5 km");
  EXPECT_TRUE(radius->isEnabled());
  EXPECT_EQ(radius->itemText(0), QStringLiteral("5 km"));
  EXPECT_EQ(radius->itemText(1), QStringLiteral("10 km"));
  // A radius of the list adds nothing.
  suchparameter fifty = *agents[1];
  fifty.PLZUmkreis = "50";
  dlg_mobile d2(host, nullptr);
  d2.SetAgent(fifty);
  EXPECT_EQ(Shown(&d2, 1080), "50 km");
  EXPECT_EQ(Ctl<QComboBox>(&d2, 1080)->findText(QStringLiteral("5 km")), -1);
}

// Emptying the post code leaves the label of the AutoScout24 car dialog and
// of the car master as it was; the Mobile truck dialogs reset it.
TEST_F(AgentAcrossDialogs, AnEmptiedPostCodeKeepsTheLabelInTheAutoscoutDialogAndTheMaster) {
  dlg_autoscout as(host, nullptr);
  dlg_PKWmaster master(host, nullptr);
  const struct {
    QWidget* dialog;
    int label;
  } rows[] = {{&as, 1687}, {&master, 1079}};
  for (const auto& r : rows) {
    Put(r.dialog, 1081, "80331");
    EXPECT_EQ(FromQString(Ctl<CColorStatic>(r.dialog, r.label)->text()), "PLZ (München)");
    Put(r.dialog, 1081, "");
    EXPECT_EQ(FromQString(Ctl<CColorStatic>(r.dialog, r.label)->text()), "PLZ (München)");
    Put(r.dialog, 1081, "803");
    EXPECT_EQ(FromQString(Ctl<CColorStatic>(r.dialog, r.label)->text()), "PLZ");
  }
}

TEST_F(AgentAcrossDialogs, TheCaraworldCaptionsBeginWithAgentFuer) {
  dlg_caraworld_wohnwagen caravans(host, nullptr);
  dlg_caraworld_reisemobile motorhomes(host, nullptr);
  EXPECT_EQ(FromQString(caravans.windowTitle()), "Agent für CaraWorld (Wohnwagen und Caravans)");
  EXPECT_EQ(FromQString(motorhomes.windowTitle()), "Agent für CaraWorld (Wohn - und Reisemobile)");
}

// The run log of OK: new and edited, in the Mobile car dialog (the common
// lines) and the AutoScout24 car dialog (its own); the master writes none.
TEST_F(AgentAcrossDialogs, OkWritesItsRunLogLines) {
  struct Case {
    const char* what;
    std::function<void()> ok;
    std::vector<std::string> lines;  // in this order
  };
  suchparameter stored;
  stored.ID = "STOREDAGNT";
  stored.Agentname = "Alter Golf";
  stored.Marke = "VW";
  suchparameter storedBmw = stored;
  storedBmw.Marke = "BMW";
  const Case cases[] = {
      {"Mobile new", [&] { NameAndOk<dlg_mobile>(nullptr, "Mein Golf"); },
       {"Agent Mein Golf erzeugt für Mobile (PKW)", "Neuer Eintrag Mein Golf für Mobile (PKW)",
        "Starte Thread für Mein Golf"}},
      {"Mobile edit", [&] { NameAndOk<dlg_mobile>(&stored, "Neuer Golf"); },
       {"Agent Neuer Golf erzeugt für Mobile (PKW)", "Eintrag Neuer Golf überschreiben für Mobile (PKW)",
        "Starte Thread für Neuer Golf"}},
      {"AutoScout24 new", [&] { NameAndOk<dlg_autoscout>(nullptr, "Mein BMW"); },
       {"Neuer Agent Mein BMW für AutoScout24", "Starte Thread für Mein BMW"}},
      {"AutoScout24 edit", [&] { NameAndOk<dlg_autoscout>(&storedBmw, "Neuer BMW"); },
       {"Agent Neuer BMW überschrieben für AutoScout24", "Starte Thread für Neuer BMW"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetHost();
    const std::size_t before = RunLog().size();
    c.ok();
    ASSERT_TRUE(host.messages.empty()) << host.messages.front();
    const std::string log = RunLog().substr(before);
    std::size_t at = 0;
    for (const std::string& line : c.lines) {
      const std::size_t found = log.find(" : " + line, at);
      EXPECT_NE(found, std::string::npos) << line << " in\n" << log;
      if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(log.find("erzeugt für AutoScout24"), std::string::npos) << log;
  }
  // The master files two agents without a line of its own.
  const std::size_t before = RunLog().size();
  const ShownField form[] = {{1121, "Meister"}, {1004, "BMW"}};
  ASSERT_EQ(MasterAgents(form).size(), 2u);
  const std::string log = RunLog().substr(before);
  for (const char* part : {"erzeugt für", "Neuer Eintrag", "Neuer Agent", "Starte Thread für"})
    EXPECT_EQ(log.find(part), std::string::npos) << part << " in\n" << log;
}
