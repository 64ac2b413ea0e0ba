#include "agents/AgentCommands.h"

#include <unordered_map>

#include "core/PricingRule.h"
#include "core/RecordConvert.h"
#include "lookup/ZipLocationManager.h"

using record_convert::ReplaceAll;
using record_convert::Trim;

bool IsAgentCommand(const std::string& c) {
  return c == kAgentStart || c == kAgentSuspend || c == kAgentResume || c == kAgentBreak || c == kAgentDeactivate;
}

bool ApplyAgentCommand(suchparameter& a, const std::string& c) {
  if (c == kAgentStart) {
    a.Reset();
    a.started = 1;
    a.Agentaktiv = 1;
  } else if (c == kAgentSuspend) {
    a.state = 4;
    a.Agentaktiv = 0;
    a.command = AgentCommand::Suspend;
    a.started = 0;
  } else if (c == kAgentBreak) {
    a.command = AgentCommand::Break;
    a.state = 4;
    a.Agentaktiv = 0;
    a.started = 0;
  } else if (c == kAgentDeactivate) {
    a.Agentaktiv = 0;
  } else if (c == kAgentResume) {
    a.state = 1;
    a.command = AgentCommand::None;
    a.roundCount = 0;
    a.Agentaktiv = 1;
    a.started = 1;
  } else {
    return false;
  }
  return true;
}

std::string ActiveBoxCommand(const std::string& stateText, bool boxSet) {
  if (boxSet) {
    if (stateText == "angehalten" || stateText == "erzeugt" || stateText == "zuviele") return kAgentStart;
    return {};
  }
  return stateText == "gestartet" ? kAgentSuspend : kAgentDeactivate;
}

AgentTotals StockTotals(const CarContainerArray& hits, const std::function<bool(const std::string&)>& hasAgent) {
  AgentTotals t;
  // The hits of one agent mostly follow one another: the last id's answer
  // is kept beside the table.
  std::unordered_map<std::string, bool> known;
  std::string lastId;
  bool lastHas = false, anyLast = false;
  for (const CarContainerPtr& hit : hits) {
    if (!hit) continue;
    const std::string_view id = hit->AgentID.view();
    if (!anyLast || id != lastId) {
      lastId.assign(id);
      auto it = known.find(lastId);
      if (it == known.end()) it = known.emplace(lastId, hasAgent && hasAgent(lastId)).first;
      lastHas = it->second;
      anyLast = true;
    }
    if (!lastHas) continue;
    ++t.hits;
    switch (hit->SuppressionType) {
      case CarContainerSuppressionDuplicate: ++t.duplicates; break;
      case CarContainerSuppressionZipFilter: ++t.zip; break;
      case CarContainerSuppressionSparePart: ++t.spareParts; break;
      default: break;
    }
  }
  return t;
}

void RetireAgent(suchparameter& a) {
  a.command = AgentCommand::Break;
  a.visible = 0;
  a.MarkRetired();
  a.Agentaktiv = 0;
}

AgentMenuState AgentContextMenuState(const suchparameter& a, int selectedRows, const std::string& doubleClick) {
  AgentMenuState s;
  if (doubleClick == "edit") s.defaultItem = 0;
  else if (doubleClick == "web") s.defaultItem = 1;
  else if (doubleClick == "bestand") s.defaultItem = 2;
  const std::string key = Trim(a.Boerse);
  if (key.rfind("Mobile (", 0) == 0 && key != "Mobile (PKW)") s.openResultsEnabled = false;
  s.editCaption = selectedRows == 1 ? "Agent '" + Trim(a.Agentname) + "' bearbeiten" : "Agent bearbeiten";
  return s;
}

HitMenuState HitContextMenuState(const CarContainer& v) {
  HitMenuState s;
  s.openCaption = "'" + v.GetDisplayName() + "' im Browser öffnen";
  s.pricingEnabled = CanPriceVehicle(v);
  return s;
}

AgentResultsTarget AgentResultsAddress(const suchparameter& a, bool serviceView) {
  AgentResultsTarget t;
  if (a.Boerse == "Classic Driver") {
    t.url = a.secondUrl;
  } else if (a.Boerse == "Mobile (PKW)" && !serviceView) {
    t.url = a.secondUrl;
    t.warn = a.exactResultsPage == 0;
  } else {
    t.url = a.searchUrl;
  }
  ReplaceAll(t.url, "|", "%7C");
  ReplaceAll(t.url, " ", "%20");
  return t;
}

void CompleteAgentTown(suchparameter& a) {
  if (a.PLZ.size() == 5 && a.Land == "Deutschland") a.zipCity = TheZipLocationManager().GetCity(a.PLZ);
}
