// Editing a TruckScout24 agent: the criteria the category's search reads
// and the dialog cannot show are cleared (with a run-log line naming them),
// everything else the agent holds is kept - dialog by dialog.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TruckscoutDialogFixture.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "dialogs/truckscout/dlg_truckscout_anhaenger.h"
#include "dialogs/truckscout/dlg_truckscout_auflieger.h"
#include "dialogs/truckscout/dlg_truckscout_bau.h"
#include "dialogs/truckscout/dlg_truckscout_busse.h"
#include "dialogs/truckscout/dlg_truckscout_lkw.h"
#include "dialogs/truckscout/dlg_truckscout_szm.h"
#include "platform/FsPath.h"
#include "support/TempDir.h"

namespace {

// The criteria the common part of the addresses reads, in its order, each
// set apart from a new agent's value; make, model, price, registration, kind
// and body stay as a new agent has them.
const FieldValue kSearched[] = {
    {"kmvon", "10.000"},        {"kmbis", "200.000"},         {"GesammtGewichtvon", "3.500"},
    {"GesammtGewichtbis", "7.500"}, {"kwvon", "100"},         {"kwbis", "300"},
    {"Getriebe", "mechanisch"}, {"Schadstoffklasse", "keine"}, {"Kraftstoff", "Diesel"},
    {"Farbe", "Rot"},           {"ABS", "1"},                 {"Allrad", "1"},
    {"Anhaengerkupplung", "1"}, {"Klimaanlage", "1"},         {"Tempomat", "1"},
    {"Traktionskontrolle", "1"}, {"Unfall", "1"},             {"Bordkueche", "1"},
    {"Hydraulik", "1"},         {"Standheizung", "1"},
};
// Read by no TruckScout24 search and shown by none of these dialogs.
const FieldValue kUnsearched[] = {{"Variante", "Bleibt"}, {"Freitext", "auch"}, {"Kompressor", "0"}};

void SetField(suchparameter& a, const FieldValue& v) {
  const AgentFieldRef f = FindAgentField(v.field);
  if (f.text) a.*f.text = v.value;
  if (f.flag) a.*f.flag = static_cast<unsigned char>(std::stoi(v.value));
}

struct Case {
  const char* dialog;
  std::function<std::unique_ptr<AgentDialog>(AgentDialogHost&)> open;
  std::set<std::string> cleared;  // the searched criteria the dialog does not show
};

template <class D>
std::function<std::unique_ptr<AgentDialog>(AgentDialogHost&)> Opener() {
  return [](AgentDialogHost& h) { return std::make_unique<D>(h, nullptr); };
}

class TruckscoutEditClears : public TruckscoutDialogTest {};

}  // namespace

TEST_F(TruckscoutEditClears, CriteriaTheSearchReadsAndTheDialogCannotShowAreGoneAfterAnEdit) {
  ScopedDataDir data;
  ASSERT_TRUE(CreateDataFolders());
  const Case cases[] = {
      {"lkw", Opener<dlg_truckscout_lkw>(),
       {"Kraftstoff", "Farbe", "Allrad", "Klimaanlage", "Tempomat", "Bordkueche", "Hydraulik", "Standheizung"}},
      {"anhaenger", Opener<dlg_truckscout_anhaenger>(),
       {"kmvon", "kmbis", "kwvon", "kwbis", "Getriebe", "Schadstoffklasse", "Kraftstoff", "Allrad", "Klimaanlage",
        "Tempomat", "Traktionskontrolle", "Bordkueche", "Hydraulik", "Standheizung"}},
      {"auflieger", Opener<dlg_truckscout_auflieger>(),
       {"kmvon", "kmbis", "kwvon", "kwbis", "Getriebe", "Schadstoffklasse", "Kraftstoff", "Allrad",
        "Anhaengerkupplung", "Klimaanlage", "Tempomat", "Traktionskontrolle", "Bordkueche", "Hydraulik",
        "Standheizung"}},
      {"bau", Opener<dlg_truckscout_bau>(),
       {"GesammtGewichtvon", "GesammtGewichtbis", "kwvon", "kwbis", "Getriebe", "Schadstoffklasse", "Kraftstoff",
        "Farbe", "ABS", "Anhaengerkupplung", "Tempomat", "Traktionskontrolle", "Unfall", "Bordkueche",
        "Standheizung"}},
      {"szm", Opener<dlg_truckscout_szm>(), {"Kraftstoff", "Farbe", "Anhaengerkupplung", "Bordkueche", "Standheizung"}},
      {"transporter", Opener<dlg_truckscout_transporter>(), {"Hydraulik", "Bordkueche", "Standheizung"}},
      // The bus address reads the body alone, which the dialog shows.
      {"busse", Opener<dlg_truckscout_busse>(), {}},
  };
  const suchparameter fresh;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    host = RecordingAgentDialogHost();
    host.derive = [](suchparameter& a) { TheSearchUrlDispatcher().CreateSearchUrl(a); };
    suchparameter agent;
    agent.ID = "TRUCKAGENT";
    agent.Agentname = "Alter Laster";
    for (const FieldValue& v : kSearched) SetField(agent, v);
    for (const FieldValue& v : kUnsearched) SetField(agent, v);
    host.agents.push_back(std::make_shared<suchparameter>(agent));
    host.agents.back()->ID = agent.ID;
    const auto logName = ToFsPath(GetLogsFolder()) / TheLogger().RunLogName();
    const std::size_t logBefore = ReadFileBytes(logName).size();

    const auto d = c.open(host);
    d->SetAgent(agent);
    d->OnOK();
    ASSERT_TRUE(host.messages.empty()) << host.messages.front();
    ASSERT_EQ(host.agents.size(), 2u);
    const suchparameter& edited = *host.agents.front();

    std::string named;
    for (const FieldValue& v : kSearched) {
      if (c.cleared.count(v.field)) {
        EXPECT_EQ(FieldText(edited, v.field), FieldText(fresh, v.field)) << v.field;
        named += std::string(named.empty() ? "" : ", ") + v.field +
                 (FindAgentField(v.field).text ? " \"" + v.value + "\"" : " " + v.value);
      } else if (FindAgentField(v.field).flag) {
        // A box the dialog shows, or a flag its search does not read.
        EXPECT_EQ(FieldText(edited, v.field), v.value) << v.field;
      }
    }
    ExpectRecord(edited, kUnsearched);
    const std::string log = ReadFileBytes(logName).substr(logBefore);
    if (c.cleared.empty()) {
      EXPECT_EQ(log.find("Kriterien entfernt"), std::string::npos) << log;
    } else {
      EXPECT_NE(log.find("): Kriterien entfernt, die der Dialog nicht zeigt: " + named), std::string::npos)
          << named << " in\n" << log;
    }
    // What is gone is not asked for.
    if (c.cleared.count("Kraftstoff")) {
      EXPECT_EQ(edited.searchUrl.find("fuel type"), std::string::npos);
    }
    if (c.cleared.count("Farbe")) {
      EXPECT_EQ(edited.searchUrl.find("[color]"), std::string::npos);
    }
    if (c.cleared.count("Standheizung")) {
      EXPECT_EQ(edited.searchUrl.find("parking heater"), std::string::npos);
    }
  }
}
