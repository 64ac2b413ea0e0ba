#pragma once
// The rules behind the agent list's commands, apart from the widgets: what a
// command text does to an agent record, which command a click on the
// "Aktiv" box sends, what deleting an agent takes off the window's totals,
// how the agent and hit context menus look for a selection, and which address
// "Suchergebnisse im Browser öffnen" opens.
//
// The main window (TamaroDlg, app/AgentCommands.cpp) calls these on the UI
// thread and does the rest itself (threads, hit views, sort list, saving).
// The fields written here are the ones the agent's search thread reads
// between its requests (command, state, Agentaktiv, started are atomic).
#include <functional>
#include <string>

#include "core/CarContainer.h"
#include "core/CarContainerList.h"
#include "core/Suchparameter.h"

// The five command texts of SendAgentCommand ("deaktivate" is spelled so).
inline constexpr const char* kAgentStart = "start";
inline constexpr const char* kAgentSuspend = "suspend";
inline constexpr const char* kAgentResume = "resume";
inline constexpr const char* kAgentBreak = "break";
inline constexpr const char* kAgentDeactivate = "deaktivate";

bool IsAgentCommand(const std::string& command);

// Applies the command's changes to the record: "start" resets the run data
// (Reset) and sets the search-running and active flags; "suspend" and
// "break" stop the agent (state 4 "angehalten", inactive) and tell its
// thread; "deaktivate" clears the active flag only; "resume" marks it running
// again. Starting the thread is the caller's. False for any other text, which
// changes nothing.
bool ApplyAgentCommand(suchparameter& agent, const std::string& command);

// The command a click on the "Aktiv" box sends, by the state text and the
// box after the click; empty for none. Box set: "start" for "angehalten",
// "erzeugt" and "zuviele". Box clear: "suspend" for "gestartet", else
// "deaktivate".
std::string ActiveBoxCommand(const std::string& stateText, bool boxSet);

// The main window's hit total and its three suppression totals.
struct AgentTotals {
  int hits = 0;
  int duplicates = 0;
  int zip = 0;
  int spareParts = 0;
};
// The totals of the hits in the stock, as a start with them stored shows
// them: every hit of an agent the window has (`hasAgent(id)`) counts once,
// and once more in the total of its suppression; the hits of other ids are
// left out, as the start leaves them out. `hasAgent` is asked once per id.
AgentTotals StockTotals(const CarContainerArray& hits, const std::function<bool(const std::string&)>& hasAgent);

// Marks a record as no longer in use: its thread ends at the next test of the
// command, it is neither listed, saved, scheduled nor found by its id
// ("000"). The record stays in the array: a thread may still hold it.
void RetireAgent(suchparameter& agent);

// The agent list's context menu for a selection.
struct AgentMenuState {
  int defaultItem = -1;             // 0 edit, 1 results, 2 stock; -1 none
  bool openResultsEnabled = true;   // "Suchergebnisse im Browser öffnen"
  std::string editCaption;          // "Agent bearbeiten" or "Agent '<name>' bearbeiten"
};
// agent: the first selected agent; doubleClick: the setting "doppelklick".
AgentMenuState AgentContextMenuState(const suchparameter& agent, int selectedRows, const std::string& doubleClick);

// A hit list's context menu for its selected vehicle.
struct HitMenuState {
  std::string openCaption;     // "'<display name>' im Browser öffnen"
  bool pricingEnabled = true;  // "Fahrzeug einpreisen..." only for "Mobile (PKW)"
};
HitMenuState HitContextMenuState(const CarContainer& vehicle);

// What "Suchergebnisse im Browser öffnen" opens for the agent: the
// marketplace's result page for "Classic Driver" and "Mobile (PKW)" (the
// latter with the warning when that page cannot show all criteria; in the
// service view the search address instead), else the search address. The
// address has every "|" written as "%7C" and every blank as "%20". The
// caller has the request built first (suchparameter::EnsureRequest).
struct AgentResultsTarget {
  std::string url;
  bool warn = false;
};
AgentResultsTarget AgentResultsAddress(const suchparameter& agent, bool serviceView);
inline constexpr const char* kInexactResultsWarning =
    "Die geöffnete Trefferliste entspricht möglicherweise nicht genau\nden im Agent festgelegten Kriterien.";

// The town of the post code for a five-character post code in "Deutschland"
// (the agent dialogs' OK leaves it to the opener); other agents keep theirs.
void CompleteAgentTown(suchparameter& agent);
